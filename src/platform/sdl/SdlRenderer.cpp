/*
 * Draws an engine's scene through an SDL renderer, using textures that are made on first need and
 * kept under string keys. A frame runs BeginFrame, DrawScene, EndFrame: the first sets the view
 * that every later step converts coordinates with, the last drops leftovers and stale textures.
 * Prepare runs the same scene code with a flag set, so that pixels are made as surfaces but
 * nothing is drawn, and the next frame turns those surfaces into textures. Each draw method
 * computes a pixel size, builds a key from whatever changes the pixels, asks Texture for the entry
 * and copies it with colour, fade and motion applied.
 */
#include "platform/sdl/SdlRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace mt {

namespace {

// The game's background: a dark blue that lightens towards the bottom.
constexpr Color kBackgroundTop = Color::Rgb255(0x1B, 0x23, 0x40);
constexpr Color kBackgroundBottom = Color::Rgb255(0x2B, 0x3A, 0x67);
// A pressed button shrinks a little under the finger.
constexpr float kPressedScale = 0.96f;
// Panels up to this many pixels (shadow included) are drawn from a texture of their own.
constexpr long kWholePanelArea = 40000;
// The run of a large panel's edge that is repeated along its sides.
constexpr int kEdgeRun = 64;
// Textures nobody drew for this many frames are let go.
constexpr uint64_t kKeepFrames = 90;

// Written as !(v > 0) so that a NaN gives 0 along with zero and the negatives, and lround never
// sees it. In between it rounds to nearest: 0.5 gives 127.5, hence 128.
Uint8 Channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255));
}

// Alpha is dropped on purpose: textures are made opaque and faded when drawn, so one texture
// serves a whole fade.
SDL_Color Opaque(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), 255}; }

// Six digits for use in cache keys. Alpha is left out because it does not change the pixels that
// are made. Colours that round to the same bytes share a key.
std::string Hex(Color c) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (float v : {c.r, c.g, c.b}) {
        Uint8 b = Channel(v);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* r) : rasterizer(fonts) { UseRenderer(r); }

// The software flag decides whether Texture keeps a surface's pixels and whether Modulated makes
// tinted copies. With a null renderer it is false.
void SdlRenderer::UseRenderer(SDL_Renderer* r) {
    renderer = r;
    SDL_RendererInfo info;
    software = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The SDL renderer itself is not destroyed here.
SdlRenderer::~SdlRenderer() {
    for (auto& [key, entry] : cache) Release(entry);
    for (auto& [key, swept] : sweeps) Release(swept);
    DropPrepared();
    if (background) SDL_DestroyTexture(background);
}

// Surfaces already taken by Texture or Background have left these members, so nothing is freed
// twice.
void SdlRenderer::DropPrepared() {
    for (auto& [key, surface] : prepared) SDL_FreeSurface(surface);
    prepared.clear();
    if (preparedBackground) SDL_FreeSurface(preparedBackground);
    preparedBackground = nullptr;
}

void SdlRenderer::Prepare(const Engine& engine, int w, int h) {
    // However far it got, the frames after it draw everything, making what was not prepared.
    struct EndPreparing {
        bool& preparing;
        ~EndPreparing() { preparing = false; }
    } end{preparing};
    preparing = true;
    // Cache keys contain pixel sizes, so what is made here is found again only if BeginFrame
    // arrives at the same scale.
    view = SdlCanvasView(w, h);
    if (!preparedBackground) preparedBackground = MakeBackground(view.Width(), view.Height());
    DrawScene(engine);
}

// Resetting the entry leaves null pointers behind, so releasing it again does nothing.
void SdlRenderer::Release(Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.pixels) SDL_FreeSurface(entry.pixels);
    for (auto& v : entry.variants) SDL_DestroyTexture(v.texture);
    entry = Entry{};
}

void SdlRenderer::Release(SweptPicture& swept) {
    Release(swept.shown);
    if (swept.whole) SDL_FreeSurface(swept.whole);
    swept = SweptPicture{};
}

