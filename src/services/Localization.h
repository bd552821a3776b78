#pragma once
// The scene's string table: one table per language, built from the language
// resources on the first selection in the scene, and look-ups by key in the
// selected one. A key the language lacks comes back as itself.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Singleton.h"
#include "engine/Event.h"
#include "services/LanguageTable.h"

namespace onestroke {

class Localization final : public Singleton<Localization> {
public:
    static constexpr const char* kClassName = "Localization";

    Localization() = default;
    // A copy keeps the language list only: it builds its own tables, and the
    // handlers subscribed to the original stay with the original.
    Localization(const Localization& other) : Singleton(other), languages(other.languages) {}

    // Raised after each language selection, handlers in subscription order.
    engine::Event<> onLocalize;
    // Resource paths of the languages ("lang/English"); a language's index is
    // its place here and its name the last part of its path.
    std::vector<std::string> languages;

    std::string GetString(std::string_view key);
    // GetString on the scene's instance (the key itself when there is none).
    static std::string Get(const engine::Engine& engine, std::string_view key);
    // The UI text in the active object `objectName` (or its children) shows
    // the text of `key`; nothing happens when there is no such object.
    static void SetCaption(engine::Engine& engine, std::string_view objectName, std::string_view key);
    void SetLanguage(int id);
    void Generate();

    const LanguageTable* CurrentData() const { return current_; }
    bool isGenerated() const { return data_.has_value(); }

    void describe(nlohmann::json& out) const override;

private:
    std::optional<std::map<std::string, LanguageTable, std::less<>>> data_;
    const LanguageTable* current_ = nullptr;
    std::string currentName_;
};

}  // namespace onestroke
