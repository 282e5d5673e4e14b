#include "platform/sdl/SdlFonts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/Log.hpp"

namespace mt {

namespace {

using Ranges = std::vector<std::pair<char32_t, char32_t>>;

// Noto Color Emoji holds a single bitmap strike: 109 pixels per em, glyphs 136 x 128.
constexpr int kEmojiStrike = 109;
// Coverage questions do not depend on size; they use fonts opened at this one.
constexpr int kProbeSize = 32;

struct FallbackFont {
    const char* regularFile;
    const char* boldFile;
    Ranges ranges;  // the characters this face is preferred for over DejaVu
    const char* script;
    bool rightToLeft;
};

// Scripts DejaVu lacks or draws poorly come from Noto; the general Noto faces catch the rest.
const std::vector<FallbackFont>& FallbackFonts() {
    static const std::vector<FallbackFont> fonts{
        {"NotoSansHebrew-Regular.ttf",
         "NotoSansHebrew-Bold.ttf",
         {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}},
         "Hebr",
         true},
        {"NotoSansArabic-Regular.ttf",
         "NotoSansArabic-Bold.ttf",
         {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}},
         "Arab",
         true},
        {"NotoSansArmenian-Regular.ttf", "NotoSansArmenian-Bold.ttf", {{0x0530, 0x058F}}, "Armn", false},
        {"NotoSansDevanagari-Regular.ttf",
         "NotoSansDevanagari-Bold.ttf",
         {{0x0900, 0x097F}, {0xA8E0, 0xA8FF}},
         "Deva",
         false},
        {"NotoSansBengali-Regular.ttf", "NotoSansBengali-Bold.ttf", {{0x0980, 0x09FF}}, "Beng", false},
        {"NotoSansGurmukhi-Regular.ttf", "NotoSansGurmukhi-Bold.ttf", {{0x0A00, 0x0A7F}}, "Guru", false},
        {"NotoSansGujarati-Regular.ttf", "NotoSansGujarati-Bold.ttf", {{0x0A80, 0x0AFF}}, "Gujr", false},
        {"NotoSansOriya-Regular.ttf", "NotoSansOriya-Bold.ttf", {{0x0B00, 0x0B7F}}, "Orya", false},
        {"NotoSansTamil-Regular.ttf", "NotoSansTamil-Bold.ttf", {{0x0B80, 0x0BFF}}, "Taml", false},
        {"NotoSansTelugu-Regular.ttf", "NotoSansTelugu-Bold.ttf", {{0x0C00, 0x0C7F}}, "Telu", false},
        {"NotoSansKannada-Regular.ttf", "NotoSansKannada-Bold.ttf", {{0x0C80, 0x0CFF}}, "Knda", false},
        {"NotoSansMalayalam-Regular.ttf", "NotoSansMalayalam-Bold.ttf", {{0x0D00, 0x0D7F}}, "Mlym", false},
        {"NotoSansSinhala-Regular.ttf", "NotoSansSinhala-Bold.ttf", {{0x0D80, 0x0DFF}}, "Sinh", false},
        {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", {{0x0E00, 0x0E7F}}, "Thai", false},
        {"NotoSansLao-Regular.ttf", "NotoSansLao-Bold.ttf", {{0x0E80, 0x0EFF}}, "Laoo", false},
        {"NotoSansMyanmar-Regular.ttf", "NotoSansMyanmar-Bold.ttf", {{0x1000, 0x109F}}, "Mymr", false},
        {"NotoSansGeorgian-Regular.ttf",
         "NotoSansGeorgian-Bold.ttf",
         {{0x10A0, 0x10FF}, {0x2D00, 0x2D2F}},
         "Geor",
         false},
        {"NotoSansEthiopic-Regular.ttf", "NotoSansEthiopic-Bold.ttf", {{0x1200, 0x139F}}, "Ethi", false},
        {"NotoSansKhmer-Regular.ttf", "NotoSansKhmer-Bold.ttf", {{0x1780, 0x17FF}}, "Khmr", false},
        {"NotoSansCJK-Regular.ttc",
         "NotoSansCJK-Bold.ttc",
         {{0x1100, 0x11FF}, {0x2E80, 0x9FFF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}},
         nullptr,
         false},
        {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", {}, nullptr, false},
        {"NotoSansSymbols-Regular.ttf", "NotoSansSymbols-Bold.ttf", {}, nullptr, false},
        {"NotoSansSymbols2-Regular.ttf", "NotoSansSymbols2-Regular.ttf", {}, nullptr, false},
        {"NotoSansMath-Regular.ttf", "NotoSansMath-Regular.ttf", {}, nullptr, false},
    };
    return fonts;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t code = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 0x2) valid = false;
            code = (code << 6) | (c & 0x3F);
        }
        if (valid && extra > 0) {
            const char32_t least[] = {0, 0x80, 0x800, 0x10000};
            if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) valid = false;
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsVariationSelector(char32_t c) { return c == 0xFE0E || c == 0xFE0F; }

bool IsStrongRightToLeft(char32_t c) {
    if (InRange(c, 0x0660, 0x0669) || InRange(c, 0x06F0, 0x06F9)) return false;  // Arabic digits
    return InRange(c, 0x0590, 0x08FF) || InRange(c, 0xFB1D, 0xFDFF) || InRange(c, 0xFE70, 0xFEFF);
}

// Spaces, punctuation, symbols and joiners take the direction of the text around them.
bool IsNeutral(char32_t c) {
    if (c < 0x80) return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return InRange(c, 0x80, 0xBF) || c == 0xD7 || c == 0xF7 || InRange(c, 0x0300, 0x036F) ||
           InRange(c, 0x2000, 0x2BFF) || InRange(c, 0x3000, 0x303F) || InRange(c, 0xFE00, 0xFE0F) ||
           InRange(c, 0x1F000, 0x1FAFF) || InRange(c, 0xE0000, 0xE007F);
}

// Characters drawn as colour emoji even without a U+FE0F after them.
bool IsEmojiPresentation(char32_t c) {
    if (InRange(c, 0x1F300, 0x1FAFF)) return true;
    if (InRange(c, 0x1F1E6, 0x1F1FF) || c == 0x1F004 || c == 0x1F0CF || c == 0x1F18E ||
        InRange(c, 0x1F191, 0x1F19A))
        return true;
    static const std::pair<char32_t, char32_t> kRanges[] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
        {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
        {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
        {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
        {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
        {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    };
    for (const auto& [lo, hi] : kRanges)
        if (InRange(c, lo, hi)) return true;
    return false;
}

// Characters a line must not be broken before.
bool ClingsToPrevious(char32_t c) {
    return InRange(c, 0x0300, 0x036F) || c == 0x200D || InRange(c, 0x1F3FB, 0x1F3FF) ||
           InRange(c, 0xE0020, 0xE007F) || c == 0x20E3 || InRange(c, 0x0591, 0x05C7) ||
           InRange(c, 0x064B, 0x065F) || InRange(c, 0x0E31, 0x0E3A) || InRange(c, 0x0E47, 0x0E4E) ||
           InRange(c, 0x093A, 0x094F);
}

bool IsIdeographic(char32_t c) {
    return InRange(c, 0x2E80, 0x9FFF) || InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0xF900, 0xFAFF) ||
           InRange(c, 0xFF00, 0xFFEF);
}

SDL_Surface* ToArgb(SDL_Surface* surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Straight-alpha "over" of one ARGB8888 surface onto another (SDL's own blend darkens edges that
// land on transparent pixels).
void BlitOver(SDL_Surface* dst, SDL_Surface* src, int x0, int y0) {
    for (int y = 0; y < src->h; ++y) {
        const int dy = y0 + y;
        if (dy < 0 || dy >= dst->h) continue;
        const Uint32* s = Row(src, y);
        Uint32* d = Row(dst, dy);
        for (int x = 0; x < src->w; ++x) {
            const int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            const Uint32 sp = s[x];
            const Uint32 sa = sp >> 24;
            if (sa == 0) continue;
            const Uint32 dp = d[dx];
            const Uint32 da = dp >> 24;
            if (sa == 255 || da == 0) {
                d[dx] = sp;
                continue;
            }
            const float fa = sa / 255.0f, fb = da / 255.0f * (1 - fa), out = fa + fb;
            auto mix = [&](int shift) {
                const float v = (((sp >> shift) & 0xFF) * fa + ((dp >> shift) & 0xFF) * fb) / out;
                return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 255.0f))) << shift;
            };
            d[dx] = (static_cast<Uint32>(std::lround(out * 255)) << 24) | mix(16) | mix(8) | mix(0);
        }
    }
}

struct AxisTap {
    int first = 0;
    std::vector<float> weights;
};

std::vector<AxisTap> AxisTaps(int from, int to) {
    std::vector<AxisTap> taps(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        AxisTap& tap = taps[static_cast<std::size_t>(i)];
        if (to <= from) {
            const double lo = i * ratio, hi = (i + 1) * ratio;
            tap.first = static_cast<int>(std::floor(lo));
            const int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
            for (int j = tap.first; j <= last; ++j)
                tap.weights.push_back(
                    static_cast<float>((std::min<double>(j + 1, hi) - std::max<double>(j, lo)) / ratio));
        } else {
            const double centre = (i + 0.5) * ratio - 0.5;
            const int j0 = static_cast<int>(std::floor(centre));
            const auto t = static_cast<float>(centre - j0);
            tap.first = std::clamp(j0, 0, from - 1);
            const int j1 = std::clamp(j0 + 1, 0, from - 1);
            if (j1 == tap.first) {
                tap.weights = {1.0f};
            } else {
                tap.weights = {1 - t, t};
            }
        }
    }
    return taps;
}

}  // namespace

std::vector<std::string> SdlFonts::DefaultSearchDirs() {
    std::vector<std::string> dirs;
    if (const char* custom = std::getenv("MINDTRIO_FONTS"); custom != nullptr && *custom != '\0') {
        std::error_code error;
        const std::filesystem::path path(custom);
        if (path.is_absolute() && std::filesystem::is_directory(path, error)) {
            dirs.push_back(path.lexically_normal().string());
        } else {
            Log::Warning("MINDTRIO_FONTS is not an absolute path to a folder; using the system fonts");
        }
    }
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto",
                            "/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/noto-cjk"})
        dirs.emplace_back(dir);
    return dirs;
}

