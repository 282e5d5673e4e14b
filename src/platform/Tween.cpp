#include "platform/Tween.hpp"

#include <algorithm>
#include <vector>

#include "platform/Engine.hpp"

namespace mt {

float Eased(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

namespace {
struct Move {
    Ref<SceneObject> target;
    Vec2 from, to;
    float duration, elapsed;
    Ease ease;
    bool begun;
};
struct TweenList {
    std::vector<Move> moves;
};
}  // namespace

void Tween::MoveAnchored(SceneObject& object, Vec2 target, float duration, Ease ease) {
    Engine* e = object.GetEngine();
    if (!e) return;
    e->Extension<TweenList>().moves.push_back(
        {Ref<SceneObject>(&object), {}, target, duration, 0, ease, false});
}

std::size_t Tween::Running() {
    Engine* e = Engine::Current();
    return e ? e->Extension<TweenList>().moves.size() : 0;
}

void InstallTweenPass(Engine& engine) {
    TweenList* list = &engine.Extension<TweenList>();
    engine.AddAdvanceHook([list](Engine&, float delta) {
        auto& moves = list->moves;
        for (auto& m : moves) {
            SceneObject* o = m.target.Get();
            if (!o) continue;
            RectTransform& r = o->Rect();
            // Starts from wherever the object is when the tween first runs.
            if (!m.begun) {
                m.from = r.anchoredPosition;
                m.begun = true;
            }
            m.elapsed += delta;
            float t = m.duration > 0 ? m.elapsed / m.duration : 1.0f;
            float k = Eased(m.ease, t);
            // The last step lands on the target itself, not on from + (to - from), which rounds.
            if (t >= 1)
                r.anchoredPosition = m.to;
            else
                r.anchoredPosition = {m.from.x + (m.to.x - m.from.x) * k, m.from.y + (m.to.y - m.from.y) * k};
        }
        std::erase_if(moves, [](const Move& m) { return !m.target || m.elapsed >= m.duration; });
    });
}

}  // namespace mt
