/*
 * Makes drawings out of a figure's lines, with a wanted number of odd points and all in one piece.
 * The constructor builds the tables that the const methods share: which lines must stay, the
 * neighbours of each point, and the short loops of spare lines. cut starts from every line and
 * takes runs and loops away, while grow starts from the first lines alone and toggles runs and
 * loops among the rest. Both keep a drawn flag for each line and a degree for each point in step,
 * and both end in onePiece, which also judges the result of flip.
 */
#include "FigureCutter.h"

#include "Pieces.h"

#include <algorithm>

namespace levelgen {

namespace {

// Every line adds two to the sum of the degrees, so the number of odd points is even and they can
// be paired off by runs.
std::vector<int> oddPointsOf(const std::vector<int>& degree) {
    std::vector<int> odd;
    for (std::size_t p = 0; p < degree.size(); ++p) {
        if (degree[p] % 2 == 1) {
            odd.push_back(static_cast<int>(p));
        }
    }
    return odd;
}

// The lines of the shortest run from start to the first point `isEnd` accepts, over the lines
// `usable` lets through; empty when there is none. from and via are the search's own, one
// entry a point, kept by the caller so that many searches share them.
template <class Usable, class IsEnd>
std::vector<int> shortestRun(const std::vector<std::vector<std::pair<int, int>>>& around, int start,
                             const Usable& usable, const IsEnd& isEnd, std::vector<int>& from, std::vector<int>& via) {
    // from marks the visited points as well as the way back, so it is cleared for each search. via
    // is read only where this search has set from, so its old entries do no harm.
    std::fill(from.begin(), from.end(), -1);
    // Being its own predecessor marks start as visited, so isEnd is never asked about it: a search
    // from one odd point for an odd point finds another one.
    from[static_cast<std::size_t>(start)] = start;
    std::vector<int> queue{start};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        for (const auto& [next, link] : around[static_cast<std::size_t>(at)]) {
            if (!usable(link) || from[static_cast<std::size_t>(next)] >= 0) {
                continue;
            }
            from[static_cast<std::size_t>(next)] = at;
            via[static_cast<std::size_t>(next)] = link;
            if (isEnd(next)) {
                std::vector<int> run;
                // Walks back to start, so the lines come out last first. The callers toggle or
                // remove them all, for which the order does not matter.
                for (int p = next; p != start; p = from[static_cast<std::size_t>(p)]) {
                    run.push_back(via[static_cast<std::size_t>(p)]);
                }
                return run;
            }
            queue.push_back(next);
        }
    }
    return {};
}

}  // namespace

FigureCutter::FigureCutter(const Blueprint& figure)
    : figure_(figure), kept_(figure.links().size(), 0), around_(figure.points().size()) {
    for (const int link : figure.kept()) {
        kept_[static_cast<std::size_t>(link)] = 1;
    }
    // Each line is listed at both of its ends, kept or not; the searches filter by its index k.
    for (std::size_t k = 0; k < figure.links().size(); ++k) {
        const auto [a, b] = figure.links()[k];
        around_[static_cast<std::size_t>(a)].emplace_back(b, static_cast<int>(k));
        around_[static_cast<std::size_t>(b)].emplace_back(a, static_cast<int>(k));
    }
    // Each loop once: from its lowest point, towards the lower of that point's neighbours in it.
    const int points = static_cast<int>(figure.points().size());
    // A points by points table giving the spare line between two points in either order, or -1 for
    // none. Kept lines stay out of it, so no loop found below contains one.
    std::vector<int> spare(static_cast<std::size_t>(points) * static_cast<std::size_t>(points), -1);
    auto spareLink = [&](int a, int b) { return spare[static_cast<std::size_t>(a * points + b)]; };
    for (std::size_t k = 0; k < figure.links().size(); ++k) {
        if (!kept_[k]) {
            const auto [a, b] = figure.links()[k];
            spare[static_cast<std::size_t>(a * points + b)] = static_cast<int>(k);
            spare[static_cast<std::size_t>(b * points + a)] = static_cast<int>(k);
        }
    }
    for (int a = 0; a < points; ++a) {
        for (int b = a + 1; b < points; ++b) {
            if (spareLink(a, b) < 0) {
                continue;
            }
            // c may be lower than b but not than a, which keeps a the lowest point of the loop.
            for (int c = a + 1; c < points; ++c) {
                if (c == b || spareLink(b, c) < 0) {
                    continue;
                }
                // Asking for a < b < c finds each triangle once out of its six orders.
                if (c > b && spareLink(c, a) >= 0) {
                    spareLoops_.push_back({spareLink(a, b), spareLink(b, c), spareLink(c, a)});
                }
                // d above b fixes the direction: the loop 0-1-2-3 is found with b = 1 and d = 3,
                // and its reverse, with b = 3 and d = 1, is passed over.
                for (int d = b + 1; d < points; ++d) {
                    if (d != c && spareLink(c, d) >= 0 && spareLink(d, a) >= 0) {
                        spareLoops_.push_back({spareLink(a, b), spareLink(b, c), spareLink(c, d), spareLink(d, a)});
                    }
                }
            }
        }
    }
}

