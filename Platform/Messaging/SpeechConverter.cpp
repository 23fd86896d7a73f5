#include "Platform/Messaging/SpeechConverter.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

namespace im {

namespace {

// Voice messages are encoded at 12.2 kbit/s (MR122), the best quality AMR-NB offers:
// 32 bytes a frame, 1.6 kB per second of speech.
constexpr Mode kVoiceMode = MR122;

constexpr std::string_view kAmrMagic = "#!AMR\n";

// Bytes after the frame header byte, by frame type (3GPP TS 26.101); 0 for types that carry
// no speech; types 12..14 are reserved and never valid in a file.
constexpr std::array<int, 16> kFrameBytes = {12, 13, 15, 17, 19, 20, 26, 31, 5, 6, 5, 5, -1, -1, -1, 0};

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

struct PcmView {
    const uint8_t* data = nullptr;
    size_t bytes = 0;
};

// Finds the PCM samples of a RIFF/WAVE of 8000 Hz, mono, 16 bits. Chunks other than "fmt "
// and "data" are skipped; a chunk that runs past the end of the bytes is a truncated file.
std::optional<PcmView> voicePcm(const std::vector<uint8_t>& wave) {
    if (wave.size() < 12 || std::memcmp(wave.data(), "RIFF", 4) != 0 ||
        std::memcmp(wave.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    bool formatOk = false;
    size_t pos = 12;
    while (pos + 8 <= wave.size()) {
        const uint8_t* chunk = wave.data() + pos;
        uint32_t size = le32(chunk + 4);
        size_t bodyStart = pos + 8;
        if (size > wave.size() - bodyStart) return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return std::nullopt;
            const uint8_t* f = wave.data() + bodyStart;
            uint16_t tag = le16(f);
            bool pcm = tag == 1;
            if (tag == 0xFFFE && size >= 40) pcm = le16(f + 24) == 1;  // extensible, PCM sub-format
            formatOk = pcm && le16(f + 2) == 1 && le32(f + 4) == SpeechConverter::kSampleRate &&
                       le16(f + 14) == 16;
            if (!formatOk) return std::nullopt;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!formatOk) return std::nullopt;
            return PcmView{wave.data() + bodyStart, size - size % 2};
        }
        pos = bodyStart + size + (size & 1);
    }
    return std::nullopt;
}

struct EncoderState {
    void* state = Encoder_Interface_init(0);
    ~EncoderState() {
        if (state) Encoder_Interface_exit(state);
    }
};

struct DecoderState {
    void* state = Decoder_Interface_init();
    ~DecoderState() {
        if (state) Decoder_Interface_exit(state);
    }
};

}  // namespace

std::vector<uint8_t> SpeechConverter::wavToAmr(const std::vector<uint8_t>& wave, int channels,
                                               int bitsPerSample) {
    if (channels != 1 || bitsPerSample != 16) return {};
    auto pcm = voicePcm(wave);
    if (!pcm) return {};
    EncoderState encoder;
    if (!encoder.state) return {};

    size_t samples = pcm->bytes / 2;
    std::vector<uint8_t> amr(kAmrMagic.begin(), kAmrMagic.end());
    amr.reserve(kAmrMagic.size() + (samples / kSamplesPerFrame + 1) * 32);
    std::array<short, kSamplesPerFrame> frame;
    std::array<unsigned char, 64> out;
    // The last partial frame is padded with silence, so the length grows by less than 20 ms.
    for (size_t first = 0; first < samples; first += kSamplesPerFrame) {
        frame.fill(0);
        size_t count = std::min<size_t>(kSamplesPerFrame, samples - first);
        for (size_t i = 0; i < count; ++i) frame[i] = short(le16(pcm->data + 2 * (first + i)));
        int n = Encoder_Interface_Encode(encoder.state, kVoiceMode, frame.data(), out.data(), 0);
        if (n <= 0) return {};
        amr.insert(amr.end(), out.begin(), out.begin() + n);
    }
    return amr;
}

std::vector<uint8_t> SpeechConverter::amrToWav(const std::vector<uint8_t>& amr) {
    if (amr.size() < kAmrMagic.size() ||
        std::memcmp(amr.data(), kAmrMagic.data(), kAmrMagic.size()) != 0)
        return {};
    DecoderState decoder;
    if (!decoder.state) return {};

    constexpr size_t kMaxSamples = size_t{kMaxWaveSeconds} * kSampleRate;
    std::vector<int16_t> samples;
    std::array<short, kSamplesPerFrame> frame;
    for (size_t pos = kAmrMagic.size(); pos < amr.size();) {
        int type = (amr[pos] >> 3) & 0x0F;
        int bytes = kFrameBytes[type];
        if (bytes < 0 || amr.size() - pos < size_t(1 + bytes)) return {};  // reserved or truncated
        if (samples.size() + kSamplesPerFrame > kMaxSamples) return {};
        Decoder_Interface_Decode(decoder.state, amr.data() + pos, frame.data(), 0);
        samples.insert(samples.end(), frame.begin(), frame.end());
        pos += 1 + bytes;
    }

    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> wave;
    wave.reserve(44 + dataBytes);
    wave.insert(wave.end(), {'R', 'I', 'F', 'F'});
    put32(wave, 36 + dataBytes);
    wave.insert(wave.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(wave, 16);
    put16(wave, 1);  // PCM
    put16(wave, 1);  // mono
    put32(wave, kSampleRate);
    put32(wave, kSampleRate * 2);  // bytes per second
    put16(wave, 2);                // bytes per frame
    put16(wave, 16);
    wave.insert(wave.end(), {'d', 'a', 't', 'a'});
    put32(wave, dataBytes);
    for (int16_t s : samples) put16(wave, uint16_t(s));
    return wave;
}

}  // namespace im
