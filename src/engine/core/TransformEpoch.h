#pragma once
// A count of every transform change in the process (any object's local position, rotation or scale), for
// caches of world poses that want to know cheaply whether anything moved at all since they last looked (the
// physics queries' tree). It only ever grows and is never reset: a cache compares it for a change, and a
// reset could make a stale cache look current.
#include <cstdint>

namespace engine {

uint64_t TransformEpoch();

} // namespace engine
