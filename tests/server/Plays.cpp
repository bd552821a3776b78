#include "server/Plays.h"

#include <atomic>
#include <mutex>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "rules/Level.h"
#include "rules/Sha256.h"

namespace testing_support {

namespace {

const std::string& levelFile() {
    static const std::string text = [] {
        std::ifstream in(ONESTROKE_SERVER_ASSETS "/datas/datas.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

}  // namespace

TestPlayer::TestPlayer(const std::string& url) {
    connect(url);
    const Answer a = post("/v1/players", "{}", false);
    if (a.status != 201) throw std::runtime_error("sign-in failed: " + std::to_string(a.status) + " " + a.body.dump());
    token = a.body["token"];
    id = a.body["player"];
}

void TestPlayer::connect(const std::string& url) {
    http_ = std::make_unique<httplib::Client>(url);
    http_->set_connection_timeout(10);
    http_->set_read_timeout(30);
}

httplib::Headers TestPlayer::headers(bool signedIn) const {
    httplib::Headers h;
    if (signedIn) h.emplace("Authorization", "Bearer " + token);
    return h;
}

namespace {
Answer answerOf(const httplib::Result& r) {
    if (!r) return {0, nullptr};
    Answer a{r->status, nullptr};
    a.body = nlohmann::json::parse(r->body, nullptr, false);
    return a;
}
}  // namespace

Answer TestPlayer::get(const std::string& path, bool signedIn) { return answerOf(http_->Get(path, headers(signedIn))); }

Answer TestPlayer::post(const std::string& path, const std::string& body, bool signedIn) {
    return answerOf(http_->Post(path, headers(signedIn), body, "application/json"));
}

Answer TestPlayer::put(const std::string& path, const std::string& body) {
    return answerOf(http_->Put(path, headers(true), body, "application/json"));
}

std::string Plays::digest() { return rules::Sha256::hex(levelFile()); }

nlohmann::json Plays::win(int level, std::int64_t startMs, int stepMs) {
    std::istringstream lines(levelFile());
    std::string line;
    for (int i = 0; i < level; ++i) std::getline(lines, line);
    std::string why;
    const std::optional<rules::Level> parsed = rules::Level::read(line, why);
    if (!parsed) throw std::runtime_error("level " + std::to_string(level) + ": " + why);
    std::vector<int> stroke;
    std::vector<std::int64_t> steps;
    for (std::size_t i = 0; i < parsed->answer.size(); ++i) {
        stroke.push_back(std::stoi(parsed->answer[i]));
        steps.push_back(startMs + static_cast<std::int64_t>(i) * stepMs);
    }
    const int clock = static_cast<int>(std::max<std::int64_t>(0, 120 - steps.back() / 1000));
    return {{"id", requestId()}, {"level", level}, {"digest", digest()}, {"stroke", stroke}, {"steps", steps},
            {"clock", clock}};
}

std::string Plays::requestId() {
    static std::mt19937_64 random(std::random_device{}());
    static std::mutex m;
    std::lock_guard lock(m);
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace testing_support
