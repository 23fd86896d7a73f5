#pragma once
// The simulator's microphone: recordings hold what SDL2's default capture device hears,
// converted by SDL to the rate and channels the recorder asks for. One capture at a time.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Device/AudioInput.h"

class SdlAudioInput : public dev::AudioInput, public std::enable_shared_from_this<SdlAudioInput> {
public:
    // Null when SDL finds no capture device (recordings then come from the source file).
    static std::shared_ptr<SdlAudioInput> open();
    ~SdlAudioInput() override;

    uint64_t start(const dev::AudioFormat& format) override;
    std::vector<float> samples(uint64_t capture) override;
    void stop(uint64_t capture) override;

private:
    static void heard(void* self, Uint8* stream, int length);
    void close();

    std::mutex mutex_;
    SDL_AudioDeviceID device_ = 0;
    uint64_t capture_ = 0;
    uint64_t last_ = 0;
    std::vector<float> samples_;
};
