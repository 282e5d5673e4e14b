/*
 * Holds the building blocks the scenes use to lay out canvas objects and give them a common
 * appearance. Place writes the whole RectTransform, and PlaceAt and Fill are shorthands for it.
 * The Make functions create an object with its component and, apart from MakeCanvas, leave placing
 * it to the caller; MakeButton builds on MakeText, Fill and ButtonColors.
 */
#include "scenes/Look.hpp"

namespace mt::look {

SceneObject& MakeCanvas(Engine& engine, std::string name, int sortOrder) {
    SceneObject& canvas = engine.CreateObject(std::move(name));
    canvas.Rect() = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    canvas.AddComponent<Canvas>().sortOrder = sortOrder;
    return canvas;
}

void Place(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    object.Rect() = RectTransform{anchorMin, anchorMax, pivot, position, size};
}

void PlaceAt(SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    // The pivot is the centre, so position moves the object's middle: {0, -260} on the anchor
    // {0.5, 1} puts it 260 pixels below the parent's top edge.
    Place(object, anchor, anchor, {0.5f, 0.5f}, position, size);
}

void Fill(SceneObject& object, float inset) {
    // With the anchors at opposite corners, the size is added to the parent's: an inset of 8 in an
    // 88 x 88 button gives 72 x 72.
    Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
}

SceneObject& MakeText(SceneObject& parent, std::string name, std::string content, int fontSize, Color color,
                      bool bold) {
    SceneObject& o = parent.AddChild(std::move(name));
    o.Rect();
    auto& t = o.AddComponent<Text>();
    t.text = std::move(content);
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    return o;
}

SceneObject& MakePanel(SceneObject& parent, std::string name, Color color, float radius) {
    SceneObject& o = parent.AddChild(std::move(name));
    o.Rect();
    auto& img = o.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.shadow = radius > 0 ? 8 : 0;
    return o;
}

SceneObject& MakeImage(SceneObject& parent, std::string name, std::string sprite, Color color) {
    SceneObject& o = parent.AddChild(std::move(name));
    o.Rect();
    auto& img = o.AddComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = color;
    return o;
}

ColorBlock ButtonColors(Color base) {
    ColorBlock c;
    c.normal = base;
    // Brightening is capped at 1 for each channel, as 0.95 would become 1.026. Alpha stays as it
    // is.
    c.highlighted = {base.r * 1.08f > 1 ? 1 : base.r * 1.08f, base.g * 1.08f > 1 ? 1 : base.g * 1.08f,
                     base.b * 1.08f > 1 ? 1 : base.b * 1.08f, base.a};
    c.pressed = {base.r * 0.78f, base.g * 0.78f, base.b * 0.78f, base.a};
    c.selected = base;
    c.disabled = {base.r * 0.5f, base.g * 0.5f, base.b * 0.5f, base.a * 0.5f};
    return c;
}

Button& MakeButton(SceneObject& parent, std::string name, std::string label, Color base, int fontSize,
                   std::string sprite) {
    SceneObject& o = parent.AddChild(std::move(name));
    o.Rect();
    auto& img = o.AddComponent<Image>();
    img.sprite = std::move(sprite);
    // Tests img.sprite because the parameter has been moved from by now. Only a button without a
    // picture gets rounded corners and a shadow.
    img.cornerRadius = img.sprite.empty() ? panelRadius : 0;
    img.shadow = img.sprite.empty() ? 6 : 0;
    auto& button = o.AddComponent<Button>();
    button.colors = ButtonColors(base);
    if (!label.empty()) {
        SceneObject& l = MakeText(o, "Label", std::move(label), fontSize, text, true);
        Fill(l);
    }
    return button;
}

}  // namespace mt::look
