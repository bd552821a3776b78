#pragma once
// Other programs as the figures need them: started with their own
// environment and folder, talked to through pipes, measured by the small
// launcher (run_measured) rather than by this large process.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Command {
    std::vector<std::string> argv;
    std::filesystem::path cwd = ".";
    std::map<std::string, std::string> env;  // on top of this process's own
};

// A running program; killed and reaped when it goes out of scope.
class Child {
public:
    // `pipes`: the child's stdin and stdout are pipes to this process;
    // otherwise they are /dev/null. Its stderr goes to `stderrFile`.
    Child(const Command& command, bool pipes, const std::filesystem::path& stderrFile = "/dev/null");
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // One line to its stdin, and the line it answers with.
    std::optional<std::string> ask(const std::string& line);
    // The next line of its stdout.
    std::optional<std::string> readLine();

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string pending_;
};

struct Measured {
    long peakKilobytes = 0;
    double cpuSeconds = 0;
    int exitCode = -1;
    std::string log;  // the program's stderr
};

// Runs `command` to its end under run_measured.
std::optional<Measured> runMeasured(const std::string& launcher, const Command& command);

// The cpu time every thread of a process has had so far, in seconds.
double cpuSecondsOf(pid_t pid);

}  // namespace bench
