#pragma once
// The server's own copy of the level file: every level read by the game's
// rules, and the file's digest, which a result must name to be judged
// against it. Found as the game finds its assets, or given.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rules/Level.h"

namespace server {

class LevelBook {
public:
    static constexpr const char* kFile = "datas/datas.txt";

    // Reads DIR/datas/datas.txt; throws std::runtime_error saying what is
    // wrong when it cannot be read. Lines that are no level are kept as
    // unknown levels, each named in `problems`.
    static LevelBook load(const std::filesystem::path& assetsDir);
    // The assets folder of a program in `programDir`, as the game looks for
    // its own: beside it, in the share folder beside its bin folder, or where
    // the build was configured to install to.
    static std::optional<std::filesystem::path> locate(const std::filesystem::path& programDir);

    const std::string& digest() const { return digest_; }
    int count() const { return static_cast<int>(levels_.size()); }
    // Level `number` (from 1) when it is one that can be won; none otherwise.
    const rules::Level* level(int number) const;
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::string digest_;
    std::vector<std::optional<rules::Level>> levels_;
    std::vector<std::string> problems_;
};

}  // namespace server