SdlFonts::SdlFonts() : SdlFonts(DefaultSearchDirs()) {}

SdlFonts::SdlFonts(std::vector<std::string> searchDirs) : dirs(std::move(searchDirs)) {
    if (TTF_Init() == 0) {
        ttfStarted = true;
    } else {
        Log::Warning(std::string("Font library failed to start (") + TTF_GetError() + "); text is not drawn");
        return;
    }
    Discover();
}

SdlFonts::~SdlFonts() {
    for (auto& [key, font] : openFonts) TTF_CloseFont(font);
    openFonts.clear();
    if (ttfStarted) TTF_Quit();
}

std::string SdlFonts::FindFile(const std::string& fileName) const {
    for (const auto& dir : dirs) {
        std::error_code error;
        const auto path = std::filesystem::path(dir) / fileName;
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
    return {};
}

int SdlFonts::AddFace(const std::string& fileName, Ranges ranges, const char* script, bool rightToLeft) {
    const std::string path = FindFile(fileName);
    if (path.empty()) return -1;
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i].path == path) return static_cast<int>(i);
    faces.push_back(Face{path, std::move(ranges), script, rightToLeft, false});
    return static_cast<int>(faces.size()) - 1;
}

void SdlFonts::Discover() {
    regularFace = AddFace("DejaVuSans.ttf");
    if (regularFace < 0) regularFace = AddFace("NotoSans-Regular.ttf");
    boldFace = AddFace("DejaVuSans-Bold.ttf");
    if (boldFace < 0) boldFace = AddFace("NotoSans-Bold.ttf");
    if (boldFace < 0) boldFace = regularFace;
    emojiFace = AddFace("NotoColorEmoji.ttf");
    for (const auto& font : FallbackFonts()) {
        const int regular = AddFace(font.regularFile, font.ranges, font.script, font.rightToLeft);
        int bold = AddFace(font.boldFile, font.ranges, font.script, font.rightToLeft);
        if (bold < 0) bold = regular;
        if (regular >= 0) regularFallbacks.push_back(regular);
        if (bold >= 0) boldFallbacks.push_back(bold);
    }

    std::string missing;
    if (regularFace < 0)
        missing += " DejaVu Sans (text is not drawn);";
    else if (faces[static_cast<std::size_t>(boldFace)].path ==
             faces[static_cast<std::size_t>(regularFace)].path)
        missing += " DejaVu Sans Bold (regular is used);";
    if (emojiFace < 0) missing += " Noto Color Emoji (emoji pictures are not drawn);";
    if (!missing.empty()) {
        std::string where;
        for (const auto& dir : dirs) where += (where.empty() ? "" : ", ") + dir;
        missing.pop_back();
        Log::Warning("Fonts missing:" + missing + ". Looked in " + where +
                     " (install fonts-dejavu-core and fonts-noto-color-emoji)");
    }
}

