#include "platform/Pictures.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

namespace {
Picture Emoji(std::string e, float scale = 0.9f) {
    Picture p;
    PictureLayer l;
    l.emoji = std::move(e);
    l.scale = scale;
    p.layers.push_back(l);
    return p;
}
}  // namespace

void RegisterLook() {
    static bool done = false;
    if (done) return;
    done = true;
    Pictures::Register("Brain", Emoji("\xF0\x9F\xA7\xA0"));
    Pictures::Register("Sprites/Elements/lock", Emoji("\xF0\x9F\x94\x92"));
}

}  // namespace mt::look
