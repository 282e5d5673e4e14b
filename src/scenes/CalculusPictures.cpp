/*
 * Registers, under "Calculus/..." names, the pictures for the Calculus grid, its signs, its number
 * boxes and its extra-time button, and the clip that animates that button. Each picture is a list
 * of layers made from an emoji, a text glyph or a shape. The scene refers to the pictures and the
 * clip by these strings alone, so an entry renamed here has to be renamed in BuildCalculusScene
 * too.
 */
#include <cmath>

#include "platform/Animator.hpp"
#include "platform/Pictures.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

namespace {

// The defaults suit an emoji that is a picture by itself; a smaller scale and an offset turn the
// same emoji into an accessory, as with the tie at 0.38 against the ghost's 0.82.
PictureLayer Emoji(const char* emoji, float scale = 0.82f, float dx = 0, float dy = 0) {
    PictureLayer layer;
    layer.emoji = emoji;
    layer.scale = scale;
    layer.dx = dx;
    layer.dy = dy;
    return layer;
}

PictureLayer Glyph(const char* glyph, float scale) {
    PictureLayer layer;
    layer.glyph = glyph;
    layer.scale = scale;
    layer.color = text;
    return layer;
}

// The ghost's accessories drawn where a ghost wears them.
PictureLayer TieOnGhost() { return Emoji("\U0001F454", 0.38f, 0.02f, 0.21f); }
PictureLayer GlassesOnGhost() { return Emoji("\U0001F576\uFE0F", 0.46f, 0.0f, -0.1f); }

}  // namespace

void RegisterCalculusPictures() {
    // Ordinary pictures of the grid.
    Pictures::Register("Calculus/Apple", {{Emoji("\U0001F34E")}});
    Pictures::Register("Calculus/Banana", {{Emoji("\U0001F34C")}});
    Pictures::Register("Calculus/Grapes", {{Emoji("\U0001F347")}});
    Pictures::Register("Calculus/Strawberry", {{Emoji("\U0001F353")}});
    Pictures::Register("Calculus/Cherries", {{Emoji("\U0001F352")}});
    Pictures::Register("Calculus/Pineapple", {{Emoji("\U0001F34D")}});
    Pictures::Register("Calculus/Kiwi", {{Emoji("\U0001F95D")}});
    Pictures::Register("Calculus/Lemon", {{Emoji("\U0001F34B")}});

    // Logic puzzles: the ghost, its accessories, and the ghost wearing them.
    Pictures::Register("Calculus/Ghost", {{Emoji("\U0001F47B")}});
    Pictures::Register("Calculus/Tie", {{Emoji("\U0001F454")}});
    Pictures::Register("Calculus/Sunglasses", {{Emoji("\U0001F576\uFE0F")}});
    Pictures::Register("Calculus/GhostTie", {{Emoji("\U0001F47B"), TieOnGhost()}});
    Pictures::Register("Calculus/GhostSunglasses", {{Emoji("\U0001F47B"), GlassesOnGhost()}});
    Pictures::Register("Calculus/GhostTieSunglasses",
                       {{Emoji("\U0001F47B"), TieOnGhost(), GlassesOnGhost()}});

    // Signs between the pictures and the question of the last row.
    Pictures::Register("Calculus/SignPlus", {{Glyph("+", 0.9f)}});
    Pictures::Register("Calculus/SignMinus", {{Glyph("\u2212", 0.9f)}});
    Pictures::Register("Calculus/SignMultiplication", {{Glyph("\u00D7", 0.9f)}});
    Pictures::Register("Calculus/SignEqual", {{Glyph("=", 0.9f)}});
    Pictures::Register("Calculus/QuestionMark", {{Glyph("?", 0.8f)}});

    PictureLayer box;
    box.shape = "rounded-box";
    box.color = {1, 1, 1, 1};
    Pictures::Register("Calculus/NumberBox", {{box}});

    Pictures::Register("Calculus/ExtraTime", {{Emoji("\u23F1\uFE0F", 0.8f)}});

    // The extra-time button breathes while it is on offer.
    AnimationClip pulse;
    pulse.duration = 1.2f;
    pulse.loop = true;
    pulse.pose = [](float t) {
        Pose pose;
        // One sine period fills the 1.2 seconds, so the scale starts and ends at 1 and the loop
        // has no jump: it is 1.08 at t = 0.3 and 0.92 at t = 0.9. The divisor repeats the
        // duration, so change both together.
        pose.scale = 1.0f + 0.08f * std::sin(t / 1.2f * 2.0f * 3.14159265f);
        return pose;
    };
    AnimationClips::Register("calculus_pulse", pulse);
}

}  // namespace mt::look
