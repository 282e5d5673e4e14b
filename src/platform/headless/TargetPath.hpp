#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mt {

class Engine;
class SceneObject;

// How automation scripts name an object: "CanvasPlayer/InfoPanel/TimeText", "MatrizGrid/Cell(Clone)[5]",
// or a bare name ("StartButton", "Cell(Clone)[2]") looked up anywhere in hierarchy order. A segment's
// "[k]" picks the k-th object of that name among its siblings (from 0).
class TargetPath {
public:
    struct Segment {
        std::string name;
        std::size_t index = 0;
    };

    // Nothing (and the reason in `error`) when the text is not a well-formed path.
    static std::optional<TargetPath> Parse(std::string_view text, std::string& error);

    // The object the path names in the engine's live scene (and the objects that survive loads).
    SceneObject* Resolve(const Engine& engine) const;

    // The shortest path that resolves back to `object` from its root: "[k]" only where an earlier
    // sibling (or root) has the same name.
    static std::string Of(const Engine& engine, const SceneObject& object);

    const std::vector<Segment>& Segments() const { return segments; }

private:
    std::vector<Segment> segments;
};

}  // namespace mt
