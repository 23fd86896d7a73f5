#pragma once
// Records from the microphone into a WAVE file in the asked format. The microphone plays the
// session's source file (then silence) as time passes on the main loop's clock, so a manual
// clock drives a recording in tests; with an AudioInput installed (the simulator's real
// microphone) it holds what that input heard, as long as the clock says. Metering follows the phone: peak and average power in
// decibels, from -160 (silence) to 0 (full scale), over the sound since the last update.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Device/AudioFormat.h"
#include "Platform/Device/WaveAudio.h"

namespace dev {

class AudioInput;

class AudioRecorder {
public:
    // Null when the format cannot be recorded.
    static std::shared_ptr<AudioRecorder> create(const std::string& path, const AudioFormat& format);
    ~AudioRecorder();  // stops (the file stays)

    // Creates the file; false when it cannot be written.
    bool prepareToRecord();
    // False when the audio session does not allow recording or the file cannot be created.
    bool record();
    // Ends the recording and writes everything recorded so far; the file stays.
    void stop();
    // Deletes the file (stopping first); false when there was none to delete.
    bool deleteRecording();

    bool isRecording() const { return recording_; }
    // Seconds recorded so far; 0 when not recording.
    double currentTime() const;

    void setMeteringEnabled(bool enabled) { meteringEnabled_ = enabled; }
    bool isMeteringEnabled() const { return meteringEnabled_; }
    void updateMeters();
    float peakPower(int channel) const;
    float averagePower(int channel) const;

    const std::string& path() const { return path_; }
    const AudioFormat& format() const { return format_; }

private:
    AudioRecorder(std::string path, const AudioFormat& format);
    size_t framesSoFar() const;
    float sampleAt(size_t frame, int channel) const;
    bool writeFile(size_t frames) const;

    std::string path_;
    AudioFormat format_;
    bool prepared_ = false;
    bool recording_ = false;
    double startTime_ = 0;
    void takeLiveSamples();

    WaveAudio source_;  // the microphone's sound in the recording's format
    std::shared_ptr<AudioInput> input_;  // a live microphone while recording from one
    uint64_t capture_ = 0;
    bool meteringEnabled_ = false;
    size_t meteredFrames_ = 0;
    std::vector<float> peak_, average_;
};

}  // namespace dev
