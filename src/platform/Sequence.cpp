/*
 * Runs one step of a coroutine, clearing its old wait first so that only a new co_await sets one,
 * and supplies the frame number that waits record.
 */
#include "platform/Sequence.hpp"

#include "platform/Engine.hpp"

namespace mt {

void Sequence::Resume() {
    if (Done()) return;
    Handle h = handle;
    h.promise().wait = WaitKind::None;
    h.resume();
    if (h.promise().error) {
        auto error = std::exchange(h.promise().error, nullptr);
        std::rethrow_exception(error);
    }
}

uint64_t CurrentFrameForSequences() {
    Engine* e = Engine::Current();
    return e ? e->FrameCount() : 0;
}

}  // namespace mt