TTF_Font* SdlFonts::FontFor(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(faces.size())) return nullptr;
    Face& info = faces[static_cast<std::size_t>(face)];
    if (info.broken) return nullptr;
    if (face == emojiFace) pixelSize = kEmojiStrike;
    if (pixelSize < 1 || pixelSize > maxPixelSize) return nullptr;
    const auto key = std::make_pair(face, pixelSize);
    if (auto it = openFonts.find(key); it != openFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(info.path.c_str(), pixelSize);
    if (font == nullptr) {
        info.broken = true;
        Log::Warning("Font " + info.path + " could not be opened (" + TTF_GetError() + "); it is skipped");
        return nullptr;
    }
    if (info.script != nullptr) TTF_SetFontScriptName(font, info.script);
    openFonts.emplace(key, font);
    return font;
}

TTF_Font* SdlFonts::UiFont(int pixelSize, bool bold) {
    return FontFor(bold ? boldFace : regularFace, pixelSize);
}

bool SdlFonts::Provides(int face, char32_t code) {
    TTF_Font* font = FontFor(face, kProbeSize);
    return font != nullptr && TTF_GlyphIsProvided32(font, code) != 0;
}

int SdlFonts::FaceForGlyph(const Glyph& glyph, bool bold) {
    auto& cache = bold ? boldCoverage : regularCoverage;
    const char32_t key = glyph.code | (glyph.emojiHint ? 0x80000000u : 0u);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const int primary = bold ? boldFace : regularFace;
    const auto& fallbacks = bold ? boldFallbacks : regularFallbacks;
    const char32_t c = glyph.code;
    int chosen = -1;
    if ((glyph.emojiHint || IsEmojiPresentation(c)) && Provides(emojiFace, c)) chosen = emojiFace;
    for (std::size_t i = 0; chosen < 0 && i < fallbacks.size(); ++i) {
        const Face& face = faces[static_cast<std::size_t>(fallbacks[i])];
        const bool preferred = std::any_of(face.preferredRanges.begin(), face.preferredRanges.end(),
                                           [c](const auto& r) { return InRange(c, r.first, r.second); });
        if (preferred && Provides(fallbacks[i], c)) chosen = fallbacks[i];
    }
    if (chosen < 0 && Provides(primary, c)) chosen = primary;
    for (std::size_t i = 0; chosen < 0 && i < fallbacks.size(); ++i)
        if (Provides(fallbacks[i], c)) chosen = fallbacks[i];
    if (chosen < 0 && Provides(emojiFace, c)) chosen = emojiFace;
    if (chosen < 0) chosen = primary;  // draws the font's missing-glyph box
    cache.emplace(key, chosen);
    return chosen;
}

