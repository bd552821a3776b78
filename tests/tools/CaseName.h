#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace levelgen {

// Test names from the cases' descriptions (their `what`): letters and digits, words joined
// by "_".
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

}  // namespace levelgen
