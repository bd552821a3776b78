/*
 * Judges a level set by its kinds of difficulty: single levels against the lesson graphs, and
 * whole pages by how many distinct kinds of trap and hardness they mix. The page rules see only
 * what remember() has put into slots_, so a level must be remembered before its page is judged.
 * checkPage() words the shortfall as problems while missing() gives it as a number, both from the
 * same mix() and the same thresholds.
 */
#include "KindRules.h"

#include "GraphForm.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace levelgen {

KindRules::KindRules(std::vector<Lesson> lessons) : lessons_(std::move(lessons)) {}

std::vector<Problem> KindRules::checkLesson(int index, const Level& level) const {
    // With kFirstLevel 2, index 0 gives -1 and holds no lesson, while index 1 gives lesson 0.
    const int lesson = index + 1 - LessonBook::kFirstLevel;
    if (lesson < 0 || lesson >= static_cast<int>(lessons_.size())) {
        return {};
    }
    const Lesson& wanted = lessons_[static_cast<std::size_t>(lesson)];
    const std::string what = "\"" + wanted.name + "\" (" + wanted.idea + ")";
    if (!GraphForm::same(level, wanted.level)) {
        return {{"lesson", "level " + std::to_string(index + 1) + " must be the lesson " + what +
                               " of lessons.json; its graph is another"}};
    }
    // The drawing may be placed otherwise than the lesson's, so it is judged as it stands.
    std::vector<Problem> problems = LessonBook::showsIdea(wanted.idea, level);
    for (Problem& problem : problems) {
        problem.detail = "the lesson " + what + ": " + problem.detail;
    }
    return problems;
}

// Storing by index replaces an earlier entry, so a level swapped for another at the same place is
// not counted twice.
void KindRules::remember(int index, const DifficultyKinds& kinds) { slots_[index] = {kinds.traps(), kinds.hard()}; }

KindRules::Mix KindRules::mix(int first) const {
    Mix mix;
    // The map is sorted by index, so the walk starts at the page's first remembered level and
    // stops at the next page; places without an entry only leave count lower.
    for (auto it = slots_.lower_bound(first); it != slots_.end() && it->first < first + kPageSize; ++it) {
        mix.traps.insert(it->second.traps.begin(), it->second.traps.end());
        mix.hard.insert(it->second.hard.begin(), it->second.hard.end());
        ++mix.count;
    }
    return mix;
}

int KindRules::missing(int first) const {
    if (first / kPageSize + 1 < kFirstMixedPage) {
        return 0;
    }
    // Unlike checkPage(), this also judges a page that is only partly remembered, counting what it
    // holds so far.
    const Mix found = mix(first);
    // Each shortfall stops at 0, so a surplus of one sort cannot pay for the other: 5 trap kinds
    // and 1 hardness kind give 0 + 2 = 2.
    return std::max(0, kLeastTrapKinds - static_cast<int>(found.traps.size())) +
           std::max(0, kLeastHardKinds - static_cast<int>(found.hard.size()));
}

std::vector<Problem> KindRules::checkPage(int first) const {
    // Index 120 is on page 120 / 10 + 1 = 13, the first that must mix; index 110 starts page 12
    // and is let through.
    const int page = first / kPageSize + 1;
    if (page < kFirstMixedPage) {
        return {};
    }
    const auto [traps, hard, count] = mix(first);
    std::vector<Problem> problems;
    if (count < kPageSize) {
        return problems;  // a page with lines that are no levels is the checker's to report
    }
    if (static_cast<int>(traps.size()) < kLeastTrapKinds) {
        problems.push_back({"trap mix", "the kinds of trap on page " + std::to_string(page) + ": " + DifficultyKinds::names(traps, ", ", "none") +
                                            " (" + std::to_string(traps.size()) + "); at least " +
                                            std::to_string(kLeastTrapKinds) + " needed from page " +
                                            std::to_string(kFirstMixedPage) + " on"});
    }
    if (static_cast<int>(hard.size()) < kLeastHardKinds) {
        problems.push_back({"hardness mix", "what the levels of page " + std::to_string(page) + " are hard by: " +
                                                DifficultyKinds::names(hard, ", ", "none") + " (" + std::to_string(hard.size()) + "); at least " +
                                                std::to_string(kLeastHardKinds) + " kinds needed from page " +
                                                std::to_string(kFirstMixedPage) + " on"});
    }
    return problems;
}

}  // namespace levelgen
