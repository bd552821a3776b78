#pragma once
// What the stroke needs of the ad controller on "serviceManager": a short
// buzz of the device and a chance at an interstitial after a win.
namespace onestroke {

class StrokeEffects {
public:
    virtual void OnVibrate(int milliseconds) = 0;
    virtual void ShowInterstitial() = 0;

protected:
    ~StrokeEffects() = default;
};

}  // namespace onestroke
