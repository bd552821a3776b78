// What the game says of an X error it lives through.
#include "sdl/X11Errors.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace sdl {
namespace {

// Two errors are of one kind when the request matches, whatever resource they hit. `again` differs
// from `raced` only in its resource, so `report` returns false and logs nothing. `other` keeps the
// first field at 3 but comes from request 15, which is enough to make it a new kind.
TEST(X11Errors, EachKindOfErrorIsLoggedOnceAsAWarning) {
    X11Errors errors([] {});
    const X11Errors::Error raced{3, 40, 0x200a5a, "BadWindow (invalid Window parameter)", "X_TranslateCoords"};
    X11Errors::Error again = raced;
    again.resource = 0x200b00;
    X11Errors::Error other = raced;
    other.request = 15;
    other.requestName = "X_QueryTree";

    engine::Log::Capture log;
    EXPECT_TRUE(errors.report(raced));
    EXPECT_FALSE(errors.report(again)) << "the same kind on another window";
    EXPECT_TRUE(errors.report(other));
    // An assertion, since the lines below index the log.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0],
              "[warn] X error BadWindow (invalid Window parameter) from request 40 (X_TranslateCoords) on resource "
              "0x200a5a; ignored, the game goes on (further ones of this kind are not logged)");
    EXPECT_TRUE(log.lines()[1].find("request 15 (X_QueryTree)") != std::string::npos) << log.lines()[1];
}

}  // namespace
}  // namespace sdl
