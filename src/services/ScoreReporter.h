#pragma once
// What the game manager needs of the game-services component on
// "serviceManager": a way to send the total score to the leaderboard.
namespace onestroke {

class ScoreReporter {
public:
    virtual void reportScore(int score) = 0;

protected:
    ~ScoreReporter() = default;
};

}  // namespace onestroke