// Toggles the loop's lines in the caller's drawing and tells whether the result is non-empty and
// in one piece. The change stays even when the answer is false; a second call with the same loop
// undoes it. Each point of a simple loop has two of its lines, so its degree changes by -2, 0 or 2
// and keeps its parity.
bool FigureCutter::flip(const std::vector<int>& loop, std::vector<char>& drawn) const {
    std::vector<int> degree(figure_.points().size(), 0);
    for (const int link : loop) {
        drawn[static_cast<std::size_t>(link)] ^= 1;
    }
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        if (drawn[k]) {
            ++degree[static_cast<std::size_t>(figure_.links()[k].first)];
            ++degree[static_cast<std::size_t>(figure_.links()[k].second)];
        }
    }
    return onePiece(drawn, degree).has_value();
}

// Returns the indices of the lines left, in increasing order, or nothing when the random choices
// lead to no fitting drawing. Kept lines are never left out, and the cutter itself does not
// change, so a caller can try again with further random numbers.
std::optional<std::vector<int>> FigureCutter::cut(int oddPoints, double openness, Random& random) const {
    const std::size_t points = figure_.points().size();
    std::vector<char> drawn(figure_.links().size(), 1);
    std::vector<int> degree(points, 0);
    for (std::size_t p = 0; p < points; ++p) {
        degree[p] = static_cast<int>(around_[p].size());
    }
    auto oddOnes = [&] { return oddPointsOf(degree); };
    auto leaveOut = [&](int link) {
        drawn[static_cast<std::size_t>(link)] = 0;
        --degree[static_cast<std::size_t>(figure_.links()[static_cast<std::size_t>(link)].first)];
        --degree[static_cast<std::size_t>(figure_.links()[static_cast<std::size_t>(link)].second)];
    };
    std::vector<int> from(points);
    std::vector<int> via(points);
    // The lines from start to the first point `isEnd` accepts, over lines that may go and
    // avoiding `barred`; empty when there is none.
    auto runTo = [&](int start, int barred, const auto& isEnd) {
        return shortestRun(
            around_, start,
            [&](int link) {
                return link != barred && drawn[static_cast<std::size_t>(link)] && !kept_[static_cast<std::size_t>(link)];
            },
            isEnd, from, via);
    };
    // Leaving out a run takes one line from each of its two ends and two from each point between,
    // so only the ends change parity. Each pass therefore lowers the odd count by two: from 6 to a
    // wanted 2 takes two passes. The list is rebuilt each time because the degrees have changed.
    for (std::vector<int> odd = oddOnes(); static_cast<int>(odd.size()) > oddPoints; odd = oddOnes()) {
        // The nearest odd point to a random one, over lines that may go.
        const int start = odd[static_cast<std::size_t>(random.below(static_cast<int>(odd.size())))];
        const std::vector<int> run =
            runTo(start, -1, [&](int p) { return degree[static_cast<std::size_t>(p)] % 2 == 1; });
        // The chosen odd point cannot reach another over lines that may go, so this attempt is
        // given up.
        if (run.empty()) {
            return std::nullopt;
        }
        for (const int link : run) {
            leaveOut(link);
        }
    }
    // Leaving out whole loops keeps every point's parity and opens the drawing into loops
    // hung on joints, which is where a stroke can go wrong.
    const int budget = static_cast<int>(openness * static_cast<double>(drawn.size()));
    // The budget is a share of all the figure's lines, not of those still drawn. With 30 lines and
    // openness 0.2 it is 6: a triangle leaves 3, and a loop of four is then passed over.
    int left = budget;
    for (int attempt = 0; attempt < kLoopTries && left > 0; ++attempt) {
        const int link = random.below(static_cast<int>(drawn.size()));
        if (!drawn[static_cast<std::size_t>(link)] || kept_[static_cast<std::size_t>(link)]) {
            continue;
        }
        const auto [a, b] = figure_.links()[static_cast<std::size_t>(link)];
        // Barring the line itself makes the search go round, so the run and the line together form
        // the shortest removable loop through it. The copy of b is needed because C++17 lambdas
        // cannot capture a structured binding by name.
        const std::vector<int> run = runTo(a, link, [b = b](int p) { return p == b; });
        // A loop too long for what is left is skipped rather than ending the search, since a later
        // try may hit a shorter one.
        if (run.empty() || static_cast<int>(run.size()) + 1 > left) {
            continue;
        }
        leaveOut(link);
        for (const int other : run) {
            leaveOut(other);
        }
        left -= static_cast<int>(run.size()) + 1;
    }
    if (oddPoints == 2 && oddOnes().empty()) {
        // A closed drawing opens by leaving out one line the picture can spare.
        std::vector<int> spare;
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            if (drawn[k] && !kept_[k]) {
                spare.push_back(static_cast<int>(k));
            }
        }
        if (spare.empty()) {
            return std::nullopt;
        }
        leaveOut(spare[static_cast<std::size_t>(random.below(static_cast<int>(spare.size())))]);
    }
    // Catches what the steps above do not reach, such as a figure with 2 odd points when 4 are
    // asked for: runs only lower the count.
    if (static_cast<int>(oddOnes().size()) != oddPoints) {
        return std::nullopt;
    }
    return onePiece(drawn, degree);
}

