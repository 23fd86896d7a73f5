#pragma once
// The link of an empty-list hint: a button laid over the run of blanks in the hint's centred
// label ("没有消息,去和               吧" with "好友聊天" over the blanks), so that the hint reads
// as one sentence. The pieces are placed by their measured widths in the fonts they are drawn
// in: the run of blanks is widened until it holds the button's title, and the button is
// centred on it, whatever the font's blanks and characters measure.

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

namespace HintLinkButton {

// The label (centred text with one run of blanks) and the button share a superview.
void placeOverBlanks(ui::Label& label, ui::Button& button);

}  // namespace HintLinkButton
