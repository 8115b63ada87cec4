/*
 * Holds one process-wide record of output size, density sources and safe area behind static
 * accessors. Setters store their inputs, while density and the default safe area are worked out on
 * each read, so that default follows a later SetSize.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/render/ScreenDensity.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    std::optional<float> setDpi;
    std::optional<float> displayDpi;
    bool hasSafeArea = false;
    PixelRect safeArea;
};
ScreenState& ScreenSlot() {
    static ScreenState state;
    return state;
}
} // namespace

int Screen::Width() { return ScreenSlot().width; }
int Screen::Height() { return ScreenSlot().height; }

void Screen::SetSize(int width, int height) {
    // A minimised window reports 0x0; keep a usable size so aspect ratios never divide by zero.
    ScreenSlot().width = std::max(1, width);
    ScreenSlot().height = std::max(1, height);
}

float Screen::Dpi() { return ScreenDensity::Choose(ScreenSlot().setDpi, ScreenSlot().displayDpi); }
// Zero, negative and NaN values all store 0, which still counts as a given setting and hides the
// display's report; only Reset makes it unset again.
void Screen::SetDpi(float dpi) { ScreenSlot().setDpi = dpi > 0.0f ? dpi : 0.0f; }
void Screen::SetDisplayDpi(std::optional<float> reported) { ScreenSlot().displayDpi = reported; }

PixelRect Screen::SafeArea() {
    const ScreenState& s = ScreenSlot();
    if (s.hasSafeArea) return s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(const PixelRect& area) {
    ScreenSlot().hasSafeArea = true;
    ScreenSlot().safeArea = area;
}

void Screen::Reset() { ScreenSlot() = ScreenState{}; }

} // namespace engine
