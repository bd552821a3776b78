#pragma once
// The seed of a test that tries random moments or inputs: ONESTROKE_TEST_SEED
// when it is set (to replay a failure), else a fresh one. Either way it is
// printed, with the line that replays it, before the test uses it.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace onestroke::testing {

inline unsigned testSeed() {
    unsigned seed = 0;
    const char* given = std::getenv("ONESTROKE_TEST_SEED");
    if (given && *given) {
        seed = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    } else {
        seed = std::random_device{}();
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::printf("seed %u (replay: ONESTROKE_TEST_SEED=%u ... --gtest_filter=%s.%s)\n", seed, seed,
                test ? test->test_suite_name() : "*", test ? test->name() : "*");
    std::fflush(stdout);
    return seed;
}

}  // namespace onestroke::testing
