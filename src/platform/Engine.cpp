/*
 * Runs scenes frame by frame. Components enter through RegisterComponent or Instantiate, which put
 * them in updateOrder and pendingStart; Step then takes them through starts, input, updates,
 * sequences and advance hooks, in that order, and only afterwards removes destroyed objects and
 * performs a requested load. Objects are owned by the root lists, the template list or their
 * parent's children, while the queues hold Refs that are tested before use. Component hooks and
 * sequence steps run under Guard, so an error in one is logged and the frame goes on.
 */
#include "platform/Engine.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/Ads.hpp"
#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "platform/Log.hpp"
#include "platform/Tween.hpp"
#include "platform/Ui.hpp"

namespace mt {

namespace {
// What the static facades reach. Step and LoadSceneNow swap their own engine in and put the
// previous one back; null when no engine is alive.
Engine* current = nullptr;
// Every engine alive, oldest first: when the current one goes, the newest remaining one takes over,
// whatever order they end in.
std::vector<Engine*>& LiveEngines() {
    // Built on first use, inside the first engine's constructor, so the list outlives even an
    // engine with static storage.
    static std::vector<Engine*> engines;
    return engines;
}
// Waits end within this much of their length, so sixty frames of 1/60 s make one second.
constexpr double kWaitTolerance = 1e-4;
}  // namespace

// A new engine becomes current at once, before the passes are installed.
Engine::Engine() {
    LiveEngines().push_back(this);
    current = this;
    InstallTweenPass(*this);
    InstallAnimationPass(*this);
}

Engine::~Engine() {
    // Sources that fall silent as the objects go must not reach a backend that may be gone already.
    audio = nullptr;
    // Sequences go while the components that own them still exist, then the objects.
    sequences.clear();
    roots.clear();
    persistentRoots.clear();
    templates.clear();
    std::erase(LiveEngines(), this);
    // Comes after the erase, since back() could otherwise hand the role to the engine that is
    // ending.
    if (current == this) current = LiveEngines().empty() ? nullptr : LiveEngines().back();
}

Engine* Engine::Current() { return current; }

// The exception stops here: what the call did before throwing stays done, the rest of it is
// skipped, and the caller learns of it only through the result.
bool Engine::Guard(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("Unknown error");
    }
    return false;
}

// ---- scenes ------------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name a second time replaces its builder.
    builders[name] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return builders.find(name) != builders.end(); }

bool Engine::CheckSceneKnown(const std::string& name) const {
    if (HasScene(name)) return true;
    Log::Error("Scene \"" + name + "\" couldn't be loaded because it is not registered");
    return false;
}

// Only notes the name; PerformLoad acts on it at the end of a Step. An unknown name is logged and
// leaves an earlier request standing.
void Engine::LoadScene(const std::string& name) {
    if (CheckSceneKnown(name)) requestedLoad = name;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!CheckSceneKnown(name)) return;
    // Drops an older request, which would otherwise replace this scene at the end of the next
    // Step. A request made by the new scene's own hooks comes later and is kept.
    requestedLoad.reset();
    // The scene's hooks reach this engine through the static facades, whichever engine is current.
    Engine* outer = std::exchange(current, this);
    BuildScene(name);
    current = outer;
}

void Engine::PerformLoad() {
    if (!requestedLoad) return;
    // The request is cleared before building, so a LoadScene called by the new scene's builder or
    // hooks counts as a fresh request for the next frame.
    std::string name = *std::exchange(requestedLoad, std::nullopt);
    BuildScene(name);
}

