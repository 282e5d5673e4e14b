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
// A tween ends within this much of its length, as timed waits do: sixty frames of 1/60 s make one
// second although their float deltas add up to a hair less.
constexpr double kEndTolerance = 1e-4;

struct Move {
    Ref<SceneObject> target;
    Vec2 from, to;
    float duration;
    double elapsed;
    Ease ease;
    bool begun;
    bool Ended() const { return elapsed + kEndTolerance >= duration; }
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
            // The last step lands on the target itself, not on from + (to - from), which rounds.
            if (m.Ended()) {
                r.anchoredPosition = m.to;
                continue;
            }
            float k = Eased(m.ease, static_cast<float>(m.elapsed / m.duration));
            r.anchoredPosition = {m.from.x + (m.to.x - m.from.x) * k, m.from.y + (m.to.y - m.from.y) * k};
        }
        std::erase_if(moves, [](const Move& m) { return !m.target || m.Ended(); });
    });
}

}  // namespace mt
