#pragma once
// The app's one audio session: what the app means to do with sound (its category), whether
// playback goes to the loudspeaker, and the microphone. The microphone's sound comes from a
// WAVE file (silence when none is set); its permission is settable.

#include <mutex>
#include <string>

#include "Platform/Device/Authorization.h"

namespace dev {

class AudioSession {
public:
    enum class Category { SoloAmbient, Ambient, Playback, Record, PlayAndRecord };

    static AudioSession& shared();

    // False when the device refuses the change (see setRefusesCategoryChange).
    bool setCategory(Category category);
    Category category() const;
    bool allowsRecording() const;

    bool setActive(bool active);
    bool isActive() const;

    // Route playback to the loudspeaker instead of the receiver.
    void overrideOutputToSpeaker(bool speaker);
    bool outputsToSpeaker() const;

    // The microphone permission; a recording without it is silent, as on the phone.
    Authorization& recordPermission() { return recordPermission_; }

    // Device stand-in settings (tests, simulator).
    void setMicrophoneSource(const std::string& wavePath);
    std::string microphoneSource() const;
    void setRefusesCategoryChange(bool refuses);  // as during a phone call
    void reset();

private:
    AudioSession() = default;
    mutable std::mutex mutex_;
    Category category_ = Category::SoloAmbient;
    bool active_ = false;
    bool speaker_ = false;
    bool refusesCategoryChange_ = false;
    std::string microphoneSource_;
    Authorization recordPermission_{AuthorizationStatus::Authorized};
};

}  // namespace dev
