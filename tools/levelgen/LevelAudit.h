#pragma once

#include "LevelChecker.h"

#include <string_view>

namespace levelgen {

// Judges a level file by what the next level set must keep beyond the checker's rules: safe
// for a fingertip on a 390-px phone (TouchRules: node distance on crowded boards, links that
// pass a joined node too close), varied (no drawing that repeats most of an earlier one's
// lines, lattice pieces small and at most three of a lattice a page, drawings of more than
// one size a page) and teaching on the first pages (LevelSetRules). The committed file does
// not keep them yet; the audit is the list of what a new one must mend.
class LevelAudit {
public:
    // Lines that do not read as levels are left to the checker.
    static LevelChecker::Report audit(std::string_view content);
};

}  // namespace levelgen
