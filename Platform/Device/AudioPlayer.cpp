/*
 * Plays a parsed WAVE as a span of time on the main run loop. `play` notes the loop time and
 * offset, starts the installed output and schedules `finish` after the remaining duration. `pause`
 * and `stop` fold the elapsed time into the offset and `halt` undoes the rest. `sounding` counts
 * the players that are playing across the process.
 */
#include "Platform/Device/AudioPlayer.h"

#include <algorithm>
#include <atomic>

namespace dev {

namespace {
std::atomic<int> sounding{0};
}

std::shared_ptr<AudioPlayer> AudioPlayer::create(const std::vector<uint8_t>& waveData) {
    auto audio = WaveAudio::parse(waveData);
    if (!audio) return nullptr;
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(std::move(*audio)));
}

std::shared_ptr<AudioPlayer> AudioPlayer::createWithFile(const std::string& path) {
    auto audio = WaveAudio::readFile(path);
    if (!audio) return nullptr;
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(std::move(*audio)));
}

AudioPlayer::~AudioPlayer() { halt(); }

std::shared_ptr<AudioPlayer> AudioPlayer::empty() {
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(WaveAudio{}));
}

int AudioPlayer::playingCount() { return sounding.load(); }

bool AudioPlayer::play() {
    if (playing_) return true;
    // A sound that has played to its end starts over: with offset 2.5 of a 2.5 s sound, it plays
    // again from 0.
    if (offset_ >= duration()) offset_ = 0;
    auto& loop = fnd::RunLoop::main();
    startedAt_ = loop.now();
    playing_ = true;
    ++sounding;
    output_ = AudioOutput::installed();
    // A sound of no length is not sent to the output, but its timer still fires at once.
    if (output_ && duration() > 0) sound_ = output_->start(audio_, offset_);
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    // The timer holds the player only weakly; a destroyed player's `halt` cancels it.
    endTimer_ = loop.after(duration() - offset_, [weak] {
        if (auto self = weak.lock()) self->finish();
    });
    return true;
}

double AudioPlayer::currentTime() const {
    if (!playing_) return offset_;
    // Offset 1 s, started at loop time 10, now 10.4: position 1.4 s, never past the duration.
    return std::min(duration(), offset_ + fnd::RunLoop::main().now() - startedAt_);
}

void AudioPlayer::pause() {
    if (!playing_) return;
    offset_ = currentTime();
    halt();
}

void AudioPlayer::stop() { pause(); }

void AudioPlayer::halt() {
    if (endTimer_) fnd::RunLoop::main().cancel(endTimer_);
    endTimer_ = 0;
    if (output_ && sound_) output_->stop(sound_);
    output_.reset();
    sound_ = 0;
    // The shared count drops only for a player that was counted by `play`.
    if (playing_) --sounding;
    playing_ = false;
}

void AudioPlayer::finish() {
    // The timer has already fired, so it is cleared before `halt` and not cancelled.
    endTimer_ = 0;
    halt();
    offset_ = duration();
    auto keepAlive = shared_from_this();  // the callback may drop the last owner
    if (onFinished) onFinished(true);
}

}  // namespace dev
