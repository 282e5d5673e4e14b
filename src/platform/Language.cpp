/*
 * Works out the device language from an override code or a locale name. Get asks the stored
 * override first, and only without one goes on to a locale, taken from the environment or from the
 * value set for tests. FromLocale cuts that name down to its language code and looks it up in the
 * code table; Chinese alone goes a step further, to the script or region. The override and the
 * test locale live in one shared state without a lock, so changing them needs a single thread.
 */
#include "platform/Language.hpp"

#include <cstdlib>
#include <iterator>
#include <utility>

namespace mt {

namespace {

using L = SystemLanguage;

// Language codes as locales carry them, including the old codes some systems still use
// (iw, in, sh) and every code of the Serbo-Croatian family.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", L::Afrikaans},
    {"ar", L::Arabic},
    {"eu", L::Basque},
    {"be", L::Belarusian},
    {"bg", L::Bulgarian},
    {"ca", L::Catalan},
    {"zh", L::Chinese},
    {"cs", L::Czech},
    {"da", L::Danish},
    {"nl", L::Dutch},
    {"en", L::English},
    {"et", L::Estonian},
    {"fo", L::Faroese},
    {"fi", L::Finnish},
    {"fr", L::French},
    {"de", L::German},
    {"el", L::Greek},
    {"he", L::Hebrew},
    {"iw", L::Hebrew},
    {"hu", L::Hungarian},
    {"is", L::Icelandic},
    {"id", L::Indonesian},
    {"in", L::Indonesian},
    {"it", L::Italian},
    {"ja", L::Japanese},
    {"ko", L::Korean},
    {"lv", L::Latvian},
    {"lt", L::Lithuanian},
    {"nb", L::Norwegian},
    {"nn", L::Norwegian},
    {"no", L::Norwegian},
    {"pl", L::Polish},
    {"pt", L::Portuguese},
    {"ro", L::Romanian},
    {"ru", L::Russian},
    {"sh", L::SerboCroatian},
    {"sr", L::SerboCroatian},
    {"hr", L::SerboCroatian},
    {"bs", L::SerboCroatian},
    {"sk", L::Slovak},
    {"sl", L::Slovenian},
    {"es", L::Spanish},
    {"sv", L::Swedish},
    {"th", L::Thai},
    {"tr", L::Turkish},
    {"uk", L::Ukrainian},
    {"vi", L::Vietnamese},
    // Only the command line's two-letter code: the game's own code for Belarusian.
    {"by", L::Belarusian},
};
// Entries that only an override may reach have to stay at the end of the table, because ByCode
// leaves them out by shortening its loop. The assertion stops the build when a code is appended
// after "by" without adjusting this count.
constexpr std::size_t kOverrideOnly = 1;  // the last entries of kCodes
static_assert(kCodes[std::size(kCodes) - kOverrideOnly].first == "by");

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Scans the table in order and returns the first match, ignoring case. A code that is not listed,
// an empty one included, gives Unknown. With override false, "by" is such a code.
SystemLanguage ByCode(std::string_view code, bool override) {
    std::size_t count = std::size(kCodes) - (override ? 0 : kOverrideOnly);
    for (std::size_t i = 0; i < count; ++i)
        if (EqualsIgnoringCase(kCodes[i].first, code)) return kCodes[i].second;
    return L::Unknown;
}

// The script or region that tells the two written forms of Chinese apart.
SystemLanguage ChineseVariant(std::string_view rest) {
    // Tags are tried from left to right and the first known one decides, so "Hant_HK" is settled
    // by "Hant", and "Hans-HK" is simplified although "hk" alone means traditional. Unknown tags
    // are skipped; when none is known the result is plain Chinese.
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of("_-");
        std::string_view tag = rest.substr(0, end);
        for (std::string_view simplified : {"cn", "sg", "hans"})
            if (EqualsIgnoringCase(tag, simplified)) return L::ChineseSimplified;
        for (std::string_view traditional : {"tw", "hk", "hant"})
            if (EqualsIgnoringCase(tag, traditional)) return L::ChineseTraditional;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return L::Chinese;
}

// testEnvironment is separate from testLocale so that an empty test locale can stand for a device
// that names no language, instead of meaning that no test value is in place.
struct LanguageState {
    std::optional<std::string> override;
    bool testEnvironment = false;
    std::optional<std::string> testLocale;
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

// The first variable that is set and not empty decides, even if its value names no known language:
// LC_ALL="C" with LANG="fr_FR" yields "C", hence Unknown, and LANG is not consulted.
std::optional<std::string> EnvironmentLocale() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return std::string(value);
    }
    return std::nullopt;
}

}  // namespace

SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
    // LANGUAGE holds a list of preferences ("pt_BR:pt:en"); the first one is the device language.
    locale = locale.substr(0, locale.find(':'));
    // The charset or modifier has to go before the name is split into tags. Otherwise the "-" of
    // "UTF-8" would count as a separator, and "zh_TW.UTF-8" would give the tag "TW.UTF", which
    // matches nothing.
    std::string_view withoutCharset = locale.substr(0, locale.find_first_of(".@"));
    std::size_t split = withoutCharset.find_first_of("_-");
    std::string_view code = withoutCharset.substr(0, split);
    SystemLanguage language = ByCode(code, false);
    if (language == L::Chinese && split != std::string_view::npos)
        return ChineseVariant(withoutCharset.substr(split + 1));
    return language;
}

SystemLanguage DeviceLanguage::Get() {
    const auto& state = State();
    // A stored override ends the search even when the table lacks its code: "xx" gives Unknown,
    // not the environment's language.
    if (state.override) return ByCode(*state.override, true);
    std::optional<std::string> locale = state.testEnvironment ? state.testLocale : EnvironmentLocale();
    return locale ? FromLocale(*locale) : L::Unknown;
}

// Accepts any two ASCII letters, known to the table or not. A refused code leaves the earlier
// override in place. The size is tested first, which keeps both index accesses in range.
bool DeviceLanguage::SetOverride(std::string_view code) {
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (code.size() != 2 || !isLetter(code[0]) || !isLetter(code[1])) return false;
    State().override = std::string{Lower(code[0]), Lower(code[1])};
    return true;
}

void DeviceLanguage::ClearOverride() { State().override.reset(); }

void DeviceLanguage::SetEnvironmentForTests(std::optional<std::string> locale) {
    auto& state = State();
    state.testEnvironment = true;
    state.testLocale = std::move(locale);
}

void DeviceLanguage::UseRealEnvironment() {
    auto& state = State();
    state.testEnvironment = false;
    state.testLocale.reset();
}

}  // namespace mt
