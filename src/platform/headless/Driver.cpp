/*
 * Plays the game from text: each command line becomes engine frames, queued input or a query, and
 * is answered with one line of JSON. Run feeds lines to Execute, which trims and splits them,
 * hands them to Dispatch and turns an exception into an error answer. Handlers check their
 * arguments before touching the engine, so a malformed command runs no frame. Input is only
 * queued, so the input handlers step the engine one frame to have it delivered before they answer.
 * All handlers share one engine and one scripted ad service, so each command starts from the state
 * the last one left.
 */
#include "platform/headless/Driver.hpp"

#include <charconv>
#include <cmath>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "platform/Log.hpp"
#include "platform/Store.hpp"
#include "platform/Ui.hpp"
#include "platform/headless/ObjectJson.hpp"
#include "platform/headless/TargetPath.hpp"

namespace mt {

namespace {

using Json = nlohmann::ordered_json;

// Scripts may come from anywhere: a stray byte in a name or a log line must not stop the answer.
template <class J>
std::string Line(const J& json) {
    // Indent -1 keeps the value on one line, and JSON escapes line breaks inside strings, so an
    // answer can't spread over two lines.
    return json.dump(-1, ' ', false, J::error_handler_t::replace);
}

std::string Error(const std::string& reason) { return Line(Json{{"error", reason}}); }

// Spelled out because std::isspace depends on the locale and is undefined for negative char
// values, which bytes of UTF-8 names can be. '\r' is included because std::getline leaves it on
// lines ending in "\r\n".
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The words are views into `text`, so they are valid only while the caller's line is.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        // Blanks at the end of the text leave `start` at its end, and this test keeps that from
        // adding an empty word.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Succeeds only if the number uses up the whole word: for "12x" the parse stops at 'x' and the
// word is refused. A leading '+' and a value out of range for T are refused too. `value` may be
// changed even on failure, so callers must not use it then.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// A finite decimal number, whole word.
bool ParseFinite(std::string_view text, double& value) {
    return ParseWhole(text, value) && std::isfinite(value);
}

// Adds the quotes without escaping; Line escapes them when the message becomes a JSON string.
std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

std::string NoArguments(std::string_view command) {
    return Error(std::string(command) + " takes no arguments");
}

}  // namespace

Driver::Driver(const GameHooks& gameHooks, IFrameRenderer* frameRenderer)
    : hooks(gameHooks), renderer(frameRenderer) {
    // Installed before setup, the scene load and the first frame, so that code run by any of them
    // already finds the scripted service.
    Ads::Use(&ads);
    if (hooks.setup) hooks.setup(engine);
    engine.LoadSceneNow(hooks.firstScene);
    engine.Step(frameSeconds);
}

// The body runs before the members are destroyed, so the service is withdrawn while `ads` still
// exists, and the engine is then torn down with none installed.
Driver::~Driver() { Ads::Use(nullptr); }

std::string Driver::Execute(std::string_view line) {
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') return {};
    // `text` is not empty and starts with a non-blank here, so there is a first word and it sits
    // at the very start. Cutting its length off leaves the arguments with their inner blanks:
    // "find Main Menu" gives the rest "Main Menu".
    Words words = SplitWords(text);
    std::string_view rest = Trim(text.substr(words.front().size()));
    try {
        return Dispatch(words, rest);
    } catch (const std::exception& error) {
        return Error(std::string(words.front()) + ": " + error.what());
    }
}

// Commands whose argument may contain blanks, a single target or a file name, get `rest`; the
// others get the split words. `click` takes several targets and so can't name an object with a
// blank in its name.
std::string Driver::Dispatch(const Words& words, std::string_view rest) {
    const std::string_view command = words.front();
    if (command == "step") return Step(words);
    if (command == "wait") return Wait(words);
    if (command == "click") return Click(words);
    if (command == "tap") return Tap(words);
    if (command == "back") return Back(words);
    if (command == "scene") return words.size() == 1 ? SceneAnswer() : NoArguments(command);
    if (command == "find") return Find(rest, false);
    if (command == "dump") return Dump(rest);
    if (command == "state") return State(words);
    if (command == "set") return Set(words);
    if (command == "store") return StoreAll(words);
    if (command == "store-set") return StoreSet(words);
    if (command == "log") return TakeLog(words);
    if (command == "sounds") return Sounds(words);
    if (command == "ads") return AdsShown(words);
    if (command == "ad") return AdEnd(words);
    if (command == "solution") return Solution(words);
    if (command == "screenshot") return Screenshot(rest);
    if (command == "quit") return Quit(words);
    return Error("unknown command " + Quoted(command));
}

std::string Driver::SceneAnswer() const { return Line(Json{{"scene", engine.SceneName()}}); }

// The quit request is tested before each frame, so no frame runs after the game has asked to quit,
// and the result can be less than `count`.
long long Driver::RunFrames(long long count, float delta) {
    long long ran = 0;
    while (ran < count && !engine.QuitRequested()) {
        engine.Step(delta);
        ++ran;
    }
    return ran;
}

std::string Driver::Step(const Words& words) {
    if (words.size() > 3) return Error("step takes at most two arguments: step [N [DT]]");
    long long count = 1;
    double delta = frameSeconds;
    // N and DT are both checked before any frame runs. "step" runs one frame of 1/60 s, "step 3
    // 0.5" three frames of half a second, and "step 0" none.
    if (words.size() >= 2 && (!ParseWhole(words[1], count) || count < 0 || count > maxFrames))
        return Error("step: N must be a whole number from 0 to " + std::to_string(maxFrames) + ", not " +
                     Quoted(words[1]));
    if (words.size() == 3 && (!ParseFinite(words[2], delta) || delta < 0 || delta > maxDelta))
        return Error("step: DT must be a finite number of seconds from 0 to 10, not " + Quoted(words[2]));
    long long ran = RunFrames(count, static_cast<float>(delta));
    return Line(Json{{"scene", engine.SceneName()}, {"frames", ran}});
}

std::string Driver::Wait(const Words& words) {
    // Keeps a tiny remainder from costing a whole frame: 0.0167 s is one frame, since 0.016667 +
    // 0.0001 already reaches it, while 0.02 s is two.
    constexpr double tolerance = 1e-4;
    double seconds = 0;
    if (words.size() != 2 || !ParseFinite(words[1], seconds) || seconds < 0)
        return Error("wait takes one finite number of seconds, 0 or more: wait SECONDS");
    long long count = 0;
    // Counts the frames before running any, so a wait that is too long is refused with the game
    // untouched. Leaving at the limit also bounds the loop for huge values.
    for (double sum = 0; sum + tolerance < seconds; sum += frameSeconds) {
        if (++count > maxFrames)
            return Error("wait: at most " + std::to_string(maxFrames) + " frames of 1/60 s at a time");
    }
    long long ran = RunFrames(count, frameSeconds);
    return Line(Json{{"scene", engine.SceneName()}, {"frames", ran}});
}

std::string Driver::Click(const Words& words) {
    if (words.size() < 2) return Error("click needs a target: click TARGET [TARGET ...]");
    // Every target is parsed before any click is queued, so one malformed target refuses the whole
    // command.
    std::vector<TargetPath> paths;
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string error;
        auto path = TargetPath::Parse(words[i], error);
        if (!path) return Error("click: " + error);
        paths.push_back(std::move(*path));
    }
    // A refusal per target, in the order given; presses found at delivery to be impossible fill
    // theirs in during the frame.
    auto refusals = std::make_shared<std::vector<std::string>>(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // `paths` starts after the command word, hence the shift by one. The text is copied
        // because the callback keeps it.
        const std::string target(words[i + 1]);
        SceneObject* object = paths[i].Resolve(engine);
        if (!object) {
            (*refusals)[i] = "no object " + Quoted(target);
            // A target that can't be found doesn't stop the others: their clicks are still queued,
            // and the refusal is reported after the frame.
            continue;
        }
        auto* button = object->GetComponent<Button>();
        if (!button) {
            (*refusals)[i] = Quoted(target) + " has no button";
            continue;
        }
        // The callback shares ownership of the refusals and holds the button through a Ref,
        // because an earlier click in the same frame may destroy it. The tests run from the widest
        // cause to the narrowest, and being not interactable is what remains when the object is
        // present and active.
        engine.QueueClick(*button, [refusals, i, target, ref = Ref<Button>(button)](bool delivered) {
            if (delivered) return;
            Button* b = ref.Get();
            std::string& why = (*refusals)[i];
            if (!b || b->GetObject().Destroying())
                why = Quoted(target) + " is gone";
            else if (!b->GetObject().ActiveInHierarchy())
                why = Quoted(target) + " is not active in the hierarchy";
            else
                why = "the button of " + Quoted(target) + " is not interactable";
        });
    }
    engine.Step(frameSeconds);
    // Only the first refusal in target order is answered. With "click A B", where A is missing,
    // B's click is still queued and the answer is the error for A.
    for (const std::string& why : *refusals)
        if (!why.empty()) return Error("click refused: " + why);
    return SceneAnswer();
}