double SdlFonts::EmojiScale(int pixelSize) const { return static_cast<double>(pixelSize) / kEmojiStrike; }

int SdlFonts::MeasureRun(Run& run, int pixelSize) {
    TTF_Font* font = FontFor(run.face, pixelSize);
    int w = 0, h = 0;
    if (font == nullptr || run.utf8.empty()) return run.width = 0;
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    if (TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) w = 0;
    if (run.face == emojiFace) w = static_cast<int>(std::lround(w * EmojiScale(pixelSize)));
    return run.width = w;
}

SdlFonts::Line SdlFonts::ShapeLine(const std::vector<Glyph>& glyphs, bool baseRightToLeft, int pixelSize,
                                   bool bold) {
    Line line;
    bool direction = baseRightToLeft;
    for (const Glyph& glyph : glyphs) {
        const bool neutral = IsNeutral(glyph.code);
        if (!neutral) direction = IsStrongRightToLeft(glyph.code);
        if (!line.runs.empty()) {
            Run& current = line.runs.back();
            bool join = false;
            if (ClingsToPrevious(glyph.code)) {
                join = true;
            } else if (neutral && !glyph.emojiHint && !IsEmojiPresentation(glyph.code) &&
                       current.face != emojiFace) {
                join = Provides(current.face, glyph.code);
            } else {
                join = FaceForGlyph(glyph, bold) == current.face &&
                       (neutral || current.rightToLeft == direction);
            }
            if (join) {
                current.glyphs.push_back(glyph);
                continue;
            }
        }
        line.runs.push_back(Run{FaceForGlyph(glyph, bold), direction, {glyph}, {}, 0});
    }

    // Spaces after a word of the other direction belong to the line's own direction.
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
        Run& run = line.runs[i];
        if (run.rightToLeft == baseRightToLeft) continue;
        std::size_t keep = run.glyphs.size();
        while (keep > 0 && IsNeutral(run.glyphs[keep - 1].code)) --keep;
        if (keep == 0 || keep == run.glyphs.size()) continue;
        Run tail{run.face,
                 baseRightToLeft,
                 {run.glyphs.begin() + static_cast<std::ptrdiff_t>(keep), run.glyphs.end()},
                 {},
                 0};
        run.glyphs.resize(keep);
        line.runs.insert(line.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
    }
    // Runs of spaces and punctuation alone read in the direction of the text on both sides when that
    // agrees, else in the line's own direction.
    auto strong = [](const Run& run) {
        return std::any_of(run.glyphs.begin(), run.glyphs.end(),
                           [](const Glyph& g) { return !IsNeutral(g.code); });
    };
    std::vector<bool> hasStrong;
    for (const Run& run : line.runs) hasStrong.push_back(strong(run));
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
        if (hasStrong[i]) continue;
        bool before = baseRightToLeft, after = baseRightToLeft;
        for (std::size_t j = i; j-- > 0;)
            if (hasStrong[j]) {
                before = line.runs[j].rightToLeft;
                break;
            }
        for (std::size_t j = i + 1; j < line.runs.size(); ++j)
            if (hasStrong[j]) {
                after = line.runs[j].rightToLeft;
                break;
            }
        line.runs[i].rightToLeft = before == after ? before : baseRightToLeft;
    }

    // Visual order: reverse every stretch of runs at or above each embedding level, highest first.
    std::vector<int> levels;
    for (const Run& run : line.runs)
        levels.push_back(baseRightToLeft ? (run.rightToLeft ? 1 : 2) : (run.rightToLeft ? 1 : 0));
    for (int level = 2; level >= 1; --level) {
        std::size_t i = 0;
        while (i < line.runs.size()) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.runs.size() && levels[j] >= level) ++j;
            std::reverse(line.runs.begin() + static_cast<std::ptrdiff_t>(i),
                         line.runs.begin() + static_cast<std::ptrdiff_t>(j));
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i),
                         levels.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }

    TTF_Font* primary = UiFont(pixelSize, bold);
    line.ascent = primary != nullptr ? TTF_FontAscent(primary) : 0;
    line.descent = primary != nullptr ? -TTF_FontDescent(primary) : 0;
    for (Run& run : line.runs) {
        for (const Glyph& glyph : run.glyphs) AppendUtf8(run.utf8, glyph.code);
        line.width += MeasureRun(run, pixelSize);
        if (TTF_Font* font = FontFor(run.face, pixelSize)) {
            const double scale = run.face == emojiFace ? EmojiScale(pixelSize) : 1.0;
            line.ascent = std::max(line.ascent, static_cast<int>(std::lround(TTF_FontAscent(font) * scale)));
            line.descent =
                std::max(line.descent, static_cast<int>(std::lround(-TTF_FontDescent(font) * scale)));
        }
    }
    return line;
}

