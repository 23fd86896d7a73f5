/*
 * Tests SpeechConverter in both directions between 8000 Hz mono 16-bit WAVE and AMR bytes that
 * start with the six-byte #!AMR header. Each 20 ms frame holds 160 samples. wavToAmr writes 32
 * bytes per frame at 12.2 kbit/s, and amrToWav writes 320 bytes per frame after a 44-byte WAVE
 * header. Round trips are judged by correlation and loudness, not by equal samples, because the
 * codec is lossy and may delay the sound.
 */
#include "Platform/Messaging/SpeechConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Tests/Device/DeviceTestSupport.h"

namespace {

using devtest::tone;
using im::SpeechConverter;

// Parses the converter's WAVE output, fails the test unless it is 8000 Hz mono 16-bit, and returns
// its samples, or nothing if parsing failed.
std::vector<float> decodedSamples(const std::vector<uint8_t>& wave) {
    auto audio = dev::WaveAudio::parse(wave);
    EXPECT_TRUE(audio.has_value());
    if (!audio) return {};
    EXPECT_EQ(audio->format, (dev::AudioFormat{8000, 1, 16}));
    return audio->samples;
}

// The best normalised correlation of `b` against `a` over the codec's possible delays.
double bestCorrelation(const std::vector<float>& a, const std::vector<float>& b) {
    // Tries lags from 0 to 160 samples, one frame, and skips the first 400 samples. Each lag
    // scores ab over the square root of aa times bb, which is 1 for the same shape at any gain.
    double best = 0;
    for (size_t lag = 0; lag <= 160; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 400; i + lag < b.size() && i < a.size(); ++i) {  // past the codec's start-up
            ab += double(a[i]) * b[i + lag];
            aa += double(a[i]) * a[i];
            bb += double(b[i + lag]) * b[i + lag];
        }
        if (aa > 0 && bb > 0) best = std::max(best, ab / std::sqrt(aa * bb));
    }
    return best;
}

// Root mean square from index from onward; 0 when nothing is left.
double rms(const std::vector<float>& s, size_t from) {
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i) sum += double(s[i]) * s[i];
    return s.size() > from ? std::sqrt(sum / double(s.size() - from)) : 0;
}

TEST(SpeechConverter, ToneSurvivesTheRoundTrip) {
    struct Case {
        double hz;
        double seconds;
    };
    // The durations are not whole frames. For example, 0.73 s is 5840 samples, or 36.5 frames,
    // rounded up to 37, so the AMR is 6 + 37 * 32 = 1190 bytes.
    for (Case c : {Case{440, 1.0}, Case{300, 0.73}, Case{1000, 2.011}}) {
        SCOPED_TRACE(c.hz);
        dev::WaveAudio original = tone(c.hz, c.seconds, 0.4);
        std::vector<uint8_t> amr = SpeechConverter::wavToAmr(original.encode());
        ASSERT_GT(amr.size(), 6u);
        EXPECT_EQ(std::memcmp(amr.data(), "#!AMR\n", 6), 0);
        size_t frames = (original.samples.size() + 159) / 160;
        EXPECT_EQ(amr.size(), 6 + frames * 32) << "12.2 kbit/s frames are 32 bytes";

        std::vector<float> back = decodedSamples(SpeechConverter::amrToWav(amr));
        EXPECT_GE(back.size(), original.samples.size());
        EXPECT_LT(back.size(), original.samples.size() + 160) << "longer by less than one 20 ms frame";
        EXPECT_GT(bestCorrelation(original.samples, back), 0.85);
        // Past the start-up, the decoded loudness must stay between 0.6 and 1.4 times the
        // original.
        double ratio = rms(back, 400) / rms(original.samples, 400);
        EXPECT_GT(ratio, 0.6);
        EXPECT_LT(ratio, 1.4);
    }
}

// An empty WAVE gives the header alone, which decodes to no samples. Half a second of silence
// comes back as 4000 samples, exactly 25 frames, with an RMS under 0.01.
TEST(SpeechConverter, SilenceAndEmptyRecordings) {
    dev::WaveAudio empty;
    std::vector<uint8_t> amr = SpeechConverter::wavToAmr(empty.encode());
    EXPECT_EQ(amr, std::vector<uint8_t>({'#', '!', 'A', 'M', 'R', '\n'}));
    EXPECT_TRUE(decodedSamples(SpeechConverter::amrToWav(amr)).empty());

    dev::WaveAudio quiet = tone(440, 0.5, 0);
    std::vector<float> back = decodedSamples(SpeechConverter::amrToWav(SpeechConverter::wavToAmr(quiet.encode())));
    ASSERT_EQ(back.size(), 4000u);
    EXPECT_LT(rms(back, 0), 0.01);
}

