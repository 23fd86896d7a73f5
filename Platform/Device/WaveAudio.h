#pragma once
// Linear PCM audio held as samples from -1 to 1 (interleaved by channel), read from and
// written to RIFF/WAVE bytes. The recorder and the player work on it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Device/AudioFormat.h"

namespace dev {

class WaveAudio {
public:
    AudioFormat format;
    std::vector<float> samples;  // frameCount() * format.channels values

    // Empty when the bytes are not a complete PCM RIFF/WAVE (wrong tags, unknown encoding,
    // a chunk that runs past the end).
    static std::optional<WaveAudio> parse(const std::vector<uint8_t>& bytes);
    static std::optional<WaveAudio> readFile(const std::string& path);

    std::vector<uint8_t> encode() const;
    static std::vector<uint8_t> header(const AudioFormat& format, uint32_t dataBytes);

    size_t frameCount() const { return format.channels > 0 ? samples.size() / format.channels : 0; }
    double duration() const { return format.sampleRate > 0 ? double(frameCount()) / format.sampleRate : 0; }

    // The same sound in another layout: channels mixed down or copied, the rate changed by
    // linear interpolation.
    WaveAudio convertedTo(const AudioFormat& target) const;
};

}  // namespace dev
