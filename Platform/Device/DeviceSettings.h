#pragma once
// The device stand-ins' settings as a fresh phone has them, for the start of a test or of the
// simulator: contacts not yet asked for (the user will allow), photos, camera and microphone
// allowed, a rear camera without a source picture, the container's contacts file and
// pictures folder, no microphone source.

namespace dev {

class DeviceSettings {
public:
    static void reset();
};

}  // namespace dev