// Returns null when there is nothing to draw with, either because making failed or because this is
// a preparing pass; callers stop there. A hit never runs `make`, so the key must hold everything
// that affects the pixels. The pointer stays good until EndFrame erases the entry, as an
// unordered_map does not move its elements when it grows.
template <class Make>
SdlRenderer::Entry* SdlRenderer::Texture(const std::string& key, Make&& make) {
    if (auto it = cache.find(key); it != cache.end()) {
        // Failed entries are stamped too, so a failure stays remembered for as long as it is asked
        // for.
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    if (preparing) {
        // A surface that could not be made is not noted here, so the next frame tries once more.
        if (!prepared.contains(key))
            if (SDL_Surface* surface = make()) prepared.emplace(key, surface);
        return nullptr;
    }
    // What cannot be drawn is remembered too, so it is not tried again every frame.
    Entry& entry = cache[key];
    entry.lastUsed = frame;
    SDL_Surface* surface = nullptr;
    // Ownership of the surface passes from the prepared map to this function, which frees it or
    // hands it to the entry below.
    if (auto it = prepared.find(key); it != prepared.end()) {
        surface = it->second;
        prepared.erase(it);
    } else {
        surface = make();
    }
    if (!surface) return nullptr;
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry.w = surface->w;
    entry.h = surface->h;
    // Only ARGB8888 pixels are kept, because Modulated reads them as 32-bit words with alpha in
    // the top byte. Any other format falls back to the renderer's own modulation.
    if (software && entry.texture && surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        entry.pixels = surface;
    else
        SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    ++texturesMade;
    return &entry;
}

// The result belongs to the entry and must not be destroyed by the caller. It may be overwritten
// by a later call with another colour, so it is meant to be drawn at once.
SDL_Texture* SdlRenderer::Modulated(Entry& entry, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    // All four channels packed for a quick comparison: r 255, g 128, b 0, a 255 give 0xFF8000FF.
    const uint32_t mod = (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | a;
    // Full white at full alpha needs no copy. The modulation is still set, since a texture keeps
    // the values of its previous draw.
    if (!software || !entry.pixels || mod == 0xFFFFFFFFu) {
        SDL_SetTextureColorMod(entry.texture, r, g, b);
        SDL_SetTextureAlphaMod(entry.texture, a);
        return entry.texture;
    }
    for (auto& v : entry.variants) {
        if (v.mod == mod) {
            v.lastUsed = frame;
            return v.texture;
        }
    }
    // A few variants are kept per texture (a button in two states, a fade in progress reuses one).
    constexpr std::size_t kVariants = 4;
    Variant* slot = nullptr;
    if (entry.variants.size() < kVariants) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           entry.w, entry.h);
        // Without a copy the renderer's modulation gives the same look, only slower.
        if (!t) {
            SDL_SetTextureColorMod(entry.texture, r, g, b);
            SDL_SetTextureAlphaMod(entry.texture, a);
            return entry.texture;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        entry.variants.push_back({mod, t, frame});
        slot = &entry.variants.back();
    } else {
        // With all slots taken, the variant drawn longest ago is reused: its texture stays and its
        // pixels are rewritten below.
        slot = &*std::min_element(entry.variants.begin(), entry.variants.end(),
                                  [](const Variant& x, const Variant& y) { return x.lastUsed < y.lastUsed; });
        slot->mod = mod;
        slot->lastUsed = frame;
    }
    void* raw = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot->texture, nullptr, &raw, &pitch) != 0) return entry.texture;
    // v * m / 255 rounded to nearest without a division. For 200 and 128: 25600 + 128 = 25728,
    // plus its own upper part 100 is 25828, shifted down gives 100. 255 times 255 gives exactly
    // 255, so white leaves a channel unchanged.
    auto scale = [](uint32_t v, uint32_t m) {
        uint32_t x = v * m + 128;
        return (x + (x >> 8)) >> 8;
    };
    const SDL_Surface* from = entry.pixels;
    for (int y = 0; y < entry.h; ++y) {
        const auto* in =
            reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(from->pixels) + y * from->pitch);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(raw) + y * pitch);
        for (int x = 0; x < entry.w; ++x) {
            // The pixels have straight alpha, so the colour channels are scaled by their own
            // factors only and not by the alpha.
            uint32_t p = in[x];
            out[x] = (scale(p >> 24, a) << 24) | (scale((p >> 16) & 255, r) << 16) |
                     (scale((p >> 8) & 255, g) << 8) | scale(p & 255, b);
        }
    }
    SDL_UnlockTexture(slot->texture);
    return slot->texture;
}

