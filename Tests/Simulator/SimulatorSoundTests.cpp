// The simulator's sound: an audio player sounds through SDL2's audio output (here SDL's
// "disk" driver, which writes what it plays into a file), and the demo chat partner's
// messages include a picture of the demo and a voice message that decodes to its length.

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Device/AudioOutput.h"
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Messaging/SpeechConverter.h"
#include "tools/simulator/DemoChat.h"
#include "tools/simulator/SdlAudioOutput.h"

namespace {

std::filesystem::path temporaryFolder() {
    char folder[] = "/tmp/tovira-sound-XXXXXX";
    return ::mkdtemp(folder) ? folder : "/tmp";
}

// The loudest sample SDL wrote (32-bit floats, as the output asks for them).
float loudestIn(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    return loudest;
}

}  // namespace

TEST(SimulatorSound, APlayerSoundsThroughSdlAudio) {
    const auto folder = temporaryFolder();
    const auto file = folder / "speaker.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto& loop = fnd::RunLoop::main();
    loop.reset();
    loop.adoptCurrentThread();

    auto speaker = SdlAudioOutput::open();
    ASSERT_NE(speaker, nullptr);
    dev::AudioOutput::install(speaker);
    dev::WaveAudio tone;
    tone.format = {8000, 1, 16};
    for (int i = 0; i < 8000 / 2; ++i)
        tone.samples.push_back(float(0.5 * std::sin(2 * std::numbers::pi * 440 * i / 8000.0)));
    auto player = dev::AudioPlayer::create(tone.encode());
    ASSERT_TRUE(player->play());
    // SDL's thread writes the sound out at its own pace; a timer wakes the loop to look.
    std::function<void()> look = [&] { loop.after(0.02, look); };
    look();
    EXPECT_TRUE(loop.runUntil([&] { return loudestIn(file) > 0.4f; }, 5.0));
    player->stop();
    player.reset();
    dev::AudioOutput::install(nullptr);
    speaker.reset();
    EXPECT_NEAR(loudestIn(file), 0.5f, 0.05f);

    loop.reset();
    std::filesystem::remove_all(folder);
}

TEST(SimulatorSound, TheDemoPartnerSendsTextsAPictureAndAVoiceMessage) {
    std::vector<std::string> kinds;
    for (int n = 0; n < 6; ++n) kinds.push_back(DemoChat::message(n).first);
    EXPECT_EQ(kinds, (std::vector<std::string>{"VK:TxtMsg", "VK:ImgMsg", "VK:TxtMsg", "VK:VcMsg", "VK:TxtMsg",
                                               "VK:TxtMsg"}));
    EXPECT_EQ(DemoChat::message(6), DemoChat::message(0)) << "round and round";

    auto picture = nlohmann::json::parse(DemoChat::message(1).second);
    EXPECT_EQ(picture["userNickname"], "芳芳老师");
    const auto demo = std::filesystem::path(TOVIRA_SOURCE_DIR) / "Resources/Demo";
    EXPECT_TRUE(std::filesystem::exists(demo / picture["imageUriSmall"].get<std::string>().substr(1)));
    EXPECT_TRUE(std::filesystem::exists(demo / picture["userImgNormal"].get<std::string>().substr(1)));

    auto voice = nlohmann::json::parse(DemoChat::message(3).second);
    const std::string base64 = voice["content"];
    std::vector<uint8_t> amr(base64.size());
    int length = EVP_DecodeBlock(amr.data(), reinterpret_cast<const unsigned char*>(base64.data()), int(base64.size()));
    ASSERT_GT(length, 6);
    size_t padding = base64.size() - base64.find_last_not_of('=') - 1;  // decoded as zero bytes
    amr.resize(size_t(length) - padding);
    auto wave = dev::WaveAudio::parse(im::SpeechConverter::amrToWav(amr));
    ASSERT_TRUE(wave.has_value());
    EXPECT_NEAR(wave->duration(), 3.0, 0.05);
    EXPECT_EQ(voice["duration"], "3");
}
