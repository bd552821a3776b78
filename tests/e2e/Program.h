#pragma once
// What the end-to-end tests share: starting processes (the program, and the
// X tools of the real-window test), reading what they leave behind, and
// looking at dumps and pictures.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "sdl/SdlPtr.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Spawn {
    std::vector<std::string> argv{};  // argv[0] is a path or a name looked up on PATH
    fs::path cwd{};                   // empty: the test's own
    fs::path stdoutFile{};            // empty: inherited
    fs::path stderrFile{};            // empty: inherited
    std::vector<std::pair<std::string, std::string>> env{};  // on top of the test's own
};

// The process id, or -1 when it could not be started.
inline pid_t start(const Spawn& s) {
    std::vector<std::string> args = s.argv;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : s.env) merged[key] = value;
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : merged) envStrings.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!s.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, s.cwd.c_str());
    if (!s.stdoutFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, s.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (!s.stderrFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, s.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code, or 128 + the signal that ended it.
inline int waitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether `pid` still runs: one that has ended but is not waited for yet
// still answers kill(pid, 0).
inline bool running(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// Runs to the end; the exit code.
inline int runToEnd(const Spawn& s) {
    const pid_t pid = start(s);
    return pid < 0 ? -1 : waitExit(pid);
}

// Whether `name` is a program on PATH.
inline bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

inline std::map<std::string, nlohmann::json> objectsByPath(const nlohmann::json& dump) {
    std::map<std::string, nlohmann::json> out;
    for (const auto& o : dump.at("objects")) out[o.at("path")] = o;
    return out;
}

// Where an object's screen rect has its centre, plus an offset.
inline std::pair<double, double> centreOf(const nlohmann::json& object, double dx = 0) {
    const auto& s = object.at("screen");
    return {s[0].get<double>() + s[2].get<double>() / 2 + dx, s[1].get<double>() + s[3].get<double>() / 2};
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    std::string text() const { return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b); }
    // Renderers may round a blend differently; a flat area is within this.
    bool near(const Rgb& o, int tolerance) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
    }
};

struct Png {
    sdl::SurfacePtr surface;

    explicit Png(const fs::path& file) : surface(IMG_Load(file.string().c_str())) {
        if (surface) surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    Rgb rgb(double x, double y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<int>(y) * surface->pitch;
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    // "r,g,b" of the pixel at (x, y), top-left origin.
    std::string at(double x, double y) const { return rgb(x, y).text(); }
};

}  // namespace e2e
