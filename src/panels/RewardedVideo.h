#pragma once
// What the hint panel needs of the ad controller on "serviceManager": a
// rewarded video on request. The hint panel's reward_tip is called back once
// a video has been watched to the end.
namespace onestroke {

class RewardedVideo {
public:
    virtual void ViewRewardVideo() = 0;

protected:
    ~RewardedVideo() = default;
};

}  // namespace onestroke
