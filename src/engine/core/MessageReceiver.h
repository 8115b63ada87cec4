#pragma once
// A component that takes handlers by name from data: an animation's completion, a template's wiring. The
// sender looks for receivers on its object and then up its parents, and stops at the first that knows the
// name (returns true).
#include <string>

namespace engine {

class GameObject;

class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    virtual bool ReceiveMessage(const std::string& name) = 0;
};

// Sends `name` up from `from`; false when no receiver knew it.
bool SendMessageUpwards(GameObject* from, const std::string& name);

} // namespace engine
