/*
 * Registers the pictures and clips of the whole game; a static flag makes later calls return at
 * once.
 */
#include "platform/Pictures.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

void RegisterLook() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterMenuPictures();
    RegisterCalculusPictures();
    RegisterFlashPictures();
    RegisterShoppingPictures();
    RegisterClips();
}

}  // namespace mt::look
