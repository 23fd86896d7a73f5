#include "Classes/Message/ChatVoicePlayback.h"

#include "Classes/AppShell/DataManager.h"
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Device/AudioSession.h"
#include "Platform/Messaging/SpeechConverter.h"

bool ChatVoicePlayback::play(const store::Blob& amr) {
    dev::AudioSession::shared().overrideOutputToSpeaker(true);
    auto player = dev::AudioPlayer::create(im::SpeechConverter::amrToWav(amr));
    auto& dataManager = DataManager::sharedManager();
    if (dataManager.audioPlayer) dataManager.audioPlayer->stop();  // whoever else still holds it
    dataManager.audioPlayer = player ? player : dev::AudioPlayer::empty();
    return player && player->play();
}

void ChatVoicePlayback::stop() {
    if (!DataManager::exists()) return;
    auto& dataManager = DataManager::sharedManager();
    if (dataManager.audioPlayer) dataManager.audioPlayer->stop();
    dataManager.audioPlayer = dev::AudioPlayer::empty();
}
