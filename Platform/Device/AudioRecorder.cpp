/*
 * Records by the clock. `record` notes the main loop's time and picks a source: the installed live
 * input, the session's microphone file converted to the recording's format, or silence. The
 * recording's length is the elapsed time times the rate, and frames past the source's end are
 * zero. `prepareToRecord` and `stop` write the WAVE atomically, and the meters look only at frames
 * added since the last update.
 */
#include "Platform/Device/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Platform/Device/AudioInput.h"
#include "Platform/Device/AudioSession.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"

namespace dev {

namespace {

constexpr float kSilenceDecibels = -160.0f;

// Amplitude 1 gives 0 dB and 0.1 gives -20 dB; anything below 1e-8 is clamped to -160.
float decibels(double amplitude) {
    if (amplitude <= 0) return kSilenceDecibels;
    return float(std::clamp(20.0 * std::log10(amplitude), double(kSilenceDecibels), 0.0));
}

}  // namespace

std::shared_ptr<AudioRecorder> AudioRecorder::create(const std::string& path, const AudioFormat& format) {
    if (!format.isValid() || path.empty()) return nullptr;
    return std::shared_ptr<AudioRecorder>(new AudioRecorder(path, format));
}

AudioRecorder::AudioRecorder(std::string path, const AudioFormat& format)
    : path_(std::move(path)),
      format_(format),
      peak_(format.channels, kSilenceDecibels),
      average_(format.channels, kSilenceDecibels) {
    source_.format = format;
}

AudioRecorder::~AudioRecorder() { stop(); }

bool AudioRecorder::prepareToRecord() {
    if (recording_) return true;
    // Writes a zero-frame WAVE so the file exists; recording again therefore replaces an earlier
    // take.
    if (!writeFile(0)) return false;
    prepared_ = true;
    return true;
}

bool AudioRecorder::record() {
    if (recording_) return true;
    AudioSession& session = AudioSession::shared();
    if (!session.allowsRecording() || !prepareToRecord()) return false;

    // Each recording starts from an empty source, so no sound carries over from the previous take.
    source_ = WaveAudio{};
    source_.format = format_;
    std::string microphone = session.microphoneSource();
    input_.reset();
    // Without record permission the source stays empty, and the file fills with silence for the
    // elapsed time.
    if (!session.recordPermission().isAuthorized()) {
        // silent, as on the phone
    } else if (auto live = AudioInput::installed()) {
        input_ = live;
        capture_ = live->start(format_);
    } else if (!microphone.empty()) {
        // A missing or unreadable microphone file leaves the source empty, which means silence.
        if (auto sound = WaveAudio::readFile(microphone)) source_ = sound->convertedTo(format_);
    }
    startTime_ = fnd::RunLoop::main().now();
    meteredFrames_ = 0;
    std::fill(peak_.begin(), peak_.end(), kSilenceDecibels);
    std::fill(average_.begin(), average_.end(), kSilenceDecibels);
    recording_ = true;
    return true;
}

void AudioRecorder::takeLiveSamples() {
    if (input_) source_.samples = input_->samples(capture_);
}

void AudioRecorder::stop() {
    if (!recording_) return;
    // Measured while `recording_` is still true, because `currentTime` returns 0 once it is
    // cleared.
    size_t frames = framesSoFar();
    takeLiveSamples();
    if (input_) input_->stop(capture_);
    input_.reset();
    recording_ = false;
    prepared_ = false;
    writeFile(frames);
}

bool AudioRecorder::deleteRecording() {
    if (recording_) {
        recording_ = false;
        prepared_ = false;
        if (input_) input_->stop(capture_);
        input_.reset();
    }
    // Only the remove decides the answer; a live capture is ended without anything being written.
    return std::remove(path_.c_str()) == 0;
}

double AudioRecorder::currentTime() const {
    if (!recording_) return 0;
    return std::max(0.0, fnd::RunLoop::main().now() - startTime_);
}

size_t AudioRecorder::framesSoFar() const {
    // The small epsilon absorbs rounding, so 0.5 s at 8000 Hz computed as 3999.9999 still yields
    // 4000 frames.
    return size_t(std::floor(currentTime() * format_.sampleRate + 1e-6));
}

float AudioRecorder::sampleAt(size_t frame, int channel) const {
    size_t index = frame * format_.channels + channel;
    // Frames the source does not reach read as silence.
    return index < source_.samples.size() ? source_.samples[index] : 0.0f;
}

void AudioRecorder::updateMeters() {
    if (!meteringEnabled_ || !recording_) return;
    size_t frames = framesSoFar();
    // Returning early also keeps the average from dividing by zero frames.
    if (frames <= meteredFrames_) return;  // no new sound since the last update
    takeLiveSamples();
    for (int c = 0; c < format_.channels; ++c) {
        double peak = 0, sumSquares = 0;
        for (size_t f = meteredFrames_; f < frames; ++f) {
            double s = sampleAt(f, c);
            peak = std::max(peak, std::fabs(s));
            sumSquares += s * s;
        }
        peak_[c] = decibels(peak);
        // The average is the RMS of the new frames: samples 0.5 and -0.5 give 0.5, about -6 dB.
        average_[c] = decibels(std::sqrt(sumSquares / double(frames - meteredFrames_)));
    }
    meteredFrames_ = frames;
}

float AudioRecorder::peakPower(int channel) const {
    // Channels the format lacks read as silence.
    if (channel < 0 || channel >= format_.channels) return kSilenceDecibels;
    return peak_[channel];
}

float AudioRecorder::averagePower(int channel) const {
    if (channel < 0 || channel >= format_.channels) return kSilenceDecibels;
    return average_[channel];
}

bool AudioRecorder::writeFile(size_t frames) const {
    WaveAudio audio;
    audio.format = format_;
    // Resizing pads frames beyond the source with zeros; a longer source is cut to the elapsed
    // frames.
    audio.samples.resize(frames * format_.channels);
    size_t fromSource = std::min(audio.samples.size(), source_.samples.size());
    std::copy(source_.samples.begin(), source_.samples.begin() + fromSource, audio.samples.begin());
    std::vector<uint8_t> bytes = audio.encode();
    // A recording is the user's voice: owner-only, like every file the app writes.
    return fnd::FileManager::writeFileAtomically(path_, std::string(bytes.begin(), bytes.end()), 0600);
}

}  // namespace dev
