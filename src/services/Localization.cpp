/*
 * Builds one table per usable language at the first selection or look-up and answers keys from the
 * selected one. SetLanguage points current_ at a table and then raises onLocalize, so listeners
 * that call back for their text get the new language. A look-up before any selection selects
 * language 0 itself. A selection that fails leaves the previous one standing.
 */
#include "services/Localization.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"

namespace onestroke {

namespace {
// Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
// name.
std::string resourceName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
}  // namespace

// A faulty language (a repeated key, a repeated name, an empty entry) is left
// out of the tables with an error, so selecting it fails and look-ups show
// keys; a language whose file is missing gets an empty table for the same
// effect without further errors. Either way the game goes on.
void Localization::Generate() {
    // Replaces the whole map that current_ points into, so SetLanguage calls this only while there
    // is none.
    data_.emplace();
    std::set<std::string, std::less<>> names;
    for (const std::string& path : languages) {
        if (path.empty()) {
            engine::Log::error("Localization: an entry of the language list is empty");
            continue;
        }
        std::string name = resourceName(path);
        // The set remembers names whose table was erased or never made, so a third entry of the
        // same name is refused too.
        if (!names.insert(name).second) {
            engine::Log::error("Localization: two language resources are named \"" + name + "\"");
            data_->erase(name);
            continue;
        }
        std::optional<std::string> text = resources().loadText(path);
        if (!text) {
            engine::Log::error("Localization: the language file \"" + path + "\" is missing; its keys show as they are");
            data_->emplace(name, LanguageTable{});
            continue;
        }
        std::string error;
        std::optional<LanguageTable> table = LanguageTable::parse(*text, error);
        if (!table) {
            engine::Log::error("Localization: \"" + path + "\" " + error);
            continue;
        }
        data_->emplace(name, std::move(*table));
    }
}

void Localization::SetLanguage(int id) {
    if (!data_) Generate();
    if (id < 0) {
        engine::Log::error("Localization: language index " + std::to_string(id) + " is negative");
        return;
    }
    if (languages.empty()) {
        engine::Log::error("Localization: the language list is empty");
        return;
    }
    // An index past the end is ignored without a log line.
    if (static_cast<std::size_t>(id) >= languages.size()) return;
    const std::string& path = languages[static_cast<std::size_t>(id)];
    auto it = data_->find(resourceName(path));
    if (path.empty() || it == data_->end()) {
        engine::Log::error("Localization: language " + std::to_string(id) + " (\"" + path + "\") has no table");
        return;
    }
    // The tables are not changed after Generate, and map elements keep their address, so the
    // pointer holds until the map is replaced.
    current_ = &it->second;
    currentName_ = it->first;
    onLocalize.invoke();
}

std::string Localization::GetString(std::string_view key) {
    if (!current_) {
        if (languages.empty()) {
            engine::Log::error("Localization: texts are looked up in a scene without languages");
        } else {
            // If this fails, current_ stays null: the key is returned below and the next look-up
            // tries again.
            SetLanguage(0);
        }
    }
    if (current_) {
        if (const std::string* text = current_->find(key)) return *text;
    }
    return std::string(key);
}

std::string Localization::Get(const engine::Engine& engine, std::string_view key) {
    Localization* instance = Instance(engine);
    return instance ? instance->GetString(key) : std::string(key);
}

void Localization::SetCaption(engine::Engine& engine, std::string_view objectName, std::string_view key) {
    if (engine::SceneObject* object = engine.find(objectName)) {
        if (auto* text = object->getComponentInChildren<engine::Text>()) text->setText(Get(engine, key));
    }
}

void Localization::describe(nlohmann::json& out) const { out["language"] = currentName_; }

}  // namespace onestroke
