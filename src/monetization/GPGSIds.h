#pragma once
// The game services' identifiers of this game. The leaderboard in use is the
// setting "leaderBoardId"; this is the value it was registered with.
namespace onestroke {

class GPGSIds {
public:
    static constexpr const char* leaderboard_best_score = "lbOnestrokeBest_Q1";
};

}  // namespace onestroke
