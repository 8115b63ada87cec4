#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 0.0f;
    bool hasSafeArea = false;
    PixelRect safeArea;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
} // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

void Screen::SetSize(int width, int height) {
    // A minimised window reports 0x0; keep a usable size so aspect ratios never divide by zero.
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

float Screen::Dpi() { return State().dpi; }
void Screen::SetDpi(float dpi) { State().dpi = dpi > 0.0f ? dpi : 0.0f; }

PixelRect Screen::SafeArea() {
    const ScreenState& s = State();
    if (s.hasSafeArea) return s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(const PixelRect& area) {
    State().hasSafeArea = true;
    State().safeArea = area;
}

void Screen::Reset() { State() = ScreenState{}; }

} // namespace engine
