// Runs a program and reports its peak resident size and cpu time, as
// /usr/bin/time does: `run_measured PROGRAM ARGS...` prints
// "run_measured peak_kb=N cpu_s=S exit=E" on stderr once it ends.
//
// A small process of its own on purpose: the kernel starts a child's peak
// at the size of the process it was forked from (all of it when spawned the
// vfork way), so a child of a large benchmark process reads too high.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_measured PROGRAM ARGS...\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("run_measured: fork");
        return 1;
    }
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::perror("run_measured: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("run_measured: wait4");
        return 1;
    }
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::fprintf(stderr, "run_measured peak_kb=%ld cpu_s=%.6f exit=%d\n", usage.ru_maxrss, cpu, code);
    return code;
}