// ---- frames ------------------------------------------------------------------------------------

void SdlRenderer::BeginFrame() {
    // Counted up before anything is drawn, because every lastUsed stamp of this frame takes this
    // value.
    ++frame;
    int w = 0, h = 0;
    // A size that cannot be read, or an empty one, is replaced by a usable portrait size so that
    // the view is never built from zero.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) w = 720, h = 1280;
    view = SdlCanvasView(w, h);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect canvas{view.Left(), view.Top(), view.Width(), view.Height()};
    // From here on drawing is confined to the canvas, so objects reaching over its edge do not
    // paint on the black bars.
    SDL_RenderSetClipRect(renderer, &canvas);
    Background();
}

// The caller owns the surface. No renderer call is made here, which lets Prepare use it as well.
SDL_Surface* SdlRenderer::MakeBackground(int w, int h) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // A 4 x 4 ordered dither keeps the dark gradient free of visible bands; each row repeats the
    // four pixels of its line of the pattern.
    static constexpr float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const Color top = kBackgroundTop, bottom = kBackgroundBottom;
    for (int y = 0; y < h; ++y) {
        // k runs from 0 on the first row to 1 on the last; a single row would divide by zero and
        // takes the top colour.
        float k = h > 1 ? static_cast<float>(y) / (h - 1) : 0;
        const float rgb[3] = {top.r + (bottom.r - top.r) * k, top.g + (bottom.g - top.g) * k,
                              top.b + (bottom.b - top.b) * k};
        Uint32 pattern[4];
        for (int i = 0; i < 4; ++i) {
            // The offset lies between -0.47 and +0.47 of a colour step and averages zero over the
            // pattern. A value of 30.25 becomes 31 where the pattern holds 12 or more, which is 4
            // cells of 16, and 30 elsewhere, so the eye sees 30.25.
            float d = (bayer[y & 3][i] + 0.5f) / 16 - 0.5f;
            Uint32 px = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                int v = static_cast<int>(std::floor(rgb[c] * 255 + 0.5f + d));
                // The shift is 16, 8 and 0 for red, green and blue, under the alpha set above.
                px |= static_cast<Uint32>(std::clamp(v, 0, 255)) << (16 - 8 * c);
            }
            pattern[i] = px;
        }
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = pattern[x & 3];
    }
    return s;
}

void SdlRenderer::Background() {
    // The gradient is made again only when the canvas changes size, or on each frame while no
    // texture could be made.
    if (!background || backgroundW != view.Width() || backgroundH != view.Height()) {
        if (background) SDL_DestroyTexture(background);
        background = nullptr;
        backgroundW = view.Width();
        backgroundH = view.Height();
        SDL_Surface* s = nullptr;
        // The prepared surface is used only at the exact size. The swap also leaves the member
        // null, so DropPrepared does not free it a second time.
        if (preparedBackground && preparedBackground->w == backgroundW &&
            preparedBackground->h == backgroundH)
            std::swap(s, preparedBackground);
        else
            s = MakeBackground(backgroundW, backgroundH);
        if (s) {
            background = SDL_CreateTextureFromSurface(renderer, s);
            SDL_FreeSurface(s);
            // The gradient is opaque, so blending it would be wasted work.
            if (background) SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
        }
    }
    if (!background) {
        FillCanvas(kBackgroundTop);
        return;
    }
    SDL_Rect dst{view.Left(), view.Top(), view.Width(), view.Height()};
    SDL_RenderCopy(renderer, background, nullptr, &dst);
}

// Prepared pixels last for one frame only: whatever the first frame did not ask for is freed here
// and made afresh if needed later.
void SdlRenderer::EndFrame() {
    // What was prepared and not asked for (the window came out another size) is not kept.
    if (!prepared.empty() || preparedBackground) DropPrepared();
    // The maps are searched on every 30th frame. A texture last drawn in frame 10 is due after
    // frame 100 and goes in frame 120.
    if (frame % 30 != 0) return;
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.lastUsed + kKeepFrames < frame) {
            Release(it->second);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sweeps.begin(); it != sweeps.end();) {
        if (it->second.lastUsed + kKeepFrames < frame) {
            Release(it->second);
            it = sweeps.erase(it);
        } else {
            ++it;
        }
    }
}

