#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.hpp"

namespace mt {

// The live scene of the current engine, as the game's rules reach it. The throwing look-ups raise
// a LookupError when nothing is found.
class Scene {
public:
    static SceneObject& Find(std::string_view name);
    static SceneObject* TryFind(std::string_view name);
    static SceneObject& FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
    static SceneObject& Instantiate(const SceneObject& original, Vec3 position,
                                    SceneObject* parent = nullptr);
    static SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    static void Destroy(SceneObject& object);
    static void DontDestroyOnLoad(SceneObject& object);
    static void Load(const std::string& name);
    static const std::string& ActiveName();
};

}  // namespace mt
