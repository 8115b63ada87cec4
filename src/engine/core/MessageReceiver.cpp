/*
 * Offers a name to the receivers on an object, in component order, then on each parent, until one
 * accepts it; an empty name or null start gives false.
 */
#include "engine/core/MessageReceiver.h"

#include "engine/core/GameObject.h"

namespace engine {

bool SendMessageUpwards(GameObject* from, const std::string& name) {
    if (name.empty()) return false;
    for (GameObject* o = from; o != nullptr; o = o->Parent())
        for (IMessageReceiver* r : o->GetComponents<IMessageReceiver>())
            if (r->ReceiveMessage(name)) return true;
    return false;
}

} // namespace engine