// Only the position takes the view's offset; width and height are merely scaled.
SDL_FRect SdlRenderer::ToPixels(const Rect& r) const {
    Vec2 a = view.ToPixels({r.x, r.y});
    return {a.x, a.y, r.w * view.Scale(), r.h * view.Scale()};
}

// ---- the scene ---------------------------------------------------------------------------------

const SdlRenderer::Motion& SdlRenderer::MotionOf(const SceneObject& object) {
    // Results are shared by all children of an object and hold for one DrawScene. DrawScene clears
    // them first, since poses change and the keys are plain addresses.
    if (auto it = motions.find(&object); it != motions.end()) return it->second;
    Motion outer;
    // The parent's motion comes first, up to the root, so the children of a pressed button shrink
    // along with it.
    if (const SceneObject* parent = object.Parent()) outer = MotionOf(*parent);
    Pose pose;
    if (auto* animator = object.GetComponent<Animator>(); animator && animator->enabled)
        pose = animator->CurrentPose();
    float scale = pose.scale;
    if (auto* button = object.GetComponent<Button>(); button && button->State() == ButtonState::Pressed)
        scale *= kPressedScale;
    Motion own;
    // The motion is about the object's own centre in pixels, so it needs the current view. Without
    // any movement the default motion is kept and only fade and tint are set.
    if (pose.offset.x != 0 || pose.offset.y != 0 || scale != 1 || pose.rotation != 0) {
        SDL_FRect r = ToPixels(CanvasRect(object));
        own = Motion::About({r.x + r.w / 2, r.y + r.h / 2}, pose.offset * view.Scale(), scale, pose.rotation);
    }
    own.alpha = pose.alpha;
    own.tint = pose.tint;
    return motions[&object] = outer.After(own);
}

void SdlRenderer::DrawScene(const Engine& engine) {
    motions.clear();
    // Later objects are painted over earlier ones, so this order decides what is on top.
    for (SceneObject* o : engine.DrawOrder()) DrawObject(engine, *o);
}

void SdlRenderer::DrawObject(const Engine&, const SceneObject& object) {
    auto* image = object.GetComponent<Image>();
    auto* text = object.GetComponent<Text>();
    if (image && !image->enabled) image = nullptr;
    if (text && (!text->enabled || text->text.empty())) text = nullptr;
    if (!image && !text) return;

    const Motion& motion = MotionOf(object);
    // At 0.002 the alpha is about half a step of 255, so nothing visible is skipped.
    if (motion.alpha <= 0.002f) return;
    Rect rect = CanvasRect(object);
    // Nothing wholly outside the canvas is drawn (the menu's pages wait off screen).
    {
        float margin = image ? image->shadow + 2 : 2;
        Vec2 c = view.ToPixels({rect.x + rect.w / 2, rect.y + rect.h / 2});
        Vec2 mc = motion.Apply(c);
        // Half the diagonal is the radius of a circle that holds the box at any rotation. A 300 x
        // 400 box gives 250, plus the margin for shadow and soft edges, then scaled to pixels.
        float reach = (std::hypot(rect.w, rect.h) / 2 + margin) * view.Scale() * motion.scale;
        if (mc.x + reach < view.Left() || mc.x - reach > view.Left() + view.Width() ||
            mc.y + reach < view.Top() || mc.y - reach > view.Top() + view.Height())
            return;
    }

    if (image) {
        Color color = image->color;
        // The state colour multiplies the image's own colour, alpha included.
        if (auto* button = object.GetComponent<Button>(); button && button->enabled)
            color = button->StateColor() * image->color;
        if (image->sprite.empty()) {
            DrawPanel(rect, color, image->cornerRadius, image->shadow, motion);
        } else if (const Picture* picture = Pictures::Find(image->sprite)) {
            if (image->fillAmount < 1)
                DrawSweptPicture(*picture, image->sprite, rect, color, image->fillAmount, motion,
                                 image->preserveAspect);
            else
                DrawPicture(*picture, image->sprite, rect, color, motion, image->preserveAspect);
        } else if (warned.insert("picture " + image->sprite).second) {
            Log::Warning("No picture \"" + image->sprite + "\" to draw on \"" + object.name + "\"");
        }
    }
    // Text comes after the image so that an object with both shows its text on top.
    if (text) {
        float scale = object.IsCanvas() ? CanvasScale(object) : object.WorldScale().x;
        DrawText(text->text, rect, static_cast<float>(text->fontSize) * scale, text->bold, text->color,
                 text->align, text->wrap, motion);
    }
}

