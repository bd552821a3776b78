/*
 * Keeps the started coroutines and steps each one when its wait is over. start runs a routine up
 * to its first wait at once; after that resume asks due about each entry and passes the ready ones
 * to step, which records the next wait. Stopping only marks an entry, and compact frees the marked
 * ones when no routine is on the stack.
 */
#include "engine/Routines.h"

#include <algorithm>
#include <limits>

#include "engine/Component.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Sums of many small steps land a hair short of the wake time.
constexpr double kSlack = 1e-9;
}  // namespace

void Routines::start(Component& owner, std::string name, Routine routine) {
    entries_.push_back(std::make_unique<Entry>(Entry{Ref<Component>(&owner), &owner, std::move(name),
                                                     std::move(routine)}));
    Entry& entry = *entries_.back();
    // A routine that finishes in this first step is only marked and stays listed until the next
    // compact.
    step(entry, Phase::Frame);
}

// Resumes the routine once and reads its next wait.
void Routines::step(Entry& entry, Phase phase) {
    // A counter and not a flag: a routine may start another from its body, which nests step calls,
    // and compact must hold off until the outermost one returns.
    ++running_;
    entry.routine.resume();
    --running_;
    if (entry.routine.done()) {
        entry.stopped = true;
        return;
    }
    const Wait& wait = entry.routine.pendingWait();
    const long frame = time_.frameCount();
    entry.kind = wait.kind;
    // Next frame at the earliest, so a wait of 0 seconds or a condition that already holds still
    // gives up one frame.
    entry.wakeFrame = frame + 1;
    switch (wait.kind) {
    case Wait::Kind::Seconds:
        entry.wakeAt = time_.time() + wait.seconds;
        break;
    case Wait::Kind::SecondsRealtime:
        entry.wakeAt = time_.realtimeSinceStartup() + wait.seconds;
        break;
    case Wait::Kind::NextFrame:
        break;
    case Wait::Kind::EndOfFrame:
        // Asked for in frame 7 before the end-of-frame pass, the wait ends in frame 7; asked for
        // by a step of that pass or after it, in frame 8. The phase is tested as well because
        // endOfFrameDone_ is set only when the pass is over.
        entry.wakeFrame = (phase == Phase::EndOfFrame || endOfFrameDone_ >= frame) ? frame + 1 : frame;
        break;
    case Wait::Kind::Condition:
        break;
    }
    entry.condition = wait.condition;
}

double Routines::secondsUntilDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& entry : entries_) {
        if (entry->stopped || !entry->owner) continue;
        switch (entry->kind) {
        // Dividing by the time scale turns scaled seconds into real ones: 3 left at scale 2 are
        // due in 1.5.
        case Wait::Kind::Seconds:
            // Paused, scaled time never gets there by itself.
            if (time_.timeScale() > 0.f) soonest = std::min(soonest, (entry->wakeAt - time_.time()) / time_.timeScale());
            break;
        case Wait::Kind::SecondsRealtime:
            soonest = std::min(soonest, entry->wakeAt - time_.realtimeSinceStartup());
            break;
        case Wait::Kind::NextFrame:
            return 0.0;
        case Wait::Kind::Condition:
            if (entry->condition()) return 0.0;
            break;
        case Wait::Kind::EndOfFrame:
            break;
        }
    }
    // An overdue wait gives a negative difference, which counts as due now.
    return std::max(soonest, 0.0);
}

bool Routines::due(const Entry& entry, Phase phase) const {
    // Tested before the condition is asked, so a condition that captures a destroyed owner is not
    // called.
    if (entry.stopped || !entry.owner || time_.frameCount() < entry.wakeFrame) {
        return false;
    }
    switch (entry.kind) {
    case Wait::Kind::Seconds:
        return phase == Phase::Frame && time_.time() + kSlack >= entry.wakeAt;
    case Wait::Kind::SecondsRealtime:
        return phase == Phase::Frame && time_.realtimeSinceStartup() + kSlack >= entry.wakeAt;
    case Wait::Kind::NextFrame:
        return phase == Phase::Frame;
    case Wait::Kind::EndOfFrame:
        return phase == Phase::EndOfFrame;
    case Wait::Kind::Condition:
        return phase == Phase::Frame && entry.condition();
    }
    return false;
}

void Routines::resume(Phase phase) {
    // Routines started during this pass have already run their first step.
    for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
        // Looked up by index each time, since a step may add entries and reallocate the vector,
        // which would break iterators.
        Entry& entry = *entries_[i];
        if (due(entry, phase)) {
            step(entry, phase);
        }
    }
    if (phase == Phase::EndOfFrame) {
        endOfFrameDone_ = time_.frameCount();
    }
    compact();
}

void Routines::stop(const Component& owner, std::string_view name) {
    for (auto& entry : entries_) {
        // ownerKey is only compared, never dereferenced, so it may outlast its component. Names
        // need not be unique: every match is stopped.
        if (entry->ownerKey == &owner && entry->name == name) {
            entry->stopped = true;
        }
    }
    compact();
}

void Routines::stopAll(const Component& owner) {
    for (auto& entry : entries_) {
        if (entry->ownerKey == &owner) {
            entry->stopped = true;
        }
    }
    compact();
}

bool Routines::isRunning(const Component& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        // The handle is tested too, because a new component may get the address of a destroyed
        // one.
        return entry->ownerKey == &owner && entry->name == name && !entry->stopped && entry->owner;
    });
}

std::size_t Routines::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
        return !entry->stopped && entry->owner;
    }));
}

// Frees finished and stopped routines, unless one is running right now: its
// frame (or that of the routine that stopped it) may still be on the stack.
void Routines::compact() {
    if (running_ > 0) {
        return;
    }
    // Erasing an entry destroys its coroutine frame and the locals in it; the others keep their
    // order.
    std::erase_if(entries_, [](const auto& entry) { return entry->stopped || !entry->owner; });
}

}  // namespace engine