int SdlFonts::LineWidth(const std::vector<Glyph>& glyphs, bool baseRightToLeft, int pixelSize, bool bold) {
    return ShapeLine(glyphs, baseRightToLeft, pixelSize, bold).width;
}

std::vector<SdlFonts::Line> SdlFonts::Layout(const std::vector<Glyph>& text, int pixelSize, bool bold,
                                             int wrapWidth) {
    std::vector<Line> lines;
    std::vector<std::vector<Glyph>> paragraphs(1);
    for (const Glyph& g : text) {
        if (g.code == '\n')
            paragraphs.emplace_back();
        else
            paragraphs.back().push_back(g);
    }
    for (const auto& paragraph : paragraphs) {
        bool rightToLeft = false;
        for (const Glyph& g : paragraph) {
            if (IsNeutral(g.code)) continue;
            rightToLeft = IsStrongRightToLeft(g.code);
            break;
        }
        if (wrapWidth <= 0 || paragraph.empty()) {
            lines.push_back(ShapeLine(paragraph, rightToLeft, pixelSize, bold));
            continue;
        }
        const auto n = paragraph.size();
        auto slice = [&](std::size_t from, std::size_t to) {
            while (to > from && paragraph[to - 1].code == ' ') --to;
            return std::vector<Glyph>(paragraph.begin() + static_cast<std::ptrdiff_t>(from),
                                      paragraph.begin() + static_cast<std::ptrdiff_t>(to));
        };
        std::size_t start = 0;
        while (start < n) {
            // Places where the next line may begin: after spaces, and around ideographs.
            std::size_t best = start;
            for (std::size_t i = start + 1; i <= n; ++i) {
                const bool breakable =
                    i == n || (paragraph[i].code != ' ' && paragraph[i - 1].code == ' ') ||
                    ((IsIdeographic(paragraph[i].code) || IsIdeographic(paragraph[i - 1].code)) &&
                     !ClingsToPrevious(paragraph[i].code) && paragraph[i].code != ' ');
                if (!breakable) continue;
                if (LineWidth(slice(start, i), rightToLeft, pixelSize, bold) > wrapWidth) break;
                best = i;
            }
            if (best == start) {
                // A word wider than the line: break it between characters.
                best = start + 1;
                for (std::size_t i = start + 2; i <= n; ++i) {
                    if (i < n && ClingsToPrevious(paragraph[i].code)) continue;
                    if (LineWidth(slice(start, i), rightToLeft, pixelSize, bold) > wrapWidth) break;
                    best = i;
                }
                while (best < n && ClingsToPrevious(paragraph[best].code)) ++best;
            }
            lines.push_back(ShapeLine(slice(start, best), rightToLeft, pixelSize, bold));
            start = best;
            while (start < n && paragraph[start].code == ' ') ++start;
        }
    }
    return lines;
}

