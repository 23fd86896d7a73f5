/*
 * Records from SDL's default capture device, numbering captures so that a caller holding an older
 * number can neither read nor stop a newer one. start closes any open device, clears samples_ and
 * opens a new one; SDL's audio thread appends through heard under mutex_; samples copies the
 * buffer and stop closes the device and clears it.
 */
#include "tools/simulator/SdlAudioInput.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kMaxSeconds = 300;  // a press longer than this keeps its first five minutes
}

std::shared_ptr<SdlAudioInput> SdlAudioInput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (SDL_GetNumAudioDevices(1) <= 0) {
        std::fprintf(stderr, "simulator: no microphone; recordings play the recorder's source file\n");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_shared<SdlAudioInput>();
}

SdlAudioInput::~SdlAudioInput() {
    close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioInput::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback that runs
    device_ = 0;
}

uint64_t SdlAudioInput::start(const dev::AudioFormat& format) {
    close();
    {
        std::lock_guard lock(mutex_);
        samples_.clear();
        capture_ = ++last_;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = format.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = 512;
    wanted.callback = &SdlAudioInput::heard;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts what the device hears to the format asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
    // On failure the capture number is still returned, and samples then gives an empty recording.
    if (device_ == 0)
        std::fprintf(stderr, "simulator: the microphone did not open (%s); the recording is silent\n", SDL_GetError());
    else
        SDL_PauseAudioDevice(device_, 0);
    return capture_;
}

void SdlAudioInput::heard(void* self, Uint8* stream, int length) {
    auto* input = static_cast<SdlAudioInput*>(self);
    std::lock_guard lock(input->mutex_);
    const size_t count = static_cast<size_t>(length) / sizeof(float);
    // The cap counts floats, 300 × 48000 = 14,400,000; a block that would pass it is dropped
    // whole.
    if (input->samples_.size() + count > kMaxSeconds * 48000) return;
    const size_t at = input->samples_.size();
    input->samples_.resize(at + count);
    std::memcpy(input->samples_.data() + at, stream, count * sizeof(float));
}

std::vector<float> SdlAudioInput::samples(uint64_t capture) {
    std::lock_guard lock(mutex_);
    if (capture != capture_) return {};
    return samples_;
}

void SdlAudioInput::stop(uint64_t capture) {
    if (capture != capture_) return;
    // Closed before taking mutex_, because closing waits for a running heard, which needs that
    // mutex.
    close();
    std::lock_guard lock(mutex_);
    samples_.clear();
    capture_ = 0;
}
