/*
 * Numbers objects from an atomic counter, so threads never draw the same id.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> gNextInstanceId{1};
}

Object::Object() : mInstanceId(gNextInstanceId++) {}

} // namespace engine
