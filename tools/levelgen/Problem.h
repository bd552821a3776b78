#pragma once

#include <string>

namespace levelgen {

// One broken rule of one level line: a short rule name and what exactly is wrong.
struct Problem {
    std::string rule;
    std::string detail;
};

}  // namespace levelgen
