#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace mt {

// The device languages the game knows; Unknown when the device does not say or says something else.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown
};

// The device language: the --lang override when set, else the first of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG that is set and not empty ("C", "POSIX" mean undetermined).
class DeviceLanguage {
public:
    static SystemLanguage Get();
    // A locale name such as "pt_BR.UTF-8", "zh_TW", "sr@latin" or "iw" to a language.
    static SystemLanguage FromLocale(std::string_view locale);
    // Two ASCII letters (either case) or nothing: refuses anything else.
    static bool SetOverride(std::string_view code);
    static void ClearOverride();
    // Replaces the environment lookup (tests); nothing restores the real environment.
    static void SetEnvironmentForTests(std::optional<std::string> locale);
    static void UseRealEnvironment();
};

}  // namespace mt
