/*
 * Converts between scene objects and text paths such as "Menu/Item[2]", where the number counts
 * from zero among objects of the same name. Parse checks the text and splits it into segments,
 * Resolve walks them down the hierarchy, and Of builds the path of a given object. Of counts in
 * the same lists Resolve searches, so the two must change together.
 */
#include "platform/headless/TargetPath.hpp"

#include <charconv>

#include "platform/Engine.hpp"

namespace mt {

namespace {

// Nine digits reach at most 999999999, which fits even a 32-bit size_t.
constexpr std::size_t kMaxIndexDigits = 9;

// The k-th object named `name` in `objects`, in their order.
SceneObject* NthNamed(const std::vector<SceneObject*>& objects, const std::string& name, std::size_t k) {
    // Only matching names use up `k`: among A, B, A, index 1 of A is the third object.
    for (SceneObject* o : objects) {
        if (o->name != name) continue;
        if (k == 0) return o;
        --k;
    }
    return nullptr;
}

std::vector<SceneObject*> ChildrenOf(const SceneObject& object) {
    std::vector<SceneObject*> out;
    out.reserve(object.Children().size());
    for (const auto& child : object.Children()) out.push_back(child.get());
    return out;
}

// How many objects before `object` in `siblings` share its name.
std::size_t SameNameBefore(const std::vector<SceneObject*>& siblings, const SceneObject& object) {
    // The inverse of NthNamed: the count is the index that finds `object` again in the same list.
    std::size_t k = 0;
    for (SceneObject* o : siblings) {
        if (o == &object) break;
        if (o->name == object.name) ++k;
    }
    return k;
}

// The first of a name gets no index, which keeps common paths short.
void AppendIndex(std::string& out, std::size_t k) {
    if (k == 0) return;
    out += '[';
    out += std::to_string(k);
    out += ']';
}

}  // namespace

std::optional<TargetPath> TargetPath::Parse(std::string_view text, std::string& error) {
    if (text.empty()) {
        error = "empty target";
        return std::nullopt;
    }
    TargetPath path;
    std::size_t start = 0;
    // For "Menu/Item[2]" the first turn takes "Menu", the second starts at 5 and splits "Item[2]"
    // into the digits "2" and the name "Item". A leading, trailing or doubled slash yields an
    // empty segment, which is refused below.
    while (true) {
        std::size_t slash = text.find('/', start);
        std::string_view segment =
            text.substr(start, slash == std::string_view::npos ? slash : slash - start);
        Segment parsed;
        if (!segment.empty() && segment.back() == ']') {
            std::size_t open = segment.rfind('[');
            std::string_view digits = open == std::string_view::npos
                                          ? std::string_view{}
                                          : segment.substr(open + 1, segment.size() - open - 2);
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // A ']' without a '[' leaves `digits` empty, so it is refused here along with "[]",
            // signs and letters.
            if (digits.empty() || digits.size() > kMaxIndexDigits || ec != std::errc() ||
                end != digits.data() + digits.size()) {
                error = "bad index in target segment \"" + std::string(segment) + "\"";
                return std::nullopt;
            }
            parsed.index = index;
            segment = segment.substr(0, open);
        }
        if (segment.empty()) {
            error = "empty name in target \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        // Only the last bracket pair was taken off, so "a[1][2]" still holds "a[1]" here and is
        // refused.
        if (segment.find_first_of("[]") != std::string_view::npos) {
            error = "a bracket that is not an index in target \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        parsed.name = std::string(segment);
        path.segments.push_back(std::move(parsed));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path;
}

SceneObject* TargetPath::Resolve(const Engine& engine) const {
    if (segments.empty()) return nullptr;
    const Segment& first = segments.front();
    // A bare name is searched among all objects, not just the roots, so "Title" finds a nested
    // object.
    if (segments.size() == 1) return NthNamed(engine.AllObjects(), first.name, first.index);

    std::vector<SceneObject*> roots = engine.Roots();
    SceneObject* at = nullptr;
    bool isRootName = false;
    for (SceneObject* r : roots) isRootName = isRootName || r->name == first.name;
    // A path may start anywhere: from the first object of that name when no root bears it.
    at = isRootName ? NthNamed(roots, first.name, first.index)
                    : NthNamed(engine.AllObjects(), first.name, first.index);
    // Each further segment looks at direct children only; a missing one makes `at` null, which
    // ends the walk and is the result.
    for (std::size_t i = 1; at != nullptr && i < segments.size(); ++i)
        at = NthNamed(ChildrenOf(*at), segments[i].name, segments[i].index);
    return at;
}

std::string TargetPath::Of(const Engine& engine, const SceneObject& object) {
    // Collected from the object up to its root, hence the reverse walk when writing.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) chain.push_back(o);
    // A root alone is a bare name, which counts every object of that name in hierarchy order.
    if (chain.size() == 1) {
        std::string out = object.name;
        AppendIndex(out, SameNameBefore(engine.AllObjects(), object));
        return out;
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const SceneObject& o = **it;
        // The root of a longer path is counted among the roots, because Resolve looks there first
        // when a root has that name.
        std::size_t k =
            o.Parent() ? SameNameBefore(ChildrenOf(*o.Parent()), o) : SameNameBefore(engine.Roots(), o);
        if (!out.empty()) out += '/';
        out += o.name;
        AppendIndex(out, k);
    }
    return out;
}

}  // namespace mt
