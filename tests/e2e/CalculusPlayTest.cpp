// A whole Calculus game through the real executable, played as a bot plays it: it reads each
// puzzle's solution, types it on the pad, and finally lets the clock run out.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameProcess.hpp"

namespace mt::test {
namespace {

using nlohmann::json;

// The driver in a conversation: one command written, its one answer read.
class DriverSession {
public:
    // Starts the game with one pipe on its standard input and one on its standard output, then
    // wraps the parent's ends as stdio streams. Throws if a pipe or the process cannot be made.
    explicit DriverSession(const TempFolder& temp) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        // Error output goes to a file, so it cannot mix with the answers read from the pipe.
        posix_spawn_file_actions_addopen(&actions, 2, (temp / "session.err").c_str(), O_WRONLY | O_CREAT,
                                         0600);
        // The child must not keep the write end of its own input: it would then never see end of
        // file when the parent closes its side, and the destructor's wait would hang.
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        std::vector<std::string> args{MINDTRIO_EXE, "--headless", "--seed",
                                      "21",         "--data-dir", (temp / "data").string(),
                                      "--lang",     "en"};
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which must stay alive and unchanged until
        // the spawn. The array has to end with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start the game");
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in = ::fdopen(toChild[1], "w");
        out = ::fdopen(fromChild[0], "r");
    }
    // Closing the input first tells the game that no more commands come; waiting before that would
    // block both sides. The wait also collects the ended process.
    ~DriverSession() {
        if (in) std::fclose(in);
        if (out) std::fclose(out);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

    json Ask(const std::string& command) {
        std::fputs((command + "\n").c_str(), in);
        // Without the flush the command could stay in the buffer while getline waits for its
        // answer, and neither side would move.
        std::fflush(in);
        char* line = nullptr;
        std::size_t size = 0;
        // getline allocates the buffer, which is freed after the copy. At end of stream it returns
        // -1, the text stays empty and the command is named in the exception.
        ssize_t got = ::getline(&line, &size, out);
        std::string text = got > 0 ? std::string(line, static_cast<std::size_t>(got)) : "";
        std::free(line);
        if (text.empty()) throw std::runtime_error("no answer to " + command);
        return json::parse(text);
    }

private:
    pid_t pid = 0;
    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
};

TEST(CalculusPlay, ThirtyPuzzlesThenTheClockEndsTheGameWithABestAndAnUnlock) {
    TempFolder temp;
    DriverSession game(temp);
    ASSERT_EQ(game.Ask("click StartButton"), json({{"scene", "LoadingScene"}}));
    // Three seconds of game time are enough to get through the loading scene.
    ASSERT_EQ(game.Ask("wait 3")["scene"], "CalculusScene");

    for (int puzzle = 1; puzzle <= 30; ++puzzle) {
        json state = game.Ask("state");
        // The level starts at 1 and rises by one for each solved puzzle, so a mismatch here means
        // that the previous answer was not taken.
        ASSERT_EQ(state["LevelInfo"], puzzle);
        json answer = game.Ask("solution");
        ASSERT_TRUE(answer.contains("solution")) << answer;
        int solution = answer["solution"];
        // Digits are typed without the sign, which has a key of its own: -12 becomes 1, 2 and then
        // PadSign.
        std::string digits = std::to_string(solution < 0 ? -solution : solution);
        for (char d : digits)
            ASSERT_EQ(game.Ask(std::string("click PadDigit") + d), json({{"scene", "CalculusScene"}}));
        if (solution < 0) {
            ASSERT_FALSE(game.Ask("click PadSign").contains("error"));
        }
        ASSERT_FALSE(game.Ask("click PadOk").contains("error"));
        ASSERT_EQ(game.Ask("scene")["scene"], "CalculusScene");
    }
    json state = game.Ask("state");
    EXPECT_EQ(state["LevelInfo"], 31);
    // Layout 5 is reached after 2 + 3 + 5 + 3 + 12 = 25 puzzles, so the last five of the thirty
    // are played on it.
    EXPECT_EQ(state["Difficult"], 5) << "thirty puzzles from layout 0 reach the biggest layout";

    // 120 s at the start plus 1 s for each right answer, less the time spent typing: the game ends
    // well within four minutes of clock.
    EXPECT_EQ(game.Ask("wait 240")["scene"], "ScoreScene");
    // The points are one less than level 31, because the puzzle on screen when time ran out was
    // not solved.
    EXPECT_EQ(game.Ask("find CanvasScore/PointsText")["text"], "30");
    EXPECT_EQ(game.Ask("find NewRecord")["activeInHierarchy"], true);
    EXPECT_EQ(game.Ask("find MainMenuButton")["activeInHierarchy"], true);
    json store = game.Ask("store");
    EXPECT_EQ(store["CalculusHighScore"], 30);
    EXPECT_EQ(store["CalculusLevel"], 1) << "30 points reach the threshold 10 of difficulty 1 only";
    // The unlock belongs to the game that was played; Flash keeps its starting level.
    EXPECT_EQ(store["FlashLevel"], 0);

    EXPECT_EQ(game.Ask("click MainMenuButton"), json({{"scene", "MainMenuScene"}}));
    // The menu is built anew after the click, so this row shows that the best reaches it.
    EXPECT_EQ(game.Ask("find StatsCalculus")["text"], "Calculus : 30");
}

}  // namespace
}  // namespace mt::test