void Engine::BuildScene(const std::string& name) {
    // The old scene goes at once, with everything it started; objects kept across loads stay.
    for (auto& r : roots) r->destroying = true;
    // The lists are moved out before they are emptied, so code that reaches the engine from a
    // destructor finds no old roots or templates instead of a vector halfway through clearing.
    auto oldRoots = std::move(roots);
    auto oldTemplates = std::move(templates);
    roots.clear();
    templates.clear();
    oldRoots.clear();
    oldTemplates.clear();
    // These sweeps must follow the clearing above, which is what empties the references. Sequences
    // and components of kept objects pass them and carry on in the new scene.
    std::erase_if(sequences, [](const auto& e) { return !e->owner; });
    std::erase_if(updateOrder, [](const Ref<Component>& r) { return !r; });
    std::erase_if(pendingStart, [](const Ref<Component>& r) { return !r; });
    // A kept object whose destruction was asked for still goes at the end of the next frame.
    std::erase_if(pendingDestroy, [](const Ref<SceneObject>& r) { return !r; });
    pendingClicks.clear();

    sceneName = name;
    // Components of kept objects stay at the front of updateOrder. With three of them left,
    // firstNew is 3 and the hook loop below begins at the first component the builder registers.
    std::size_t firstNew = updateOrder.size();
    // While this is set, RegisterComponent and Instantiate leave OnCreate to the loop below, so a
    // creation hook can already find objects the builder made after its own.
    building = true;
    // If the builder throws, what it made up to then stays and still gets its hooks.
    Guard([&] { builders.at(name)(*this); });
    building = false;
    // Creation hooks of everything the builder made, in the order it made them.
    for (std::size_t i = firstNew; i < updateOrder.size(); ++i) {
        // The size is read again on each turn because hooks may register more. Those ran OnCreate
        // on registration, building being false by now, and the created flag skips them.
        Component* c = updateOrder[i].Get();
        if (!c || c->created) continue;
        c->created = true;
        Guard([c] { c->OnCreate(); });
    }
    // During a Step the updates are already over, so a scene loaded there is started in this frame
    // and gets its first Update in the next.
    RunPendingStarts();
}

// ---- objects -----------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    // The caller gets a plain reference; ownership lies with the parent's children or with roots.
    // The last argument makes the object live, which Destroy asks for.
    auto object = std::make_shared<SceneObject>(std::move(name), this, true);
    object->id = nextId++;
    if (parent) {
        object->parent = parent;
        if (parent->IsCanvas() || parent->GetComponent<Canvas>()) object->rect.emplace();
        parent->children.push_back(object);
    } else {
        roots.push_back(object);
    }
    return *object;
}

// Not live, so Destroy refuses it, and held apart from the roots, so look-ups, drawing and hit
// tests don't come across it.
SceneObject& Engine::CreateTemplate(std::string name) {
    auto object = std::make_shared<SceneObject>(std::move(name), this, false);
    object->id = nextId++;
    templates.push_back(object);
    return *object;
}

// The component is queued before its OnCreate runs, so components which that hook adds come after
// it in updateOrder. Start waits for RunPendingStarts in either case.
void Engine::RegisterComponent(Component& component) {
    component.registered = true;
    updateOrder.emplace_back(&component);
    pendingStart.emplace_back(&component);
    pendingAdded = true;
    if (!building) {
        component.created = true;
        Guard([&component] { component.OnCreate(); });
    }
}

namespace {
// Copies one object's own fields, not its components or children, which Instantiate adds as it
// recurses. Recording each object in made on the way down puts parents before their children.
std::shared_ptr<SceneObject> CopyTree(const SceneObject& from, Engine* engine, CloneMap& map,
                                      std::vector<SceneObject*>& made) {
    auto to = std::make_shared<SceneObject>(from.name, engine, false);
    to->tag = from.tag;
    to->localPosition = from.localPosition;
    to->localScale = from.localScale;
    to->rect = from.rect;
    to->size = from.size;
    to->SetActive(from.ActiveSelf());
    map.Add(&from, to.get());
    made.push_back(to.get());
    return to;
}
}  // namespace

