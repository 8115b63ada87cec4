#pragma once
// A single-line text entry. A press on it takes the focus and puts the caret at the end; typed text goes in
// at the caret, Backspace and Delete remove one character, Left / Right / Home / End move the caret, Return
// ends the edit and Escape ends it restoring the text it started with. onValueChanged follows every change,
// onEndEdit the end of every edit (also when the focus moves elsewhere).
//
// What may be typed depends on the content type, and control characters never go in; the character limit
// counts characters, not bytes. The label shows the text as typed, never as markup, and passwords and PINs
// as asterisks. The placeholder shows while the text is empty.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
KF_UI_ENUM_JSON(ContentType, "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name", "EmailAddress",
                "Password", "Pin")

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IKeyDownHandler,
                   public ITextInputHandler {
public:
    InputField() : onValueChanged(this), onEndEdit(this) {}

    std::string text;
    int characterLimit = 0; // 0: no limit
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    KF_FIELDS_DERIVED(InputField, Selectable, text, characterLimit, contentType, readOnly, textComponent, placeholder)

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    // Sets the text through the same rules as typing (invalid characters dropped, limit applied).
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool IsFocused() const { return mFocused; }
    void ActivateInputField();
    void DeactivateInputField();
    // In characters from the start.
    int CaretPosition() const { return mCaret; }
    void SetCaretPosition(int position);
    // The text as the label shows it (masked for passwords and PINs).
    std::string DisplayText() const;
    // Blinks twice a second on real time while focused.
    bool CaretVisible() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnKeyDown(KeyEventData& e) override;
    void OnTextInput(TextInputEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The accepted form of `value`: allowed characters only, within the limit.
    std::u32string Validate(const std::u32string& value) const;
    bool Accepts(char32_t ch, const std::u32string& current, size_t at) const;
    void Insert(const std::u32string& typed);
    void Commit(std::u32string chars, bool notify);
    void UpdateLabel();

    bool mFocused = false;
    int mCaret = 0;
    std::string mTextAtStart;
    double mFocusTime = 0.0;
};

} // namespace engine::ui
