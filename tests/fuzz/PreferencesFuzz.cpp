// The preferences reader on any file: it loads the file or keeps it aside
// byte for byte, never loses it, keeps every value it does not read as the
// file had it, and what it loads survives a write and a second load
// unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One private folder for the whole run, emptied before each input.
const fs::path& folder() {
    static const fs::path dir = [] {
        engine::Log::setStderr(false);
        std::string pattern = (fs::temp_directory_path() / "prefs-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        std::atexit([] { fs::remove_all(folder()); });
        return fs::path(pattern);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path& dir = folder();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    const fs::path file = dir / "prefs.json";
    std::ofstream(file, std::ios::binary) << bytes;

    engine::Preferences prefs(file);
    FUZZ_CHECK(!prefs.dirty());
    if (!fs::exists(file)) {
        // Refused: the player's file is kept whole under its new name, and
        // play starts from nothing.
        FUZZ_CHECK(readAll(dir / "prefs.json.bad-1") == bytes);
        FUZZ_CHECK(prefs.toJson().empty());
        return 0;
    }
    FUZZ_CHECK(readAll(file) == bytes);
    FUZZ_CHECK(!fs::exists(dir / "prefs.json.bad-1"));

    const nlohmann::json loaded = prefs.toJson();
    const nlohmann::json original = nlohmann::json::parse(bytes);
    FUZZ_CHECK(loaded.size() == original.size());
    for (const auto& [key, value] : loaded.items()) {
        FUZZ_CHECK(prefs.hasKey(key));
        // An int or a text, else the very value the file held (as JSON
        // writes it: a number too large for a double was already null).
        FUZZ_CHECK(value.is_number_integer() || value.is_string() || value.dump() == original.at(key).dump());
    }
    prefs.setInt("fuzz.marker", prefs.getInt("fuzz.marker") + 1);
    FUZZ_CHECK(prefs.flush());
    const engine::Preferences again(file);
    FUZZ_CHECK(fs::exists(file));
    FUZZ_CHECK(again.toJson() == prefs.toJson());
    return 0;
}
