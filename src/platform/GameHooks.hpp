#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mt {

class Engine;

// What a backend needs to know of the game without depending on it: how to set up an engine, where
// to start, and (for the automation driver) how to read and set the game's state.
struct GameHooks {
    std::function<void(Engine&)> setup;  // registers the scenes and the shared look
    std::string firstScene = "MainMenuScene";
    // Every game-state property by name, numbers as numbers, flags as booleans.
    std::function<nlohmann::ordered_json()> state;
    // Sets a property from its text value; false with a reason when the name or value is wrong.
    std::function<bool(const std::string& name, const std::string& value, std::string& error)> setProperty;
    // The live puzzle's solution, when a puzzle is live.
    std::function<std::optional<int>(Engine&)> solution;
    // The stored keys that always show in `store` (with 0 when never written).
    std::vector<std::string> progressKeys;
};

}  // namespace mt
