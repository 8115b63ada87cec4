#pragma once
// The place for push messaging; this platform has none, so it does nothing.
#include "engine/core/Component.h"

class CloudMessaging : public engine::Component {};
