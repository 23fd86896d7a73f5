// Voice conversion speed: a minute of speech-like sound encoded to AMR-NB and decoded back.
// The counter "x_realtime" is how many times faster than real time the conversion runs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "Platform/Messaging/SpeechConverter.h"

namespace {

constexpr double kSeconds = 60;
constexpr int kRate = 8000;

// Voiced syllables (a gliding pitch with its harmonics) about four a second, with pauses
// and a little breath noise: close enough to speech to keep the encoder's search busy.
std::vector<uint8_t> speechLikeWave() {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 0.01);
    size_t n = size_t(kSeconds * kRate);
    std::vector<uint8_t> wave;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wave.push_back(uint8_t(v >> (8 * i)));
    };
    wave.insert(wave.end(), {'R', 'I', 'F', 'F'});
    put(uint32_t(36 + 2 * n), 4);
    wave.insert(wave.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(2 * kRate, 4), put(2, 2), put(16, 2);
    wave.insert(wave.end(), {'d', 'a', 't', 'a'});
    put(uint32_t(2 * n), 4);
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
        put(uint32_t(int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32767))), 2);
    }
    return wave;
}

void reportRealTime(benchmark::State& state) {
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EncodeMinuteOfSpeech(benchmark::State& state) {
    std::vector<uint8_t> wave = speechLikeWave();
    for (auto _ : state) {
        auto amr = im::SpeechConverter::wavToAmr(wave);
        benchmark::DoNotOptimize(amr.data());
    }
    reportRealTime(state);
}

void BM_DecodeMinuteOfSpeech(benchmark::State& state) {
    std::vector<uint8_t> amr = im::SpeechConverter::wavToAmr(speechLikeWave());
    for (auto _ : state) {
        auto wave = im::SpeechConverter::amrToWav(amr);
        benchmark::DoNotOptimize(wave.data());
    }
    reportRealTime(state);
}

void BM_RoundTripMinuteOfSpeech(benchmark::State& state) {
    std::vector<uint8_t> wave = speechLikeWave();
    for (auto _ : state) {
        auto back = im::SpeechConverter::amrToWav(im::SpeechConverter::wavToAmr(wave));
        benchmark::DoNotOptimize(back.data());
    }
    reportRealTime(state);
}

}  // namespace

BENCHMARK(BM_EncodeMinuteOfSpeech)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeMinuteOfSpeech)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoundTripMinuteOfSpeech)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
