#pragma once
// The answer the user gave when the app asked for a device's data (contacts, photos, camera,
// microphone), numbered as the phone numbers it.

namespace dev {

enum class AuthorizationStatus {
    NotDetermined = 0,  // never asked
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

}  // namespace dev
