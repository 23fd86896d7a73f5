#pragma once
// Where the audio players' sound goes. By default nowhere: a player then only takes its time
// on the main loop's clock. The simulator installs its loudspeaker (SDL2's audio output) when
// the machine has one. A player's timing and its finishing never depend on the output.

#include <cstdint>
#include <memory>

#include "Platform/Device/WaveAudio.h"

namespace dev {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts sounding `audio` from `offsetSeconds` on; the answer names the sound for stop().
    virtual uint64_t start(const WaveAudio& audio, double offsetSeconds) = 0;
    // Silences the sound when it still plays.
    virtual void stop(uint64_t sound) = 0;

    // The output players sound through from their next play(); nullptr for none. Main loop.
    static void install(std::shared_ptr<AudioOutput> output);
    static std::shared_ptr<AudioOutput> installed();
};

}  // namespace dev
