#pragma once
// Size of the game's output in pixels: the window's drawable area on the desktop, the image size headless.
// Cameras and the canvas scaler read it. Tests set it; Reset restores 1280x720.
namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    static void Reset();
};

} // namespace engine
