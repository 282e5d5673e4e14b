/*
 * Forwards static calls to whichever engine is current at that moment, so nothing here keeps
 * state. Scene calls go through Live, which throws a LookupError when there is no engine, while
 * Input and App calls quietly answer false, empty or nothing. StartSequence instead uses the
 * engine of the component's own object.
 */
#include "platform/Scene.hpp"

#include "platform/Input.hpp"

namespace mt {

namespace {
Engine& Live() {
    Engine* e = Engine::Current();
    if (!e) throw LookupError("No engine is running");
    return *e;
}
}  // namespace

SceneObject& Scene::Find(std::string_view name) {
    if (auto* o = Live().FindByName(name)) return *o;
    throw LookupError("No object named \"" + std::string(name) + "\"");
}
// An unknown name gives null here, but a missing engine still throws from Live.
SceneObject* Scene::TryFind(std::string_view name) { return Live().FindByName(name); }
SceneObject& Scene::FindWithTag(std::string_view tag) {
    if (auto* o = Live().FindWithTag(tag)) return *o;
    throw LookupError("No object with tag \"" + std::string(tag) + "\"");
}
std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) { return Live().FindAllWithTag(tag); }
SceneObject& Scene::Instantiate(const SceneObject& original, Vec3 position, SceneObject* parent) {
    return Live().Instantiate(original, position, parent);
}
SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    // nullopt tells the engine that no position was given, which is not the same as passing the
    // origin.
    return Live().Instantiate(original, std::nullopt, parent);
}
void Scene::Destroy(SceneObject& object) { Live().Destroy(object); }
void Scene::DontDestroyOnLoad(SceneObject& object) { Live().DontDestroyOnLoad(object); }
void Scene::Load(const std::string& name) { Live().LoadScene(name); }
const std::string& Scene::ActiveName() { return Live().SceneName(); }

bool Input::BackPressed() {
    Engine* e = Engine::Current();
    return e && e->BackPressed();
}

bool Input::KeyPressed(Key key) {
    Engine* e = Engine::Current();
    return e && e->KeyPressed(key);
}

std::vector<Key> Input::KeysPressed() {
    Engine* e = Engine::Current();
    return e ? e->KeysPressed() : std::vector<Key>{};
}

void App::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

void Component::StartSequence(Sequence sequence) {
    Engine* e = object ? object->GetEngine() : nullptr;
    // The sequence is dropped here, and its destructor frees the coroutine.
    if (!e) return;
    e->StartSequence(*this, std::move(sequence));
}

}  // namespace mt