SDL_Surface* SdlFonts::RenderRun(const Run& run, int pixelSize, SDL_Color color) {
    TTF_Font* font = FontFor(run.face, pixelSize);
    if (font == nullptr || run.width <= 0) return nullptr;
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    if (run.face != emojiFace) return ToArgb(TTF_RenderUTF8_Blended(font, run.utf8.c_str(), color));

    SDL_Surface* strike =
        ToArgb(TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (strike == nullptr) return nullptr;
    const double scale = EmojiScale(pixelSize);
    SDL_Surface* scaled = Resample(strike, std::max(1, static_cast<int>(std::lround(strike->w * scale))),
                                   std::max(1, static_cast<int>(std::lround(strike->h * scale))));
    SDL_FreeSurface(strike);
    if (scaled != nullptr && color.a != 255) {
        for (int y = 0; y < scaled->h; ++y) {
            Uint32* row = Row(scaled, y);
            for (int x = 0; x < scaled->w; ++x) {
                const Uint32 a = ((row[x] >> 24) * color.a + 127) / 255;
                row[x] = (row[x] & 0x00FFFFFF) | (a << 24);
            }
        }
    }
    return scaled;
}

std::vector<SdlFonts::Glyph> SdlFonts::ToGlyphs(std::string_view utf8) {
    std::vector<Glyph> glyphs;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (IsVariationSelector(c)) {
            if (c == 0xFE0F && !glyphs.empty()) glyphs.back().emojiHint = true;
            continue;
        }
        if (c == '\t') c = ' ';
        if (c == '\r' || (c < 0x20 && c != '\n') || c == 0x7F) continue;
        glyphs.push_back(Glyph{c, false});
    }
    return glyphs;
}

