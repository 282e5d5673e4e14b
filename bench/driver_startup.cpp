// Time from starting `mindtrio --headless` to the answer of its first command: what every QA script
// and end-to-end test pays once per run. Target: a median under 30 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Each iteration launches the driver as a new process with two pipes as its standard input and
// output, writes one command and blocks until a newline comes back. The elapsed time is handed to
// the benchmark library as manual time, so ending and reaping the process stay out of the figure.
// The samples are also kept aside to work out a median and a maximum. One temporary data folder
// serves the whole series, so later launches find whatever earlier ones left in it.
extern char** environ;

namespace {

class TempFolder {
public:
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mindtrio-bench-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        path = name.data();
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// Starts the driver, sends `scene`, and returns the seconds until its answer line has arrived; the
// process is then told to end (end of input) and reaped outside the measured time.
double StartAndAsk(const std::string& dataDir, std::string& answer) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited
    // toChild[1], it would hold its own input open and never see the end of it.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on descriptors 0 and 1 do not carry the close-on-exec flag, so they survive
    // into the driver.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::string exe = MINDTRIO_EXE;
    std::vector<std::string> args{exe, "--headless", "--seed", "1", "--data-dir", dataDir, "--lang", "en"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn is
    // done.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    // The child's ends are closed here too: while the parent still held fromChild[1], a driver
    // that died would never give the read loop an end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (spawned != 0) throw std::runtime_error("cannot start " + exe);

    const char command[] = "scene\n";
    if (::write(toChild[1], command, sizeof command - 1) != static_cast<ssize_t>(sizeof command - 1))
        throw std::runtime_error("cannot send the command");
    answer.clear();
    char buffer[256];
    // The answer may arrive in pieces. End of file or a read error leaves it without its newline,
    // and the caller's exact comparison then rejects it.
    while (answer.find('\n') == std::string::npos) {
        ssize_t got = ::read(fromChild[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    auto end = std::chrono::steady_clock::now();

    ::close(toChild[1]);
    ::close(fromChild[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return std::chrono::duration<double>(end - start).count();
}

void BM_DriverStartup(benchmark::State& state) {
    ::signal(SIGPIPE, SIG_IGN);  // a driver that dies early is reported, not fatal
    TempFolder data;
    std::vector<double> times;
    std::string answer;
    for (auto _ : state) {
        double seconds = StartAndAsk(data.path.string(), answer);
        if (answer != "{\"scene\":\"MainMenuScene\"}\n") {
            state.SkipWithError(("unexpected answer: " + answer).c_str());
            break;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    std::size_t n = times.size();
    // With 50 samples this averages times[24] and times[25].
    double median = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    state.counters["median_ms"] = median * 1000;
    state.counters["max_ms"] = times.back() * 1000;
}
BENCHMARK(BM_DriverStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
