/*
 * Converts between RIFF/WAVE PCM bytes and interleaved float samples. parse walks the chunks after
 * the 12-byte RIFF header, takes the layout from "fmt " and decodes the first "data" chunk after
 * it through readSample. encode writes the 44-byte header from header() and turns each float back
 * into bytes with writeSample. convertedTo first remixes channels at the source rate, then
 * resamples by linear interpolation.
 */
#include "Platform/Device/WaveAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dev {

namespace {

// The top byte is widened before shifting, so a byte of 128 or more shifted by 24 cannot overflow
// a signed int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void putLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// 8-bit data is unsigned around 128: byte 0 gives -1, 128 gives 0 and 255 gives 0.992. For 24
// bits, the bytes fill the top of an int32 and the shift right by 8 sign-extends: bytes 00 00 80
// give -8388608, which is -1.0. Any other depth is read as 32-bit.
float readSample(const uint8_t* p, int bits) {
    switch (bits) {
    case 8: return (float(p[0]) - 128.0f) / 128.0f;
    case 16: return float(int16_t(le16(p))) / 32768.0f;
    case 24: {
        int32_t v = int32_t((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24)) >> 8;
        return float(v) / 8388608.0f;
    }
    default: return float(double(int32_t(le32(p))) / 2147483648.0);
    }
}

void writeSample(std::vector<uint8_t>& out, float s, int bits) {
    // Values are clamped, then each positive scale is capped one short: 1.0 * 32768 would need
    // 32768, which 16 bits cannot hold, so it becomes 32767. -1.0 maps exactly to -32768, and to 0
    // in 8 bits.
    double v = std::clamp(double(s), -1.0, 1.0);
    switch (bits) {
    case 8: out.push_back(uint8_t(std::lround(std::min(v * 128.0 + 128.0, 255.0)))); break;
    // Negative values go out as their low two's-complement bytes: -1 becomes FF FF.
    case 16: putLe(out, uint32_t(int32_t(std::lround(std::min(v * 32768.0, 32767.0)))), 2); break;
    case 24: putLe(out, uint32_t(int32_t(std::lround(std::min(v * 8388608.0, 8388607.0)))), 3); break;
    default: putLe(out, uint32_t(int32_t(std::llround(std::min(v * 2147483648.0, 2147483647.0)))), 4); break;
    }
}

}  // namespace

std::optional<WaveAudio> WaveAudio::parse(const std::vector<uint8_t>& bytes) {
    // The RIFF size field at offset 4 is not checked. The chunk walk bounds every read by the real
    // byte count instead.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<AudioFormat> format;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = le32(chunk + 4);
        size_t body = pos + 8;
        // Compared against the bytes remaining rather than computing body + size, so a huge size
        // cannot wrap around.
        if (size > bytes.size() - body) return std::nullopt;
        const uint8_t* b = bytes.data() + body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return std::nullopt;
            uint16_t tag = le16(b);
            // Plain PCM has tag 1. The extensible tag 0xFFFE counts only when its sub-format code
            // at body offset 24 is also 1.
            bool pcm = tag == 1 || (tag == 0xFFFE && size >= 40 && le16(b + 24) == 1);
            // Reads the rate at body offset 4, the channel count at 2 and the bits per sample at
            // 14.
            AudioFormat f{int(le32(b + 4)), le16(b + 2), le16(b + 14)};
            if (!pcm || !f.isValid()) return std::nullopt;
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk before any fmt chunk makes the whole parse fail.
            if (!format) return std::nullopt;
            WaveAudio audio;
            audio.format = *format;
            int sampleBytes = format->bitsPerSample / 8;
            // Truncating division drops trailing bytes that do not make a whole frame.
            size_t frames = size / format->bytesPerFrame();
            audio.samples.reserve(frames * format->channels);
            for (size_t i = 0; i < frames * format->channels; ++i)
                audio.samples.push_back(readSample(b + i * sampleBytes, format->bitsPerSample));
            // Returns at the first data chunk, so any chunks after it are never read.
            return audio;
        }
        // Chunk bodies are padded to even length: a 3-byte chunk skips 4 bytes. If the padding
        // runs past the end, the loop stops and nullopt follows.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<WaveAudio> WaveAudio::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(bytes);
}

std::vector<uint8_t> WaveAudio::header(const AudioFormat& format, uint32_t dataBytes) {
    std::vector<uint8_t> out;
    out.reserve(44);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow plus
    // the data, so 1000 data bytes give 1036.
    putLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, uint32_t(format.channels), 2);
    putLe(out, uint32_t(format.sampleRate), 4);
    putLe(out, uint32_t(format.sampleRate * format.bytesPerFrame()), 4);
    putLe(out, uint32_t(format.bytesPerFrame()), 2);
    putLe(out, uint32_t(format.bitsPerSample), 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe(out, dataBytes, 4);
    return out;
}

std::vector<uint8_t> WaveAudio::encode() const {
    // Only whole frames are written, so extra samples that do not fill a frame are left out.
    uint32_t dataBytes = uint32_t(frameCount() * format.bytesPerFrame());
    std::vector<uint8_t> out = header(format, dataBytes);
    out.reserve(out.size() + dataBytes);
    for (size_t i = 0; i < frameCount() * format.channels; ++i) writeSample(out, samples[i], format.bitsPerSample);
    return out;
}

WaveAudio WaveAudio::convertedTo(const AudioFormat& target) const {
    WaveAudio out;
    out.format = target;
    size_t frames = frameCount();
    // An empty source or an invalid target yields the target format with no samples.
    if (frames == 0 || !target.isValid()) return out;

    // Channels first, at the source rate.
    std::vector<float> mixed(frames * target.channels);
    for (size_t f = 0; f < frames; ++f) {
        const float* in = &samples[f * format.channels];
        if (target.channels == format.channels) {
            std::copy(in, in + format.channels, &mixed[f * target.channels]);
        } else if (target.channels == 1) {
            float sum = 0;
            for (int c = 0; c < format.channels; ++c) sum += in[c];
            mixed[f] = sum / float(format.channels);
        } else {
            // Otherwise, channel c copies source channel c, or the last source channel when c is
            // beyond it. Mono to stereo therefore duplicates, and three channels to two keep the
            // first two.
            for (int c = 0; c < target.channels; ++c)
                mixed[f * target.channels + c] = in[std::min(c, format.channels - 1)];
        }
    }
    if (target.sampleRate == format.sampleRate) {
        out.samples = std::move(mixed);
        return out;
    }

    // The frame count is rounded: 44100 frames from 44100 Hz to 16000 Hz give 16000 frames.
    size_t outFrames = size_t(std::llround(double(frames) * target.sampleRate / format.sampleRate));
    out.samples.resize(outFrames * target.channels);
    double step = double(format.sampleRate) / target.sampleRate;
    for (size_t f = 0; f < outFrames; ++f) {
        double at = f * step;
        // Indexes are clamped, so output frames at the tail repeat the last source frame instead
        // of reading past it.
        size_t i = std::min(size_t(at), frames - 1);
        size_t j = std::min(i + 1, frames - 1);
        // From 8000 Hz to 16000 Hz the step is 0.5, so output frame 3 sits at 1.5 and takes half
        // of source frame 1 plus half of frame 2.
        float w = float(at - double(i));
        for (int c = 0; c < target.channels; ++c)
            out.samples[f * target.channels + c] =
                mixed[i * target.channels + c] * (1 - w) + mixed[j * target.channels + c] * w;
    }
    return out;
}

}  // namespace dev
