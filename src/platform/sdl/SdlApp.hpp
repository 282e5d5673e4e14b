#pragma once

namespace mt {

struct AppOptions;

// Opens the window and runs the game until it quits; the exit status of the app.
int RunWindow(const AppOptions& options);

}  // namespace mt
