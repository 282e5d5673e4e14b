// MindTrio's command line: reads the options, finds the language files and the progress store, then
// runs the game in its window or, with --headless, under the automation driver.
#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/AppOptions.hpp"
#include "platform/Language.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Resources.hpp"
#include "platform/Store.hpp"
#include "platform/headless/Driver.hpp"
#include "platform/headless/LazyRenderer.hpp"
#include "platform/sdl/SdlApp.hpp"
#include "platform/sdl/SdlOffscreen.hpp"
#include "scenes/GameHooks.hpp"

namespace {

// CLI11 collects the option values as text, and the helpers here check them, so a wrong value from
// either side becomes a UsageError that main prints. Run then works in a fixed order: options, log
// echo, language files, progress store, random seed, and last the driver or the window. The store
// and the seed are set globally, so they must be in place before the game starts. Missing language
// files end the run before the store is opened, so that failure leaves no new data folder behind.
constexpr int kExitBadUsage = 2;
constexpr int kExitNoAssets = 1;
// Both bounds are themselves accepted: 200 and 10000 pass, 199 and 10001 are refused.
constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 10000;

// A wrong value: one line on standard error, then exit status 2.
struct UsageError {
    // main puts the program name before this text and the hint at --help after it, so messages
    // leave both out.
    std::string message;
};

// Turns each line break into a space, then trims spaces from the end only: "bad\nvalue\r\n"
// becomes "bad value". This keeps an error on one line even when the user's own text, quoted in
// it, holds line breaks.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Succeeds only if the whole text is one number that fits T. from_chars skips no leading space and
// takes no plus sign, and it reports overflow instead of wrapping. Comparing end with the end of
// the text refuses "12a"; in that case value has already become 12, so callers must not use it
// after a false result.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The unsigned type makes from_chars refuse a minus sign, so "-1" is an error and does not wrap to
// the largest seed.
uint64_t ParseSeed(const std::string& text) {
    uint64_t seed = 0;
    if (!ParseWhole(text, seed))
        throw UsageError{"--seed must be a whole number from 0 to 18446744073709551615, not \"" + text +
                         "\""};
    return seed;
}

// Zero and negative counts parse as numbers, so they need the separate check against 1.
int64_t ParseFrames(const std::string& text) {
    int64_t frames = 0;
    if (!ParseWhole(text, frames) || frames < 1)
        throw UsageError{"--frames must be a whole number of at least 1, not \"" + text + "\""};
    return frames;
}

// Splits at the first x: "720x1280" gives "720" and "1280". In "720x1280x2" the second part is
// "1280x2", which ParseWhole refuses. Width and height may already have been written when this
// throws.
void ParseWindow(const std::string& text, int& width, int& height) {
    const std::string message = "--window must be WIDTHxHEIGHT, each from " + std::to_string(kMinWindowSide) +
                                " to " + std::to_string(kMaxWindowSide) + " (such as 720x1280), not \"" +
                                text + "\"";
    auto x = text.find('x');
    if (x == std::string::npos || !ParseWhole(std::string_view(text).substr(0, x), width) ||
        !ParseWhole(std::string_view(text).substr(x + 1), height))
        throw UsageError{message};
    if (width < kMinWindowSide || width > kMaxWindowSide || height < kMinWindowSide ||
        height > kMaxWindowSide)
        throw UsageError{message};
}

// A folder named on the command line, or else by an environment variable; an empty name is refused.
std::optional<std::filesystem::path> FolderOption(const CLI::Option* option, const std::string& value,
                                                  const char* optionName, const char* envName) {
    // Counting uses of the option tells an explicit empty name, which is an error, from an option
    // that was not given. When the option is given, the environment variable is not read at all,
    // so even an empty one does no harm.
    if (option->count() > 0) {
        if (value.empty()) throw UsageError{std::string(optionName) + " needs a folder name"};
        return std::filesystem::path(value);
    }
    const char* env = std::getenv(envName);
    if (env == nullptr) return std::nullopt;
    // A variable that is set but empty is refused, not treated as unset, so a script's failed
    // expansion does not silently select the default folder.
    if (*env == '\0')
        throw UsageError{std::string("the environment variable ") + envName + " is set but empty"};
    return std::filesystem::path(env);
}

// Asks the kernel for the running program's path, because argv[0] may be a bare name found through
// PATH. It falls back to argv[0], or to an empty path when there is none.
std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    return argv0 != nullptr ? std::filesystem::path(argv0) : std::filesystem::path();
}

