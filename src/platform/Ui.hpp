#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.hpp"

namespace mt {

// Marks the root of a screen-space canvas: its descendants are laid out on the 720 x 1280
// reference canvas and drawn over the world, in hierarchy order. `sortOrder` orders canvases.
class Canvas : public ComponentOf<Canvas> {
public:
    int sortOrder = 0;
};

enum class TextAlign { Left, Center, Right };

class Text : public ComponentOf<Text> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 30;  // canvas pixels
    bool bold = false;
    TextAlign align = TextAlign::Center;
    bool wrap = true;  // wrap at the object's width
};

// A picture (a registry name in `sprite`) tinted by `color`; without a picture, a plain panel
// with rounded corners.
class Image : public ComponentOf<Image> {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    bool preserveAspect = true;
    float cornerRadius = 0;  // panels: canvas pixels
    float shadow = 0;        // panels: soft shadow in canvas pixels
    bool raycastTarget = true;
    float fillAmount = 1;  // pictures: the share shown (0..1), swept clockwise from the top
};

// The colours a button tints its image with, by state.
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

enum class ButtonState { Normal, Highlighted, Pressed, Selected, Disabled };

class Button : public ComponentOf<Button> {
public:
    bool interactable = true;
    ColorBlock colors;

    // A click handler bound in scene data: a target component and the call to make on it. Copies
    // made from a template call the copy of the target when it is inside the copied tree.
    struct Binding {
        Ref<Component> target;
        std::function<void(Component&)> call;
    };
    std::vector<Binding> onClick;
    std::vector<std::function<void()>> listeners;  // added at run time

    template <class C, class... Params, class... Args>
    void Bind(C& target, void (C::*method)(Params...), Args... args) {
        onClick.push_back({Ref<Component>(static_cast<Component*>(&target)),
                           [method, args...](Component& c) { (static_cast<C&>(c).*method)(args...); }});
    }
    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    // Runs the bound handlers, then the listeners; an error in one ends that one only.
    void Click();
    void Select();
    bool IsSelected() const;
    ButtonState State() const;
    // The colour the button's image shows in its current state.
    Color StateColor() const;

    void RemapReferences(const CloneMap& map) override;
};

// Lays its active children out in cells of `cellSize`, row by row from the top left, `columns`
// per row (0: as many as fit), `spacing` between cells. Children being destroyed take no cell.
class GridLayout : public ComponentOf<GridLayout> {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;
    bool centered = true;  // the block of cells is centred in the grid's rectangle
};

// Where an object is drawn on the reference canvas (origin top left, y down): canvas objects by
// their rectangles, world objects through the camera (10 units tall, centred on the origin).
Rect CanvasRect(const SceneObject& object);
// The world point of a canvas point.
Vec2 CanvasToWorld(float x, float y);
Vec2 WorldToCanvas(Vec3 world);
// The canvas object's own scale, times its parents'.
float CanvasScale(const SceneObject& object);

}  // namespace mt
