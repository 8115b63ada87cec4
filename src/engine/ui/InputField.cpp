/*
 * Edits one line of text and keeps it within the rules of its content type. New text is filtered
 * by Accepts one character at a time, through Validate for a whole value or Insert at the caret,
 * and edits then end in Commit, which stores the text, refreshes the label and notifies. The caret
 * counts characters, so the UTF-8 text is decoded to UTF-32 for editing and encoded again
 * afterwards. Focus follows the EventSystem selection: OnSelect starts an edit and OnDeselect ends
 * it.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(InputField)

namespace {
bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }
// Letters beyond ASCII count as letters for names (accents, other scripts).
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0xFFFD); }
constexpr std::u32string_view kEmailSymbols = U"!#$%&'*+-/=?^_`{|}~";
} // namespace

// Judges one character for insertion into `current` before index `at`, which must not exceed its
// length. The answer depends on the neighbours and on what is already there, so callers must pass
// the text as it stands after each earlier insertion.
bool InputField::Accepts(char32_t ch, const std::u32string& current, size_t at) const {
    if (IsControl(ch) || ch == 0xFFFD) return false;
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::Pin: return IsAsciiDigit(ch);
    case ContentType::IntegerNumber:
        // A digit may not go in front of a minus sign: with "-5" and the caret at 0, typing 3
        // would give "3-5".
        if (IsAsciiDigit(ch)) return !(at == 0 && !current.empty() && current[0] == U'-');
        return ch == U'-' && at == 0 && (current.empty() || current[0] != U'-');
    case ContentType::DecimalNumber:
        if (IsAsciiDigit(ch)) return !(at == 0 && !current.empty() && current[0] == U'-');
        if (ch == U'-') return at == 0 && (current.empty() || current[0] != U'-');
        if (ch == U'.') return current.find(U'.') == std::u32string::npos && !(at == 0 && !current.empty() && current[0] == U'-');
        return false;
    case ContentType::Alphanumeric: return IsAsciiLetter(ch) || IsAsciiDigit(ch);
    case ContentType::Name:
        if (IsLetter(ch)) return true;
        if (ch == U' ' || ch == U'\'') {
            // Not first, and never two separators together.
            if (at == 0) return false;
            const char32_t before = current[at - 1];
            // At the end of the text a letter is assumed to follow, so a trailing space or
            // apostrophe is allowed while the name is still being typed.
            const char32_t after = at < current.size() ? current[at] : U'a';
            return before != U' ' && before != U'\'' && after != U' ' && after != U'\'';
        }
        return false;
    case ContentType::EmailAddress:
        if (IsAsciiLetter(ch) || IsAsciiDigit(ch) || kEmailSymbols.find(ch) != std::u32string_view::npos) return true;
        if (ch == U'@') return current.find(U'@') == std::u32string::npos;
        if (ch == U'.') {
            const bool dotBefore = at > 0 && current[at - 1] == U'.';
            const bool dotAfter = at < current.size() && current[at] == U'.';
            return !dotBefore && !dotAfter;
        }
        return false;
    }
    return false;
}

// Each character is tested against what has been kept so far, not against the raw input. As a
// DecimalNumber, "1-2.3.4" becomes "12.34": the minus is not first and the second point is a
// repeat.
std::u32string InputField::Validate(const std::u32string& value) const {
    std::u32string out;
    for (char32_t ch : value) {
        if (characterLimit > 0 && out.size() >= static_cast<size_t>(characterLimit)) break;
        if (Accepts(ch, out, out.size())) out += ch;
    }
    return out;
}

// Stores the text and brings the caret and label in line before the event goes out, so listeners
// see a finished state. The label is refreshed even when the text is unchanged, but the event
// needs a real change.
void InputField::Commit(std::u32string chars, bool notify) {
    const std::string value = Utf8::Encode(chars);
    const bool changed = value != text;
    text = value;
    mCaret = std::clamp(mCaret, 0, static_cast<int>(chars.size()));
    UpdateLabel();
    if (changed && notify) onValueChanged.Invoke(text);
}

void InputField::SetText(const std::string& value) { Commit(Validate(Utf8::Decode(value)), true); }

void InputField::SetTextWithoutNotify(const std::string& value) { Commit(Validate(Utf8::Decode(value)), false); }

void InputField::SetCaretPosition(int position) {
    mCaret = std::clamp(position, 0, static_cast<int>(Utf8::Length(text)));
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin) return std::string(Utf8::Length(text), '*');
    return text;
}

bool InputField::CaretVisible() const {
    if (!mFocused) return false;
    // Counting from the moment of focus makes the caret show at once: it is on at 0.3 seconds, off
    // at 0.7 and on again at 1.2.
    const double t = Engine::I().GetTime().unscaledTime - mFocusTime;
    return std::fmod(t, 1.0) < 0.5;
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // The first call only selects the object; the edit starts in the nested call from OnSelect,
    // when the selection already matches.
    if (EventSystem::Current().Selected() != GetGameObject()) {
        EventSystem::Current().SetSelected(GetGameObject()); // comes back through OnSelect
        return;
    }
    // A second press during an edit stops here, so the caret and the text that Escape restores are
    // kept.
    if (mFocused) return;
    mFocused = true;
    mTextAtStart = text;
    mCaret = static_cast<int>(Utf8::Length(text));
    mFocusTime = Engine::I().GetTime().unscaledTime;
}

void InputField::DeactivateInputField() {
    if (!mFocused) return;
    // Cleared before the selection changes, because that can come back through OnDeselect; the
    // guard above then stops a second onEndEdit.
    mFocused = false;
    if (EventSystem::Current().Selected() == GetGameObject()) EventSystem::Current().SetSelected(nullptr);
    onEndEdit.Invoke(text);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left) ActivateInputField();
}

// The press has already taken the focus, so the click has nothing left to do.
void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSelect(BaseEventData&) { ActivateInputField(); }

void InputField::OnDeselect(BaseEventData&) { DeactivateInputField(); }

void InputField::OnKeyDown(KeyEventData& e) {
    if (!mFocused) return;
    std::u32string chars = Utf8::Decode(text);
    const int length = static_cast<int>(chars.size());
    switch (e.key) {
    case Key::Backspace:
        if (!readOnly && mCaret > 0) {
            chars.erase(static_cast<size_t>(mCaret - 1), 1);
            // The caret moves before Commit, so listeners to the change read the new position.
            // With "abc" and the caret at 2, Backspace leaves "ac" and the caret at 1.
            --mCaret;
            Commit(chars, true);
        }
        break;
    case Key::Delete:
        if (!readOnly && mCaret < length) {
            chars.erase(static_cast<size_t>(mCaret), 1);
            Commit(chars, true);
        }
        break;
    case Key::Left: mCaret = std::max(0, mCaret - 1); break;
    case Key::Right: mCaret = std::min(length, mCaret + 1); break;
    case Key::Home: mCaret = 0; break;
    case Key::End: mCaret = length; break;
    case Key::Return: DeactivateInputField(); break;
    case Key::Escape:
        // Restoring comes first so that onEndEdit reports the original text; onValueChanged also
        // fires if the edit had changed it.
        SetText(mTextAtStart);
        DeactivateInputField();
        break;
    default: return; // not ours: other listeners still get it
    }
    // A handled key is used up even when it changed nothing, such as Backspace at the start or in
    // a read-only field.
    e.Use();
}

void InputField::OnTextInput(TextInputEventData& e) {
    if (!mFocused || readOnly) return;
    Insert(Utf8::Decode(e.text));
    e.Use();
}

// Refused characters are skipped and the rest still go in, until the limit is reached. A Pin
// limited to 4 holding "12" with the caret at 1, given "a345", becomes "1342" with the caret at 3.
void InputField::Insert(const std::u32string& typed) {
    std::u32string chars = Utf8::Decode(text);
    size_t at = static_cast<size_t>(std::clamp(mCaret, 0, static_cast<int>(chars.size())));
    bool changed = false;
    for (char32_t ch : typed) {
        if (characterLimit > 0 && chars.size() >= static_cast<size_t>(characterLimit)) break;
        if (!Accepts(ch, chars, at)) continue;
        chars.insert(at, 1, ch);
        ++at;
        changed = true;
    }
    if (!changed) return;
    mCaret = static_cast<int>(at);
    Commit(chars, true);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) {
        label->richText = false; // typed "<b>" is text, not markup
        label->SetText(DisplayText());
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::Awake() {
    Selectable::Awake();
    // Text set in a template goes through the same rules as typing.
    const std::u32string valid = Validate(Utf8::Decode(Utf8::Sanitize(text)));
    // Stored without Commit, so loading raises no onValueChanged; the label is filled in OnEnable.
    text = Utf8::Encode(valid);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends a running edit while the base class is still enabled, so onEndEdit fires and the
    // selection is released.
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace engine::ui
