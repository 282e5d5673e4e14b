#pragma once
#include "platform/GameHooks.hpp"

namespace mt {

// The hooks of this game: its scenes, its state record and its live puzzle.
GameHooks MakeGameHooks();

}  // namespace mt
