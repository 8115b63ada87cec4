#include "services/GameTracking.h"

#include "engine/core/Log.h"

void GameTracking::TrackEnd(const std::string& result) {
    engine::Log::Info("tracking: level end '", result, "' not sent (the level-end event is not built yet)");
}
