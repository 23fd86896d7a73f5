// Voice conversion: a minute of speech-like sound encoded to AMR-NB and decoded back through
// the app's converter, beside the same frames fed straight to opencore-amr by hand (the codec
// alone: no file header checks, no buffers grown frame by frame). Notes how many times faster
// than real time the app's conversion runs.
// The address book's vCard reader over a 4 MB line folded 400,000 times, beside 16 readings of
// a line folded 25,000 times: a ratio near 1 shows the reading growing in proportion to the
// folds.

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Device/VCardReader.h"
#include "Platform/Messaging/SpeechConverter.h"
#include "tools/bench/Support/Comparison.h"

namespace {

constexpr double kSeconds = 60;
constexpr int kRate = 8000;
constexpr int kFrame = 160;  // samples in 20 ms

// Voiced syllables (a gliding pitch with its harmonics) about four a second, with pauses
// and a little breath noise: close enough to speech to keep the encoder's search busy.
std::vector<int16_t> speechLikeSamples() {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 0.01);
    size_t n = size_t(kSeconds * kRate);
    std::vector<int16_t> samples(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double pitch = 140 + 60 * std::sin(2 * std::numbers::pi * 0.7 * t);
        phase += 2 * std::numbers::pi * pitch / kRate;
        double syllable = std::max(0.0, std::sin(2 * std::numbers::pi * 2 * t));
        bool pause = std::fmod(t, 5.0) > 4.2;
        double voiced = 0;
        for (int h = 1; h <= 12; ++h) voiced += std::sin(h * phase) / h;
        double s = pause ? noise(random) : 0.25 * syllable * voiced + noise(random);
        samples[i] = int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
    }
    return samples;
}

// The samples as a 16-bit mono WAVE file, as the recorder writes it.
std::vector<uint8_t> waveFile(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> wave;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wave.push_back(uint8_t(v >> (8 * i)));
    };
    wave.insert(wave.end(), {'R', 'I', 'F', 'F'});
    put(uint32_t(36 + 2 * samples.size()), 4);
    wave.insert(wave.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(2 * kRate, 4), put(2, 2), put(16, 2);
    wave.insert(wave.end(), {'d', 'a', 't', 'a'});
    put(uint32_t(2 * samples.size()), 4);
    for (int16_t s : samples) put(uint16_t(s), 2);
    return wave;
}

// The codec by hand: every whole frame encoded at 12.2 kbit/s into one buffer.
size_t encodeByHand(const std::vector<int16_t>& samples, std::vector<uint8_t>& out) {
    void* encoder = Encoder_Interface_init(0);
    out.resize(samples.size() / kFrame * 32 + 64);
    size_t used = 0;
    for (size_t first = 0; first + kFrame <= samples.size(); first += kFrame)
        used += Encoder_Interface_Encode(encoder, MR122, samples.data() + first, out.data() + used, 0);
    Encoder_Interface_exit(encoder);
    return used;
}

// Decodes 12.2 kbit/s frames (32 bytes each) into one buffer of samples.
size_t decodeByHand(const std::vector<uint8_t>& frames, std::vector<int16_t>& samples) {
    void* decoder = Decoder_Interface_init();
    samples.resize(frames.size() / 32 * kFrame);
    size_t count = 0;
    for (size_t pos = 0; pos + 32 <= frames.size(); pos += 32, count += kFrame)
        Decoder_Interface_Decode(decoder, frames.data() + pos, samples.data() + count, 0);
    Decoder_Interface_exit(decoder);
    return count;
}

// One card after a line without a colon of `pieces` pieces of ten characters, each folded
// onto a line of its own (400,000 pieces: 4 MB).
std::string cardAfterAFoldedLine(int pieces) {
    std::string text = "X-NOTE-";
    const std::string piece(10, 'x');
    for (int i = 0; i < pieces; ++i) text += piece + "\r\n ";
    return text + "\r\nBEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n";
}

void compareVCards() {
    bench::Comparison cards;
    cards.work = "vCard: a 4 MB line folded 400,000 times, then a card";
    cards.baselineName = "16 cards after a line folded 25,000 times";
    if (!bench::wanted(cards.work)) return;
    const std::string large = cardAfterAFoldedLine(400000), small = cardAfterAFoldedLine(25000);
    auto read = [](const std::string& text) {
        if (dev::VCardReader::parse(text).size() != 1) throw std::runtime_error("the card was lost");
    };
    cards.goal = 1.5;
    cards.rounds = 9;
    cards.roundSeconds = 0.2;
    cards.project = [&] { return bench::seconds([&] { read(large); }); };
    cards.baseline = [&] {
        return bench::seconds([&] {
            for (int i = 0; i < 16; ++i) read(small);
        });
    };
    bench::run(cards);
}

}  // namespace

int main() {
    compareVCards();
    const std::vector<int16_t> samples = speechLikeSamples();
    const std::vector<uint8_t> wave = waveFile(samples);
    const std::vector<uint8_t> amr = im::SpeechConverter::wavToAmr(wave);
    if (amr.size() < 6 + 32) {
        std::fprintf(stderr, "the converter made no AMR\n");
        return 1;
    }
    const std::vector<uint8_t> frames(amr.begin() + 6, amr.end());  // without "#!AMR\n"
    std::vector<uint8_t> handAmr;
    std::vector<int16_t> handSamples;

    bench::Comparison encode;
    encode.work = "voice: a minute of speech to AMR-NB";
    encode.baselineName = "opencore-amr called by hand";
    encode.rounds = 9;
    encode.roundSeconds = 0.5;
    encode.project = [&] {
        return bench::seconds([&] {
            if (im::SpeechConverter::wavToAmr(wave).size() != amr.size()) throw std::runtime_error("encoding changed");
        });
    };
    encode.baseline = [&] { return bench::seconds([&] { encodeByHand(samples, handAmr); }); };
    auto encoded = bench::run(encode);

    bench::Comparison decode;
    decode.work = "voice: a minute of AMR-NB to 16-bit samples";
    decode.baselineName = "opencore-amr called by hand";
    decode.rounds = 9;
    decode.roundSeconds = 0.3;
    decode.project = [&] {
        return bench::seconds([&] {
            if (im::SpeechConverter::amrToWav(amr).size() < 44 + samples.size() * 2)
                throw std::runtime_error("decoding lost samples");
        });
    };
    decode.baseline = [&] { return bench::seconds([&] { decodeByHand(frames, handSamples); }); };
    auto decoded = bench::run(decode);

    char figure[128];
    if (encoded.project.median > 0 && decoded.project.median > 0) {
        std::snprintf(figure, sizeof figure, "encoding %.0fx, decoding %.0fx real time", kSeconds / encoded.project.median,
                      kSeconds / decoded.project.median);
        bench::note("voice conversion speed", figure);
    }
    return 0;
}
