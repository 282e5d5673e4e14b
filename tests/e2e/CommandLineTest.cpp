// The command line of the real executable: wrong values, the language files and the progress store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.hpp"

namespace mt::test {
namespace {

using nlohmann::json;

// Each test gets a fresh fixture, and with it an empty folder, so no stored progress passes from
// one test to another.
class CommandLine : public ::testing::Test {
protected:
    // Has to stand before game, which is initialised from it; members are destroyed in reverse, so
    // the folder also outlives the process helper.
    TempFolder temp;
    GameProcess game{temp};
    std::string DataDir() const { return (temp / "data").string(); }
};

// Runs the executable once per case and expects the same refusal each time: status 2, one line on
// the error output, and no answer to the scene command.
TEST_F(CommandLine, WrongValuesGiveOneLineAndExitStatusTwo) {
    const std::string data = DataDir();
    // Covers wrong forms, values out of range and missing values. The seed made of nines lies
    // above the largest unsigned 64-bit number, 18446744073709551615. In the bare --seed case the
    // word that follows is the appended --data-dir, which is no number.
    const std::vector<std::vector<std::string>> cases = {
        {"--lang", "eng"},
        {"--lang", "e1"},
        {"--lang", ""},
        {"--lang", "é"},
        {"--seed", "-1"},
        {"--seed=-1"},
        {"--seed", "abc"},
        {"--seed", "1.5"},
        {"--seed", "99999999999999999999999"},
        {"--seed"},
        {"--seed", "+4"},
        {"--window", "100x100"},
        {"--window", "720"},
        {"--window", "720x"},
        {"--window", "x1280"},
        {"--window", "20000x1000"},
        {"--window", "720x1280x3"},
        {"--window", "-720x1280"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "x"},
        {"--bogus"},
        {"stray"},
        {"--assets", ""},
        {"--data-dir", ""},
        {"--script", "x.txt"},
        {"--headless", "--script", "/nonexistent/script.txt"},
        {"--headless", "--script", ""},
        {"--headless", "--script", "."},
    };
    for (const auto& args : cases) {
        std::vector<std::string> full = args;
        full.insert(full.end(), {"--data-dir", data});
        // The empty --data-dir runs alone; with the good folder appended, the option would be
        // given twice and the empty value would not be tested by itself.
        if (args[0] == "--data-dir") full = args;
        GameRun run = game.Run(full, "scene\n");
        // Joins the arguments into a label, so a failure shows which case it came from.
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << shown << run.err;
        EXPECT_EQ(run.out, "") << shown;
    }
}

// A variable that is set but empty counts as a wrong value, not as unset: status 2, with the
// variable named in the message.
TEST_F(CommandLine, EmptyEnvironmentFoldersAreRefused) {
    for (const char* name : {"MINDTRIO_ASSETS", "MINDTRIO_DATA_DIR"}) {
        // A copy per round, so the first variable is no longer set to empty when the second is
        // tried.
        GameProcess withEnv = game;
        withEnv.env[name] = "";
        GameRun run = withEnv.Run({"--headless"}, "scene\n");
        EXPECT_EQ(run.status, 2) << name << ": " << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
    }
}

TEST_F(CommandLine, HelpAndVersionExitZero) {
    GameRun help = game.Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Looks for the option names alone, which leaves the wording of the help free to change.
    for (const char* option :
         {"--lang", "--data-dir", "--assets", "--seed", "--window", "--fullscreen", "--mute", "--no-ads",
          "--frames", "--headless", "--script", "--version", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    GameRun version = game.Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("mindtrio"), std::string::npos);
}

// Takes the upper edge of the seed range, 2^64 - 1, an upper-case language code, and window
// options together with --headless.
TEST_F(CommandLine, AGoodSetOfOptionsIsTaken) {
    GameRun run = game.Run({"--headless", "--lang", "ES", "--seed", "18446744073709551615", "--window",
                            "720x1280", "--frames", "10", "--mute", "--no-ads", "--data-dir", DataDir()},
                           "scene\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Compares the whole output, so any extra line or space on standard output fails the test.
    EXPECT_EQ(run.out, "{\"scene\":\"MainMenuScene\"}\n");
}

TEST_F(CommandLine, LangOverridesTheEnvironmentsLanguage) {
    // Returns the start button's label from a fresh run. The runs are compared with each other, so
    // the test does not depend on the translated words themselves.
    auto startText = [&](const GameProcess& process, std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--data-dir", DataDir()});
        GameRun run = process.Run(args, "find StartButton/Label\n");
        EXPECT_EQ(run.status, 0) << run.err;
        // An answer without a text gives a marker string instead of an exception; a run with no
        // answer at all still throws at at(0).
        return run.Answers().at(0).value("text", std::string("(no text)"));
    };
    GameProcess spanishDevice = game;
    spanishDevice.env["LANG"] = "es_ES.UTF-8";
    const std::string english = startText(game, {"--lang", "en"});
    const std::string spanish = startText(game, {"--lang", "es"});
    // Needed before the equalities: if the language had no effect, all labels would be the same
    // and the checks below would pass anyway.
    EXPECT_NE(english, spanish);
    EXPECT_EQ(startText(spanishDevice, {}), spanish);
    // The option wins over LANG, and its case does not matter.
    EXPECT_EQ(startText(spanishDevice, {"--lang", "EN"}), english);
}

TEST_F(CommandLine, TheWindowRunsTheGivenNumberOfFramesAndEnds) {
    GameProcess window = game;
    // SDL's dummy drivers let the windowed game run on a machine without a display or sound
    // device.
    window.env["SDL_VIDEODRIVER"] = "dummy";
    window.env["SDL_AUDIODRIVER"] = "dummy";
    // The frame count ends the run by itself, since no script or quit command is given here.
    GameRun run = window.Run({"--frames", "3", "--window", "360x640", "--mute", "--data-dir", DataDir()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
}

// A missing folder ends with status 1, unlike a malformed command line, which gives 2.
TEST_F(CommandLine, AMissingAssetsFolderSaysWhereItLookedAndExitsOne) {
    const std::string missing = (temp / "no-such-assets").string();
    GameRun named = game.Run({"--headless", "--assets", missing, "--data-dir", DataDir()}, "scene\n");
    EXPECT_EQ(named.status, 1) << named.err;
    EXPECT_NE(named.err.find(missing), std::string::npos) << named.err;
    EXPECT_EQ(named.out, "");

    GameProcess fromEnv = game;
    fromEnv.env["MINDTRIO_ASSETS"] = missing;
    GameRun viaEnv = fromEnv.Run({"--headless", "--data-dir", DataDir()}, "scene\n");
    EXPECT_EQ(viaEnv.status, 1);
    EXPECT_NE(viaEnv.err.find(missing), std::string::npos) << viaEnv.err;
    // When the folder comes from the environment, the message has to name the variable as well as
    // the path.
    EXPECT_NE(viaEnv.err.find("MINDTRIO_ASSETS"), std::string::npos) << viaEnv.err;

    // A copy of the game without its language files beside it: every folder it tried is named.
    std::filesystem::create_directories(temp / "opt/bin");
    // Only the executable is copied, so a search that starts from its location finds nothing at
    // first.
    std::filesystem::copy_file(MINDTRIO_EXE, temp / "opt/bin/mindtrio");
    GameProcess moved = game;
    moved.executable = temp / "opt/bin/mindtrio";
    GameRun lost = moved.Run({"--headless", "--data-dir", DataDir()}, "scene\n");
    EXPECT_EQ(lost.status, 1) << lost.err;
    EXPECT_EQ(Lines(lost.err).size(), 1u) << lost.err;
    // Seen from opt/bin these are assets beside the executable, share/mindtrio one level up, and
    // assets two levels up. All three must fit in the single line checked above.
    for (const std::filesystem::path& folder :
         {temp / "opt/bin/assets", temp / "opt/share/mindtrio", (temp / "assets").lexically_normal()})
        EXPECT_NE(lost.err.find(folder.string()), std::string::npos) << folder << " in " << lost.err;

    // The same copy with the language files in the install location next to it runs.
    std::filesystem::create_directories(temp / "opt/share/mindtrio");
    // The parent folder has to exist before this copy. Without the recursive option it takes the
    // files directly inside I18n, not nested folders.
    std::filesystem::copy(MINDTRIO_SOURCE_DIR "/assets/I18n", temp / "opt/share/mindtrio/I18n");
    GameRun found = moved.Run({"--headless", "--data-dir", DataDir()}, "scene\n");
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, "{\"scene\":\"MainMenuScene\"}\n");
}

// The runs are separate processes, so a value can pass from one to the next only through the data
// folder.
TEST_F(CommandLine, ProgressSurvivesASecondRun) {
    GameRun first = game.Run({"--headless", "--data-dir", DataDir()},
                             "store-set CalculusLevel 3\nstore-set FlashHighScore 120\nquit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    GameRun second = game.Run({"--headless", "--data-dir", DataDir()}, "store\n");
    ASSERT_EQ(second.status, 0) << second.err;
    json store = second.Answers().at(0);
    EXPECT_EQ(store["CalculusLevel"], 3);
    EXPECT_EQ(store["FlashHighScore"], 120);
    // A level that was not set reads as 0.
    EXPECT_EQ(store["ShoppingLevel"], 0);

    // The same folder named by the environment.
    GameProcess fromEnv = game;
    fromEnv.env["MINDTRIO_DATA_DIR"] = DataDir();
    GameRun third = fromEnv.Run({"--headless"}, "store\n");
    EXPECT_EQ(third.Answers().at(0)["CalculusLevel"], 3) << third.err;

    // Without a folder given, the user's data folder (here the test's own XDG_DATA_HOME).
    GameRun home = game.Run({"--headless"}, "store-set ShoppingLevel 2\nquit\n");
    EXPECT_EQ(home.status, 0) << home.err;
    EXPECT_TRUE(std::filesystem::exists(temp / "xdg/mindtrio/progress.txt"));
}

// One unreadable line makes the game drop the whole file: the well-formed CalculusLevel=3 before
// it is not used either.
TEST_F(CommandLine, ADamagedStoreGivesAWarningAndDefaultsAndIsKeptAside) {
    std::filesystem::create_directories(DataDir());
    const std::string damaged = "# mindtrio progress v1\nCalculusLevel=3\nthis is not a value\n";
    WriteFile(temp / "data/progress.txt", damaged);
    // Five commands give five answers in the same order, so a[2] belongs to the click and a[4] to
    // the second store.
    GameRun run = game.Run({"--headless", "--data-dir", DataDir()},
                           "store\nlog\nclick StartButton\nstore-set CalculusLevel 1\nstore\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 5u) << run.out;
    EXPECT_EQ(a[0]["CalculusLevel"], 0) << "defaults";
    // Any one log entry is enough, provided that the same entry is a warning and names the file.
    bool warned = false;
    for (const json& line : a[1]["log"])
        warned = warned || (line["level"] == "warning" &&
                            line["text"].get<std::string>().find("progress.txt") != std::string::npos);
    EXPECT_TRUE(warned) << a[1];
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    EXPECT_EQ(a[2], json({{"scene", "LoadingScene"}})) << "the game goes on";
    EXPECT_EQ(a[4]["CalculusLevel"], 1);
    // Compared byte for byte, so the player's old progress can still be read by hand.
    EXPECT_EQ(ReadFile(temp / "data/progress.txt.corrupt"), damaged) << "the damaged file is kept";

    // A second run shows that the file written after the damage is valid: it gives back the 1 set
    // above and no warning.
    GameRun next = game.Run({"--headless", "--data-dir", DataDir()}, "store\nlog\n");
    EXPECT_EQ(next.Answers().at(0)["CalculusLevel"], 1);
    EXPECT_EQ(next.err.find("damaged"), std::string::npos) << next.err;
}

// A plain file stands where the folder should be, so no folder can be made at that path.
TEST_F(CommandLine, AnUnusableDataFolderWarnsAndTheGameRunsFromMemory) {
    WriteFile(temp / "occupied", "a file, not a folder");
    GameRun run = game.Run({"--headless", "--data-dir", (temp / "occupied").string()},
                           "store-set CalculusLevel 4\nstore\nclick StartButton\n");
    EXPECT_EQ(run.status, 0) << run.err;
    auto a = run.Answers();
    ASSERT_EQ(a.size(), 3u) << run.out;
    // The value set one command earlier is readable in the same run although nothing can be saved.
    EXPECT_EQ(a[1]["CalculusLevel"], 4);
    EXPECT_EQ(a[2], json({{"scene", "LoadingScene"}}));
    // The warning names the path, and the file standing there must keep its content.
    EXPECT_NE(run.err.find("occupied"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(temp / "occupied"), "a file, not a folder");
}

}  // namespace
}  // namespace mt::test
