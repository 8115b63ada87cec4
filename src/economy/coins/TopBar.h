#pragma once
// The coin bar of the hub, the shop, the offer panels and the coin flight: the balance, counted up when the
// coin event says it changed (only while the bar is shown), and a plus button that opens the free-coin popup.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"

class TopBar : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Text> textGold;
    engine::Ref<engine::ui::Button> buttonPlus;
    std::string nameParentMenu; // the screen the bar sits on, for the button's analytics
    bool canUpdateUI = true;    // jump to the balance whenever shown
    KF_FIELDS(TopBar, textGold, buttonPlus, nameParentMenu, canUpdateUI)

    int amountCurrency() const { return mAmountCurrency; }
    void SetAmountCurrency(int value);
    float mDurationCounterCurrency = 1.0f;

    void Plus();
    // Counts the label from the shown amount up (or down) to the balance.
    void UpdateValueSoftCurrency();
    bool IsCounting() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowAmount(int value);
    int mAmountCurrency = 0;
    int mListener = 0;
};
