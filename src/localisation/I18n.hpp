#pragma once
#include <map>
#include <string>
#include <string_view>

namespace mt {

// The localisation table: the texts of the device language's file ("I18n/<code>"), English when
// that file is missing. It is filled once per run, at the first use of the class, and never
// reloaded, even if the device language changes.
class I18n {
public:
    static const std::map<std::string, std::string>& Fields();
    // The device language's code in lower case ("pt", "iw", "zh"), asked afresh on every call.
    static std::string GetLanguage();
    // The same code in upper case: "EN" for a language the game does not know.
    static std::string Get2LetterISOCodeFromSystemLanguage();
    // The text of `key`; a key the table lacks raises a LookupError.
    static const std::string& Text(std::string_view key);

    // Tests only: forgets the table so that the next use loads it again.
    static void ResetForTests();

private:
    static void LoadLanguage();
    static void EnsureLoaded();
};

}  // namespace mt
