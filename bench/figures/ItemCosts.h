#pragma once
// What each item of a scene's frame costs on its own, costliest first: the
// draw list of the settled scene painted one item at a time over its clear
// colour, less the empty frame. Run as `figures_bench --item-costs`.
#include <ostream>

namespace bench {

void printItemCosts(std::ostream& out);

}  // namespace bench
