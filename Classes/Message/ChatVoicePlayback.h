#pragma once
// Voice playback of the chat's voice cells: the AMR audio of a row, converted to WAVE in
// memory and played through the one shared player of DataManager. Each playback replaces that
// player, which ends any voice still playing, so at most one plays at a time.

#include <cstdint>
#include <vector>

#include "Platform/Graphics/Image.h"
#include "Platform/Store/Value.h"
#include "Platform/UI/ImageView.h"

class ChatVoicePlayback {
public:
    // Routes the sound to the loudspeaker, converts and plays. Audio that cannot be converted
    // or played gives an empty player: nothing is heard (and the voice before is still ended).
    // Answers whether the voice plays.
    static bool play(const store::Blob& amr);
    // Ends whatever voice plays (the chat is left).
    static void stop();
    // The speaker's animation: the frames in cycles of `cycleSeconds`, `cycles` times (once
    // when there are none).
    static void animate(ui::ImageView& speaker, const std::vector<gfx::Image>& frames, double cycleSeconds,
                        int64_t cycles);
};
