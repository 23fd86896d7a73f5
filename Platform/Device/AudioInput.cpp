/*
 * Keeps the one installed input in a function-local static made on first use; installing replaces
 * it, and nullptr clears it.
 */
#include "Platform/Device/AudioInput.h"

namespace dev {

namespace {
std::shared_ptr<AudioInput>& slot() {
    static std::shared_ptr<AudioInput> input;
    return input;
}
}  // namespace

void AudioInput::install(std::shared_ptr<AudioInput> input) { slot() = std::move(input); }

std::shared_ptr<AudioInput> AudioInput::installed() { return slot(); }

}  // namespace dev
