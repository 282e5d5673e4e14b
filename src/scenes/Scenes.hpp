#pragma once
#include <string>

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
// A game that is not built yet: its name and the way back to the menu.
void BuildPlaceholderGameScene(Engine& engine, const std::string& game);

}  // namespace mt
