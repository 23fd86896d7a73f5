/*
 * Tests the simulated audio stack on DeviceTest's manual clock. AudioSession sets the category and
 * the file the microphone hears. AudioRecorder writes what it hears to a WAVE file in the
 * requested format, and AudioPlayer plays WAVE bytes and reports the end through onFinished. Time
 * moves only when loop.advance is called, so meter readings, recorded lengths and finish callbacks
 * are exact.
 */
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Device/AudioRecorder.h"
#include "Platform/Device/AudioSession.h"

#include <gtest/gtest.h>

#include "Tests/Device/DeviceTestSupport.h"

namespace {

using dev::AudioFormat;
using dev::AudioPlayer;
using dev::AudioRecorder;
using dev::AudioSession;

class RecorderTest : public devtest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The microphone hears one second of a 440 Hz tone at half of full scale, recorded
        // at another rate and in stereo than the app asks for.
        writeFile("voice.wav", devtest::tone(440, 1.0, 0.5, {16000, 2, 16}).encode());
        AudioSession::shared().setMicrophoneSource(path("voice.wav"));
        ASSERT_TRUE(AudioSession::shared().setCategory(AudioSession::Category::PlayAndRecord));
    }
    // Every recording goes to rec.wav at 8000 Hz, mono, 16-bit, so the recorder must convert from
    // the 16000 Hz stereo source. Metering is turned on so updateMeters fills peak and average
    // power.
    std::shared_ptr<AudioRecorder> startRecorder() {
        auto recorder = AudioRecorder::create(path("rec.wav"), {8000, 1, 16});
        recorder->setMeteringEnabled(true);
        EXPECT_TRUE(recorder->record());
        return recorder;
    }
    fnd::RunLoop& loop = fnd::RunLoop::main();
};

TEST_F(RecorderTest, MetersTheSoundRecordedSoFar) {
    auto recorder = startRecorder();
    recorder->updateMeters();
    // Minus 160 is the floor reported when the meter window holds no signal.
    EXPECT_EQ(recorder->peakPower(0), -160.0f) << "nothing recorded yet";

    loop.advance(0.5);
    recorder->updateMeters();
    EXPECT_NEAR(recorder->peakPower(0), -6.02, 0.1);     // 20 log10(0.5)
    EXPECT_NEAR(recorder->averagePower(0), -9.03, 0.1);  // 20 log10(0.5 / sqrt 2)
    EXPECT_DOUBLE_EQ(recorder->currentTime(), 0.5);

    loop.advance(1.0);  // past the end of the voice: silence
    recorder->updateMeters();
    EXPECT_NEAR(recorder->peakPower(0), -6.02, 0.1) << "the window still holds the voice's last half second";
    // At 1.75 s the meter window holds only silence, so both meters drop to the floor. A channel
    // index the mono recording lacks reads the same floor.
    loop.advance(0.25);
    recorder->updateMeters();
    EXPECT_EQ(recorder->peakPower(0), -160.0f);
    EXPECT_EQ(recorder->averagePower(0), -160.0f);
    EXPECT_EQ(recorder->peakPower(1), -160.0f) << "a channel the recording does not have";

    // stop sets currentTime back to 0. The file then holds 1.75 s at 8000 Hz. Sample 2 must match
    // the 440 Hz sine taken at 8000 Hz, and sample 13000, at 1.625 s, is past the voice and
    // silent.
    recorder->stop();
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recorder->currentTime(), 0);
    auto file = dev::WaveAudio::readFile(path("rec.wav"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->format, (AudioFormat{8000, 1, 16}));
    EXPECT_EQ(file->frameCount(), 14000u);  // 1.75 s
    EXPECT_NEAR(file->samples[2], 0.5 * std::sin(2 * std::numbers::pi * 440 * 2 / 8000), 1e-3);
    EXPECT_EQ(file->samples[13000], 0.0f);
}

// With microphone permission denied, recording still succeeds and keeps time: 0.3 s at 8000 Hz
// gives 2400 silent frames.
TEST_F(RecorderTest, DeniedMicrophoneRecordsSilence) {
    AudioSession::shared().recordPermission().setStatus(dev::AuthorizationStatus::Denied);
    auto recorder = startRecorder();
    loop.advance(0.3);
    recorder->updateMeters();
    EXPECT_EQ(recorder->peakPower(0), -160.0f);
    recorder->stop();
    EXPECT_EQ(dev::WaveAudio::readFile(path("rec.wav"))->frameCount(), 2400u);
}