// One random word fills the upper 32 bits and another the lower 32. Mixing in the clock still
// varies the seed where random_device is deterministic.
uint64_t TimeSeed() {
    std::random_device device;
    auto now = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return now ^ (static_cast<uint64_t>(device()) << 32) ^ device();
}

// The progress store: a file in the data folder, or (with a warning) memory only when no folder can
// be used. The returned store must live as long as the game.
std::unique_ptr<mt::IStore> OpenStore(const std::optional<std::filesystem::path>& asked) {
    // A folder the user asked for takes precedence, and the default is looked up only without one.
    // If the asked folder fails, the default is not tried instead: progress goes to memory.
    std::optional<std::filesystem::path> folder = asked ? asked : mt::FileStore::DefaultFolder();
    if (!folder) {
        mt::Log::Warning(
            "No data folder: neither XDG_DATA_HOME nor HOME names one; progress is kept only "
            "until the game ends");
        return std::make_unique<mt::MemoryStore>();
    }
    std::error_code ec;
    bool existed = std::filesystem::is_directory(*folder, ec);
    if (!existed) {
        std::filesystem::create_directories(*folder, ec);
        // The folder is checked again after creation, since only a real directory can go on to the
        // FileStore below.
        if (!ec && std::filesystem::is_directory(*folder, ec)) {
            mt::Log::Info("Made the data folder " + folder->string());
        } else {
            // When ec holds no error, the path simply is not a directory, so the message supplies
            // its own reason.
            mt::Log::Warning("Cannot use the data folder " + folder->string() + " (" +
                             (ec ? ec.message() : std::string("not a folder")) +
                             "); progress is kept only until the game ends");
            return std::make_unique<mt::MemoryStore>();
        }
    }
    return std::make_unique<mt::FileStore>(*folder);
}

