#pragma once
// Where a recording's sound comes from. By default the audio session's source file (silence
// when none is set), timed by the main loop's clock. The simulator installs its microphone
// (SDL2's audio capture) when the machine has one; recordings then hold what it heard.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Device/AudioFormat.h"

namespace dev {

class AudioInput {
public:
    virtual ~AudioInput() = default;

    // Starts capturing in the format (rate and channels; samples from -1 to 1); the answer
    // names the capture for the calls below.
    virtual uint64_t start(const AudioFormat& format) = 0;
    // Everything the capture heard so far, interleaved by channel.
    virtual std::vector<float> samples(uint64_t capture) = 0;
    // Ends the capture; its samples are gone.
    virtual void stop(uint64_t capture) = 0;

    // The input recorders capture from at their next record(); nullptr for the source file.
    // Main loop.
    static void install(std::shared_ptr<AudioInput> input);
    static std::shared_ptr<AudioInput> installed();
};

}  // namespace dev
