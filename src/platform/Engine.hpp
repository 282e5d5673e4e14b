#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/Input.hpp"
#include "platform/Object.hpp"
#include "platform/Sequence.hpp"

namespace mt {

class Engine;
class IAudioOut;
class Button;

using SceneBuilder = std::function<void(Engine&)>;

struct SoundRecord {
    std::string object;
    std::string clip;
};

// The engine: the live scene, the frame loop, sequences, input delivery and the services a frame
// needs. One engine is current at a time; the game's rules reach it through the static facades
// (Scene, Time, Input, App).
class Engine {
public:
    static constexpr float canvasWidth = 720;
    static constexpr float canvasHeight = 1280;
    static constexpr float pixelsPerUnit = 128;  // the world camera is 10 units tall

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Scenes
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Requests a load at the end of the current frame; the last request of a frame wins.
    void LoadScene(const std::string& name);
    // Loads now (outside a frame: at start-up and in tests).
    void LoadSceneNow(const std::string& name);
    const std::string& SceneName() const { return sceneName; }

    // Objects
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A template: an object tree of scene data outside the live scene, gone with the scene.
    SceneObject& CreateTemplate(std::string name);
    // A deep copy of `original` named original's name + "(Clone)", with every component's
    // current values and inner references remapped; at `position` (world, identity rotation) or,
    // without one, at the original's own placement; under `parent` or at the top level.
    SceneObject& Instantiate(const SceneObject& original, std::optional<Vec3> position = std::nullopt,
                             SceneObject* parent = nullptr);
    void Destroy(SceneObject& object);
    void DontDestroyOnLoad(SceneObject& object);

    // Look-ups over the scene's roots, then the objects that survive loads, in hierarchy order.
    SceneObject* FindByName(std::string_view name) const;
    SceneObject* FindByPath(std::string_view path) const;  // "CanvasPlayer/InfoPanel/TimeText"
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // Every live object in hierarchy order.
    std::vector<SceneObject*> AllObjects() const;
    // The scene's roots in order, then the roots that survive loads.
    std::vector<SceneObject*> Roots() const;
    // Active objects in the order they are drawn: world objects in hierarchy order, then each
    // canvas (by sort order, then hierarchy order) with its subtree in hierarchy order.
    std::vector<SceneObject*> DrawOrder() const;

    // Frames
    void Step(float deltaSeconds);
    float Delta() const { return delta; }
    double Now() const { return now; }
    uint64_t FrameCount() const { return frame; }
    bool InFrame() const { return inFrame; }

    // Input, delivered in the next frame
    void QueueBack() { pendingBack = true; }
    bool BackPressed() const { return backThisFrame; }
    // A key press of the keyboard, down in the next frame.
    void QueueKey(Key key) { pendingKeys.push_back(key); }
    bool KeyPressed(Key key) const;
    const std::vector<Key>& KeysPressed() const { return keysThisFrame; }
    // A press of a button, refused at delivery when the button is not active in the hierarchy or
    // not interactable; `done` learns whether it was delivered.
    void QueueClick(Button& button, std::function<void(bool delivered)> done = {});
    // Pointer events at canvas points (origin top left, y down).
    void QueuePointerDown(float x, float y);
    void QueuePointerUp(float x, float y);
    void QueuePointerMove(float x, float y);
    // The topmost visible button under a canvas point, whether interactable or not.
    Button* HitTest(float x, float y) const;
    Button* PressedButton() const;
    Button* HoveredButton() const;
    Button* SelectedButton() const;
    void Select(Button* button);

    // The app
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Sequences
    void StartSequence(Component& owner, Sequence sequence);
    std::size_t SequenceCount() const { return sequences.size(); }

    // Per-frame passes that other engine parts add (tweens, animations): run after sequences.
    using AdvanceHook = std::function<void(Engine&, float)>;
    void AddAdvanceHook(AdvanceHook hook) { advanceHooks.push_back(std::move(hook)); }

    // Audio
    IAudioOut& Audio() const;
    void UseAudio(IAudioOut* out);  // nullptr: silence
    void RecordSound(std::string object, std::string clip);
    std::vector<SoundRecord> TakeSounds();

    // Per-engine state of other engine parts (the tween list, ...), made on first use.
    template <class T>
    T& Extension() {
        auto& slot = extensions[typeid(T).name()];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Runs `call`, logging any error it raises; false when it raised one.
    static bool Guard(const std::function<void()>& call);

private:
    friend class SceneObject;
    void RegisterComponent(Component& component);
    // False, with the error logged, for a name no builder is registered under.
    bool CheckSceneKnown(const std::string& name) const;
    void RunPendingStarts();
    void DeliverInput();
    void UpdateAll();
    void ResumeSequences();
    void FlushDestroys();
    void PerformLoad();
    void BuildScene(const std::string& name);
    static void Walk(const SceneObject& object, const std::function<void(SceneObject&)>& visit);
    std::shared_ptr<SceneObject> Detach(SceneObject& object);
    bool StepSequence(std::size_t index);

    struct SequenceEntry {
        Ref<Component> owner;
        Sequence sequence;
    };
    struct PendingClick {
        Ref<Button> button;
        std::function<void(bool)> done;
    };
    struct PointerEvent {
        enum Kind { Down, Up, Move } kind;
        float x, y;
    };

    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::string sceneName;
    std::optional<std::string> requestedLoad;
    std::vector<std::shared_ptr<SceneObject>> roots;
    std::vector<std::shared_ptr<SceneObject>> persistentRoots;
    std::vector<std::shared_ptr<SceneObject>> templates;
    // Registered components in creation order, less those found to have no Update of their own.
    std::vector<Ref<Component>> updateOrder;
    std::vector<Ref<Component>> pendingStart;
    bool pendingAdded = false;     // components joined pendingStart since it was last looked at
    uint64_t pendingLookedAt = 0;  // SceneObject::ActivationChanges() then
    std::vector<Ref<SceneObject>> pendingDestroy;
    std::vector<std::unique_ptr<SequenceEntry>> sequences;
    std::vector<AdvanceHook> advanceHooks;
    std::vector<PendingClick> pendingClicks;
    std::vector<PointerEvent> pointerEvents;
    std::vector<Key> pendingKeys;
    std::vector<Key> keysThisFrame;
    std::deque<SoundRecord> sounds;  // the newest 10,000, for a window that never takes them
    Ref<Button> pressed, hovered, selected;
    IAudioOut* audio = nullptr;
    uint64_t nextId = 1;
    uint64_t frame = 0;
    double now = 0;
    float delta = 1.0f / 60.0f;
    bool inFrame = false;
    bool building = false;
    bool pendingBack = false;
    bool backThisFrame = false;
    bool quitRequested = false;
    std::map<std::string, std::shared_ptr<void>> extensions;
};

// The current frame's clock.
class Time {
public:
    static float Delta();
    static double Now();
};

}  // namespace mt
