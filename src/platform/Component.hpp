#pragma once
#include <memory>
#include <string>

#include "platform/Sequence.hpp"

namespace mt {

class SceneObject;
class CloneMap;

// A behaviour or a piece of data attached to a scene object. The engine calls OnCreate when the
// object is made (or its scene is built), Start before the first Update, then Update once per frame
// while the object is active in the hierarchy, in creation order.
class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void OnCreate() {}
    virtual void Start() {}
    // A class without an Update of its own lands here once; the frame loop then stops calling it
    // (so an override never calls this one).
    virtual void Update() { ownUpdate = false; }

    // A copy with every field's current value, for template instances (see ComponentOf).
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Points references into a copied tree at the copy (CloneMap::Remap on each reference field).
    virtual void RemapReferences(const CloneMap&) {}

    SceneObject& GetObject() const { return *object; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    T& RequireComponent() const;

    // Starts a timed sequence owned by this component; its first step runs now.
    void StartSequence(Sequence sequence);

    bool enabled = true;

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object = nullptr;
    bool created = false;
    bool started = false;
    bool registered = false;
    bool ownUpdate = true;
};

// Gives a component its copy for template instances: declare `class Foo : public ComponentOf<Foo>`.
template <class T>
class ComponentOf : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace mt
