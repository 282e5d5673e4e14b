#pragma once
// Small fixtures for the engine's own tests: a bare engine stepped by hand, and components that
// write what happens to them into a shared journal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace mt::test {

using Journal = std::vector<std::string>;

// Writes "<label>.OnCreate", "<label>.Start" and "<label>.Update" into the journal; optional
// actions run inside the hooks.
class Recorder : public ComponentOf<Recorder> {
public:
    Recorder() = default;
    Recorder(Journal* into, std::string name) : journal(into), label(std::move(name)) {}

    Journal* journal = nullptr;
    std::string label;
    std::function<void(Recorder&)> onCreate, onStart, onUpdate;
    int updates = 0;

    void OnCreate() override {
        Write("OnCreate");
        if (onCreate) onCreate(*this);
    }
    void Start() override {
        Write("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        Write("Update");
        if (onUpdate) onUpdate(*this);
    }
    void Write(const std::string& what) const {
        if (journal) journal->push_back(label + "." + what);
    }
};

// A button target: remembers the arguments it was called with.
class Counter : public ComponentOf<Counter> {
public:
    std::vector<int> calls;
    void Add(int value) { calls.push_back(value); }
    void Fail(int) { Scene::Find("NoSuchObject"); }
};

// Entries of the journal that start with `prefix`.
inline Journal Only(const Journal& journal, const std::string& prefix) {
    Journal out;
    for (auto& line : journal)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

inline std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (auto& e : Log::Peek())
        if (e.level == LogLevel::Error) out.push_back(e.text);
    return out;
}

class EngineTest : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60.0f;

    EngineTest() { Log::Clear(); }
    ~EngineTest() override { Log::Clear(); }

    void Step(int frames = 1, float dt = frame) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }

    Recorder& AddRecorder(SceneObject& object, std::string label) {
        return object.AddComponent<Recorder>(&journal, std::move(label));
    }
    // A live object with a recorder labelled by the object's name.
    SceneObject& MakeRecorded(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        AddRecorder(o, name);
        return o;
    }

    Engine engine;
    Journal journal;
};

}  // namespace mt::test
