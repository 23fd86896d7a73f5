// A voice message as it is downloaded (AMR), turned into the WAVE the player reads.

#include <vector>

#include "Platform/Device/WaveAudio.h"
#include "Platform/Messaging/SpeechConverter.h"
#include "Tests/Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> amr(data, data + size);
    const std::vector<uint8_t> wave = im::SpeechConverter::amrToWav(amr);
    if (wave.empty()) return 0;
    // What comes out is a WAVE the player reads, no longer than the cap.
    auto audio = dev::WaveAudio::parse(wave);
    FUZZ_EXPECT(audio.has_value());
    FUZZ_EXPECT(audio->duration() <= im::SpeechConverter::kMaxWaveSeconds);
    FUZZ_EXPECT(wave.size() == 44 + audio->frameCount() * 2);
    return 0;
}
