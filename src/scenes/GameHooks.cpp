/*
 * Fills the GameHooks record, through which the game's state can be read and changed from outside.
 * One table, kProperties, ties each property name to a getter and a setter of GameInfo, and both
 * State and SetProperty walk it, so a new row is readable and writable at once. SetProperty parses
 * the text by the property's type and calls the setter only when the whole text is valid. Solution
 * looks into the running scene instead, at the GameManager component.
 */
#include "scenes/GameHooks.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <variant>

#include "platform/Engine.hpp"
#include "scenes/Scenes.hpp"
#include "state/GameInfo.hpp"

#include "games/calculus/GameManager.hpp"

namespace mt {

namespace {

// One property of the game-state record, by the type its value has.
struct IntProperty {
    int32_t (*get)();
    void (*set)(int32_t);
};
struct FloatProperty {
    float (*get)();
    void (*set)(float);
};
struct BoolProperty {
    bool (*get)();
    void (*set)(bool);
};
using Property = std::variant<IntProperty, FloatProperty, BoolProperty>;

struct NamedProperty {
    const char* name;
    Property property;
};

// Each GameInfo name serves as both getter and setter; the type of the field being initialised
// picks the overload. The order of the rows is also the order of the keys in State's object.
const NamedProperty kProperties[] = {
    {"GameSelected", IntProperty{&GameInfo::GameSelected, &GameInfo::GameSelected}},
    {"LevelInfo", IntProperty{&GameInfo::LevelInfo, &GameInfo::LevelInfo}},
    {"TimeInfo", FloatProperty{&GameInfo::TimeInfo, &GameInfo::TimeInfo}},
    {"Difficult", IntProperty{&GameInfo::Difficult, &GameInfo::Difficult}},
    {"NextLvl", IntProperty{&GameInfo::NextLvl, &GameInfo::NextLvl}},
    {"DifficultPlayerSelected",
     IntProperty{&GameInfo::DifficultPlayerSelected, &GameInfo::DifficultPlayerSelected}},
    {"ShowAd", IntProperty{&GameInfo::ShowAd, &GameInfo::ShowAd}},
    {"ExtraTimeButton", BoolProperty{&GameInfo::ExtraTimeButton, &GameInfo::ExtraTimeButton}},
    {"CellsShoppingPressed", IntProperty{&GameInfo::CellsShoppingPressed, &GameInfo::CellsShoppingPressed}},
    {"CellsShoppingOkPressed",
     IntProperty{&GameInfo::CellsShoppingOkPressed, &GameInfo::CellsShoppingOkPressed}},
};

bool ParseInt(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Requiring the parse to reach the end refuses "12a", and "2147483648" fails as out of range.
    // After "12a" out already holds 12, so a caller must look at the result before using it.
    return ec == std::errc() && end == text.data() + text.size();
}

// A finite decimal such as "30", "-2.5" or "0.25" that fits a 32-bit float; no exponents, no
// "inf" or "nan".
bool ParseDecimal(std::string_view text, float& out) {
    // A leading minus is skipped here, and the scan then lets through only digits and at most one
    // point; "1e5", "+3" and "nan" stop it.
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // Refuses "", "-" and ".", which pass the scan without a digit.
    if (!digits) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    // The text is read as a double so that a number too large for a float can be refused before
    // the cast, whose result would be undefined: forty nines in a row pass the parse and fail
    // here.
    if (std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

bool SetProperty(const std::string& name, const std::string& value, std::string& error) {
    for (const auto& [propertyName, property] : kProperties) {
        if (name != propertyName) continue;
        if (auto* p = std::get_if<IntProperty>(&property)) {
            int32_t v = 0;
            if (!ParseInt(value, v)) {
                error = name + " takes a whole number from -2147483648 to 2147483647, not \"" + value + "\"";
                return false;
            }
            p->set(v);
        } else if (auto* p = std::get_if<FloatProperty>(&property)) {
            float v = 0;
            if (!ParseDecimal(value, v)) {
                error = name + " takes a finite decimal number such as 30 or 12.5, not \"" + value + "\"";
                return false;
            }
            p->set(v);
        } else if (auto* p = std::get_if<BoolProperty>(&property)) {
            if (value != "true" && value != "false") {
                error = name + " takes true or false, not \"" + value + "\"";
                return false;
            }
            p->set(value == "true");
        }
        return true;
    }
    error = "unknown property \"" + name + "\"";
    return false;
}

nlohmann::ordered_json State() {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    for (const auto& [name, property] : kProperties) {
        // The init capture turns the structured binding into an ordinary variable, since a lambda
        // could not capture a binding before C++20.
        std::visit(
            [&, name = name](const auto& p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<T, FloatProperty>)
                    state[name] = static_cast<double>(p.get());
                else
                    state[name] = p.get();
            },
            property);
    }
    return state;
}

std::optional<int> Solution(Engine& engine) {
    // The object is found by the name BuildCalculusScene gives it; without it, or without its
    // component, the answer is empty rather than an error.
    SceneObject* object = engine.FindByName("GameManager");
    if (object == nullptr) return std::nullopt;
    auto* manager = object->GetComponent<GameManager>();
    if (manager == nullptr) return std::nullopt;
    return static_cast<int>(manager->solution);
}

}  // namespace

GameHooks MakeGameHooks() {
    GameHooks hooks;
    hooks.setup = RegisterGame;
    hooks.firstScene = "MainMenuScene";
    hooks.state = State;
    hooks.setProperty = SetProperty;
    hooks.solution = Solution;
    hooks.progressKeys = {"CalculusLevel",     "FlashLevel",     "ShoppingLevel",
                          "CalculusHighScore", "FlashHighScore", "ShoppingHighScore"};
    return hooks;
}

}  // namespace mt
