#pragma once
// Voice messages travel as AMR-NB files; the microphone and the player speak WAVE.
// The converter turns a WAVE recording (8000 Hz, mono, 16-bit PCM) into AMR-NB file bytes
// ("#!AMR\n" followed by one frame per 20 ms) and AMR-NB back into such a WAVE.
// Input that is not what it claims to be gives an empty result.

#include <cstdint>
#include <vector>

namespace im {

class SpeechConverter {
public:
    // The recording's layout the voice messages use: 8000 Hz, `channels` 1, `bitsPerSample` 16.
    // A WAVE in any other layout, or asked for with other values, is refused (empty result).
    static std::vector<uint8_t> wavToAmr(const std::vector<uint8_t>& wave, int channels = 1,
                                         int bitsPerSample = 16);

    // AMR-NB file bytes to a WAVE of 8000 Hz, mono, 16 bits. Sound longer than
    // kMaxWaveSeconds is refused (empty result): one byte of AMR can stand for 20 ms.
    static std::vector<uint8_t> amrToWav(const std::vector<uint8_t>& amr);

    static constexpr int kSampleRate = 8000;
    static constexpr int kSamplesPerFrame = 160;  // 20 ms
    static constexpr int kMaxWaveSeconds = 600;   // far beyond any voice message
};

}  // namespace im