// deleteRecording both stops the recorder and removes rec.wav. Destroying the recorder afterwards
// must not write the file again.
TEST_F(RecorderTest, DeletingDropsTheFile) {
    auto recorder = startRecorder();
    loop.advance(0.4);
    EXPECT_TRUE(std::filesystem::exists(path("rec.wav")));
    EXPECT_TRUE(recorder->deleteRecording());
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_FALSE(std::filesystem::exists(path("rec.wav")));
    recorder.reset();  // a destroyed recorder writes nothing more
    EXPECT_FALSE(std::filesystem::exists(path("rec.wav")));
}

// record fails under Playback and when the target folder does not exist. create returns null for a
// 12-bit format. Once the session refuses category changes, setCategory returns false.
TEST_F(RecorderTest, RefusesWhenItCannotRecord) {
    AudioSession::shared().setCategory(AudioSession::Category::Playback);
    EXPECT_FALSE(AudioRecorder::create(path("a.wav"), {8000, 1, 16})->record()) << "the session only plays";

    AudioSession::shared().setCategory(AudioSession::Category::PlayAndRecord);
    EXPECT_FALSE(AudioRecorder::create(path("missing/a.wav"), {8000, 1, 16})->record());
    EXPECT_EQ(AudioRecorder::create(path("a.wav"), {8000, 1, 12}), nullptr);

    AudioSession::shared().setRefusesCategoryChange(true);
    EXPECT_FALSE(AudioSession::shared().setCategory(AudioSession::Category::Record));
}

class PlayerTest : public devtest::DeviceTest {
protected:
    fnd::RunLoop& loop = fnd::RunLoop::main();
};

// At 2.4 s of 2.5 nothing has fired. By 2.6 s onFinished has fired once with true and playingCount
// is back to 0, and more time brings no second call. Playing after the finish starts from 0, so
// another 2.5 s gives the second finish.
TEST_F(PlayerTest, FinishesAfterItsDurationOnTheRunLoop) {
    auto player = AudioPlayer::create(devtest::tone(440, 2.5, 0.3).encode());
    ASSERT_NE(player, nullptr);
    EXPECT_DOUBLE_EQ(player->duration(), 2.5);
    std::vector<bool> finished;
    player->onFinished = [&](bool ok) { finished.push_back(ok); };
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(AudioPlayer::playingCount(), 1);

    loop.advance(2.4);
    EXPECT_TRUE(finished.empty());
    EXPECT_NEAR(player->currentTime(), 2.4, 1e-9);
    loop.advance(0.2);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(AudioPlayer::playingCount(), 0);
    loop.advance(10);
    EXPECT_EQ(finished.size(), 1u) << "finishes once";

    player->play();  // from the start again
    loop.advance(2.5);
    EXPECT_EQ(finished.size(), 2u);
}

// stop pauses rather than rewinds: currentTime stays 0.5, and a later play finishes after the
// remaining half second. Dropping the last reference to a playing player stops it, so its callback
// never fires.
TEST_F(PlayerTest, StoppedOrReplacedPlayerNeverFinishes) {
    int finished = 0;
    auto first = AudioPlayer::create(devtest::tone(440, 1.0, 0.3).encode());
    first->onFinished = [&](bool) { ++finished; };
    first->play();
    loop.advance(0.5);
    first->stop();
    EXPECT_DOUBLE_EQ(first->currentTime(), 0.5);
    loop.advance(2);
    EXPECT_EQ(finished, 0);

    first->play();  // resumes where it stopped
    loop.advance(0.5);
    EXPECT_EQ(finished, 1);

    auto shared = AudioPlayer::create(devtest::tone(440, 1.0, 0.3).encode());
    shared->onFinished = [&](bool) { ++finished; };
    shared->play();
    shared = AudioPlayer::create(devtest::tone(300, 1.0, 0.3).encode());  // the next voice replaces it
    EXPECT_EQ(AudioPlayer::playingCount(), 0);
    loop.advance(2);
    EXPECT_EQ(finished, 1);
}

// Empty bytes, AMR bytes and a missing file each give null.
TEST_F(PlayerTest, RefusesWhatIsNotWave) {
    EXPECT_EQ(AudioPlayer::create({}), nullptr);
    EXPECT_EQ(AudioPlayer::create({'#', '!', 'A', 'M', 'R', '\n'}), nullptr);
    EXPECT_EQ(AudioPlayer::createWithFile(path("none.wav")), nullptr);
}

}  // namespace
