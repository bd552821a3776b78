#pragma once

#include "LessonBook.h"
#include "LevelChecker.h"

#include "Level.h"
#include "Problem.h"

#include <string_view>
#include <vector>

namespace levelgen {

// Judges a level file by what the next level set must keep beyond the checker's rules: safe
// for a fingertip on a 390-px phone (TouchRules: node distance on crowded boards, links that
// pass a joined node too close), varied (no drawing that repeats most of an earlier one's
// lines, lattice pieces small and at most three of a lattice a page, drawings of more than
// one size a page) and teaching on the first pages (LevelSetRules), its first levels the
// lessons of lessons.json and its later pages a mix of kinds of trap and of hardness
// (KindRules). The committed file does not keep them yet; the audit is the list of what a new
// one must mend.
class LevelAudit {
public:
    // Lines that do not read as levels are left to the checker. The lessons are the committed
    // ones (LessonBook::builtInFile()); each problem of their file is a finding of its own.
    static LevelChecker::Report audit(std::string_view content);
    static LevelChecker::Report audit(std::string_view content, const LessonBook::Result& lessons);
    // What a fingertip makes of one board: crowded nodes and links that pass a joined node.
    static std::vector<Problem> touchProblems(const Level& level);
};

}  // namespace levelgen