// ---- drawing -----------------------------------------------------------------------------------

void SdlRenderer::Copy(Entry& entry, const SDL_Rect* source, SDL_FRect d, Color color, const Motion& motion) {
    // The tint multiplies all four channels, while the motion's fade is a separate factor on
    // alpha.
    Color c = color * motion.tint;
    float alpha = c.a * motion.alpha;
    if (alpha <= 0.002f) return;
    SDL_Texture* texture = Modulated(entry, Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha));
    int sw = source ? source->w : entry.w, sh = source ? source->h : entry.h;
    if (!motion.Moves()) {
        // Drawn 1:1 where it fits its box, on whole pixels, so text and pictures stay sharp.
        SDL_Rect dst;
        // A box less than a pixel off the texture's size takes the texture's size and stays
        // centred: 100.4 wide at x 10.1 becomes 100 wide at 10.
        if (std::abs(d.w - sw) < 1 && std::abs(d.h - sh) < 1) {
            dst = {Round(d.x + (d.w - sw) / 2), Round(d.y + (d.h - sh) / 2), sw, sh};
        } else {
            // Both edges are rounded, not the width, so that neighbours meet without a gap: x 10.4
            // and width 20.4 cover 10 to 31, and a box starting at 30.8 starts at 31.
            dst = {Round(d.x), Round(d.y), Round(d.x + d.w) - Round(d.x), Round(d.y + d.h) - Round(d.y)};
        }
        SDL_RenderCopy(renderer, texture, source, &dst);
        return;
    }
    // While something moves, the box keeps its fractions; rounding would make slow motion jump
    // from pixel to pixel.
    Vec2 centre = motion.Apply({d.x + d.w / 2, d.y + d.h / 2});
    float w = d.w * motion.scale, h = d.h * motion.scale;
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    if (std::abs(motion.rotation) > 1e-3f)
        SDL_RenderCopyExF(renderer, texture, source, &dst, motion.rotation, nullptr, SDL_FLIP_NONE);
    else
        SDL_RenderCopyF(renderer, texture, source, &dst);
}

void SdlRenderer::DrawPicture(const Picture& picture, std::string_view key, const Rect& canvasRect,
                              Color color, const Motion& motion, bool preserveAspect) {
    SDL_FRect d = ToPixels(canvasRect);
    // Pictures are rasterised square. In a 120 x 80 box the side is 80, centred 20 pixels in, or
    // 120 when the aspect may change, so that the square is squeezed to fit and never enlarged.
    float side = preserveAspect ? std::min(d.w, d.h) : std::max(d.w, d.h);
    int size = Round(side);
    if (size < 1 || size > SdlPictureRasterizer::maxSize) return;
    // Colour is not in the key, since Copy tints the picture. The leading letter keeps the kinds
    // of texture apart in the one cache.
    std::string cacheKey = "p|" + std::to_string(size) + "|" + std::string(key);
    Entry* entry = Texture(cacheKey, [&] { return rasterizer.Rasterize(picture, size); });
    if (!entry) return;
    if (preserveAspect) d = {d.x + (d.w - side) / 2, d.y + (d.h - side) / 2, side, side};
    Copy(*entry, nullptr, d, color, motion);
}