// The first `own` entries of the figure's links start out drawn and the later ones, its inside
// lines, start out missing, so the result depends on the order of that list. Returns the drawn
// lines' indices in increasing order, or nothing when no fitting drawing comes out.
std::optional<std::vector<int>> FigureCutter::grow(int own, int oddPoints, double richness, Random& random) const {
    const std::size_t points = figure_.points().size();
    std::vector<char> drawn(figure_.links().size(), 0);
    std::fill(drawn.begin(), drawn.begin() + own, 1);
    std::vector<int> degree(points, 0);
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        if (drawn[k]) {
            ++degree[static_cast<std::size_t>(figure_.links()[k].first)];
            ++degree[static_cast<std::size_t>(figure_.links()[k].second)];
        }
    }
    // Draws a missing line or removes a drawn one. The change must be read before the flag is
    // toggled. Either way both ends' degrees move by one, so parity turns over whichever state the
    // line was in; this is why the runs below may mix drawn and missing lines.
    auto flip = [&](int link) {
        const int change = drawn[static_cast<std::size_t>(link)] ? -1 : 1;
        drawn[static_cast<std::size_t>(link)] ^= 1;
        degree[static_cast<std::size_t>(figure_.links()[static_cast<std::size_t>(link)].first)] += change;
        degree[static_cast<std::size_t>(figure_.links()[static_cast<std::size_t>(link)].second)] += change;
    };
    auto oddOnes = [&] { return oddPointsOf(degree); };
    std::vector<int> from(points);
    std::vector<int> via(points);
    // The inside lines, drawn or not (and the picture's spare ones when `spare`), from start
    // to the first point `isEnd` accepts, avoiding `barred`; empty when there is none.
    auto runTo = [&](int start, int barred, bool spare, const auto& isEnd) {
        return shortestRun(
            around_, start,
            [&](int link) { return link != barred && !kept_[static_cast<std::size_t>(link)] && (link >= own || spare); },
            isEnd, from, via);
    };
    // Loops first: flipping one keeps every point's parity.
    const int budget = static_cast<int>(richness * static_cast<double>(drawn.size()));
    // The count is of flips, so a line flipped twice counts twice although it is back where it
    // began. The last loop may overshoot: with a budget of 5 and 4 flipped, a loop of four still
    // goes through and makes 8. The limit on tries ends the search where few loops exist.
    for (int attempt = 0, flipped = 0; attempt < kLoopTries && flipped < budget; ++attempt) {
        const int link = random.below(static_cast<int>(drawn.size()));
        if (link < own) {
            continue;
        }
        const auto [a, b] = figure_.links()[static_cast<std::size_t>(link)];
        const std::vector<int> run = runTo(a, link, false, [b = b](int p) { return p == b; });
        if (run.empty()) {
            continue;
        }
        flip(link);
        for (const int other : run) {
            flip(other);
        }
        flipped += static_cast<int>(run.size()) + 1;
    }
    // Flipping a run turns the parity of its two ends and leaves the points between as they were,
    // so each pass makes two odd points even.
    for (std::vector<int> odd = oddOnes(); static_cast<int>(odd.size()) > oddPoints; odd = oddOnes()) {
        const int start = odd[static_cast<std::size_t>(random.below(static_cast<int>(odd.size())))];
        auto isOdd = [&](int p) { return p != start && degree[static_cast<std::size_t>(p)] % 2 == 1; };
        std::vector<int> run = runTo(start, -1, false, isOdd);
        // Only when the inside lines join no pair may the run use the first `own` lines too, and
        // then it can remove some of them. Kept lines stay out of both searches.
        if (run.empty()) {
            run = runTo(start, -1, true, isOdd);
        }
        if (run.empty()) {
            return std::nullopt;
        }
        for (const int link : run) {
            flip(link);
        }
    }
    // One added line raises the degree at each of its two ends by one, which gives the two odd
    // points asked for.
    if (oddPoints == 2 && oddOnes().empty()) {
        // A closed drawing opens with one more line inside it.
        std::vector<int> spare;
        for (std::size_t k = static_cast<std::size_t>(own); k < drawn.size(); ++k) {
            if (!drawn[k]) {
                spare.push_back(static_cast<int>(k));
            }
        }
        if (spare.empty()) {
            return std::nullopt;
        }
        flip(spare[static_cast<std::size_t>(random.below(static_cast<int>(spare.size())))]);
    }
    if (static_cast<int>(oddOnes().size()) != oddPoints) {
        return std::nullopt;
    }
    return onePiece(drawn, degree);
}

// Returns the drawn lines in increasing order if they hang together, or nothing if they do not or
// there are none. `degree` must match `drawn`, since it decides which points count.
std::optional<std::vector<int>> FigureCutter::onePiece(const std::vector<char>& drawn,
                                                       const std::vector<int>& degree) const {
    const std::size_t points = figure_.points().size();
    std::vector<int> links;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        if (drawn[k]) {
            links.push_back(static_cast<int>(k));
        }
    }
    if (links.empty()) {
        return std::nullopt;
    }
    Pieces pieces(points);
    for (const int link : links) {
        const auto [a, b] = figure_.links()[static_cast<std::size_t>(link)];
        pieces.join(a, b);
    }
    const int piece = pieces.root(figure_.links()[static_cast<std::size_t>(links.front())].first);
    // Points without a drawn line are passed over, so leaving a point bare does not split the
    // drawing. Any other point must share the root of the first drawn line.
    for (std::size_t p = 0; p < points; ++p) {
        if (degree[p] > 0 && pieces.root(static_cast<int>(p)) != piece) {
            return std::nullopt;
        }
    }
    return links;
}

}  // namespace levelgen
