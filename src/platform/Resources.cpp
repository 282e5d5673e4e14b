/*
 * Turns resource names into data and picks the folder that text comes from. Both loaders pass a
 * name through IsSafePath before it touches a file or the picture registry, and a name that is
 * refused or not found comes back as nullopt. Text is read under one process-wide folder, which
 * SetAssetsDir must fill first. Locate only returns a folder and does not set it, so its caller
 * has to pass the result on.
 */
#include "platform/Resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Log.hpp"
#include "platform/Pictures.hpp"

namespace mt {

namespace {

// The folder is empty until SetAssetsDir runs; text paths would then resolve against the working
// directory.
std::filesystem::path& Assets() {
    static std::filesystem::path dir;
    return dir;
}

bool IsPathChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool HoldsLanguageFiles(const std::filesystem::path& dir) {
    std::error_code ec;
    // The error_code overload makes an absent or unreadable folder a plain false instead of an
    // exception.
    return std::filesystem::is_regular_file(dir / "I18n" / "en.txt", ec);
}

}  // namespace

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        // A count of npos takes the rest of the path, so "I18n/en" is checked as "I18n" and then
        // "en".
        std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
        // An empty segment comes from a leading, trailing or doubled slash, so "/a", "a/" and
        // "a//b" are all refused.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (!std::all_of(segment.begin(), segment.end(), IsPathChar)) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!IsSafePath(path)) {
        Log::Warning("Refused the resource path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    std::filesystem::path file = Assets() / (std::string(path) + ".txt");
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    // A missing resource is an ordinary answer (the language table falls back on English).
    if (!std::filesystem::exists(status)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in && std::filesystem::is_regular_file(status)) text << in.rdbuf();
    // The test is on the input stream, not on text: an empty file sets the fail bit of text only,
    // and so still loads as an empty string.
    if (!in || !std::filesystem::is_regular_file(status)) {
        Log::Warning("Cannot read the resource " + file.string());
        return std::nullopt;
    }
    return text.str();
}

std::optional<std::string> Resources::LoadPicture(std::string_view path) {
    if (!IsSafePath(path)) {
        Log::Warning("Refused the resource path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    if (!Pictures::Exists(path)) {
        Log::Warning("No picture \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    return std::string(path);
}

void Resources::SetAssetsDir(std::filesystem::path dir) { Assets() = std::move(dir); }

const std::filesystem::path& Resources::AssetsDir() { return Assets(); }

std::optional<std::filesystem::path> Resources::Locate(const std::optional<std::filesystem::path>& override,
                                                       const std::filesystem::path& executable,
                                                       std::vector<std::filesystem::path>* looked) {
    auto note = [&](const std::filesystem::path& dir) {
        if (looked != nullptr) looked->push_back(dir);
    };

    std::optional<std::filesystem::path> chosen = override;
    if (!chosen) {
        const char* env = std::getenv("MINDTRIO_ASSETS");
        // An empty variable counts as unset, so the search around the executable still takes
        // place.
        if (env != nullptr && *env != '\0') chosen = std::filesystem::path(env);
    }
    if (chosen) {
        // The folder asked for is used as it is, even without English; the language table then
        // reports what is missing. A folder that is not there is not silently replaced.
        note(*chosen);
        std::error_code ec;
        if (std::filesystem::is_directory(*chosen, ec)) return *chosen;
        return std::nullopt;
    }

    std::error_code ec;
    std::filesystem::path exe = std::filesystem::absolute(executable, ec);
    // If no absolute form can be made, the path is used as given rather than giving up the search.
    if (ec) exe = executable;
    const std::filesystem::path exeDir = exe.parent_path();
    std::vector<std::filesystem::path> candidates{
        exeDir / "assets", exeDir / ".." / "share" / "mindtrio",
        exeDir / ".." / ".." / "assets",  // the source tree, when running from build/<preset>/
    };
#ifdef MINDTRIO_INSTALL_DATADIR
    candidates.push_back(exeDir / ".." / MINDTRIO_INSTALL_DATADIR);
#endif
    std::vector<std::filesystem::path> tried;
    for (auto& candidate : candidates) {
        // Normalising works on the text alone, turning /usr/bin/../share/mindtrio into
        // /usr/share/mindtrio. Candidates that spell the same folder differently then compare
        // equal and are tried and noted once.
        candidate = candidate.lexically_normal();
        if (std::find(tried.begin(), tried.end(), candidate) != tried.end()) continue;
        tried.push_back(candidate);
        note(candidate);
        if (HoldsLanguageFiles(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace mt
