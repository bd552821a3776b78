#pragma once
// The level file's loader: the scene's one Datas reads the text resource
// "datas/datas" and cuts it into level lines.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Singleton.h"

namespace onestroke {

class Datas final : public Singleton<Datas> {
public:
    static constexpr const char* kClassName = "Datas";
    static constexpr const char* kResource = "datas/datas";

    // The text as last loaded; none when the resource was missing.
    std::optional<std::string> datas;
    // Emptied on every load; kept for the record's shape, nothing fills it.
    std::map<std::string, std::map<std::string, std::string>> data;

    // Loads the file again on every call and returns its pieces between line
    // feeds, exactly: piece i is the level of index i, and a final line feed
    // leaves a last, empty piece. A missing file gives no pieces (and an error
    // in the log).
    std::vector<std::string> getData();
};

}  // namespace onestroke
