/*
 * Keeps the one installed output in a function-local static made on first use; installing replaces
 * it, and nullptr clears it.
 */
#include "Platform/Device/AudioOutput.h"

namespace dev {

namespace {
std::shared_ptr<AudioOutput>& slot() {
    static std::shared_ptr<AudioOutput> output;
    return output;
}
}  // namespace

void AudioOutput::install(std::shared_ptr<AudioOutput> output) { slot() = std::move(output); }

std::shared_ptr<AudioOutput> AudioOutput::installed() { return slot(); }

}  // namespace dev