std::string Driver::Tap(const Words& words) {
    constexpr double limit = 1e6;  // far off the canvas, but still a float
    double x = 0, y = 0;
    if (words.size() != 3 || !ParseFinite(words[1], x) || !ParseFinite(words[2], y) || std::abs(x) > limit ||
        std::abs(y) > limit)
        return Error("tap takes a canvas point of two finite numbers: tap X Y");
    const auto px = static_cast<float>(x), py = static_cast<float>(y);
    // Looked up before the frame, because the tap itself may change the scene or destroy the
    // button. The answer thus pairs the button that was under the point with the scene after the
    // frame.
    Button* under = engine.HitTest(px, py);
    Json hit = under ? Json(TargetPath::Of(engine, under->GetObject())) : Json(nullptr);
    // Press and release are queued together, so a tap takes a single frame.
    engine.QueuePointerDown(px, py);
    engine.QueuePointerUp(px, py);
    engine.Step(frameSeconds);
    return Line(Json{{"scene", engine.SceneName()}, {"hit", std::move(hit)}});
}

std::string Driver::Back(const Words& words) {
    if (words.size() != 1) return NoArguments("back");
    engine.QueueBack();
    engine.Step(frameSeconds);
    return SceneAnswer();
}

// Serves `find` and `dump TARGET`; `withChildren` tells them apart and also picks the command name
// for the messages.
std::string Driver::Find(std::string_view target, bool withChildren) {
    const char* command = withChildren ? "dump" : "find";
    if (target.empty()) return Error(std::string(command) + " needs a target");
    std::string error;
    auto path = TargetPath::Parse(target, error);
    if (!path) return Error(std::string(command) + ": " + error);
    SceneObject* object = path->Resolve(engine);
    if (!object) return Error("no object " + Quoted(target));
    return Line(ObjectJson::Describe(engine, *object, withChildren));
}

