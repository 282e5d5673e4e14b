#pragma once
#include "platform/Engine.hpp"

namespace mt {

// Registers every scene of the game and its shared look with an engine.
void RegisterGame(Engine& engine);

void BuildMainMenuScene(Engine& engine);
void BuildLoadingScene(Engine& engine);
void BuildCalculusScene(Engine& engine);
void BuildFlashScene(Engine& engine);
void BuildShoppingScene(Engine& engine);
void BuildScoreScene(Engine& engine);

}  // namespace mt
