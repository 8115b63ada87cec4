#pragma once
// Size of the game's output in pixels: the window's drawable area on the desktop, the image size headless.
// Cameras and the canvas scaler read it. Tests set it; Reset restores 1280x720, no density set or reported and no
// safe-area inset.
#include <optional>

#include "engine/render/PixelRect.h"

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    // Dots per inch of the display; 0 when unknown. ScreenDensity chooses it: the setting "screen.dpi" (or a
    // test) through SetDpi wins over what the window's display reports through SetDisplayDpi.
    static float Dpi();
    static void SetDpi(float dpi);
    static void SetDisplayDpi(std::optional<float> reported);
    // The part of the screen free of notches and rounded corners, in pixels from the bottom-left corner:
    // the whole window unless a test sets another.
    static PixelRect SafeArea();
    static void SetSafeArea(const PixelRect& area);
    static void Reset();
};

} // namespace engine
