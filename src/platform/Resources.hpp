#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mt {

// Resources by path, as the game's rules name them: text resources are files of the assets folder
// with the extension ".txt" ("I18n/en" is <assets>/I18n/en.txt); pictures are entries of the
// picture registry ("Sprites/Elements/lock"). A path is relative, made of plain segments
// (letters, digits, '_', '-', '.', no "." or ".." segment); anything else is refused.
class Resources {
public:
    static std::optional<std::string> LoadText(std::string_view path);
    // The picture's registry name when it exists, else nothing (and a warning).
    static std::optional<std::string> LoadPicture(std::string_view path);

    static bool IsSafePath(std::string_view path);

    static void SetAssetsDir(std::filesystem::path dir);
    static const std::filesystem::path& AssetsDir();

    // The assets folder to use: the override (--assets, else $MINDTRIO_ASSETS) when given,
    // otherwise the first of the install locations around the executable that holds I18n/en.txt.
    // `looked` receives every folder that was tried, for the message when none is found.
    static std::optional<std::filesystem::path> Locate(const std::optional<std::filesystem::path>& override,
                                                       const std::filesystem::path& executable,
                                                       std::vector<std::filesystem::path>* looked = nullptr);
};

}  // namespace mt
