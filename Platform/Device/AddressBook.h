#pragma once
// The phone's address book: the people of a vCard file in the app's container. Reading needs
// the user's permission; asking for it answers later on the main loop. Tests and the
// simulator choose the file, the permission and the answer the user gives when asked.

#include <functional>
#include <string>
#include <vector>

#include "Platform/Device/Authorization.h"
#include "Platform/Device/Contact.h"

namespace dev {

class AddressBook {
public:
    // An address book reading `vcardPath` (the device's file when empty).
    explicit AddressBook(std::string vcardPath = {});

    static AuthorizationStatus authorizationStatus();
    // `completion(granted)` runs on the main loop once the user has answered.
    static void requestAccess(std::function<void(bool granted)> completion);

    // Everyone in the book, in the file's order; nobody without permission or without a file.
    std::vector<Contact> people() const;
    size_t personCount() const { return people().size(); }

    // Device stand-in settings (tests, simulator).
    static Authorization& authorization();
    // The device's contacts file; until set, "Contacts.vcf" in the app's container.
    static void setContactsFile(const std::string& path);
    static std::string contactsFile();

private:
    std::string path_;
};

}  // namespace dev
