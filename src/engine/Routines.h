#pragma once
// The engine's list of running routines, resumed in the order they were
// started. A routine whose owner is destroyed, deactivated or told to stop is
// only marked; its frame is freed between passes, never while it runs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Component;
class Time;

class Routines {
public:
    explicit Routines(const Time& time) : time_(time) {}

    enum class Phase { Frame, EndOfFrame };

    void start(Component& owner, std::string name, Routine routine);
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    bool isRunning(const Component& owner, std::string_view name) const;
    std::size_t count() const;
    // Real seconds until the first routine is due: 0 for a next-frame wait
    // or a condition that holds, infinity when none is timed. End-of-frame
    // waits run with whatever frame comes next and count for nothing, and so
    // does a condition that does not hold: only a frame can change it.
    double secondsUntilDue() const;

    // Resumes every routine whose wait is over: time and frame waits in the
    // Frame pass, end-of-frame waits in the EndOfFrame pass.
    void resume(Phase phase);

private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        Routine routine;
        Wait::Kind kind = Wait::Kind::NextFrame;
        double wakeAt = 0.0;  // scaled or real seconds, by kind
        std::function<bool()> condition = nullptr;
        long wakeFrame = 0;   // earliest frame to resume in
        bool stopped = false;
    };

    void step(Entry& entry, Phase phase);
    bool due(const Entry& entry, Phase phase) const;
    void compact();

    const Time& time_;
    // Boxed, so starting a routine from inside one never moves a running entry.
    std::vector<std::unique_ptr<Entry>> entries_;
    int running_ = 0;
    long endOfFrameDone_ = 0;  // the last frame whose end-of-frame pass ran
};

}  // namespace engine
