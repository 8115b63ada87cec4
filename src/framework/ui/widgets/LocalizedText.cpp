/*
 * Holds a term and its parameters, and rebuilds the neighbouring Text from them in Apply, the one
 * method that writes it. Awake, both setters and the language listener all lead there. The
 * listener added in Awake has to be removed in OnDestroy.
 */
#include "framework/ui/widgets/LocalizedText.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Text.h"

KF_REGISTER_COMPONENT(KFramework::LocalizedText)

namespace KFramework {

void LocalizedText::Awake() {
    // The listener holds a Ref and tests it, so a language change arriving after the component is
    // gone does nothing.
    engine::Ref<LocalizedText> self(this);
    mListener = engine::Localization::I().AddLanguageChangedListener([self] { if (self) self.Get()->Apply(); });
    Apply();
}

void LocalizedText::OnDestroy() {
    // 0 stands for no listener, as when Awake has not run.
    if (mListener != 0) engine::Localization::I().RemoveLanguageChangedListener(mListener);
    mListener = 0;
}

engine::ui::Text* LocalizedText::Label() const {
    return GetGameObject() ? GetGameObject()->GetComponent<engine::ui::Text>() : nullptr;
}

void LocalizedText::SetTerm(std::string value) {
    term = std::move(value);
    Apply();
}

void LocalizedText::SetParameterValue(const std::string& name, std::string value) {
    // Replacing in place keeps one entry per name, so a repeated update does not grow the list.
    auto it = std::find_if(mParams.begin(), mParams.end(), [&](const auto& p) { return p.first == name; });
    if (it != mParams.end()) it->second = std::move(value);
    else mParams.emplace_back(name, std::move(value));
    Apply();
}

std::string LocalizedText::Shown() const {
    const engine::ui::Text* label = Label();
    return label ? label->text : std::string();
}

void LocalizedText::Apply() {
    engine::ui::Text* label = Label();
    // Clearing the term later also stops here, so the last translation stays on the label.
    if (!label || term.empty()) return;
    std::string text = engine::Localization::I().Translate(term, mParams);
    if (upperCase)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    label->SetText(std::move(text));
}

} // namespace KFramework
