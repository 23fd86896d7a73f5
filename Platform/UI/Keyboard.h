#pragma once
// What a field asks of the keyboard.

namespace ui {

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Next, Join, Route, Search, Send, Done };
enum class TextFieldBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
// The keys that move the caret or delete at it: by a character, to the start or end of the
// caret's line, a line up or down (in a text view), and the character before or after it.
enum class EditingKey { Left, Right, Home, End, Up, Down, Backspace, Delete };
// How wide the caret of the control being edited is drawn, in points.
constexpr double kCaretWidth = 2;

}  // namespace ui