void SdlRenderer::DrawSweptPicture(const Picture& picture, std::string_view key, const Rect& canvasRect,
                                   Color color, float fill, const Motion& motion, bool preserveAspect) {
    // Written this way, a NaN shows the whole picture.
    if (!(fill < 1)) {
        DrawPicture(picture, key, canvasRect, color, motion, preserveAspect);
        return;
    }
    if (!(fill > 0)) return;
    // 0.5 becomes step 32. Fills near the ends round to the ends: 0.995 is step 64, the plain
    // picture, and 0.005 is step 0, nothing.
    const int step = std::clamp(static_cast<int>(std::lround(fill * sweepSteps)), 0, sweepSteps);
    if (step == sweepSteps) {
        DrawPicture(picture, key, canvasRect, color, motion, preserveAspect);
        return;
    }
    if (step == 0) return;
    SDL_FRect d = ToPixels(canvasRect);
    float side = preserveAspect ? std::min(d.w, d.h) : std::max(d.w, d.h);
    int size = Round(side);
    if (size < 1 || size > SdlPictureRasterizer::maxSize) return;
    Color c = color * motion.tint;
    const float alpha = c.a * motion.alpha;
    if (alpha <= 0.002f) return;

    // Objects showing the same picture at the same size share this entry. If their steps or
    // colours differ, each rewrites the texture just before its own copy.
    SweptPicture& swept = sweeps[std::to_string(size) + "|" + std::string(key)];
    swept.lastUsed = frame;
    // The flag stops a picture that cannot be made from being tried again each frame while its
    // entry lives.
    if (!swept.whole && !swept.failed) {
        swept.whole = rasterizer.Rasterize(picture, size);
        swept.failed = swept.whole == nullptr;
    }
    // A preparing pass ends here with the whole pixels already in the entry, where the first real
    // frame finds them.
    if (preparing || !swept.whole) return;
    Entry& shown = swept.shown;
    if (!shown.texture) {
        shown.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          swept.whole->w, swept.whole->h);
        if (!shown.texture) return;
        shown.w = swept.whole->w;
        shown.h = swept.whole->h;
        SDL_SetTextureBlendMode(shown.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(shown.texture, SDL_ScaleModeLinear);
        ++texturesMade;
        // Steps drawn here are 1 to 63, so -1 matches none and forces the first write into the new
        // texture.
        swept.step = -1;
    }
    // The colour is in the pixels, which are rewritten anyway (the software renderer's tinted
    // copies are slow).
    const SDL_Color tint{Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha)};
    const uint32_t colour =
        (uint32_t{tint.r} << 24) | (uint32_t{tint.g} << 16) | (uint32_t{tint.b} << 8) | tint.a;
    if (swept.step != step || swept.colour != colour) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(shown.texture, nullptr, &pixels, &pitch) != 0) return;
        SdlPictureRasterizer::Sweep(swept.whole, static_cast<float>(step) / sweepSteps, tint, pixels, pitch);
        SDL_UnlockTexture(shown.texture);
        swept.step = step;
        swept.colour = colour;
    }
    if (preserveAspect) d = {d.x + (d.w - side) / 2, d.y + (d.h - side) / 2, side, side};
    // Tint and fade are already in the pixels. Passing them on would apply them twice, turning a
    // fade of 0.5 into 0.25.
    Motion moved = motion;
    moved.alpha = 1;
    moved.tint = {1, 1, 1, 1};
    Copy(shown, nullptr, d, {1, 1, 1, 1}, moved);
}

