#include "server/ResultCheck.h"

#include <algorithm>

#include "rules/Scoring.h"
#include "rules/Sha256.h"
#include "rules/Stroke.h"
#include "server/ApiError.h"
#include "server/RequestFields.h"

namespace server {
namespace {

constexpr std::size_t kMaxStroke = 1000;
// A day: far past any level's play, well inside every integer type.
constexpr std::int64_t kMaxStepMs = 86'400'000;

[[noreturn]] void refuse(const char* code, const std::string& message) { throw ApiError(422, code, message); }

bool isHex(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string seconds(std::int64_t ms) {
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
}

std::string joined(const std::vector<std::int64_t>& values) {
    std::string out;
    for (std::int64_t v : values) out += std::to_string(v) + ",";
    return out;
}

void checkStroke(const rules::Level& level, const std::vector<std::int64_t>& stroke) {
    rules::Stroke play(level);
    for (std::size_t i = 0; i < stroke.size(); ++i) {
        const int node = static_cast<int>(stroke[i]);
        const std::string step = "step " + std::to_string(i + 1) + ": ";
        if (play.won()) refuse("not_a_solution", step + "the level was already won");
        const std::optional<int> from = play.current();
        using Move = rules::MoveRules::Move;
        switch (play.press(node)) {
            case Move::Started:
            case Move::Travelled:
                break;
            case Move::Ignored:
                refuse("not_a_solution", step + "node " + std::to_string(node) + " is not on the level");
            case Move::Stayed:
                refuse("not_a_solution", step + "the stroke is on node " + std::to_string(node) + " already");
            case Move::Refused:
                refuse("not_a_solution", step + "no link joins node " + std::to_string(*from) + " and node " +
                                             std::to_string(node));
            case Move::Repeated:
                refuse("not_a_solution", step + "the link between node " + std::to_string(*from) + " and node " +
                                             std::to_string(node) + " was travelled already");
        }
    }
    if (!play.won()) {
        refuse("not_a_solution", "the stroke ends with " + std::to_string(play.linksLeft()) + " links untravelled");
    }
}

}  // namespace

Result ResultCheck::check(const std::string& body, std::int64_t player) const {
    const RequestFields fields(body, {"id", "level", "digest", "stroke", "steps", "clock"});
    std::string id = fields.text("id", 64);
    std::transform(id.begin(), id.end(), id.begin(), [](char c) { return c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c; });
    if (id.size() != 32 || !isHex(id)) throw ApiError(400, "malformed", "field \"id\" must be 32 hex digits");
    const int number = static_cast<int>(fields.integer("level", 1, 100000));
    const std::string digest = fields.text("digest", 64);
    if (digest.size() != 64 || !isHex(digest)) {
        throw ApiError(400, "malformed", "field \"digest\" must be 64 lowercase hex digits");
    }
    const std::vector<std::int64_t> stroke = fields.integers("stroke", kMaxStroke, 0, 100000);
    const std::vector<std::int64_t> steps = fields.integers("steps", kMaxStroke, 0, kMaxStepMs);
    if (steps.size() != stroke.size()) {
        throw ApiError(400, "malformed", "field \"steps\" must have one entry per node of \"stroke\"");
    }
    const int clock = static_cast<int>(fields.integer("clock", -1'000'000, 1'000'000));

    const rules::Level* level = book_.level(number);
    if (!level) refuse("unknown_level", "there is no level " + std::to_string(number) + " to win");
    if (digest != book_.digest()) {
        refuse("wrong_digest", "the result was played on another level file than this server's (" + book_.digest() + ")");
    }
    checkStroke(*level, stroke);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i] < steps[i - 1]) {
            refuse("steps", "step " + std::to_string(i + 1) + " comes before step " + std::to_string(i));
        }
    }
    // A late frame may reach several nodes at once, so single steps may come
    // closer than a finger moves; any run of them may not, by more than one
    // late frame. With a_k = k x floor - steps[k], every i < j needs
    // a_j - a_i <= the allowance.
    const auto ahead = [&](std::size_t k) { return static_cast<std::int64_t>(k) * minStepMs_ - steps[k]; };
    std::size_t lowestAt = 0;
    for (std::size_t j = 1; j < steps.size(); ++j) {
        if (ahead(j) - ahead(lowestAt) > kLateFrameMs) {
            refuse("too_fast", "steps " + std::to_string(lowestAt + 1) + " to " + std::to_string(j + 1) + " took " +
                                   std::to_string(steps[j] - steps[lowestAt]) + " ms for " +
                                   std::to_string(j - lowestAt) + " links; a finger takes " +
                                   std::to_string(minStepMs_) + " ms a link at least");
        }
        if (ahead(j) < ahead(lowestAt)) lowestAt = j;
    }
    if (clock < 0 || clock > rules::Scoring::kClockStart) {
        refuse("clock", "the clock reads 0 to " + std::to_string(rules::Scoring::kClockStart));
    }
    // The clock ticks once a second from the level's start, each tick a
    // second after the frame of the one before: it lags its seconds by what
    // the frames overshoot (at 30 frames a second up to a frame a tick), and
    // runs ahead by no more than the frame a win shares with a tick.
    const std::int64_t won = steps.back();
    const int expected = static_cast<int>(std::max<std::int64_t>(0, rules::Scoring::kClockStart - won / 1000));
    const int lagging = 2 + static_cast<int>(won / kLagMsPerSecond);
    if (clock < expected - 1 || clock > expected + lagging) {
        refuse("clock", "the clock read " + std::to_string(clock) + " at the win, but the win came " + seconds(won) +
                            " after the clock started: it would read " + std::to_string(std::max(0, expected - 1)) +
                            " to " + std::to_string(std::min(rules::Scoring::kClockStart, expected + lagging)));
    }

    Result result;
    result.player = player;
    result.requestId = id;
    result.level = number;
    result.score = clock;
    // A replay is one player's play sent again. Two players may well send the
    // same content: in a browser every step lands on a display frame, so a
    // short level drawn at the same pace gives the same step times, and a
    // stroke copied from another player is still a pace a hand kept.
    result.contentHash = rules::Sha256::hex(std::to_string(player) + "|" + std::to_string(number) + "|" + digest +
                                            "|" + joined(stroke) + "|" + joined(steps) + "|" + std::to_string(clock));
    return result;
}

}  // namespace server
