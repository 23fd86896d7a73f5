/*
 * Keeps the process's single audio session (category, whether it is active, loudspeaker routing,
 * the microphone's source file and the refusal of category changes) behind one mutex, so each
 * getter and setter is atomic on its own. The record permission is a separate Authorization with
 * its own lock.
 */
#include "Platform/Device/AudioSession.h"

namespace dev {

AudioSession& AudioSession::shared() {
    static AudioSession* session = new AudioSession();  // lives for the whole process
    return *session;
}

bool AudioSession::setCategory(Category category) {
    std::lock_guard lock(mutex_);
    // While refusal is set, the category stays as it was and the caller gets false; nothing keeps
    // the change for later.
    if (refusesCategoryChange_) return false;
    category_ = category;
    return true;
}

AudioSession::Category AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return category_;
}

bool AudioSession::allowsRecording() const {
    std::lock_guard lock(mutex_);
    // Only the two recording categories allow it; the default SoloAmbient does not.
    return category_ == Category::Record || category_ == Category::PlayAndRecord;
}

bool AudioSession::setActive(bool active) {
    std::lock_guard lock(mutex_);
    active_ = active;
    // Always reports success.
    return true;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void AudioSession::overrideOutputToSpeaker(bool speaker) {
    std::lock_guard lock(mutex_);
    speaker_ = speaker;
}

bool AudioSession::outputsToSpeaker() const {
    std::lock_guard lock(mutex_);
    return speaker_;
}

void AudioSession::setMicrophoneSource(const std::string& wavePath) {
    std::lock_guard lock(mutex_);
    microphoneSource_ = wavePath;
}

std::string AudioSession::microphoneSource() const {
    std::lock_guard lock(mutex_);
    return microphoneSource_;
}

void AudioSession::setRefusesCategoryChange(bool refuses) {
    std::lock_guard lock(mutex_);
    refusesCategoryChange_ = refuses;
}

void AudioSession::reset() {
    {
        std::lock_guard lock(mutex_);
        category_ = Category::SoloAmbient;
        active_ = false;
        speaker_ = false;
        refusesCategoryChange_ = false;
        microphoneSource_.clear();
    }
    recordPermission_.reset(AuthorizationStatus::Authorized);
}

}  // namespace dev
