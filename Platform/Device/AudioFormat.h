#pragma once
// The layout of linear PCM audio, as a recorder is asked for it and a WAVE file states it.

namespace dev {

struct AudioFormat {
    int sampleRate = 8000;
    int channels = 1;
    int bitsPerSample = 16;  // 8 (unsigned), 16, 24 or 32 (signed)

    bool operator==(const AudioFormat&) const = default;
    bool isValid() const {
        return sampleRate > 0 && sampleRate <= 384000 && channels >= 1 && channels <= 8 &&
               (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32);
    }
    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
};

}  // namespace dev
