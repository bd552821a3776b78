#include "DifficultyCurve.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

constexpr int kLastCrossingPage = 13;
constexpr double kPicturedLinkWeight = 0.4;

// The first page teaches: a triangle, a square, then one link more now and then, and the
// first start at an odd node on the fourth level.
constexpr int kFirstPageLinks[DifficultyCurve::kPageSize] = {3, 4, 5, 6, 6, 7, 7, 8, 8, 6};
constexpr bool kFirstPageOdd[DifficultyCurve::kPageSize] = {false, false, false, true, false,
                                                            true,  false, true,  true, false};

// From 8 links a level on the second page to 15 on the last page of patterns, and from 20 on
// the first pictured page, whose figures have their outlines to draw, to 24 on the last.
double pageLinks(int page) {
    const int firstPictured = DifficultyCurve::kPages - DifficultyCurve::kPicturedPages;
    return page < firstPictured
               ? 8.0 + 7.0 * (page - 1) / static_cast<double>(firstPictured - 2)
               : 20.0 + 4.0 * (page - firstPictured) / static_cast<double>(DifficultyCurve::kPicturedPages - 1);
}

}  // namespace

LevelTarget DifficultyCurve::at(int index) {
    const int page = index / kPageSize;
    const int slot = index % kPageSize;
    LevelTarget target;
    target.breather = slot == kPageSize - 1;
    if (page == 0) {
        target.teaching = true;
        target.links = kFirstPageLinks[slot];
        target.oddNodes = kFirstPageOdd[slot] ? 2 : 0;
    } else {
        // Within a page the links rise around the page's mean; the breather has fewer.
        const double mean = pageLinks(page);
        const double spread = 1.0 + 0.06 * mean;
        const double drop = std::max(2.0, 0.15 * mean);
        target.links = static_cast<int>(std::lround(target.breather ? mean - drop : mean + spread * (slot - 4) / 4.0));
        // Three levels a page start at an odd node at first, six from the fourth page on,
        // spread over the page by a stride that visits every slot.
        const int oddLevels = std::min(6, 3 + page / 3);
        target.oddNodes = (7 * slot + 3 * page) % kPageSize < oddLevels ? 2 : 0;
    }
    // Crossing links come with the fourth page: one level a page, up to five, each with a
    // few more crossings allowed as the pages go by. Breathers never cross, and neither do
    // the last pages: a crossing shape is rarely a tree of loops, which those pages need.
    const int crossingLevels = page < 3 || page >= kLastCrossingPage ? 0 : std::min(5, 1 + (page - 3) / 3);
    if (!target.breather && (3 * slot + page) % kPageSize < crossingLevels) {
        target.minCrossings = 1;
        target.maxCrossings = std::min(8, 1 + (page - 3) / 2);
    }
    // Lattices of four points a side from the third page, five from the sixth, six from
    // the thirteenth.
    target.maxSpan = page < 2 ? 3 : page < 5 ? 4 : 5;
    // Trees of loops come in from the second page and make most shapes of the last ones.
    target.branching = std::min(1.0, page / static_cast<double>(DifficultyCurve::kPages - 4));
    // The share of random players who finish falls by the same factor from page to page,
    // from nearly all on the first page to about one in eighty on the last. The late pages
    // come out above the plan, since few shapes of their size are that hard; aiming low
    // keeps them falling, and the generator remakes a page that does not.
    // The pictured pages, a theme each, cannot go as far below the page before as patterns
    // can: the share falls by one factor a page to the first of them and by a gentler one
    // over them.
    const double first = 0.97;
    const double pictured = 0.47;
    const double last = 0.30;
    const int firstPictured = kPages - kPicturedPages;
    target.finishShare =
        page < firstPictured
            ? first * std::pow(pictured / first, page / static_cast<double>(firstPictured))
            : pictured * std::pow(last / pictured, (page - firstPictured) / static_cast<double>(kPicturedPages - 1));
    target.linkWeight = page >= firstPictured ? kPicturedLinkWeight : target.linkWeight;
    if (target.breather) {
        target.finishShare = std::min(1.0, target.finishShare * 1.35);
    }
    return target;
}

}  // namespace levelgen
