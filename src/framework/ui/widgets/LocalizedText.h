#pragma once
// A label whose text is a localisation term with its named parameters ({[value]}, {[maxValue]} ...): it
// writes the translation into the Text beside it when a term or a parameter is set and again whenever the
// language changes. Without a term it leaves the Text alone.
#include <string>

#include "engine/data/Reflect.h"
#include "engine/localization/Localization.h"
#include "framework/ui/BaseUIComp.h"

namespace engine::ui {
class Text;
}

namespace KFramework {

class LocalizedText : public BaseUIComp {
public:
    std::string term;
    bool upperCase = false; // the translation shown in capitals
    KF_FIELDS(LocalizedText, term, upperCase)

    void SetTerm(std::string value);
    // Sets (or replaces) one parameter by name.
    void SetParameterValue(const std::string& name, std::string value);
    const engine::LocalizationParams& Parameters() const { return mParams; }
    // The text shown now (empty before the first translation).
    std::string Shown() const;
    engine::ui::Text* Label() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply();

    engine::LocalizationParams mParams;
    int mListener = 0;
};

} // namespace KFramework
