/*
 * Handles button clicks and colours, and works out where objects lie on the canvas. A button keeps
 * no pressed, hovered or selected flag; it compares itself with the buttons the engine names.
 * Layout runs recursively from an object up through its canvas parents in coordinates with y
 * pointing up, and a grid parent overrides the child's own rectangle. CanvasRect flips the result
 * to y down, and places objects outside the canvas through their world position instead.
 */
#include "platform/Ui.hpp"

#include "platform/Engine.hpp"

namespace mt {

void Button::Click() {
    // Copy first: a handler may add listeners or load a scene.
    auto bindings = onClick;
    for (auto& b : bindings) {
        Component* target = b.target.Get();
        // Looked up anew for each binding, since an earlier handler may have removed a later one's
        // target.
        if (!target || !b.call) continue;
        Engine::Guard([&] { b.call(*target); });
    }
    auto extra = listeners;
    for (auto& l : extra)
        if (l) Engine::Guard(l);
}

void Button::Select() {
    if (Engine* e = GetObject().GetEngine()) e->Select(this);
}

bool Button::IsSelected() const {
    Engine* e = GetObject().GetEngine();
    return e && e->SelectedButton() == this;
}

// The order of the tests is the precedence: a disabled button never shows as pressed, and a
// selected one under the pointer shows as selected, not highlighted.
ButtonState Button::State() const {
    if (!interactable) return ButtonState::Disabled;
    Engine* e = GetObject().GetEngine();
    if (e && e->PressedButton() == this) return ButtonState::Pressed;
    if (IsSelected()) return ButtonState::Selected;
    if (e && e->HoveredButton() == this) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

Color Button::StateColor() const {
    Color c = colors.normal;
    switch (State()) {
        case ButtonState::Normal:
            c = colors.normal;
            break;
        case ButtonState::Highlighted:
            c = colors.highlighted;
            break;
        case ButtonState::Pressed:
            c = colors.pressed;
            break;
        case ButtonState::Selected:
            c = colors.selected;
            break;
        case ButtonState::Disabled:
            c = colors.disabled;
            break;
    }
    // A multiplier above 1 can push a channel out of range: 0.8 * 1.5 is 1.2 and is cut to 1.
    // There is no lower bound.
    auto clamp = [](float v) { return v > 1 ? 1.0f : v; };
    float m = colors.colorMultiplier;
    return {clamp(c.r * m), clamp(c.g * m), clamp(c.b * m), clamp(c.a * m)};
}

// Points the bindings at the matching objects of a clone. The plain listeners hold no reference
// that could be remapped.
void Button::RemapReferences(const CloneMap& map) {
    for (auto& b : onClick) map.Remap(b.target);
}

namespace {

// A canvas rectangle measured like RectTransform: origin bottom left, y up.
struct UpRect {
    float x, y, w, h;
};

// Declared ahead because LayoutUp, ParentUp and GridCell call one another.
UpRect LayoutUp(const SceneObject& object);

UpRect ParentUp(const SceneObject& object) {
    const SceneObject* p = object.Parent();
    // This ends the recursion: an object with no parent on the canvas is laid out against the
    // whole canvas.
    if (!p || !p->IsCanvas()) return {0, 0, Engine::canvasWidth, Engine::canvasHeight};
    return LayoutUp(*p);
}

// The cell a grid gives its k-th laid-out child.
bool GridCell(const SceneObject& child, UpRect& out) {
    const SceneObject* p = child.Parent();
    if (!p) return false;
    auto* grid = p->GetComponent<GridLayout>();
    if (!grid) return false;
    int index = 0, count = 0;
    bool found = false;
    for (auto& ch : p->Children()) {
        // Inactive children and those being destroyed take no cell, so the children after them
        // move up.
        if (!ch->ActiveSelf() || ch->Destroying()) continue;
        if (ch.get() == &child) {
            index = count;
            found = true;
        }
        ++count;
    }
    // A child that was skipped above has no cell, and LayoutUp falls back on its own rectangle.
    if (!found) return false;
    UpRect area = LayoutUp(*p);
    float cw = grid->cellSize.x, ch = grid->cellSize.y;
    int columns = grid->columns;
    if (columns <= 0) {
        float step = cw + grid->spacing.x;
        // n columns need n cells but only n - 1 gaps, so one gap is added to the width before
        // dividing. With width 320, cells of 100 and gaps of 10, 330 / 110 gives 3.
        columns = step > 0 ? static_cast<int>((area.w + grid->spacing.x) / step) : 1;
        if (columns < 1) columns = 1;
    }
    // Rounds up, so 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
    int rows = (count + columns - 1) / columns;
    int usedColumns = count < columns ? count : columns;
    float blockW = usedColumns * cw + (usedColumns - 1) * grid->spacing.x;
    float blockH = rows * ch + (rows - 1) * grid->spacing.y;
    float left = area.x, top = area.y + area.h;
    if (grid->centered) {
        left += (area.w - blockW) / 2;
        top -= (area.h - blockH) / 2;
    }
    int col = index % columns, row = index / columns;
    // Cells fill row by row from the top left: index 4 in 3 columns is column 1, row 1. y is the
    // cell's bottom edge, hence row + 1 heights but only row gaps.
    out = {left + col * (cw + grid->spacing.x), top - (row + 1) * ch - row * grid->spacing.y, cw, ch};
    return true;
}

UpRect LayoutUp(const SceneObject& object) {
    UpRect cell;
    UpRect r;
    if (GridCell(object, cell)) {
        r = cell;
    } else if (object.rect) {
        const RectTransform& t = *object.rect;
        UpRect p = ParentUp(object);
        float aMinX = p.x + t.anchorMin.x * p.w, aMinY = p.y + t.anchorMin.y * p.h;
        float aMaxX = p.x + t.anchorMax.x * p.w, aMaxY = p.y + t.anchorMax.y * p.h;
        // With equal anchors the span is zero and sizeDelta is the size itself; with anchors at 0
        // and 1 it is added to the parent's size.
        float w = (aMaxX - aMinX) + t.sizeDelta.x;
        float h = (aMaxY - aMinY) + t.sizeDelta.y;
        float px = aMinX + (aMaxX - aMinX) * t.pivot.x + t.anchoredPosition.x;
        float py = aMinY + (aMaxY - aMinY) * t.pivot.y + t.anchoredPosition.y;
        // px and py are where the pivot lies, so the corner is found by stepping back. In a parent
        // 720 wide, with anchors and pivot at 0.5, no offset and width 200, px is 360 and the left
        // edge 260.
        r = {px - w * t.pivot.x, py - h * t.pivot.y, w, h};
    } else {
        return {0, 0, Engine::canvasWidth, Engine::canvasHeight};
    }
    // The object's own scale grows or shrinks it around its pivot (the centre for grid cells).
    float sx = object.localScale.x, sy = object.localScale.y;
    if (sx != 1 || sy != 1) {
        Vec2 pivot = object.rect ? object.rect->pivot : Vec2{0.5f, 0.5f};
        float px = r.x + r.w * pivot.x, py = r.y + r.h * pivot.y;
        // The pivot stays fixed while the distance to the corner scales: x 100, width 200, pivot
        // 0.5 and scale 2 give x 0 and width 400.
        r = {px - (px - r.x) * sx, py - (py - r.y) * sy, r.w * sx, r.h * sy};
    }
    return r;
}

}  // namespace

Rect CanvasRect(const SceneObject& object) {
    if (object.IsCanvas()) {
        UpRect r = LayoutUp(object);
        // The top edge, y + h when measured upwards, becomes the y of the result.
        return {r.x, Engine::canvasHeight - (r.y + r.h), r.w, r.h};
    }
    Vec3 p = object.WorldPosition();
    Vec3 s = object.WorldScale();
    float w = object.size.x * s.x * Engine::pixelsPerUnit;
    float h = object.size.y * s.y * Engine::pixelsPerUnit;
    Vec2 c = WorldToCanvas(p);
    // The world position is taken as the object's centre, so half the size is subtracted on both
    // axes.
    return {c.x - w / 2, c.y - h / 2, w, h};
}

Vec2 CanvasToWorld(float x, float y) {
    return {(x - Engine::canvasWidth / 2) / Engine::pixelsPerUnit,
            (Engine::canvasHeight / 2 - y) / Engine::pixelsPerUnit};
}

Vec2 WorldToCanvas(Vec3 world) {
    return {Engine::canvasWidth / 2 + world.x * Engine::pixelsPerUnit,
            Engine::canvasHeight / 2 - world.y * Engine::pixelsPerUnit};
}

float CanvasScale(const SceneObject& object) {
    float s = 1;
    // Multiplies the x scales of the object and its ancestors, so 0.5 inside a parent of 2 gives
    // 1; y scales play no part.
    for (const SceneObject* o = &object; o; o = o->Parent()) s *= o->localScale.x;
    return s;
}

}  // namespace mt
