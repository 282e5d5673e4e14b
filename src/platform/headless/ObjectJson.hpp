#pragma once
#include <nlohmann/json.hpp>

#include "platform/Math.hpp"

namespace mt {

class Engine;
class SceneObject;

// Objects as the automation driver's `find` and `dump` describe them: name, path, tag, activity,
// local position and, where the object has them, its rectangle, text, colour, picture, button,
// animator and sound sources.
class ObjectJson {
public:
    static nlohmann::ordered_json Describe(const Engine& engine, const SceneObject& object,
                                           bool withChildren);
    // Every root of the scene in order, then the objects that survive loads, with their children.
    static nlohmann::ordered_json Roots(const Engine& engine);

    // A float as JSON with the digits it was written with (0.1f is 0.1, not 0.10000000149...).
    static nlohmann::ordered_json Number(float value);
    static nlohmann::ordered_json ColorArray(Color color);
};

}  // namespace mt
