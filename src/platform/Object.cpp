/*
 * Implements the object tree: ownership runs down through the children, while plain parent
 * pointers lead back up for activity, paths and world coordinates. Live objects hand child
 * creation and component registration to the engine; templates build their children here and
 * register nothing.
 */
#include "platform/Object.hpp"

#include "platform/Engine.hpp"

namespace mt {

SceneObject::SceneObject(std::string objectName, Engine* owner, bool isLive)
    : name(std::move(objectName)), engine(owner), live(isLive) {}

SceneObject::~SceneObject() {
    // Children first, then our own components, so nothing outlives what it may point at.
    children.clear();
    components.clear();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent)
        if (!o->active) return false;
    return true;
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent) o = o->parent;
    return *o;
}

SceneObject& SceneObject::AddChild(std::string childName) {
    if (live && engine) return engine->CreateObject(std::move(childName), this);
    auto child = std::make_shared<SceneObject>(std::move(childName), engine, false);
    child->parent = this;
    // A child of a canvas template starts as a canvas object too, with the default rectangle.
    if (rect) child->rect.emplace();
    children.push_back(child);
    return *child;
}

// Walks one segment at a time. Among siblings of the same name the first one added wins, without
// trying the others if the rest of the path fails below it. An empty path returns the object
// itself.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (auto& ch : at->children)
            if (ch->name == segment) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

SceneObject& SceneObject::Child(std::string_view path) const {
    if (auto* o = FindChild(path)) return *o;
    throw LookupError("No child \"" + std::string(path) + "\" under \"" + name + "\"");
}

std::string SceneObject::Path() const {
    std::string out = name;
    for (const SceneObject* o = parent; o; o = o->parent) out = o->name + "/" + out;
    return out;
}

Vec3 SceneObject::WorldScale() const {
    Vec3 s = localScale;
    for (const SceneObject* o = parent; o; o = o->parent)
        s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
    return s;
}

// Scales the local offset by the parent's world scale and adds the parent's position: under a
// parent at x 10 with scale 2, a local x of 3 lies at 16.
Vec3 SceneObject::WorldPosition() const {
    if (!parent) return localPosition;
    Vec3 p = parent->WorldPosition();
    Vec3 s = parent->WorldScale();
    return {p.x + s.x * localPosition.x, p.y + s.y * localPosition.y, p.z + s.z * localPosition.z};
}

void SceneObject::SetWorldPosition(Vec3 position) {
    if (!parent) {
        localPosition = position;
        return;
    }
    Vec3 p = parent->WorldPosition();
    Vec3 s = parent->WorldScale();
    // Inverts WorldPosition: (16 - 10) / 2 gives back 3. An axis with zero scale cannot be
    // inverted, so its local coordinate becomes 0 instead of a division by zero.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localPosition = {div(position.x - p.x, s.x), div(position.y - p.y, s.y), div(position.z - p.z, s.z)};
}

RectTransform& SceneObject::Rect() {
    if (!rect) rect.emplace();
    return *rect;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->object = this;
    // The reference is taken before the move, which leaves the pointer empty. The back pointer and
    // the list entry are in place by the time the engine hears of the component.
    Component& c = *component;
    components.push_back(std::move(component));
    if (live && engine) engine->RegisterComponent(c);
}

}  // namespace mt