int Run(int argc, char** argv) {
    CLI::App app{"MindTrio: a brain-training game of three short mini games.", "mindtrio"};
    app.set_version_flag("--version", std::string("mindtrio ") + MINDTRIO_VERSION,
                         "Print the version and exit");

    // CLI11 keeps references to these variables and fills them in during parse, so they must
    // outlive that call. The numbers stay text here so that the Parse functions can word their own
    // errors.
    std::string lang, dataDir, assetsDir, seed, window, frames, script;
    // The option pointers are kept because count() is what later separates an absent option from
    // an empty value. The app owns them.
    auto* langOption = app.add_option("--lang", lang,
                                      "Device language as two letters (en, es, ...), instead of "
                                      "the one the environment gives")
                           ->type_name("CODE");
    auto* dataOption = app.add_option("--data-dir", dataDir,
                                      "Folder of the progress store (default $MINDTRIO_DATA_DIR, else "
                                      "$XDG_DATA_HOME/mindtrio, else ~/.local/share/mindtrio)")
                           ->type_name("DIR");
    auto* assetsOption = app.add_option("--assets", assetsDir,
                                        "Folder of the language files (DIR/I18n/en.txt, ...) (default "
                                        "$MINDTRIO_ASSETS, else the installed one)")
                             ->type_name("DIR");
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the random generator: the same seed plays the same game")
            ->type_name("N");
    auto* windowOption =
        app.add_option("--window", window, "Window size in pixels, such as 720x1280")->type_name("WxH");
    bool fullscreen = false, mute = false, noAds = false, headless = false;
    app.add_flag("--fullscreen", fullscreen, "Open the window full screen");
    app.add_flag("--mute", mute, "Start without sound and music");
    app.add_flag("--no-ads", noAds, "Show no ads");
    auto* framesOption =
        app.add_option("--frames", frames, "Quit the window after N frames (at least 1)")->type_name("N");
    auto* headlessOption = app.add_flag("--headless", headless,
                                        "No window: run the automation driver, one command per line of "
                                        "standard input, one JSON answer per line");
    // Because of needs, --script without --headless is a parse error and ends with status 2.
    auto* scriptOption = app.add_option("--script", script, "With --headless: read the commands from FILE")
                             ->type_name("FILE")
                             ->needs(headlessOption);
    app.footer(
        "Exit status: 0 when the game ends, 1 when the language files cannot be found, 2 for a wrong "
        "option.");

    // The help and version requests are exceptions derived from ParseError, so they must be caught
    // before it. Otherwise --help would be reported as a wrong option. app.exit prints the
    // requested text and returns 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        throw UsageError{OneLine(e.what())};
    }

    mt::AppOptions options;
    // argc can be 0, and then argv[0] is null.
    options.executable = ExecutablePath(argc > 0 ? argv[0] : nullptr);
    if (langOption->count() > 0) {
        if (!mt::DeviceLanguage::SetOverride(lang))
            throw UsageError{"--lang must be a language code of two ASCII letters (such as en), not \"" +
                             lang + "\""};
        options.lang = lang;
    }
    if (seedOption->count() > 0) options.seed = ParseSeed(seed);
    if (windowOption->count() > 0) ParseWindow(window, options.windowWidth, options.windowHeight);
    if (framesOption->count() > 0) options.frames = ParseFrames(frames);
    options.assetsDir = FolderOption(assetsOption, assetsDir, "--assets", "MINDTRIO_ASSETS");
    options.dataDir = FolderOption(dataOption, dataDir, "--data-dir", "MINDTRIO_DATA_DIR");
    options.fullscreen = fullscreen;
    options.mute = mute;
    options.noAds = noAds;
    options.headless = headless;

    // Declared at this level because the driver reads from it until the end of Run.
    std::ifstream scriptFile;
    if (scriptOption->count() > 0) {
        if (script.empty()) throw UsageError{"--script needs a file name"};
        options.script = script;
        scriptFile.open(script);
        std::error_code ec;
        // On Linux a directory can be opened for reading without an error, so it needs its own
        // check. Testing here reports a bad script before any data folder is made.
        if (!scriptFile || std::filesystem::is_directory(script, ec))
            throw UsageError{"cannot read the script \"" + script + "\""};
    }

    // Log lines go to standard error as well as to the driver's `log`.
    mt::Log::SetEcho(true);

    // Locate fills this list with the folders it tried, for the error message below.
    std::vector<std::filesystem::path> looked;
    auto assets = mt::Resources::Locate(options.assetsDir, options.executable, &looked);
    if (!assets) {
        std::string where;
        for (const auto& folder : looked) where += (where.empty() ? "" : ", ") + folder.string();
        // A folder the user named gets a message about that folder, with the variable mentioned if
        // the name came from there. Otherwise the message lists the places searched.
        if (options.assetsDir)
            std::fprintf(stderr, "mindtrio: the assets folder %s%s does not exist\n",
                         options.assetsDir->c_str(),
                         assetsOption->count() > 0 ? "" : " (from MINDTRIO_ASSETS)");
        else
            std::fprintf(stderr, "mindtrio: cannot find the language files (I18n/en.txt); looked in: %s\n",
                         where.c_str());
        return kExitNoAssets;
    }
    mt::Resources::SetAssetsDir(*assets);

    std::unique_ptr<mt::IStore> store = OpenStore(options.dataDir);
    // Only a plain pointer is passed on; this function keeps ownership, so the store must outlive
    // the game run below.
    mt::Store::Use(store.get());
    // Testing the optional itself, not its value, lets --seed 0 count as a real seed.
    mt::Random::Seed(options.seed ? *options.seed : TimeSeed());

    int status = 0;
    if (options.headless) {
        // The renderer is given a factory and not a finished offscreen renderer, so creating one
        // is left to it.
        mt::LazyRenderer renderer([] { return mt::CreateOffscreenRenderer(); });
        // The script file is open only when --script was given; otherwise commands come from
        // standard input.
        std::istream& in = scriptFile.is_open() ? static_cast<std::istream&>(scriptFile) : std::cin;
        status = mt::Driver::Run(mt::MakeGameHooks(), &renderer, in, std::cout);
    } else {
        status = mt::RunWindow(options, mt::MakeGameHooks());
    }
    // Clears the global pointer before the store it refers to is destroyed on return.
    mt::Store::Use(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // UsageError does not derive from std::exception, so it needs its own handler, and that is
    // what gives wrong options status 2 and other failures status 1.
    try {
        return Run(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "mindtrio: %s (see --help)\n", OneLine(error.message).c_str());
        return kExitBadUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mindtrio: %s\n", OneLine(error.what()).c_str());
        return 1;
    }
}
