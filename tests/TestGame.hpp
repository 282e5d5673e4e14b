#pragma once
// The real game on a headless engine for tests: fixed clock, seeded random, scripted ads, an
// in-memory store, and helpers that act as a player would.
#include <cmath>
#include <string>

#include "localisation/I18n.hpp"
#include "platform/Ads.hpp"
#include "platform/Engine.hpp"
#include "platform/Language.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Resources.hpp"
#include "platform/Store.hpp"
#include "platform/Ui.hpp"
#include "scenes/Scenes.hpp"
#include "state/GameInfo.hpp"

namespace mt::test {

class TestGame {
public:
    static constexpr float frame = 1.0f / 60.0f;

    explicit TestGame(uint64_t seed = 1) {
        GameInfo::ResetForNewRun();
        Log::Clear();
        Random::ClearScript();
        Random::Seed(seed);
        Store::Use(&store);
        Ads::Use(&ads);
        Resources::SetAssetsDir(MINDTRIO_SOURCE_DIR "/assets");
        // English texts whatever the machine's locale; a test that wants another language sets
        // its own override and resets the table.
        DeviceLanguage::SetOverride("en");
        I18n::ResetForTests();
        RegisterGame(engine);
    }
    ~TestGame() {
        Store::Use(nullptr);
        Ads::Use(nullptr);
        Random::ClearScript();
        DeviceLanguage::ClearOverride();
    }

    void Load(const std::string& scene) { engine.LoadSceneNow(scene); }
    void Step(int frames = 1, float dt = frame) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // The fewest frames of 1/60 s whose deltas add up to `seconds`.
    int StepSeconds(float seconds) {
        int frames = 0;
        double sum = 0;
        while (sum + 1e-4 < seconds) {
            engine.Step(frame);
            sum += frame;
            ++frames;
        }
        return frames;
    }
    std::string SceneName() const { return engine.SceneName(); }

    SceneObject& Find(const std::string& path) const {
        SceneObject* o = engine.FindByPath(path);
        if (!o) throw LookupError("test: no object " + path);
        return *o;
    }
    bool Exists(const std::string& path) const { return engine.FindByPath(path) != nullptr; }
    std::string Text(const std::string& path) const { return Find(path).RequireComponent<mt::Text>().text; }
    Color TextColor(const std::string& path) const { return Find(path).RequireComponent<mt::Text>().color; }
    bool Active(const std::string& path) const { return Find(path).ActiveInHierarchy(); }

    // Presses a button through the same path as the window; true when it was delivered.
    bool Click(const std::string& path) {
        bool delivered = false;
        engine.QueueClick(Find(path).RequireComponent<Button>(), [&](bool ok) { delivered = ok; });
        engine.Step(frame);
        return delivered;
    }
    void Back() {
        engine.QueueBack();
        engine.Step(frame);
    }
    void Tap(float x, float y) {
        engine.QueuePointerDown(x, y);
        engine.QueuePointerUp(x, y);
        engine.Step(frame);
    }

    Engine engine;
    MemoryStore store;
    ScriptedAdService ads;
};

}  // namespace mt::test
