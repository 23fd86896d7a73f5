#pragma once
// Plays WAVE audio. Playing is a span of the main loop's clock as long as the sound, after
// which `onFinished` runs on the main loop (a manual clock moves it in tests). The sound goes
// to the installed AudioOutput, when there is one (the simulator's loudspeaker); otherwise
// nothing is heard. A player that is stopped or destroyed never reports finishing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Device/AudioOutput.h"
#include "Platform/Device/WaveAudio.h"
#include "Platform/Foundation/RunLoop.h"

namespace dev {

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    // Null when the bytes are not a WAVE the player can read.
    static std::shared_ptr<AudioPlayer> create(const std::vector<uint8_t>& waveData);
    static std::shared_ptr<AudioPlayer> createWithFile(const std::string& path);
    // A player with no sound: it plays for no time and is never null.
    static std::shared_ptr<AudioPlayer> empty();
    ~AudioPlayer();

    bool prepareToPlay() { return true; }
    // Starts or resumes; from the start again when the sound has played to its end.
    bool play();
    void pause();
    // Stops playing; the position stays where it is.
    void stop();

    bool isPlaying() const { return playing_; }
    double duration() const { return audio_.duration(); }
    double currentTime() const;
    const WaveAudio& audio() const { return audio_; }

    // Called with true when the sound has played to its end.
    std::function<void(bool successfully)> onFinished;

    // Players sounding now, in the whole process.
    static int playingCount();

private:
    explicit AudioPlayer(WaveAudio audio) : audio_(std::move(audio)) {}
    void halt();
    void finish();

    WaveAudio audio_;
    bool playing_ = false;
    double startedAt_ = 0;  // loop clock at the last play()
    double offset_ = 0;     // position at the last play()
    fnd::RunLoop::TimerId endTimer_ = 0;
    std::shared_ptr<AudioOutput> output_;  // where the current play() sounds
    uint64_t sound_ = 0;
};

}  // namespace dev