std::string Driver::Dump(std::string_view target) {
    if (target.empty()) return Line(ObjectJson::Roots(engine));
    return Find(target, true);
}

std::string Driver::State(const Words& words) {
    if (words.size() != 1) return NoArguments("state");
    // The game may leave this hook empty, as it may `setProperty` and `solution`; the command is
    // then refused.
    if (!hooks.state) return Error("this game has no state to show");
    return Line(hooks.state());
}

std::string Driver::Set(const Words& words) {
    if (words.size() != 3) return Error("set takes a property and a value: set PROPERTY VALUE");
    if (!hooks.setProperty) return Error("this game has no properties to set");
    std::string error;
    // The hook interprets the value itself and may explain a refusal in `error`; if it leaves that
    // empty, a general message is used.
    if (!hooks.setProperty(std::string(words[1]), std::string(words[2]), error))
        return Error(error.empty() ? "cannot set " + Quoted(words[1]) : error);
    return Line(Json{{"ok", true}});
}

std::string Driver::StoreAll(const Words& words) {
    if (words.size() != 1) return NoArguments("store");
    IStore& store = Store::Current();
    Json out = Json::object();
    // The progress keys go first so that they are listed even when nothing is saved under them.
    // Stored values then overwrite them in place, as ordered_json keeps a key where it was first
    // inserted, and other keys follow.
    for (const std::string& key : hooks.progressKeys) out[key] = store.GetInt(key);
    for (const auto& [key, value] : store.All()) out[key] = value;
    return Line(out);
}

std::string Driver::StoreSet(const Words& words) {
    // The type sets the accepted range: 2147483648 doesn't fit and is refused, not wrapped.
    int32_t value = 0;
    if (words.size() != 3) return Error("store-set takes a key and a value: store-set KEY VALUE");
    if (!ParseWhole(words[2], value))
        return Error("store-set: the value must be a 32-bit whole number, not " + Quoted(words[2]));
    Store::SetInt(std::string(words[1]), value);
    return Line(Json{{"ok", true}});
}