void SdlRenderer::DrawText(const std::string& content, const Rect& canvasRect, float fontSize, bool bold,
                           Color color, TextAlign align, bool wrap, const Motion& motion) {
    if (content.empty()) return;
    if (!fonts.Available()) {
        if (warned.insert("fonts").second) Log::Warning("No interface font found: texts are not drawn");
        return;
    }
    SDL_FRect d = ToPixels(canvasRect);
    int px = Round(fontSize * view.Scale());
    if (px < 1) return;
    px = std::min(px, SdlFonts::maxPixelSize);
    // 0 stands for no wrapping. The width is part of the key below, so wrapped text is set again
    // when its box changes width.
    int wrapWidth = wrap ? std::max(Round(d.w), 0) : 0;
    int alignCode = align == TextAlign::Left    ? SdlFonts::alignLeft
                    : align == TextAlign::Right ? SdlFonts::alignRight
                                                : SdlFonts::alignCentre;
    // The content comes last because it may contain the separator itself. Colour is in the key as
    // the text is rendered in it; alpha is not, so fading text keeps its texture.
    std::string key = "t|" + std::to_string(px) + (bold ? "b|" : "r|") + Hex(color) + "|" +
                      std::to_string(wrapWidth) + "|" + std::to_string(alignCode) + "|" + content;
    Entry* entry = Texture(
        key, [&] { return fonts.RenderText(content, px, bold, Opaque(color), wrapWidth, alignCode); });
    if (!entry) return;
    // The box takes the texture's size, which lets Copy draw it 1:1. Text larger than its
    // rectangle runs over the edges.
    float x = d.x + (d.w - entry->w) / 2;
    if (align == TextAlign::Left) x = d.x;
    if (align == TextAlign::Right) x = d.x + d.w - entry->w;
    SDL_FRect box{x, d.y + (d.h - entry->h) / 2, static_cast<float>(entry->w), static_cast<float>(entry->h)};
    // White leaves the rendered colour as it is; only the alpha is still to be applied.
    Copy(*entry, nullptr, box, {1, 1, 1, color.a}, motion);
}

void SdlRenderer::DrawPanel(const Rect& canvasRect, Color color, float radius, float shadow,
                            const Motion& motion) {
    SDL_FRect d = ToPixels(canvasRect);
    if (d.w < 0.5f || d.h < 0.5f) return;
    int w = Round(d.w), h = Round(d.h);
    // At most half the shorter side, so the corners cannot overlap: a 100 x 40 panel asked for
    // radius 30 gets 20.
    int r = std::clamp(Round(radius * view.Scale()), 0, std::min(w, h) / 2);
    int sh = std::clamp(Round(shadow * view.Scale()), 0, 64);
    Color c = color * motion.tint;
    float alpha = c.a * motion.alpha;
    if (alpha <= 0.002f) return;

    // Panels are not turned with their pose: a rounded box only moves, grows and fades.
    Vec2 centre{d.x + d.w / 2, d.y + d.h / 2};
    Vec2 moved = motion.Apply(centre);
    // Maps an edge about the panel's centre and rounds last, so pieces that share an edge land on
    // the same pixel.
    auto mapX = [&](float x) { return Round(moved.x + (x - centre.x) * motion.scale); };
    auto mapY = [&](float y) { return Round(moved.y + (y - centre.y) * motion.scale); };

    auto fill = [&](int x0, int y0, int x1, int y1) {
        // Filling calls the renderer directly, which a preparing pass must not do.
        if (preparing || x1 <= x0 || y1 <= y0) return;
        SDL_SetRenderDrawBlendMode(renderer, alpha < 0.998f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha));
        SDL_Rect rr{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRect(renderer, &rr);
    };
    if (r == 0 && sh == 0) {
        fill(mapX(d.x), mapY(d.y), mapX(d.x + d.w), mapY(d.y + d.h));
        return;
    }
    // Small panels, and panels that are growing or shrinking, are one texture of their own size.
    // Large ones are cut from one small panel: its corners, a run of its edges repeated along the
    // sides (all drawn 1:1, the fast way), and a plain fill in the middle; so a panel that slides or
    // changes size costs no new texture.
    const int corner = r + 2 * sh;
    const bool scaled = std::abs(motion.scale - 1) > 1e-4f;
    const bool small = static_cast<long>(w + 2 * sh) * (h + 2 * sh) <= kWholePanelArea;
    // Below 2 * (r + sh) the corner pieces would overlap, so such narrow panels also get a whole
    // texture. The key uses the unscaled size, so one texture serves a whole grow or shrink
    // animation.
    if (scaled || small || w < 2 * (r + sh) || h < 2 * (r + sh)) {
        std::string key = "r|" + std::to_string(w) + "x" + std::to_string(h) + "|" + std::to_string(r) + "|" +
                          std::to_string(sh) + "|" + Hex(c);
        Entry* entry =
            Texture(key, [&] { return SdlPictureRasterizer::RoundedRect(w, h, r, Opaque(c), sh); });
        if (!entry) return;
        SDL_Rect dst{mapX(d.x - sh), mapY(d.y - sh), 0, 0};
        dst.w = mapX(d.x + d.w + sh) - dst.x;
        dst.h = mapY(d.y + d.h + sh) - dst.y;
        // The tinted colour is already in the pixels, so only alpha is left to apply.
        SDL_RenderCopy(renderer, Modulated(*entry, 255, 255, 255, Channel(alpha)), nullptr, &dst);
        return;
    }
    // With radius 20 and shadow 10 this is 124, and the surface is 144 wide with its margins: 40 +
    // 64 + 40.
    const int inner = 2 * (r + sh) + kEdgeRun;  // the small panel, without its shadow margin
    std::string key = "n|" + std::to_string(r) + "|" + std::to_string(sh) + "|" + Hex(c);
    Entry* entry =
        Texture(key, [&] { return SdlPictureRasterizer::RoundedRect(inner, inner, r, Opaque(c), sh); });
    if (!entry) return;
    SDL_Texture* pieces = Modulated(*entry, 255, 255, 255, Channel(alpha));
    const int size = entry->w;  // corner + run + corner
    const int x0 = mapX(d.x - sh), y0 = mapY(d.y - sh);
    const int x3 = mapX(d.x + d.w + sh), y3 = mapY(d.y + d.h + sh);
    // The nine areas touch but do not overlap; on a see-through panel an overlap would show as a
    // darker strip.
    const int x1 = x0 + corner, y1 = y0 + corner, x2 = x3 - corner, y2 = y3 - corner;
    auto copy = [&](int sx, int sy, int sw, int shh, int dx, int dy) {
        SDL_Rect from{sx, sy, sw, shh}, to{dx, dy, sw, shh};
        SDL_RenderCopy(renderer, pieces, &from, &to);
    };
    copy(0, 0, corner, corner, x0, y0);
    copy(size - corner, 0, corner, corner, x2, y0);
    copy(0, size - corner, corner, corner, x0, y2);
    copy(size - corner, size - corner, corner, corner, x2, y2);
    // The last run is cut short: 150 pixels are covered by 64, 64 and 22.
    for (int x = x1; x < x2; x += kEdgeRun) {
        int run = std::min(kEdgeRun, x2 - x);
        copy(corner, 0, run, corner, x, y0);
        copy(corner, size - corner, run, corner, x, y2);
    }
    for (int y = y1; y < y2; y += kEdgeRun) {
        int run = std::min(kEdgeRun, y2 - y);
        copy(0, corner, corner, run, x0, y);
        copy(size - corner, corner, corner, run, x2, y);
    }
    fill(x1, y1, x2, y2);
}