SDL_Point SdlFonts::MeasureText(const std::string& utf8, int pixelSize, bool bold, int wrapWidth) {
    if (!Available() || pixelSize < 1 || pixelSize > maxPixelSize) return {0, 0};
    const std::vector<Glyph> glyphs = ToGlyphs(utf8);
    int width = 0, height = 0;
    for (const Line& line : Layout(glyphs, pixelSize, bold, wrapWidth)) {
        width = std::max(width, line.width);
        height += line.ascent + line.descent;
    }
    if (width == 0) return {0, 0};
    return {width, height};
}

SDL_Surface* SdlFonts::RenderText(const std::string& utf8, int pixelSize, bool bold, SDL_Color color,
                                  int wrapWidth, int align) {
    if (!Available()) return nullptr;
    if (pixelSize < 1 || pixelSize > maxPixelSize) {
        Log::Warning("Text size " + std::to_string(pixelSize) + " px is out of range; the text is skipped");
        return nullptr;
    }
    const std::vector<Glyph> glyphs = ToGlyphs(utf8);
    const std::vector<Line> lines = Layout(glyphs, pixelSize, bold, wrapWidth);
    int width = 0, height = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
        height += line.ascent + line.descent;
    }
    if (width <= 0 || height <= 0) return nullptr;

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    int top = 0;
    for (const Line& line : lines) {
        int x = align == alignCentre  ? (width - line.width) / 2
                : align == alignRight ? width - line.width
                                      : 0;
        const int baseline = top + line.ascent;
        for (const Run& run : line.runs) {
            if (SDL_Surface* piece = RenderRun(run, pixelSize, color)) {
                TTF_Font* font = FontFor(run.face, pixelSize);
                const double scale = run.face == emojiFace ? EmojiScale(pixelSize) : 1.0;
                const int ascent = static_cast<int>(std::lround(TTF_FontAscent(font) * scale));
                BlitOver(out, piece, x, baseline - ascent);
                SDL_FreeSurface(piece);
            }
            x += run.width;
        }
        top += line.ascent + line.descent;
    }
    return out;
}

