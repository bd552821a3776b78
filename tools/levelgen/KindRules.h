#pragma once

#include "DifficultyKinds.h"
#include "LessonBook.h"
#include "Level.h"
#include "Problem.h"

#include <map>
#include <set>
#include <vector>

namespace levelgen {

// The rules of difficulty in kind a level set keeps: its first levels are the lessons, each
// showing its idea, and from the middle of the set on every page mixes kinds of trap and of
// hardness instead of growing one of them.
class KindRules {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kFirstMixedPage = 13;  // from 1, as the level select counts
    static constexpr int kLeastTrapKinds = 4;   // among the page's levels, the wrong start counted
    static constexpr int kLeastHardKinds = 3;

    explicit KindRules(std::vector<Lesson> lessons);

    // The problems of the level at index (from 0) as a lesson, if its place holds one.
    std::vector<Problem> checkLesson(int index, const Level& level) const;
    void remember(int index, const DifficultyKinds& kinds);
    // The problems of the page that starts at `first`, once all of it is remembered.
    std::vector<Problem> checkPage(int first) const;
    // How many kinds of trap and of hardness the page that starts at `first` lacks of what
    // checkPage asks: 0 when it keeps the rule. The generator steers by it.
    int missing(int first) const;

private:
    struct Mix {
        std::set<DifficultyKinds::Trap> traps;
        std::set<DifficultyKinds::Hard> hard;
        int count = 0;  // levels of the page remembered
    };
    Mix mix(int first) const;

    struct Slot {
        std::vector<DifficultyKinds::Trap> traps;
        std::vector<DifficultyKinds::Hard> hard;
    };

    std::vector<Lesson> lessons_;
    std::map<int, Slot> slots_;  // by index
};

}  // namespace levelgen
