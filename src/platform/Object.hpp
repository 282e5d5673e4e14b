#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Component.hpp"
#include "platform/LookupError.hpp"
#include "platform/Math.hpp"

namespace mt {

class Engine;

// Layout of an object on a canvas, measured like the canvas: y up, in canvas pixels of the
// 720 x 1280 reference. The anchors are fractions of the parent's rectangle; anchoredPosition is
// the pivot's offset from the anchor point.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
};

// An object of a scene, or of a template that scene data holds outside the live scene.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(std::string name, Engine* engine, bool live);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag;
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    // Canvas objects have a rectangle; world objects draw their visuals `size` world units large.
    std::optional<RectTransform> rect;
    Vec2 size{1, 1};

    bool ActiveSelf() const { return active; }
    void SetActive(bool value) {
        if (active == value) return;
        active = value;
        ++activationChanges;
    }
    // How many times any object was shown or hidden: pending start hooks are looked at again only
    // after a change.
    static uint64_t ActivationChanges() { return activationChanges; }
    bool ActiveInHierarchy() const;
    // Destroy was requested; the object goes at the end of the frame.
    bool Destroying() const { return destroying; }
    // Part of the live scene (false for templates and their children).
    bool Live() const { return live; }
    bool IsCanvas() const { return rect.has_value(); }

    SceneObject* Parent() const { return parent; }
    SceneObject& Root();
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children; }
    SceneObject& AddChild(std::string childName);
    // Child by path of names ("InfoPanel/TimeText"); nothing when a segment is missing.
    SceneObject* FindChild(std::string_view path) const;
    // The same, raising a LookupError.
    SceneObject& Child(std::string_view path) const;
    // The path from the root ("CanvasPlayer/InfoPanel/TimeText").
    std::string Path() const;

    Vec3 WorldPosition() const;
    Vec3 WorldScale() const;
    void SetWorldPosition(Vec3 position);

    RectTransform& Rect();  // makes the object a canvas object if it was not one

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T& RequireComponent() const {
        if (auto* t = GetComponent<T>()) return *t;
        throw LookupError("No component " + std::string(typeid(T).name()) + " on \"" + name + "\"");
    }
    // Own object first, then the children depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> out;
        CollectComponents<T>(out);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    Engine* GetEngine() const { return engine; }
    uint64_t Id() const { return id; }

private:
    friend class Engine;
    std::string StripIndex() const;
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectComponents(std::vector<T*>& out) const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children) ch->CollectComponents<T>(out);
    }

    Engine* engine = nullptr;
    SceneObject* parent = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    uint64_t id = 0;
    bool active = true;
    bool live = false;
    static inline uint64_t activationChanges = 0;
    bool destroying = false;
};

template <class T>
T* Component::GetComponent() const {
    return object->GetComponent<T>();
}
template <class T>
T& Component::RequireComponent() const {
    return object->RequireComponent<T>();
}

// A reference to an object or a component that turns null when the object is destroyed. Using an
// empty reference (`->`) raises a LookupError, so a gap in scene data ends only the handler that
// met it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    Ref(T& target) { Set(&target); }

    T* Get() const { return owner.expired() ? nullptr : ptr; }
    T* operator->() const { return &Value(); }
    T& operator*() const { return Value(); }
    T& Value() const {
        T* p = Get();
        if (!p) throw LookupError(std::string("Missing reference to ") + typeid(T).name());
        return *p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    void Reset() {
        owner.reset();
        ptr = nullptr;
    }

private:
    friend class CloneMap;
    void Set(T* target) {
        ptr = target;
        if (!target) return;
        if constexpr (std::is_base_of_v<SceneObject, T>)
            owner = target->weak_from_this();
        else
            owner = target->GetObject().weak_from_this();
    }
    std::weak_ptr<SceneObject> owner;
    T* ptr = nullptr;
};

// Maps the objects and components of a copied tree to their copies.
class CloneMap {
public:
    void Add(const SceneObject* from, SceneObject* to) { objects[from] = to; }
    void Add(const Component* from, Component* to) { components[from] = to; }
    SceneObject* Find(const SceneObject* from) const {
        auto it = objects.find(from);
        return it == objects.end() ? nullptr : it->second;
    }
    Component* Find(const Component* from) const {
        auto it = components.find(from);
        return it == components.end() ? nullptr : it->second;
    }
    // A reference into the copied tree now points at the copy; one outside it stays.
    template <class T>
    void Remap(Ref<T>& ref) const {
        T* p = ref.Get();
        if (!p) return;
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            if (auto* to = Find(static_cast<const SceneObject*>(p))) ref = Ref<T>(static_cast<T*>(to));
        } else {
            if (auto* to = Find(static_cast<const Component*>(p))) ref = Ref<T>(static_cast<T*>(to));
        }
    }
    template <class T>
    void Remap(std::vector<Ref<T>>& refs) const {
        for (auto& r : refs) Remap(r);
    }

private:
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

}  // namespace mt
