/*
 * Plays one sound at a time on SDL's default output device through its queue, since no callback is
 * set: open fixes 48 kHz mono float, start converts a sound to that and replaces whatever is
 * queued, and numbered sounds let stop ignore a sound already replaced.
 */
#include "tools/simulator/SdlAudioOutput.h"

#include <algorithm>
#include <cstdio>

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "simulator: no audio output (%s); voice messages are silent\n", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        std::fprintf(stderr, "simulator: no audio output (%s); voice messages are silent\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_shared<SdlAudioOutput>(device, obtained);
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint64_t SdlAudioOutput::start(const dev::WaveAudio& audio, double offsetSeconds) {
    dev::WaveAudio sound = audio.convertedTo({format_.freq, format_.channels, 32});
    // The offset becomes whole frames times channels, clamped to the sound's length; 1.5 s at
    // 48000 mono skips 72,000 samples, and a negative offset skips none.
    const size_t skip = std::min(sound.samples.size(),
                                 static_cast<size_t>(std::max(0.0, offsetSeconds) * format_.freq) * format_.channels);
    // Dropping what is still queued keeps an earlier sound from playing before this one.
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, sound.samples.data() + skip,
                   static_cast<Uint32>((sound.samples.size() - skip) * sizeof(float)));
    SDL_PauseAudioDevice(device_, 0);
    current_ = ++last_;
    return current_;
}

void SdlAudioOutput::stop(uint64_t sound) {
    if (sound != current_) return;
    SDL_ClearQueuedAudio(device_);
    SDL_PauseAudioDevice(device_, 1);
    current_ = 0;
}