// Works in stages that must keep their order: copy the tree, remap references, attach, place,
// register, then run creation hooks. A template "Coin" with one child gives made = {root, child},
// two new ids and a root named "Coin(Clone)"; the child keeps its name, so paths below the root
// still match.
SceneObject& Engine::Instantiate(const SceneObject& original, std::optional<Vec3> position,
                                 SceneObject* parent) {
    CloneMap map;
    std::vector<SceneObject*> made;
    std::vector<std::pair<const Component*, std::unique_ptr<Component>>> copies;

    // Copy the tree without registering anything yet, so that references can be remapped first.
    std::function<std::shared_ptr<SceneObject>(const SceneObject&)> copy = [&](const SceneObject& from) {
        auto to = CopyTree(from, this, map, made);
        to->id = nextId++;
        for (auto& c : from.Components()) {
            auto clone = c->Clone();
            // Components are mapped as well as objects, so a reference to either kind can be
            // redirected into the copy.
            map.Add(c.get(), clone.get());
            clone->object = to.get();
            to->components.push_back(std::move(clone));
        }
        for (auto& ch : from.Children()) {
            auto child = copy(*ch);
            child->parent = to.get();
            to->children.push_back(child);
        }
        return to;
    };
    auto root = copy(original);
    root->name += "(Clone)";
    // Waits until the whole tree is copied, because a component may refer to something further
    // down that wasn't in the map when it was cloned.
    for (SceneObject* o : made)
        for (auto& c : o->components) c->RemapReferences(map);

    if (parent) {
        root->parent = parent;
        if (parent->IsCanvas() && !root->rect) root->rect.emplace();
        parent->children.push_back(root);
    } else {
        roots.push_back(root);
    }
    // The parent is set by now, which a world position depends on. Without a position the copied
    // local placement stands, relative to the new parent.
    if (position) root->SetWorldPosition(*position);

    // The whole copy becomes live and registered before the first OnCreate, so a hook may already
    // destroy any part of it.
    for (SceneObject* o : made) {
        o->live = true;
        for (auto& c : o->components) {
            c->registered = true;
            updateOrder.emplace_back(c.get());
            pendingStart.emplace_back(c.get());
            pendingAdded = true;
        }
    }
    if (!building) {
        // By index: a creation hook may add components to its object, which come with their own.
        for (SceneObject* o : made)
            for (std::size_t k = 0; k < o->components.size(); ++k) {
                Component* raw = o->components[k].get();
                if (raw->created) continue;
                raw->created = true;
                Guard([raw] { raw->OnCreate(); });
            }
    }
    return *root;
}

// Only marks and queues. The object stays in the tree until FlushDestroys, so pointers to it hold
// for the rest of the frame, though DrawOrder leaves it out at once. The flag keeps a second call
// from queuing it again.
void Engine::Destroy(SceneObject& object) {
    if (!object.live) {
        Log::Warning("Destroying templates is not permitted: \"" + object.name + "\"");
        return;
    }
    if (object.destroying) return;
    object.destroying = true;
    pendingDestroy.emplace_back(&object);
}

// Takes the object out of whichever list owns it and returns that ownership, or null when no list
// holds it.
std::shared_ptr<SceneObject> Engine::Detach(SceneObject& object) {
    auto take = [&](std::vector<std::shared_ptr<SceneObject>>& list) -> std::shared_ptr<SceneObject> {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
        if (it == list.end()) return nullptr;
        // Copied before the erase, so the object doesn't die while the vector is still moving its
        // elements.
        auto keep = *it;
        list.erase(it);
        return keep;
    };
    if (object.parent) return take(object.parent->children);
    if (auto p = take(roots)) return p;
    return take(persistentRoots);
}

void Engine::FlushDestroys() {
    if (pendingDestroy.empty()) return;
    // Moved out first: a Destroy called while objects go lands in the emptied list and waits for
    // the next frame.
    auto list = std::move(pendingDestroy);
    pendingDestroy.clear();
    for (auto& ref : list) {
        SceneObject* o = ref.Get();
        // Empty when the object already went with an ancestor. After Destroy(parent) and
        // Destroy(child), releasing the parent takes the child along, and the second entry is
        // skipped.
        if (!o) continue;
        auto keep = Detach(*o);
        keep.reset();
    }
    std::erase_if(sequences, [](const auto& e) { return !e->owner; });
    std::erase_if(updateOrder, [](const Ref<Component>& r) { return !r; });
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    if (object.parent) {
        Log::Warning("DontDestroyOnLoad only works for root objects: \"" + object.name + "\"");
        return;
    }
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
    // Not among the scene's roots: a template, or an object that is kept already.
    if (it == roots.end()) return;
    persistentRoots.push_back(*it);
    roots.erase(it);
}

// ---- look-ups ----------------------------------------------------------------------------------

void Engine::Walk(const SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    visit(const_cast<SceneObject&>(object));
    for (auto& ch : object.Children()) Walk(*ch, visit);
}

// Scene roots come first, so a look-up by name or tag prefers the scene's object to a kept one
// that matches too.
std::vector<SceneObject*> Engine::Roots() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots) out.push_back(r.get());
    for (auto& r : persistentRoots) out.push_back(r.get());
    return out;
}

// A snapshot that includes inactive objects and those waiting to be destroyed; templates are left
// out.
std::vector<SceneObject*> Engine::AllObjects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* r : Roots()) Walk(*r, [&](SceneObject& o) { out.push_back(&o); });
    return out;
}

