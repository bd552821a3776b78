/*
 * Starts programs with posix_spawn and reads back what they print or use. Child and runMeasured
 * both go through spawn, which maps three descriptors onto the new program's standard streams.
 * Child keeps the program running for a conversation by lines, whereas runMeasured waits for its
 * end and takes the figures from the launcher's report on stderr. cpuSecondsOf reads /proc
 * instead, so it works on a program that is still running.
 */
#include "bench/figures/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

#include "engine/FileReader.h"

extern char** environ;

namespace bench {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> environment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> result;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // An overridden variable is left out here, so the value added below is not shadowed by an
        // inherited entry of the same name.
        if (!overrides.contains(entry.substr(0, entry.find('=')))) result.push_back(entry);
    }
    for (const auto& [key, value] : overrides) result.push_back(key + "=" + value);
    return result;
}

// The pointers borrow from `strings`, which must outlive them unchanged; the closing null is the
// end mark exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Starts `command` with the given descriptors as its stdin, stdout, stderr.
pid_t spawn(const Command& command, int in, int out, int err, const std::vector<int>& closeInChild) {
    std::vector<std::string> args = command.argv, env = environment(command.env);
    auto argv = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The dup2 copies lose the close-on-exec flag, so these three stay open in the child while the
    // O_CLOEXEC originals close.
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    for (const int fd : closeInChild) posix_spawn_file_actions_addclose(&actions, fd);
    // The folder changes before the program is executed, so a relative argv[0] is looked up from
    // cwd; PATH is not searched.
    posix_spawn_file_actions_addchdir_np(&actions, command.cwd.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

Child::Child(const Command& command, bool pipes, const fs::path& stderrFile) {
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    if (pipes && (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)) return;
    pid_ = spawn(command, pipes ? toChild[0] : null, pipes ? fromChild[1] : null, err < 0 ? null : err, {});
    close(null);
    if (err >= 0) close(err);
    if (pipes) {
        // While the parent held the child's write end open, readLine would not see end of file
        // after the child exits.
        close(toChild[0]);
        close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
    }
}

Child::~Child() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    // The check matters: kill with pid -1 would signal every process this one may signal.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<std::string> Child::ask(const std::string& line) {
    const std::string text = line + "\n";
    if (in_ < 0 || write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return std::nullopt;
    return readLine();
}

std::optional<std::string> Child::readLine() {
    char buffer[256];
    for (;;) {
        // Text after the newline waits in pending_ for the next call: if "ok", a newline and "ne"
        // arrive together, "ok" is returned and "ne" kept.
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string answer = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return answer;
        }
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<Measured> runMeasured(const std::string& launcher, const Command& command) {
    Command measured = command;
    measured.argv.insert(measured.argv.begin(), launcher);
    int fromChild[2];
    if (pipe2(fromChild, O_CLOEXEC) != 0) return std::nullopt;
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = spawn(measured, null, null, fromChild[1], {});
    close(null);
    // A pipe reports end of file only once every write end is closed, so without this the loop
    // below would not end.
    close(fromChild[1]);
    Measured result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fromChild[0], buffer, sizeof buffer)) > 0) result.log.append(buffer, static_cast<std::size_t>(n));
    close(fromChild[0]);
    // Waiting comes after the pipe is drained, since a child blocked on a full pipe would not
    // exit.
    if (pid <= 0 || waitpid(pid, nullptr, 0) != pid) return std::nullopt;
    // The last match is taken, so similar text printed earlier does not count. A report of
    // peak_kb=51200 cpu_s=0.42 exit=0 fills all three fields; fewer than three is a failure.
    const auto at = result.log.rfind("run_measured peak_kb=");
    if (at == std::string::npos ||
        std::sscanf(result.log.c_str() + at, "run_measured peak_kb=%ld cpu_s=%lf exit=%d", &result.peakKilobytes,
                    &result.cpuSeconds, &result.exitCode) != 3) {
        return std::nullopt;
    }
    return result;
}

double cpuSecondsOf(pid_t pid) {
    // schedstat counts nanoseconds; /proc's stat only whole clock ticks.
    double total = 0;
    std::error_code ec;
    // A pid that does not exist sets ec and leaves the loop empty, giving 0. Threads that have
    // ended are no longer listed, so their time is not in the sum.
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::istringstream in(engine::FileReader::read(task.path() / "schedstat").text.value_or(""));
        double nanoseconds = 0;
        if (in >> nanoseconds) total += nanoseconds * 1e-9;
    }
    return total;
}

}  // namespace bench
