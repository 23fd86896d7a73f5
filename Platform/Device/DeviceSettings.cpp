#include "Platform/Device/DeviceSettings.h"

#include "Platform/Device/AddressBook.h"
#include "Platform/Device/AudioSession.h"
#include "Platform/Device/Camera.h"
#include "Platform/Device/PhotoLibrary.h"

namespace dev {

void DeviceSettings::reset() {
    // Contacts start undetermined, with the user set to allow; empty paths clear the configured
    // contacts file and pictures folder.
    AddressBook::authorization().reset(AuthorizationStatus::NotDetermined, true);
    AddressBook::setContactsFile({});
    PhotoLibrary::authorization().reset(AuthorizationStatus::Authorized);
    PhotoLibrary::setDevicePicturesFolder({});
    Camera::reset();
    AudioSession::shared().reset();
}

}  // namespace dev