namespace {
// Depth first, an object before its children, stopping at the first match.
SceneObject* FindFirst(const SceneObject& object, const std::function<bool(const SceneObject&)>& match) {
    if (match(object)) return const_cast<SceneObject*>(&object);
    for (auto& ch : object.Children())
        if (auto* hit = FindFirst(*ch, match)) return hit;
    return nullptr;
}
}  // namespace

SceneObject* Engine::FindByName(std::string_view name) const {
    for (SceneObject* r : Roots())
        if (auto* hit = FindFirst(*r, [&](const SceneObject& o) { return o.name == name; })) return hit;
    return nullptr;
}

// With a slash, the first part must name a root: "CanvasPlayer/InfoPanel/TimeText" asks each root
// called "CanvasPlayer" for "InfoPanel/TimeText" until one has it. Without a slash, the name may
// be anywhere in the hierarchy.
SceneObject* Engine::FindByPath(std::string_view path) const {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return FindByName(path);
    std::string_view first = path.substr(0, slash), rest = path.substr(slash + 1);
    for (SceneObject* r : Roots())
        if (r->name == first)
            if (auto* hit = r->FindChild(rest)) return hit;
    return nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    // Otherwise the first object without a tag would match.
    if (tag.empty()) return nullptr;
    for (SceneObject* r : Roots())
        if (auto* hit = FindFirst(*r, [&](const SceneObject& o) { return o.tag == tag; })) return hit;
    return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    if (tag.empty()) return out;
    for (SceneObject* o : AllObjects())
        if (o->tag == tag) out.push_back(o);
    return out;
}

// The first pass gathers world objects and stops at each canvas; the second adds the canvases with
// their subtrees. A canvas nested in another is therefore drawn at its place in the outer one,
// whatever its own sort order.
std::vector<SceneObject*> Engine::DrawOrder() const {
    std::vector<SceneObject*> world;
    std::vector<std::pair<int, SceneObject*>> canvases;
    // Objects being destroyed are gone by the time anyone sees the frame.
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        if (!o.ActiveSelf() || o.Destroying()) return;
        if (auto* canvas = o.GetComponent<Canvas>()) {
            canvases.emplace_back(canvas->sortOrder, &o);
            return;
        }
        world.push_back(&o);
        for (auto& ch : o.Children()) visit(*ch);
    };
    for (SceneObject* r : Roots()) visit(*r);
    // Stable, so equal sort orders keep hierarchy order: A(1), B(0), C(1) are drawn as B, A, C.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<SceneObject*> out = std::move(world);
    std::function<void(SceneObject&)> add = [&](SceneObject& o) {
        if (!o.ActiveSelf() || o.Destroying()) return;
        out.push_back(&o);
        for (auto& ch : o.Children()) add(*ch);
    };
    for (auto& [order, c] : canvases) add(*c);
    return out;
}

// ---- frames ------------------------------------------------------------------------------------

void Engine::Step(float deltaSeconds) {
    // A bad step still runs a frame, with no time passing; a NaN added to the running clock would
    // never leave it.
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0) deltaSeconds = 0;
    Engine* outer = current;
    current = this;
    inFrame = true;
    ++frame;
    delta = deltaSeconds;
    now += deltaSeconds;
    // Starts come before updates, so a component made in the last frame has started by its first
    // Update; input comes before them too, so updates see this frame's keys and the effects of its
    // clicks.
    RunPendingStarts();
    DeliverInput();
    UpdateAll();
    ResumeSequences();
    for (std::size_t i = 0; i < advanceHooks.size(); ++i) {
        auto& hook = advanceHooks[i];
        Guard([&] { hook(*this, delta); });
    }
    FlushDestroys();
    PerformLoad();
    // Cleared after the load, so hooks of a scene loaded in this frame still see its presses, and
    // the next frame doesn't.
    backThisFrame = false;
    keysThisFrame.clear();
    inFrame = false;
    current = outer;
}

