/*
 * Reads people from a vCard file, but only once the single device-wide authorization allows it. A
 * book fixes its path when it is built, taking the shared, mutex-guarded setting when no path is
 * given.
 */
#include "Platform/Device/AddressBook.h"

#include <mutex>

#include "Platform/Device/VCardReader.h"
#include "Platform/Foundation/AppContainer.h"

namespace dev {

namespace {

std::mutex settingsMutex;
std::string contactsPath;  // empty: the container's "Contacts.vcf"

}  // namespace

AddressBook::AddressBook(std::string vcardPath)
    : path_(vcardPath.empty() ? contactsFile() : std::move(vcardPath)) {}

Authorization& AddressBook::authorization() {
    // Never deleted, so it stays usable while other statics are torn down at exit.
    static Authorization* access = new Authorization();  // one answer for the whole device
    return *access;
}

AuthorizationStatus AddressBook::authorizationStatus() { return authorization().status(); }

void AddressBook::requestAccess(std::function<void(bool granted)> completion) {
    authorization().request(std::move(completion));
}

std::vector<Contact> AddressBook::people() const {
    if (!authorization().isAuthorized()) return {};
    return VCardReader::readFile(path_);
}

void AddressBook::setContactsFile(const std::string& path) {
    std::lock_guard lock(settingsMutex);
    contactsPath = path;
}

std::string AddressBook::contactsFile() {
    {
        std::lock_guard lock(settingsMutex);
        if (!contactsPath.empty()) return contactsPath;
    }
    return fnd::AppContainer::homePath() + "/Contacts.vcf";
}

}  // namespace dev
