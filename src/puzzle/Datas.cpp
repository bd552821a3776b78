/*
 * Reloads the level text, keeps it in datas and returns it cut at line feeds, so a line's position
 * is its level index.
 */
#include "puzzle/Datas.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace onestroke {

std::vector<std::string> Datas::getData() {
    data.clear();
    datas = resources().loadText(kResource);
    std::vector<std::string> lines;
    if (!datas) {
        engine::Log::error(std::string("the level file \"") + kResource + "\" is missing; no level can be built");
        return lines;
    }
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type end = datas->find('\n', begin);
        if (end == std::string::npos) {
            // The rest after the last line feed is always added, even when empty: "a\nb\n" gives
            // "a", "b" and "", and an empty file gives one empty piece.
            lines.push_back(datas->substr(begin));
            return lines;
        }
        lines.push_back(datas->substr(begin, end - begin));
        begin = end + 1;
    }
}

}  // namespace onestroke
