/*
 * Loads the level file once into memory and answers lookups by level number. The digest is taken
 * over the whole text before it is cut into lines, and each line then fills one slot, playable or
 * not. Locating the assets folder is a separate step that reads no level.
 */
#include "server/LevelBook.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "rules/Sha256.h"

namespace server {

namespace fs = std::filesystem;

LevelBook LevelBook::load(const fs::path& assetsDir) {
    const fs::path file = assetsDir / kFile;
    // Binary mode keeps line endings as they are, so the digest covers the file's exact bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the level file " + file.string());
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();

    LevelBook book;
    book.digest_ = rules::Sha256::hex(text);
    // Cut as the game cuts it: at line feeds only. The empty piece a final
    // line feed leaves is no level.
    std::vector<std::string> lines;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    // "A\nB\n" is cut into "A", "B" and an empty piece, which goes. Only one is dropped, and an
    // empty file is left with no lines and throws below.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string why;
        std::optional<rules::Level> level = rules::Level::read(lines[i], why);
        if (level && !level->playable()) why = level->brokenLink.empty() ? "it has no answer list" : level->brokenLink;
        if (!level || !level->playable()) {
            book.problems_.push_back("level " + std::to_string(i + 1) + " cannot be won: " + why);
            level.reset();
        }
        // An unusable level still takes its slot; skipping it would renumber every level after it.
        book.levels_.push_back(std::move(level));
    }
    if (book.levels_.empty()) throw std::runtime_error("the level file " + file.string() + " holds no level");
    return book;
}

std::optional<fs::path> LevelBook::locate(const fs::path& programDir) {
    std::vector<fs::path> candidates{programDir / "assets", (programDir / ONESTROKE_ASSETS_FROM_BIN).lexically_normal(),
                                     fs::path(ONESTROKE_INSTALLED_ASSETS)};
    for (const fs::path& dir : candidates) {
        // With an error code, a folder that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (fs::is_regular_file(dir / "settings.json", ec) && fs::is_regular_file(dir / kFile, ec)) return dir;
    }
    return std::nullopt;
}

// The pointer leads into this book's own storage, so it must not outlive the book.
const rules::Level* LevelBook::level(int number) const {
    if (number < 1 || number > count()) return nullptr;
    const std::optional<rules::Level>& level = levels_[static_cast<std::size_t>(number - 1)];
    return level ? &*level : nullptr;
}

}  // namespace server
