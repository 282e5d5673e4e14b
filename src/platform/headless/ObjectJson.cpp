/*
 * Turns live scene objects into JSON without changing them. Describe writes the fields common to
 * all objects, then adds a group of keys for each kind of component it finds, and calls itself for
 * children when asked. Roots applies it to every root, and floats pass through Number so that they
 * print briefly.
 */
#include "platform/headless/ObjectJson.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "platform/Engine.hpp"
#include "platform/Ui.hpp"
#include "platform/headless/TargetPath.hpp"

namespace mt {

using Json = nlohmann::ordered_json;

// std::to_chars writes the shortest digits that still identify the float, and reading them back as
// a double gives the value JSON prints. Infinity and NaN become null, as JSON has no numbers for
// them.
Json ObjectJson::Number(float value) {
    if (!std::isfinite(value)) return nullptr;
    if (value == 0) value = 0;  // no "-0.0" from a flipped sign
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    // strtod needs the terminator; a float's shortest form is far below 32 characters, so there is
    // room for it.
    return std::strtod(buffer, nullptr);
}

Json ObjectJson::ColorArray(Color color) {
    return Json::array({Number(color.r), Number(color.g), Number(color.b), Number(color.a)});
}

// Keys keep the order they are added in. Those of a missing component are left out, not set to
// null.
Json ObjectJson::Describe(const Engine& engine, const SceneObject& object, bool withChildren) {
    Json out;
    out["name"] = object.name;
    out["path"] = TargetPath::Of(engine, object);
    out["tag"] = object.tag;
    out["active"] = object.ActiveSelf();
    out["activeInHierarchy"] = object.ActiveInHierarchy();
    const Vec3& p = object.localPosition;
    out["position"] = Json::array({Number(p.x), Number(p.y), Number(p.z)});

    if (object.rect) {
        const RectTransform& r = *object.rect;
        out["anchored"] = Json::array({Number(r.anchoredPosition.x), Number(r.anchoredPosition.y)});
        out["size"] = Json::array({Number(r.sizeDelta.x), Number(r.sizeDelta.y)});
        // `anchored` and `size` are the stored layout values; `rect` is where the object ends up
        // on the canvas.
        Rect drawn = CanvasRect(object);
        out["rect"] = Json::array({Number(drawn.x), Number(drawn.y), Number(drawn.w), Number(drawn.h)});
    }

    const auto* text = object.GetComponent<Text>();
    const auto* image = object.GetComponent<Image>();
    if (text) out["text"] = text->text;
    // With both components present, the text's colour is the one reported.
    if (text)
        out["color"] = ColorArray(text->color);
    else if (image)
        out["color"] = ColorArray(image->color);
    if (image && !image->sprite.empty()) out["sprite"] = image->sprite;

    if (const auto* button = object.GetComponent<Button>()) {
        out["interactable"] = button->interactable;
        out["selected"] = engine.SelectedButton() == button;
        const ColorBlock& c = button->colors;
        out["colors"] = Json{{"normal", ColorArray(c.normal)},
                             {"highlighted", ColorArray(c.highlighted)},
                             {"pressed", ColorArray(c.pressed)},
                             {"selected", ColorArray(c.selected)},
                             {"disabled", ColorArray(c.disabled)}};
    }

    if (const auto* animator = object.GetComponent<Animator>()) {
        Json bools = Json::object();
        for (const auto& [name, value] : animator->Bools()) bools[name] = value;
        Json triggers = Json::array();
        for (const auto& name : animator->PendingTriggers()) triggers.push_back(name);
        out["animator"] =
            Json{{"triggers", std::move(triggers)},
                 {"bools", std::move(bools)},
                 {"playing", animator->Playing().empty() ? Json(nullptr) : Json(animator->Playing())}};
    }

    // An object can hold several sources, so all components are searched and `audio` is a list.
    Json audio = Json::array();
    for (const auto& component : object.Components()) {
        const auto* source = dynamic_cast<const AudioSource*>(component.get());
        if (!source) continue;
        audio.push_back(
            Json{{"clip", source->clip}, {"enabled", source->enabled}, {"playing", source->IsPlaying()}});
    }
    if (!audio.empty()) out["audio"] = std::move(audio);

    if (withChildren) {
        Json children = Json::array();
        // Children aren't filtered: inactive ones appear too, with `active` false.
        for (const auto& child : object.Children()) children.push_back(Describe(engine, *child, true));
        out["children"] = std::move(children);
    }
    return out;
}

Json ObjectJson::Roots(const Engine& engine) {
    Json roots = Json::array();
    for (const SceneObject* root : engine.Roots()) roots.push_back(Describe(engine, *root, true));
    return Json{{"roots", std::move(roots)}};
}

}  // namespace mt
