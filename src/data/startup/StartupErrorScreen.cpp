/*
 * Reports a failed start by writing the message to the error log.
 */
#include "data/startup/StartupErrorScreen.h"

#include "engine/core/Log.h"

void StartupErrorScreen::Show(const std::string& message, const std::vector<std::string>& details) {
    engine::Log::Error("start-up stopped: ", message);
    (void)details;
}