// Works in rounds: if A's Start makes B, B joins pendingStart and starts in the second round. The
// limit of 64 keeps hooks that go on making components from holding up the frame for good.
void Engine::RunPendingStarts() {
    // What is left waits for its object to be shown; nothing to do until an object is shown or
    // hidden, or a new component comes.
    if (pendingStart.empty() || (!pendingAdded && SceneObject::ActivationChanges() == pendingLookedAt))
        return;
    pendingAdded = false;
    pendingLookedAt = SceneObject::ActivationChanges();
    // Start hooks may make objects whose own start hooks must run before anyone sees the frame.
    for (int round = 0; round < 64 && !pendingStart.empty(); ++round) {
        // Moved out because Start hooks add to pendingStart while the batch is being read.
        auto batch = std::move(pendingStart);
        pendingStart.clear();
        bool ranAny = false;
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c || c->started) continue;
            if (!c->object->ActiveInHierarchy()) {
                pendingStart.push_back(ref);  // starts when it is first active
                continue;
            }
            // Set before the call, so a Start that throws isn't tried again; the component still
            // gets its updates.
            c->started = true;
            ranAny = true;
            Guard([c] { c->Start(); });
        }
        // Everything left is inactive, and further rounds would find the same.
        if (!ranAny) return;
        // Start hooks may have shown objects or added components; the next round sees them.
        pendingAdded = false;
        pendingLookedAt = SceneObject::ActivationChanges();
    }
    pendingAdded = !pendingStart.empty();  // rounds ran out: look again next time
}

void Engine::DeliverInput() {
    backThisFrame = pendingBack;
    pendingBack = false;
    keysThisFrame = std::exchange(pendingKeys, {});
    Guard([&] { Ads::Service().Pump(delta); });

    // Events queued while these are handled wait for the next frame.
    auto events = std::move(pointerEvents);
    pointerEvents.clear();
    for (const auto& ev : events) {
        // Looked up anew for each event, as an earlier click in the batch may have hidden, moved
        // or destroyed buttons.
        Button* hit = HitTest(ev.x, ev.y);
        switch (ev.kind) {
            case PointerEvent::Move:
                hovered = Ref<Button>(hit);
                break;
            case PointerEvent::Down:
                pressed = Ref<Button>(hit);
                hovered = Ref<Button>(hit);
                if (hit && hit->interactable) selected = Ref<Button>(hit);
                break;
            case PointerEvent::Up: {
                Button* down = pressed.Get();
                pressed.Reset();
                // A click needs the press and the release on the same button; sliding off before
                // letting go cancels it, since the press was already forgotten above.
                if (down && down == hit && hit->interactable && hit->GetObject().ActiveInHierarchy())
                    hit->Click();
                break;
            }
        }
    }

    auto clicks = std::move(pendingClicks);
    pendingClicks.clear();
    for (auto& click : clicks) {
        Button* b = click.button.Get();
        // Judged when the click's turn comes, so an earlier click that hides this button makes it
        // refused. The callback hears the answer before the click takes effect.
        bool ok = b && b->GetObject().ActiveInHierarchy() && b->interactable && !b->GetObject().Destroying();
        if (click.done) click.done(ok);
        if (ok) b->Click();
    }
}

void Engine::UpdateAll() {
    // Fixed before the loop: components that updates add wait for the next frame. Access is by
    // index because adding them may move the vector's storage.
    const std::size_t count = updateOrder.size();
    bool withoutUpdate = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateOrder[i].Get();
        if (!c || !c->started || !c->enabled || !c->object->ActiveInHierarchy()) continue;
        Guard([c] { c->Update(); });
        // The flag is known only after the first call, when the base Update has cleared it. An
        // Update that throws leaves it set and is called again next frame.
        withoutUpdate |= !c->ownUpdate;
    }
    // Widgets and other data have no Update; dropping them keeps a frame's cost to the controllers.
    if (withoutUpdate)
        std::erase_if(updateOrder, [](const Ref<Component>& r) { return !r || !r->ownUpdate; });
}

void Engine::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.Valid()) return;
    sequences.push_back(
        std::make_unique<SequenceEntry>(SequenceEntry{Ref<Component>(&owner), std::move(sequence)}));
    // The entry lives on the heap, so this pointer holds even if the first step starts more
    // sequences and the vector grows.
    SequenceEntry* raw = sequences.back().get();
    bool ok = Guard([raw] { raw->sequence.Resume(); });
    if (ok && !raw->sequence.Done()) return;
    // The first step may have started other sequences; find ours again by address.
    std::erase_if(sequences, [raw](const auto& e) { return e.get() == raw; });
}

