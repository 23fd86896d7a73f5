/*
 * Plays a row's voice: output goes to the loudspeaker, the AMR blob is converted to WAVE, and the
 * new player takes the single slot in DataManager, replacing whatever was there. stop empties that
 * slot. animate runs the speaker icon's frames on its own, without regard to the audio.
 */
#include "Classes/Message/ChatVoicePlayback.h"

#include <algorithm>

#include "Classes/AppShell/DataManager.h"
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Device/AudioSession.h"
#include "Platform/Messaging/SpeechConverter.h"

bool ChatVoicePlayback::play(const store::Blob& amr) {
    dev::AudioSession::shared().overrideOutputToSpeaker(true);
    auto player = dev::AudioPlayer::create(im::SpeechConverter::amrToWav(amr));
    auto& dataManager = DataManager::sharedManager();
    if (dataManager.audioPlayer) dataManager.audioPlayer->stop();  // whoever else still holds it
    // A player that could not be made still replaces the slot, with an empty player, so the
    // previous voice ends either way.
    dataManager.audioPlayer = player ? player : dev::AudioPlayer::empty();
    return player && player->play();
}

void ChatVoicePlayback::stop() {
    // When DataManager does not exist, the call returns without touching any player.
    if (!DataManager::exists()) return;
    auto& dataManager = DataManager::sharedManager();
    if (dataManager.audioPlayer) dataManager.audioPlayer->stop();
    dataManager.audioPlayer = dev::AudioPlayer::empty();
}

void ChatVoicePlayback::animate(ui::ImageView& speaker, const std::vector<gfx::Image>& frames, double cycleSeconds,
                                int64_t cycles) {
    speaker.setAnimationImages(frames);
    speaker.setAnimationDuration(cycleSeconds);
    // An hour of cycles at the most: the length comes from the sender.
    speaker.setAnimationRepeatCount(cycles > 0 ? static_cast<int>(std::min<int64_t>(cycles, 3600)) : 1);
    speaker.startAnimating();
}
