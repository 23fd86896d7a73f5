#pragma once
// The simulator's loudspeaker: the app's audio players sound through SDL2's audio output.
// One sound at a time (a new one replaces what still plays), converted to the device's rate.

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "Platform/Device/AudioOutput.h"

class SdlAudioOutput : public dev::AudioOutput {
public:
    // The machine's default audio output; null when SDL finds none (then nothing is heard and
    // the players keep their timing).
    static std::shared_ptr<SdlAudioOutput> open();
    ~SdlAudioOutput() override;

    uint64_t start(const dev::WaveAudio& audio, double offsetSeconds) override;
    void stop(uint64_t sound) override;

    int sampleRate() const { return format_.freq; }

    SdlAudioOutput(SDL_AudioDeviceID device, SDL_AudioSpec format) : device_(device), format_(format) {}

private:
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec format_{};
    uint64_t current_ = 0;
    uint64_t last_ = 0;
};
