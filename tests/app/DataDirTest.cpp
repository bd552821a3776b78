// Where the player's data goes when no --data-dir is given.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"

namespace app {
namespace {

// Holds one environment variable for the length of a scope: the constructor saves its value, set()
// changes it at will, and the destructor puts the old state back, so later tests in the same
// process see what they would have seen without this one.
class Environment {
public:
    explicit Environment(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~Environment() { saved_ ? setenv(name_, saved_->c_str(), 1) : unsetenv(name_); }
    void set(const char* value) { value ? setenv(name_, value, 1) : unsetenv(name_); }

private:
    const char* name_;
    // Empty when the variable was not set at all, which differs from being set to an empty string;
    // the destructor unsets it in the first case and restores "" in the second.
    std::optional<std::string> saved_;
};

TEST(DataDir, ARelativeXdgDataHomeIsIgnored) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> dir;
    };
    // Only an absolute XDG_DATA_HOME counts: "data" falls back to .local/share under HOME just as
    // an empty or unset one does, and without HOME there is no folder to give.
    const Case cases[] = {
        {"/srv/data", "/home/p", "/srv/data/onestroke"},
        {"data", "/home/p", "/home/p/.local/share/onestroke"},
        {"./here/../x", "/home/p", "/home/p/.local/share/onestroke"},
        {"", "/home/p", "/home/p/.local/share/onestroke"},
        {nullptr, "/home/p", "/home/p/.local/share/onestroke"},
        {"data", nullptr, std::nullopt},
    };
    Environment xdg("XDG_DATA_HOME"), home("HOME");
    for (const Case& c : cases) {
        xdg.set(c.xdg);
        home.set(c.home);
        const auto dir = App::defaultDataDir();
        EXPECT_EQ(dir ? std::optional<std::string>(dir->string()) : std::nullopt, c.dir)
            << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace app
