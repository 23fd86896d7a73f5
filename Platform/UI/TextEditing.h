#pragma once
// The edits at the caret that the text field and the text view share. `Editable` has text(),
// caretLocation(), setCaretLocation() and replaceRange() (which asks its delegate).

#include <optional>

#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TextRange.h"

namespace ui {

template <class Editable>
bool deleteCharacterBefore(Editable& editable) {
    const TextRange before = characterBefore(editable.text(), editable.caretLocation());
    return before.length > 0 && editable.replaceRange(before, "");
}

template <class Editable>
bool deleteCharacterAfter(Editable& editable) {
    const TextRange after = characterAfter(editable.text(), editable.caretLocation());
    return after.length > 0 && editable.replaceRange(after, "");
}

// Backspace, Delete, Left and Right: whether the text or the caret changed. Nothing for the
// keys that depend on how the control lays out its lines.
template <class Editable>
std::optional<bool> pressCharacterKey(Editable& editable, EditingKey key) {
    const size_t was = editable.caretLocation();
    switch (key) {
    case EditingKey::Backspace: return deleteCharacterBefore(editable);
    case EditingKey::Delete: return deleteCharacterAfter(editable);
    case EditingKey::Left: editable.setCaretLocation(previousCharacterBoundary(editable.text(), was)); break;
    case EditingKey::Right: editable.setCaretLocation(nextCharacterBoundary(editable.text(), was)); break;
    default: return std::nullopt;
    }
    return editable.caretLocation() != was;
}

}  // namespace ui
