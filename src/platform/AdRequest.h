#pragma once
// What a load asks the ad network for. A request that names test devices
// gets test ads on those devices only; the plain one is what players get.
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct AdRequest {
    std::vector<std::string> testDevices;

    class Builder {
    public:
        Builder& addTestDevice(std::string deviceId) {
            devices_.push_back(std::move(deviceId));
            return *this;
        }
        AdRequest build() const { return AdRequest{devices_}; }

    private:
        std::vector<std::string> devices_;
    };
};

}  // namespace platform