SDL_Surface* SdlFonts::RenderEmoji(std::string_view sequence, int height) {
    if (!EmojiAvailable() || height < 0 || height > 4 * maxPixelSize) return nullptr;
    TTF_Font* font = FontFor(emojiFace, kEmojiStrike);
    if (font == nullptr) return nullptr;
    std::string cleaned;
    bool missing = false;
    for (char32_t c : DecodeUtf8(sequence)) {
        if (IsVariationSelector(c)) continue;
        if (c != 0x200D && !TTF_GlyphIsProvided32(font, c)) missing = true;
        AppendUtf8(cleaned, c);
    }
    if (cleaned.empty()) return nullptr;
    if (missing) {
        if (warnedEmoji.emplace(sequence).second)
            Log::Warning("Emoji \"" + std::string(sequence) +
                         "\" is not in the colour emoji font; it is not drawn");
        return nullptr;
    }
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    SDL_Surface* strike =
        ToArgb(TTF_RenderUTF8_Blended(font, cleaned.c_str(), SDL_Color{255, 255, 255, 255}));
    if (strike == nullptr || height == 0 || height == strike->h) return strike;
    const int width =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(strike->w) * height / strike->h)));
    SDL_Surface* scaled = Resample(strike, width, height);
    SDL_FreeSurface(strike);
    return scaled;
}

SDL_Surface* SdlFonts::Resample(SDL_Surface* source, int width, int height) {
    constexpr int kMaxSide = 16384;
    if (source == nullptr || source->w <= 0 || source->h <= 0 || width < 1 || height < 1 ||
        width > kMaxSide || height > kMaxSide)
        return nullptr;
    SDL_Surface* src = source->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? source
                           : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (src == nullptr) return nullptr;
    const int sw = src->w, sh = src->h;

    // Premultiplied floats, then a horizontal and a vertical pass.
    std::vector<float> in(static_cast<std::size_t>(sw) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const Uint32* row = Row(src, y);
        for (int x = 0; x < sw; ++x) {
            const Uint32 p = row[x];
            const float a = (p >> 24) / 255.0f;
            float* o = &in[(static_cast<std::size_t>(y) * sw + x) * 4];
            o[0] = ((p >> 16) & 0xFF) / 255.0f * a;
            o[1] = ((p >> 8) & 0xFF) / 255.0f * a;
            o[2] = (p & 0xFF) / 255.0f * a;
            o[3] = a;
        }
    }
    if (src != source) SDL_FreeSurface(src);

    const auto xTaps = AxisTaps(sw, width);
    const auto yTaps = AxisTaps(sh, height);
    std::vector<float> mid(static_cast<std::size_t>(width) * sh * 4, 0.0f);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < width; ++x) {
            const AxisTap& tap = xTaps[static_cast<std::size_t>(x)];
            float* o = &mid[(static_cast<std::size_t>(y) * width + x) * 4];
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const float* p = &in[(static_cast<std::size_t>(y) * sw + tap.first + k) * 4];
                for (int c = 0; c < 4; ++c) o[c] += p[c] * tap.weights[k];
            }
        }
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    for (int y = 0; y < height; ++y) {
        const AxisTap& tap = yTaps[static_cast<std::size_t>(y)];
        Uint32* row = Row(out, y);
        for (int x = 0; x < width; ++x) {
            float v[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const float* p = &mid[((tap.first + k) * static_cast<std::size_t>(width) + x) * 4];
                for (int c = 0; c < 4; ++c) v[c] += p[c] * tap.weights[k];
            }
            const float a = std::clamp(v[3], 0.0f, 1.0f);
            if (a <= 0.0f) {
                row[x] = 0;
                continue;
            }
            auto channel = [&](float premultiplied) {
                return static_cast<Uint32>(std::lround(std::clamp(premultiplied / a, 0.0f, 1.0f) * 255));
            };
            row[x] = (static_cast<Uint32>(std::lround(a * 255)) << 24) | (channel(v[0]) << 16) |
                     (channel(v[1]) << 8) | channel(v[2]);
        }
    }
    return out;
}

}  // namespace mt