std::string Driver::TakeLog(const Words& words) {
    if (words.size() != 1) return NoArguments("log");
    std::vector<LogEntry> entries = Log::Take();
    // Keeps the newest entries when there are more than the capacity: with five too many, `first`
    // is 5 and the five oldest are dropped.
    std::size_t first = entries.size() > Log::capacity ? entries.size() - Log::capacity : 0;
    Json lines = Json::array();
    for (std::size_t i = first; i < entries.size(); ++i)
        lines.push_back(Json{{"level", LogLevelName(entries[i].level)}, {"text", entries[i].text}});
    return Line(Json{{"log", std::move(lines)}});
}

std::string Driver::Sounds(const Words& words) {
    if (words.size() != 1) return NoArguments("sounds");
    Json list = Json::array();
    for (const SoundRecord& sound : engine.TakeSounds())
        list.push_back(Json{{"object", sound.object}, {"clip", sound.clip}});
    return Line(Json{{"sounds", std::move(list)}});
}

std::string Driver::AdsShown(const Words& words) {
    if (words.size() != 1) return NoArguments("ads");
    Json shown = Json::array();
    for (const std::string& placement : ads.TakeShown()) shown.push_back(placement);
    // `showing` is null in the answer when no ad is on screen.
    auto showing = ads.Showing();
    return Line(Json{{"shown", std::move(shown)}, {"showing", showing ? Json(*showing) : Json(nullptr)}});
}

std::string Driver::AdEnd(const Words& words) {
    // Has no value yet; each branch that doesn't return assigns one.
    ShowResult result;
    if (words.size() == 2 && words[1] == "finished")
        result = ShowResult::Finished;
    else if (words.size() == 2 && words[1] == "skipped")
        result = ShowResult::Skipped;
    else if (words.size() == 2 && words[1] == "failed")
        result = ShowResult::Failed;
    else
        return Error("ad takes one result: ad finished|skipped|failed");
    // With no ad showing the command is refused before the frame, so the game doesn't advance.
    if (!ads.End(result)) return Error("no ad is showing");
    engine.Step(frameSeconds);
    return SceneAnswer();
}

std::string Driver::Solution(const Words& words) {
    if (words.size() != 1) return NoArguments("solution");
    if (engine.SceneName() != "CalculusScene")
        return Error("solution: there is a puzzle only in CalculusScene, not in " +
                     Quoted(engine.SceneName()));
    // A missing hook and a hook without an answer both end as "no puzzle is live".
    std::optional<int> solution = hooks.solution ? hooks.solution(engine) : std::nullopt;
    if (!solution) return Error("solution: no puzzle is live");
    return Line(Json{{"solution", *solution}});
}

std::string Driver::Screenshot(std::string_view file) {
    if (file.empty()) return Error("screenshot needs a file: screenshot FILE");
    if (!renderer) return Error("no renderer");
    std::string error;
    // `file` is the rest of the line, so the name may contain blanks.
    if (!renderer->Screenshot(engine, std::string(file), error))
        return Error(error.empty() ? "screenshot failed" : error);
    return Line(Json{{"ok", true}, {"file", std::string(file)}});
}

std::string Driver::Quit(const Words& words) {
    if (words.size() != 1) return NoArguments("quit");
    // Only sets the flag; Run writes this answer first and leaves afterwards.
    finished = true;
    return Line(Json{{"ok", true}});
}

int Driver::Run(const GameHooks& hooks, IFrameRenderer* renderer, std::istream& in, std::ostream& out) {
    Driver driver(hooks, renderer);
    std::string line;
    while (std::getline(in, line)) {
        std::string answer = driver.Execute(line);
        // Flushed after each answer, since a program driving the game through a pipe may wait for
        // it before sending its next command. Blank lines and comments get no line at all.
        if (!answer.empty()) out << answer << '\n' << std::flush;
        // Tested before the game's own quit, so `quit` gets just its answer, while a game that
        // quits adds a {"quit":true} line after the answer.
        if (driver.Finished()) return 0;
        if (driver.GameQuit()) {
            out << "{\"quit\":true}\n" << std::flush;
            return 0;
        }
    }
    // Refused commands don't affect the status; they show only in their answers.
    return 0;
}

}  // namespace mt
