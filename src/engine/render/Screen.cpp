#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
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

void Screen::Reset() { State() = ScreenState{}; }

} // namespace engine
