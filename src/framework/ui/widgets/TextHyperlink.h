#pragma once
// Opens the link under the pointer in its object's rich-text label (<link="https://...">...</link>).
// Only http and https addresses are opened, through the platform's URL opener; anything else is refused
// and reported. A click outside every link does nothing. The label must be a raycast target to get clicks.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace KFramework {

class TextHyperlink : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    // The link at a screen point, "" when none.
    std::string LinkAt(glm::vec2 screenPoint) const;
};

} // namespace KFramework