void SdlRenderer::DrawRing(const Rect& canvasRect, float fraction, float thickness, Color color) {
    SDL_FRect d = ToPixels(canvasRect);
    int size = Round(std::min(d.w, d.h));
    // At least one pixel, so a thin ring does not vanish in a small window.
    int thick = std::max(1, Round(thickness * view.Scale()));
    if (size < 1 || size > SdlPictureRasterizer::maxSize) return;
    // A ring that empties is drawn in 200 steps, not re-made for every frame's sliver.
    int step = std::clamp(static_cast<int>(std::lround(fraction * 200)), 0, 200);
    std::string key = "g|" + std::to_string(size) + "|" + std::to_string(thick) + "|" + std::to_string(step);
    Entry* entry = Texture(key, [&] {
        // Drawn in white and coloured by Copy, so rings of all colours share a texture.
        return SdlPictureRasterizer::Ring(size, step / 200.0f, thick, {255, 255, 255, 255});
    });
    if (!entry) return;
    float side = static_cast<float>(size);
    Copy(*entry, nullptr, {d.x + (d.w - side) / 2, d.y + (d.h - side) / 2, side, side}, color, {});
}

void SdlRenderer::FillCanvas(Color color) {
    if (preparing) return;
    SDL_SetRenderDrawBlendMode(renderer, color.a < 0.998f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    // Covers the canvas only; the bars around it stay black.
    SDL_Rect rr{view.Left(), view.Top(), view.Width(), view.Height()};
    SDL_RenderFillRect(renderer, &rr);
}

}  // namespace mt
