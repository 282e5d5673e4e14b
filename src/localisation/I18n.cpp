/*
 * Loads one language file into a process-wide table and answers text look-ups from it. Each
 * look-up goes through EnsureLoaded, which on first use turns the device language into a file
 * code, reads that file or the English one, and parses its key=value lines. Later calls reuse the
 * table, while the language code itself is read from the device each time.
 */
#include "localisation/I18n.hpp"

#include <cassert>
#include <optional>

#include "platform/Input.hpp"
#include "platform/Language.hpp"
#include "platform/Log.hpp"
#include "platform/LookupError.hpp"
#include "platform/Resources.hpp"

namespace mt {

namespace {

struct Table {
    bool loaded = false;
    std::map<std::string, std::string> fields;
};

// The table is built on the first call, so it can be used even while other static objects are
// being set up.
Table& TheTable() {
    static Table table;
    return table;
}

// In lower case these codes are the file names under I18n/, so a changed code needs a renamed
// file. Hebrew and Indonesian use the older codes IW and IN, and the three Chinese variants share
// one file.
const char* CodeOf(SystemLanguage language) {
    using L = SystemLanguage;
    switch (language) {
        case L::Afrikaans:
            return "AF";
        case L::Arabic:
            return "AR";
        case L::Basque:
            return "EU";
        case L::Belarusian:
            return "BY";
        case L::Bulgarian:
            return "BG";
        case L::Catalan:
            return "CA";
        case L::Chinese:
            return "ZH";
        case L::ChineseSimplified:
            return "ZH";
        case L::ChineseTraditional:
            return "ZH";
        case L::Czech:
            return "CS";
        case L::Danish:
            return "DA";
        case L::Dutch:
            return "NL";
        case L::English:
            return "EN";
        case L::Estonian:
            return "ET";
        case L::Faroese:
            return "FO";
        case L::Finnish:
            return "FI";
        case L::French:
            return "FR";
        case L::German:
            return "DE";
        case L::Greek:
            return "EL";
        case L::Hebrew:
            return "IW";
        case L::Hungarian:
            return "HU";
        case L::Icelandic:
            return "IS";
        case L::Indonesian:
            return "IN";
        case L::Italian:
            return "IT";
        case L::Japanese:
            return "JA";
        case L::Korean:
            return "KO";
        case L::Latvian:
            return "LV";
        case L::Lithuanian:
            return "LT";
        case L::Norwegian:
            return "NO";
        case L::Polish:
            return "PL";
        case L::Portuguese:
            return "PT";
        case L::Romanian:
            return "RO";
        case L::Russian:
            return "RU";
        case L::SerboCroatian:
            return "SH";
        case L::Slovak:
            return "SK";
        case L::Slovenian:
            return "SL";
        case L::Spanish:
            return "ES";
        case L::Swedish:
            return "SV";
        case L::Thai:
            return "TH";
        case L::Turkish:
            return "TR";
        case L::Ukrainian:
            return "UK";
        case L::Vietnamese:
            return "VI";
        case L::Unknown:
            return "EN";
    }
    // Reached only by a value outside the listed languages.
    return "EN";
}

// Changes ASCII letters only, so the result does not depend on the C locale: "PT" becomes "pt".
std::string LowerCode(std::string code) {
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return code;
}

// The only codes that may become part of a resource path.
bool IsFileCode(std::string_view code) {
    return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

std::string Unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Only a backslash followed by n is an escape; any other backslash, including one at the
        // very end, is copied as it is.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += App::lineSeparator;
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

void Parse(std::string_view text, std::string_view resource, std::map<std::string, std::string>& fields) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Without a final line feed the last line runs to the end of the text and is still read.
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line =
            text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
        // CR LF ends a line as LF does; a CR anywhere else is part of the text.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = next;

        // A # marks a comment only in the first column; after a space it is ordinary text.
        if (line.empty() || line.front() == '#') continue;
        // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c". Spaces
        // around it are kept in both parts.
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string key(line.substr(0, equals));
        // Keys are meant to be unique in a file; when one repeats, the first one stays, so that a
        // stray copy pasted at the end cannot silently replace a reviewed text.
        if (fields.count(key) != 0) {
            Log::Warning("The text key \"" + key + "\" repeats in " + std::string(resource) +
                         "; the first one is kept");
            continue;
        }
        // Escapes are resolved in the value only. "key=" stores an empty text, which counts as
        // present.
        fields.emplace(std::move(key), Unescape(line.substr(equals + 1)));
    }
}

}  // namespace

void I18n::EnsureLoaded() {
    auto& table = TheTable();
    if (table.loaded) return;
    // Set before loading, so a missing file is reported once and not searched for again on every
    // look-up; the table then stays empty and Text throws for each key.
    table.loaded = true;
    LoadLanguage();
}

void I18n::LoadLanguage() {
    auto& fields = TheTable().fields;
    fields.clear();

    std::string code = LowerCode(CodeOf(DeviceLanguage::Get()));
    assert(IsFileCode(code));
    // Still guards the path in builds where assert is compiled out.
    if (!IsFileCode(code)) code = "en";

    std::string resource = "I18n/" + code;
    std::optional<std::string> text = Resources::LoadText(resource);
    if (!text) {
        resource = "I18n/en";
        text = Resources::LoadText(resource);
    }
    if (!text) {
        Log::Error("File not found for I18n: Assets/Resources/I18n/" + code + ".txt");
        return;
    }
    Parse(*text, resource, fields);
}

const std::map<std::string, std::string>& I18n::Fields() {
    EnsureLoaded();
    return TheTable().fields;
}

std::string I18n::GetLanguage() { return LowerCode(Get2LetterISOCodeFromSystemLanguage()); }

std::string I18n::Get2LetterISOCodeFromSystemLanguage() {
    EnsureLoaded();
    return CodeOf(DeviceLanguage::Get());
}

// The reference points into the table and stays valid until the table is cleared.
const std::string& I18n::Text(std::string_view key) {
    const auto& fields = Fields();
    auto it = fields.find(std::string(key));
    if (it == fields.end()) throw LookupError("Missing text key \"" + std::string(key) + "\"");
    return it->second;
}

void I18n::ResetForTests() {
    auto& table = TheTable();
    table.loaded = false;
    table.fields.clear();
}

}  // namespace mt
