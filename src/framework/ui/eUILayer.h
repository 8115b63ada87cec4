#pragma once
namespace KFramework {

// The stacking layers of the menu stack, back to front. The value is also the index of the layer's
// container and of its list of open screens. Templates give it as a number.
enum class eUILayer : int {
    Background = 0,
    Menu = 1,
    Popup = 2,
    AlwaysOnTop = 3,
};

inline constexpr int kUILayerCount = 4;

inline const char* UILayerName(eUILayer layer) {
    switch (layer) {
    case eUILayer::Background: return "Background";
    case eUILayer::Menu: return "Menu";
    case eUILayer::Popup: return "Popup";
    case eUILayer::AlwaysOnTop: return "AlwaysOnTop";
    }
    return "?";
}

} // namespace KFramework
