#pragma once
// Shared set-up for the UI tests: a fresh engine, a 1920x1080 screen (so canvas units are pixels), and the
// process-wide caches put back afterwards.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace engine::ui::testing {

class UITest : public ::testing::Test {
protected:
    UITest() { Screen::SetSize(1920, 1080); }
    ~UITest() override {
        Screen::Reset();
        SpriteLibrary::Reset();
        FontCache::Reset();
    }

    EventSystem& Events() { return EventSystem::Current(); }
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        return UIFactory::CreateCanvas(name, sortingOrder);
    }
    // A rect placed by its centre in canvas space (origin bottom-left, y up).
    static RectTransform* PlaceAt(RectTransform* rt, glm::vec2 center, glm::vec2 size) {
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(center);
        return rt;
    }

    Engine engine;
};

} // namespace engine::ui::testing