TEST(SpeechConverter, RefusesWhatIsNotVoiceWave) {
    std::vector<uint8_t> good = tone(440, 0.1, 0.3).encode();
    // Patches bytes at a fixed offset of the good file. In the standard 44-byte layout, offset 0
    // is the RIFF tag, 8 the WAVE tag, 20 the format code and 36 the data chunk's tag.
    auto with = [&](size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> w = good;
        std::copy(bytes.begin(), bytes.end(), w.begin() + long(offset));
        return w;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 30);
    struct Case {
        const char* name;
        std::vector<uint8_t> wave;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", with(0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", with(8, {'A', 'V', 'I', ' '})},
        {"compressed format", with(20, {2, 0})},
        {"stereo", tone(440, 0.1, 0.3, {8000, 2, 16}).encode()},
        {"16 kHz", tone(440, 0.1, 0.3, {16000, 1, 16}).encode()},
        {"8 bits", tone(440, 0.1, 0.3, {8000, 1, 8}).encode()},
        {"data chunk cut short", truncated},
        {"header cut in the format", headerOnly},
        {"no data chunk", with(36, {'L', 'I', 'S', 'T'})},
    };
    for (const Case& c : cases) EXPECT_TRUE(SpeechConverter::wavToAmr(c.wave).empty()) << c.name;
    // The extra arguments ask for 2 channels at 16 bits, and that request fails even on good mono
    // input.
    EXPECT_TRUE(SpeechConverter::wavToAmr(good, 2, 16).empty()) << "asked for stereo";
    EXPECT_FALSE(SpeechConverter::wavToAmr(good).empty());
}

TEST(SpeechConverter, RefusesWhatIsNotAmr) {
    std::vector<uint8_t> amr = SpeechConverter::wavToAmr(tone(440, 0.1, 0.3).encode());
    ASSERT_FALSE(amr.empty());
    std::vector<uint8_t> truncated(amr.begin(), amr.end() - 5);
    std::vector<uint8_t> reserved = amr;
    // The frame type sits in the frame header byte shifted left by 3. Type 13 is written into the
    // second frame's header. That file is refused, as are empty or short headers, a cut frame, a
    // changed magic and plain WAVE bytes.
    reserved[6 + 32] = 13 << 3;  // frame type 13 is reserved
    std::vector<uint8_t> wrongMagic = amr;
    wrongMagic[2] = 'B';
    for (const auto& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>{'#', '!', 'A'}, truncated, reserved,
                            wrongMagic, tone(440, 0.1, 0.3).encode()})
        EXPECT_TRUE(SpeechConverter::amrToWav(bad).empty());
}

TEST(SpeechConverter, LongSoundFromFewBytesIsCappedNeverWrapped) {
    // A frame of "no data" is one byte and stands for 20 ms: 7 MB of them would be 2 days of
    // sound, 2.2 GB of WAVE, a size past the header's 32 bits.
    const size_t framesAtTheCap = size_t{SpeechConverter::kMaxWaveSeconds} * 50;
    struct Case {
        const char* name;
        size_t frames;
        bool converted;
    };
    const Case cases[] = {
        {"ten minutes", framesAtTheCap, true},
        {"one frame more", framesAtTheCap + 1, false},
        {"two days", size_t{7} << 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> amr = {'#', '!', 'A', 'M', 'R', '\n'};
        amr.resize(amr.size() + c.frames, uint8_t(15 << 3));
        std::vector<uint8_t> wave = SpeechConverter::amrToWav(amr);
        EXPECT_EQ(wave.empty(), !c.converted);
        if (c.converted) {
            ASSERT_EQ(wave.size(), 44 + c.frames * 320);
            auto audio = dev::WaveAudio::parse(wave);
            ASSERT_TRUE(audio.has_value()) << "the header's sizes agree with the data";
            EXPECT_DOUBLE_EQ(audio->duration(), SpeechConverter::kMaxWaveSeconds);
        }
    }
}

// Every proper prefix of a WAVE file is refused. An AMR prefix converts only when it ends on a
// frame boundary, n = 6 + 32k, and gives 44 + 320k bytes. For example, n = 70 is two frames and
// gives 684 bytes.
TEST(SpeechConverter, EveryCutOfAFileIsRefusedOrWholeFrames) {
    std::vector<uint8_t> wave = tone(440, 0.1, 0.3).encode();
    for (size_t n = 0; n < wave.size(); ++n) {
        ASSERT_TRUE(SpeechConverter::wavToAmr({wave.begin(), wave.begin() + long(n)}).empty()) << n;
    }

    std::vector<uint8_t> amr = SpeechConverter::wavToAmr(wave);
    for (size_t n = 0; n <= amr.size(); ++n) {
        std::vector<uint8_t> back = SpeechConverter::amrToWav({amr.begin(), amr.begin() + long(n)});
        bool wholeFrames = n >= 6 && (n - 6) % 32 == 0;
        ASSERT_EQ(back.empty(), !wholeFrames) << n;
        if (wholeFrames) {
            EXPECT_EQ(back.size(), 44 + (n - 6) / 32 * 320);
        }
    }
}

}  // namespace
