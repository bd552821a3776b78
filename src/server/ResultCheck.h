#pragma once
// Judges a played result before it may touch the board: the stroke must win
// its level under the game's own move rules, on the level file the server
// holds, with step times a finger can make and a clock that agrees with them.
// Nothing the client says about its score is believed; the score is the
// clock's reading, rated by the game's scoring.
#include <string>

#include "server/LevelBook.h"
#include "server/Store.h"

namespace server {

class ResultCheck {
public:
    // No step of a stroke comes sooner than this after the one before, by
    // default. Where it comes from is in docs/PERFORMANCE.md: the game's
    // scripted drags take 100 ms a link and more, its autoplay 33 ms.
    static constexpr int kMinStepMs = 50;
    // What a run of steps may be short of that pace by: one late frame,
    // which may reach several nodes at once (the engine counts a frame as a
    // quarter second at most).
    static constexpr int kLateFrameMs = 250;
    // The clock may lag its seconds by one more for every this many ms of
    // play (4 %: a frame a tick at 30 frames a second, and then some).
    static constexpr int kLagMsPerSecond = 25'000;

    ResultCheck(const LevelBook& book, int minStepMs) : book_(book), minStepMs_(minStepMs) {}

    // The result `body` describes, for `player`; throws ApiError (400 for a
    // malformed body, 422 for a result that is not a win as claimed).
    Result check(const std::string& body, std::int64_t player) const;

private:
    const LevelBook& book_;
    int minStepMs_;
};

}  // namespace server
