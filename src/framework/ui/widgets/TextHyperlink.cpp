/*
 * A click is hit-tested against the label's links; the link found is first checked and only then
 * handed to the platform's opener. Both steps report through the same error text, which goes to
 * the log with the object's name.
 */
#include "framework/ui/widgets/TextHyperlink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"

KF_REGISTER_COMPONENT(KFramework::TextHyperlink)

namespace KFramework {

std::string TextHyperlink::LinkAt(glm::vec2 screenPoint) const {
    const engine::ui::Text* text = GetGameObject()->GetComponent<engine::ui::Text>();
    // Without a Text on the object the answer is empty, which the click handler treats as a click
    // outside every link.
    return text ? text->FindLinkAt(screenPoint) : std::string();
}

void TextHyperlink::OnPointerClick(engine::ui::PointerEventData& e) {
    const std::string link = LinkAt(e.position);
    if (link.empty()) return;
    std::string error;
    // A label's link is text from data: only web addresses leave the game.
    if (!engine::UrlOpener::Check(link, &error)) {
        engine::Log::Warning("TextHyperlink on '", Name(), "': link not opened: ", error);
        return;
    }
    // An address that passed the check can still fail to open on the platform, so this result is
    // reported too.
    if (!engine::PlatformServices::GetUrlOpener().Open(link, &error))
        engine::Log::Warning("TextHyperlink on '", Name(), "': ", error);
}

} // namespace KFramework