// Returns false when the entry should be removed: its owner is gone, it has finished, or its step
// threw.
bool Engine::StepSequence(std::size_t index) {
    SequenceEntry* entry = sequences[index].get();
    if (!entry->owner) return false;
    if (entry->sequence.Done()) return false;
    auto& p = entry->sequence.Promise();
    if (p.waitBeganFrame == frame) return true;  // began waiting in this very frame
    bool resume = false;
    switch (p.wait) {
        case Sequence::WaitKind::Frame:
        case Sequence::WaitKind::None:
            resume = true;
            break;
        case Sequence::WaitKind::Seconds:
            // The frame a wait began in adds nothing. At 0.25 s a frame, a one-second wait begun
            // in frame 10 resumes in frame 14. With 0.99995 waited, the tolerance lifts the sum to
            // 1.00005 and it resumes now, not a frame later.
            p.waited += delta;
            resume = p.waited + kWaitTolerance >= p.waitSeconds;
            break;
    }
    if (!resume) return true;
    bool ok = Guard([entry] { entry->sequence.Resume(); });
    return ok && !entry->sequence.Done();
}

void Engine::ResumeSequences() {
    const std::size_t count = sequences.size();
    // Finished entries are collected by address and erased after the loop, so the indexes stay put
    // while steps run.
    std::vector<SequenceEntry*> finished;
    for (std::size_t i = 0; i < count; ++i)
        if (!StepSequence(i)) finished.push_back(sequences[i].get());
    if (finished.empty()) return;
    std::erase_if(sequences, [&](const auto& e) {
        return std::find(finished.begin(), finished.end(), e.get()) != finished.end();
    });
}

// ---- input -------------------------------------------------------------------------------------

void Engine::QueueClick(Button& button, std::function<void(bool)> done) {
    // Held as a Ref, so a button that goes before delivery is reported to the callback as refused.
    pendingClicks.push_back({Ref<Button>(&button), std::move(done)});
}
void Engine::QueuePointerDown(float x, float y) { pointerEvents.push_back({PointerEvent::Down, x, y}); }
void Engine::QueuePointerUp(float x, float y) { pointerEvents.push_back({PointerEvent::Up, x, y}); }
void Engine::QueuePointerMove(float x, float y) { pointerEvents.push_back({PointerEvent::Move, x, y}); }

// The last match in draw order is the topmost. A disabled button lets the point through to those
// beneath, while one that is merely not interactable still covers them.
Button* Engine::HitTest(float x, float y) const {
    Button* hit = nullptr;
    for (SceneObject* o : DrawOrder()) {
        if (o->Destroying()) continue;
        auto* b = o->GetComponent<Button>();
        if (!b || !b->enabled) continue;
        if (CanvasRect(*o).Contains(x, y)) hit = b;
    }
    return hit;
}

bool Engine::KeyPressed(Key key) const {
    return std::find(keysThisFrame.begin(), keysThisFrame.end(), key) != keysThisFrame.end();
}

Button* Engine::PressedButton() const { return pressed.Get(); }
Button* Engine::HoveredButton() const { return hovered.Get(); }
Button* Engine::SelectedButton() const { return selected.Get(); }
void Engine::Select(Button* button) { selected = Ref<Button>(button); }

// ---- audio -------------------------------------------------------------------------------------

IAudioOut& Engine::Audio() const {
    // Shared by all engines without a backend, and so is its muted flag.
    static SilentAudio silence;
    return audio ? *audio : silence;
}
// Not owned: the backend must stay alive until it is replaced here or the engine ends.
void Engine::UseAudio(IAudioOut* out) { audio = out; }
void Engine::RecordSound(std::string object, std::string clip) {
    // The oldest record makes room first, so the queue doesn't grow past 10,000.
    if (sounds.size() >= 10000) sounds.pop_front();
    sounds.push_back({std::move(object), std::move(clip)});
}
std::vector<SoundRecord> Engine::TakeSounds() {
    std::vector<SoundRecord> out(std::make_move_iterator(sounds.begin()),
                                 std::make_move_iterator(sounds.end()));
    // The strings were moved out above, so the emptied records go too, and the next call returns
    // only sounds recorded since.
    sounds.clear();
    return out;
}

// ---- statics -----------------------------------------------------------------------------------

float Time::Delta() { return current ? current->Delta() : 0.0f; }
// Inside a Step this is the clock of the engine being stepped; with no engine alive it reads 0.
double Time::Now() { return current ? current->Now() : 0.0; }

}  // namespace mt
