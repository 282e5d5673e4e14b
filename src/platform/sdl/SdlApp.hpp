#pragma once
#include "platform/AppOptions.hpp"
#include "platform/GameHooks.hpp"

namespace mt {

// Opens the window and runs the game until it quits; the exit status of the app.
int RunWindow(const AppOptions& options, const GameHooks& hooks);

}  // namespace mt
