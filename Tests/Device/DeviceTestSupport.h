#pragma once
// Shared pieces of the device tests: a fresh main loop on the manual clock with the device
// stand-ins as a new phone has them, a temporary folder, and tones as WAVE audio.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "Platform/Device/DeviceSettings.h"
#include "Platform/Device/WaveAudio.h"
#include "Platform/Foundation/RunLoop.h"

namespace devtest {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().useManualClock(true);
        dev::DeviceSettings::reset();
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() / ("tovira-device-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        fnd::RunLoop::main().runUntilIdle(5);  // let background work finish before the folder goes
        fnd::RunLoop::main().reset();
        dev::DeviceSettings::reset();
        std::filesystem::remove_all(folder);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path folder;
};

// A sine tone of `amplitude` (0..1) on every channel.
inline dev::WaveAudio tone(double hz, double seconds, double amplitude, dev::AudioFormat format = {}) {
    dev::WaveAudio audio;
    audio.format = format;
    size_t frames = size_t(std::lround(seconds * format.sampleRate));
    for (size_t i = 0; i < frames; ++i) {
        float s = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / format.sampleRate));
        for (int c = 0; c < format.channels; ++c) audio.samples.push_back(s);
    }
    return audio;
}

}  // namespace devtest
