#pragma once
// Runs the built game as a separate process, as scripts and QA run it: arguments, standard input from
// a string, a clean environment whose data folders are temporary, and the exit status, standard
// output and standard error collected.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFiles.hpp"

extern char** environ;

namespace mt::test {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct GameRun {
    int status = -1;  // exit status; -1 when the process did not exit by itself
    std::string out;
    std::string err;

    // Every line of standard output as JSON (a line that is not JSON fails the parse loudly).
    std::vector<nlohmann::json> Answers() const {
        std::vector<nlohmann::json> answers;
        for (const std::string& line : Lines(out)) answers.push_back(nlohmann::json::parse(line));
        return answers;
    }
};

class GameProcess {
public:
    // Variables set for the child (an empty optional removes the variable).
    std::map<std::string, std::optional<std::string>> env;
    std::filesystem::path executable = MINDTRIO_EXE;

    explicit GameProcess(const TempFolder& home) {
        // Never the tester's own progress or language settings.
        env["HOME"] = (home.path / "home").string();
        env["XDG_DATA_HOME"] = (home.path / "xdg").string();
        env["MINDTRIO_ASSETS"] = std::nullopt;
        env["MINDTRIO_DATA_DIR"] = std::nullopt;
        env["LANGUAGE"] = std::nullopt;
        env["LC_ALL"] = std::nullopt;
        env["LC_MESSAGES"] = std::nullopt;
        env["LANG"] = "C";
        workFolder = home.path;
    }

    GameRun Run(const std::vector<std::string>& args, const std::string& input = "",
                std::chrono::seconds limit = std::chrono::seconds(60)) const {
        static int counter = 0;
        const std::string stem = "run" + std::to_string(++counter);
        const auto inFile = workFolder / (stem + ".in"), outFile = workFolder / (stem + ".out"),
                   errFile = workFolder / (stem + ".err");
        WriteFile(inFile, input);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        std::vector<std::string> argStrings{executable.string()};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argStrings) argv.push_back(a.data());
        argv.push_back(nullptr);

        std::vector<std::string> envStrings;
        for (char** e = environ; *e != nullptr; ++e) {
            std::string entry = *e;
            std::string name = entry.substr(0, entry.find('='));
            if (env.count(name) == 0) envStrings.push_back(entry);
        }
        for (const auto& [name, value] : env)
            if (value) envStrings.push_back(name + "=" + *value);
        std::vector<char*> envp;
        for (auto& e : envStrings) envp.push_back(e.data());
        envp.push_back(nullptr);

        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("cannot start " + executable.string());

        GameRun run;
        int wstatus = 0;
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
            if (done == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &wstatus, 0);
                wstatus = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (wstatus != -1 && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
        run.out = ReadFile(outFile);
        run.err = ReadFile(errFile);
        return run;
    }

private:
    std::filesystem::path workFolder;
};

}  // namespace mt::test
