/*
 * Turns JSON theme files into blueprints that levels can be cut from, and gathers what is wrong
 * with them as a list of problems instead of stopping at the first. A folder's files are parsed
 * one by one in sorted order, and each named figure gets its own reader, which loads points, then
 * links, then the kept lines, and only then measures the drawing. These steps share the reader's
 * lists and its failure flag, so their order matters. Once the themes are merged, figures that
 * repeat an earlier drawing are taken out. Callers can take the partial result with its problems,
 * or ask for the themes alone and get an exception if there is any problem.
 */
#include "FigureLibrary.h"

#include "DrawingMatch.h"
#include "LevelGenerator.h"
#include "LevelRules.h"
#include "LevelSetRules.h"
#include "Pieces.h"
#include "TouchRules.h"
#include "engine/FileReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace levelgen {

namespace {

using json = nlohmann::json;

// The number is an angle in degrees and the flag marks a reflection. For a reflection the angle is
// that of the mirror line, so 90 is an upright line that swaps left and right; for a turn it is
// the angle turned.
const Symmetry kLeftRight{90, true};
const Symmetry kUpDown{0, true};

// The longest coordinate a figure may use: far beyond any drawing that fits a fingertip, and
// small enough that every whole or half value is exact.
constexpr double kFarthest = 1000;

// What a symmetry name in a theme file stands for: the name handed to Blueprint, and the
// symmetries the points and links are then tested against. The two can differ, since "none"
// becomes "free" and "updown" becomes "mirror".
struct NamedGroup {
    std::string name;  // as Blueprint names it
    std::vector<Symmetry> symmetries;
};

// Returns nothing for a name it does not know, which the reader reports as a symmetry problem.
// "none" is a known name with an empty list, so it must not be confused with that case.
std::optional<NamedGroup> groupNamed(const std::string& name) {
    if (name == "none") {
        return NamedGroup{"free", {}};
    }
    // The generator weighs a mirror by its name alone; which way it reflects is the figure's.
    if (name == "mirror") {
        return NamedGroup{"mirror", {kLeftRight}};
    }
    if (name == "updown") {
        return NamedGroup{"mirror", {kUpDown}};
    }
    // Has to come before the general C and D case, which would also accept "D2" but describe it by
    // a half turn and one mirror instead of two mirrors.
    if (name == "D2") {
        return NamedGroup{"D2", {kLeftRight, kUpDown}};
    }
    if (name.size() == 2 && (name[0] == 'C' || name[0] == 'D') && name[1] >= '2' && name[1] <= '8') {
        // The digit is how many times the figure repeats in a full circle: "C4" gives 360 / 4 = 90
        // degrees, "C3" gives 120. The smallest turn is listed alone, as repeating it yields the
        // others; a D group adds one mirror, and combining that with the turn yields its other
        // mirrors.
        const double turn = 360.0 / (name[1] - '0');
        std::vector<Symmetry> symmetries{{turn, false}};
        if (name[0] == 'D') {
            symmetries.push_back(kLeftRight);
        }
        return NamedGroup{name, symmetries};
    }
    return std::nullopt;
}

// Uses %g so that messages show 12 rather than 12.000000 and 2.5 rather than 2.500000. It keeps
// six significant digits, so the text is for reading and not for exact comparison.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string pointText(const std::vector<Point>& points, int k) {
    const Point p = points[static_cast<std::size_t>(k)];
    return "point " + std::to_string(k) + " (" + number(p.x) + ", " + number(p.y) + ")";
}

// "fish 2" and "fish" are one drawing.
std::string familyOf(const std::string& theme, const std::string& name) {
    std::string base = name;
    const std::size_t space = base.find_last_of(' ');
    // Only a last word made wholly of digits is cut off. "fish 2" becomes "fish", while "fish 2b",
    // a name without a space and a name ending in a space stay whole; without the length test,
    // all_of would accept the empty ending of the last one.
    if (space != std::string::npos && space + 1 < base.size() &&
        std::all_of(base.begin() + static_cast<std::ptrdiff_t>(space) + 1, base.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        base.erase(space);
    }
    return theme + " " + base;
}

// Collects the problems of one figure and says whether there were any.
class FigureReader {
public:
    // The file name and the problem list are held by reference and must outlive the reader; the
    // list is shared by all figures of a file. One reader serves one figure, since points, links
    // and the failure flag are never reset.
    FigureReader(const std::string& file, std::string figure, std::vector<FigureLibrary::Problem>& problems)
        : file_(file), figure_(std::move(figure)), problems_(problems) {}

    void fail(const std::string& rule, const std::string& detail) {
        problems_.push_back({file_, figure_, rule, detail});
        failed_ = true;
    }
    bool failed() const { return failed_; }

    std::optional<Blueprint> read(const json& entry, const std::string& theme);

private:
    bool readPoints(const json& list);
    bool readLinks(const json& list);
    void readKeep(const json& list);
    void checkPlaces();
    void checkSpacing();
    void checkFingers();
    void checkAngles();
    void checkConnected();
    void checkKeepable();

    const std::string& file_;
    std::string figure_;
    std::vector<FigureLibrary::Problem>& problems_;
    // Kept apart from problems_, which may already hold entries of earlier figures: a non-empty
    // list does not mean that this figure failed.
    bool failed_ = false;

    std::vector<Point> points_;
    // Each pair has its smaller point first and no pair occurs twice. readKeep searches by that
    // order, and checkAngles counts on two links sharing at most one point.
    std::vector<std::pair<int, int>> links_;
    // Indices into links_, not positions in the file's list; the two drift apart once a repeated
    // link has been skipped.
    std::vector<int> kept_;
};

// Stops at the first bad point, because links refer to points by position and skipping one would
// shift the numbers of those after it. An empty list is refused too, so later checks can rely on
// point 0 being there.
bool FigureReader::readPoints(const json& list) {
    if (!list.is_array() || list.empty()) {
        fail("points", "\"points\" must be a list of [x, y] pairs");
        return false;
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        const json& p = list[k];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            fail("points", "point " + std::to_string(k) + " is not an [x, y] pair of numbers");
            return false;
        }
        const double x = p[0].get<double>();
        const double y = p[1].get<double>();
        // Halves keep the middle of a figure's box on the lattice, where mirrors are exact.
        for (const double v : {x, y}) {
            // Doubling turns an allowed value into a whole number: 2.5 gives 5 and passes, 0.25
            // gives 0.5, which rounds to 1 and is refused. The exact comparison works because
            // kFarthest keeps the values small.
            if (!std::isfinite(v) || std::abs(v) > kFarthest || std::round(2 * v) != 2 * v) {
                fail("points", "point " + std::to_string(k) + " has " + number(v) +
                                   "; coordinates are whole or half numbers up to " + number(kFarthest));
                return false;
            }
        }
        points_.push_back({x, y});
    }
    return true;
}

bool FigureReader::readLinks(const json& list) {
    if (!list.is_array() || list.empty()) {
        fail("links", "\"links\" must be a list of [a, b] pairs of point numbers");
        return false;
    }
    std::set<std::pair<int, int>> seen;
    const auto count = static_cast<std::int64_t>(points_.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        const json& l = list[k];
        if (!l.is_array() || l.size() != 2 || !l[0].is_number_integer() || !l[1].is_number_integer()) {
            fail("links", "link " + std::to_string(k) + " is not an [a, b] pair of point numbers");
            return false;
        }
        // Read as 64-bit numbers and narrowed to int only after the range check. Narrowed first, a
        // number such as 4294967296 could wrap to 0 and pass as a real point.
        const auto a = l[0].get<std::int64_t>();
        const auto b = l[1].get<std::int64_t>();
        if (a < 0 || b < 0 || a >= count || b >= count) {
            fail("links", "link " + std::to_string(k) + " [" + std::to_string(a) + ", " + std::to_string(b) +
                              "] names a point that is not there; the points are 0 to " + std::to_string(count - 1));
            return false;
        }
        if (a == b) {
            fail("links", "link " + std::to_string(k) + " joins point " + std::to_string(a) + " to itself");
            return false;
        }
        // Ordering the ends makes [3, 1] and [1, 3] the same entry, so a line given again in the
        // other direction is found as a repeat.
        const std::pair<int, int> ends{static_cast<int>(std::min(a, b)), static_cast<int>(std::max(a, b))};
        if (!seen.insert(ends).second) {
            fail("repeated link", "link " + std::to_string(k) + " joins points " + std::to_string(ends.first) +
                                      " and " + std::to_string(ends.second) + " again");
            // A repeat fails the figure but does not stop the reading: the list without it is
            // still sound, so the remaining links can be checked in the same run.
            continue;
        }
        links_.push_back(ends);
    }
    return true;
}

void FigureReader::readKeep(const json& list) {
    if (!list.is_array()) {
        fail("keep", "\"keep\" must be a list of [a, b] pairs that are links");
        return;
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        const json& l = list[k];
        const bool pair = l.is_array() && l.size() == 2 && l[0].is_number_integer() && l[1].is_number_integer();
        // A malformed entry becomes -1, -1. No link has a negative end, so the search misses and
        // the entry is reported below in the same way as a pair that is not a link.
        const std::int64_t a = pair ? l[0].get<std::int64_t>() : -1;
        const std::int64_t b = pair ? l[1].get<std::int64_t>() : -1;
        const auto it = std::find_if(links_.begin(), links_.end(), [&](const std::pair<int, int>& link) {
            return link.first == std::min(a, b) && link.second == std::max(a, b);
        });
        if (it == links_.end()) {
            fail("keep", "entry " + std::to_string(k) + " of \"keep\" is " + l.dump() + ", which is not a link");
            continue;
        }
        kept_.push_back(static_cast<int>(it - links_.begin()));
    }
}

// A link drawn over a point would hide a node under a line, or end a stroke at the node.
void FigureReader::checkPlaces() {
    const Box box = boxAround(points_);
    // Distances are measured in level units, as if the longer side of the box were kShapeSize. The
    // tiny lower bound avoids a division by zero when all points lie in one place, which the next
    // loop then reports.
    const double scale = LevelGenerator::kShapeSize / std::max({box.width(), box.height(), 1e-9});
    for (std::size_t a = 0; a < points_.size(); ++a) {
        for (std::size_t b = a + 1; b < points_.size(); ++b) {
            // Exact comparison is enough here, as readPoints lets in only whole and half numbers.
            if (points_[a].x == points_[b].x && points_[a].y == points_[b].y) {
                fail("same place", pointText(points_, static_cast<int>(a)) + " and point " + std::to_string(b) +
                                       " coincide");
            }
        }
    }
    for (const auto& [a, b] : links_) {
        for (std::size_t k = 0; k < points_.size(); ++k) {
            const int p = static_cast<int>(k);
            // A link's own ends are at distance 0 from it and would always be reported.
            if (p == a || p == b) {
                continue;
            }
            const double gap = distanceToSegment(points_[k], points_[static_cast<std::size_t>(a)],
                                                 points_[static_cast<std::size_t>(b)]) *
                               scale;
            if (gap < LevelRules::kMinLinkClearance) {
                fail("node on link", "link [" + std::to_string(a) + ", " + std::to_string(b) + "] passes " +
                                         pointText(points_, p) + " at " + number(std::round(gap)) +
                                         " level units, less than " + number(LevelRules::kMinLinkClearance));
            }
        }
    }
}

// Scaled to the board, the figure's points must stay a fingertip apart.
void FigureReader::checkSpacing() {
    const Box box = boxAround(points_);
    const double longer = std::max(box.width(), box.height());
    if (points_.size() < 2 || longer == 0) {
        return;
    }
    // The limit is given in level units and is turned back into the figure's own units, so the
    // message speaks in the numbers its file uses. A limit of a fifth of kShapeSize becomes 2 for
    // a figure 10 long.
    const double least = TouchRules::nodeDistance(points_.size()) / LevelGenerator::kShapeSize * longer;
    double nearest = longer;
    std::pair<int, int> pair{0, 1};
    for (std::size_t a = 0; a < points_.size(); ++a) {
        for (std::size_t b = a + 1; b < points_.size(); ++b) {
            const double d = distance(points_[a], points_[b]);
            // Points at distance 0 are left to checkPlaces; counted here, they would hide the
            // nearest pair that is really apart.
            if (d > 0 && d < nearest) {
                nearest = d;
                pair = {static_cast<int>(a), static_cast<int>(b)};
            }
        }
    }
    // The small allowance keeps rounding from failing a figure that sits exactly on the limit.
    if (nearest < least - 1e-9) {
        fail("spacing", "points " + std::to_string(pair.first) + " and " + std::to_string(pair.second) + " are " +
                            number(nearest) + " apart; a figure " + number(longer) + " long with " +
                            std::to_string(points_.size()) + " points needs " + number(least));
    }
}

// Judged as the level checker judges a board: drawn whole, the figure fills the board's shape
// size, and a finger tracing any of its lines must not stray into a point joined to its ends.
void FigureReader::checkFingers() {
    const Box box = boxAround(points_);
    const double longer = std::max(box.width(), box.height());
    if (longer == 0) {
        return;
    }
    const double scale = LevelGenerator::kShapeSize / longer;
    std::vector<Point> placed;
    for (const Point p : points_) {
        // Moves the box's corner to 0, 0 and stretches the longer side to kShapeSize. The order of
        // the points is unchanged, so the link and node numbers in a slip can be looked up
        // directly in links_ and points_.
        placed.push_back({(p.x - box.minX) * scale, (p.y - box.minY) * scale});
    }
    for (const TouchRules::Slip& slip : TouchRules::slips(placed, links_)) {
        const auto& [a, b] = links_[static_cast<std::size_t>(slip.link)];
        fail("finger margin", "link [" + std::to_string(a) + ", " + std::to_string(b) + "] passes " +
                                  pointText(points_, slip.node) + ", which is joined to its ends, with " +
                                  number(std::round(slip.spare)) + " level units to spare outside its touch area; " +
                                  number(std::round(TouchRules::kStray)) + " are needed");
    }
}

// A level keeping two lines that meet more sharply than the level rules allow breaks them.
void FigureReader::checkAngles() {
    for (std::size_t i = 0; i < links_.size(); ++i) {
        for (std::size_t j = i + 1; j < links_.size(); ++j) {
            const auto [a, b] = links_[i];
            const auto [c, d] = links_[j];
            // The point both links end at, or -1 if they do not meet. For [0, 3] and [3, 5] it is
            // 3; the other ends are then 0 and 5, and the angle is measured at 3 between them.
            const int shared = a == c || a == d ? a : b == c || b == d ? b : -1;
            if (shared < 0) {
                continue;
            }
            const int first = shared == a ? b : a;
            const int second = shared == c ? d : c;
            const auto at = [this](int k) { return points_[static_cast<std::size_t>(k)]; };
            const double angle = angleAt(at(shared), at(first), at(second));
            if (angle < LevelRules::kMinAngle) {
                fail("sharp angle", "links [" + std::to_string(a) + ", " + std::to_string(b) + "] and [" +
                                        std::to_string(c) + ", " + std::to_string(d) + "] meet at " +
                                        pointText(points_, shared) + " at " + number(std::round(angle)) +
                                        " degrees, less than " + number(LevelRules::kMinAngle));
            }
        }
    }
}

void FigureReader::checkConnected() {
    Pieces pieces(points_.size());
    for (const auto& [a, b] : links_) {
        pieces.join(a, b);
    }
    for (std::size_t k = 0; k < points_.size(); ++k) {
        // Point 0's piece stands for the whole drawing, and a point without links is a piece of
        // its own. Only the first point outside is named, since one missing line may cut off many
        // points at once.
        if (pieces.root(static_cast<int>(k)) != pieces.root(0)) {
            fail("connected", pointText(points_, static_cast<int>(k)) + " is not joined to point 0 by any lines");
            return;
        }
    }
}

// A level is cut from the figure by leaving out lines it does not keep, and a single stroke has
// at most two odd points. So the drawing's odd points must pair up, all but two, over lines
// that may go: a group of points joined by such lines that holds an odd number of them keeps
// one odd whatever is left out.
void FigureReader::checkKeepable() {
    // Leaving out a line changes the parity of both its ends, and both lie in the same group, so
    // whether a group holds an even or odd number of odd points never changes. Take a centre
    // joined to four tips: with all four lines kept, each tip is a group of its own and four stay
    // stuck, which fails. With two kept, the other two tips share a group with the centre and pair
    // up, leaving two, which passes.
    constexpr std::size_t kMostOddPoints = 2;
    std::vector<int> degree(points_.size(), 0);
    for (const auto& [a, b] : links_) {
        ++degree[static_cast<std::size_t>(a)];
        ++degree[static_cast<std::size_t>(b)];
    }
    std::vector<char> kept(links_.size(), 0);
    for (const int link : kept_) {
        kept[static_cast<std::size_t>(link)] = 1;
    }
    Pieces pieces(points_.size());
    for (std::size_t k = 0; k < links_.size(); ++k) {
        // Only lines that may go join the groups. A kept line still counts in the degrees above
        // but cannot be used to pair up its ends.
        if (!kept[k]) {
            pieces.join(links_[k].first, links_[k].second);
        }
    }
    std::vector<int> odd(points_.size(), 0);
    for (std::size_t k = 0; k < points_.size(); ++k) {
        if (degree[k] % 2 == 1) {
            ++odd[static_cast<std::size_t>(pieces.root(static_cast<int>(k)))];
        }
    }
    std::vector<int> stuck;  // one odd point of each group that keeps one
    for (std::size_t k = 0; k < points_.size(); ++k) {
        if (degree[k] % 2 == 1 && odd[static_cast<std::size_t>(pieces.root(static_cast<int>(k)))] % 2 == 1) {
            // Clearing the count makes the group even, so its other odd points are passed over and
            // it is listed once.
            odd[static_cast<std::size_t>(pieces.root(static_cast<int>(k)))] = 0;
            stuck.push_back(static_cast<int>(k));
        }
    }
    if (stuck.size() > kMostOddPoints) {
        std::string where;
        for (const int k : stuck) {
            where += (where.empty() ? "" : ", ") + pointText(points_, k);
        }
        fail("keep", std::to_string(stuck.size()) + " points stay odd whatever lines a level leaves out, since no lines "
                     "that may go pair them up (" + where + "); a level has at most " +
                     std::to_string(kMostOddPoints) + ": keep fewer lines there");
    }
}

std::optional<Blueprint> FigureReader::read(const json& entry, const std::string& theme) {
    static const std::set<std::string> kFields{"name", "symmetry", "points", "links", "keep", "breather"};
    for (const auto& [key, value] : entry.items()) {
        if (kFields.count(key) == 0) {
            fail("fields", "unknown field \"" + key + "\"");
        }
    }
    const std::string symmetryName =
        entry.contains("symmetry") && entry["symmetry"].is_string() ? entry["symmetry"].get<std::string>() : "";
    // An unknown symmetry fails the figure but does not end the reading, so faults in its points
    // and links show up in the same run. The empty group is turned away further down, before it is
    // used.
    const std::optional<NamedGroup> group = groupNamed(symmetryName);
    if (!group) {
        fail("symmetry", "\"symmetry\" must be none, mirror, updown, D2, or C2 to C8 or D2 to D8");
    }
    if (entry.contains("breather") && !entry["breather"].is_boolean()) {
        fail("breather", "\"breather\" must be true or false");
    }
    // The points must come first, as the links are checked against their count. A missing field is
    // passed on as null, which is not a list and is refused there.
    if (!readPoints(entry.value("points", json())) || !readLinks(entry.value("links", json()))) {
        return std::nullopt;
    }
    if (entry.contains("keep")) {
        readKeep(entry["keep"]);
    }
    checkPlaces();
    checkSpacing();
    // Points on lines or crowded together would only be named again as slips of the finger or
    // lines folded onto each other.
    if (!failed_) {
        checkFingers();
        checkAngles();
    }
    checkConnected();
    // Only a drawing in one piece is cut into a level.
    if (!failed_) {
        // failed_ covers everything found so far, so this check, like the two above, also waits
        // for problems such as an unknown field.
        checkKeepable();
    }
    if (failed_ || !group) {
        return std::nullopt;
    }
    const Box box = boxAround(points_);
    // The longer side rounded up, plus one: a box 7.5 by 4 gives 8 + 1 = 9.
    const int span = static_cast<int>(std::ceil(std::max(box.width(), box.height()))) + 1;
    const Point centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
    // The name is the theme, one space and the figure's name. leaveOutLookalikes cuts the theme
    // off again by its length, so the two must change together.
    Blueprint blueprint(familyOf(theme, figure_), theme + " " + figure_, group->name, span, centre);
    // Points and links are added in the order they were read, because links name points, and kept
    // lines name links, by index.
    for (const Point p : points_) {
        blueprint.addPoint(p);
    }
    for (const auto& [a, b] : links_) {
        blueprint.addLink(a, b);
    }
    for (const int link : kept_) {
        blueprint.keep(link);
    }
    try {
        // Tests the symmetries against the finished drawing, so it has to follow the points and
        // links. A refusal arrives as an exception and is turned into a problem of this figure, so
        // the rest of the file is still read.
        blueprint.group(group->symmetries);
    } catch (const std::logic_error&) {
        fail("symmetry", "the points and links are not " + symmetryName + " symmetric about the middle of their box (" +
                             number(centre.x) + ", " + number(centre.y) + ")");
        return std::nullopt;
    }
    return blueprint;
}

// The figure drawn whole, as a level would draw it.
Level drawnWhole(const Blueprint& figure) {
    Level level;
    level.nodes = figure.points();
    for (const auto& [a, b] : figure.links()) {
        // A level's links count nodes from 1 and a blueprint's count points from 0, so link [0, 3]
        // becomes [1, 4].
        level.links.push_back({a + 1, b + 1});
    }
    return level;
}

std::string percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

// Two figures that draw the same lines, turned or mirrored, give the set levels it refuses as
// lookalikes of each other, so the later of them (in the order of the files, a file's figures
// before its breathers) is left out. The share is the smaller drawing's: a figure drawn inside
// another is that figure's twin too.
void leaveOutLookalikes(FigureLibrary::Result& result) {
    struct Seen {
        std::string theme;
        std::string name;
        DrawingMatch::Drawing drawing;
    };
    const double most = LevelSetRules::kMostSharedLines;
    std::vector<Seen> seen;
    for (FigureTheme& theme : result.themes) {
        for (std::vector<Blueprint>* list : {&theme.figures, &theme.breathers}) {
            std::vector<Blueprint> kept;
            for (Blueprint& figure : *list) {
                // The blueprint's name is the theme's and the figure's.
                const std::string name = figure.name().substr(theme.theme.size() + 1);
                DrawingMatch::Drawing drawing(drawnWhole(figure));
                const Seen* twin = nullptr;
                double shared = 0;
                for (const Seen& earlier : seen) {
                    // Measured both ways round and the larger share taken, so that a small figure
                    // inside a big one is caught whichever of them came first.
                    shared = std::max(DrawingMatch::sharedLines(drawing, earlier.drawing, most),
                                      DrawingMatch::sharedLines(earlier.drawing, drawing, most));
                    if (shared >= most) {
                        // Points into seen, which is fine only because nothing is added to it
                        // before the last use of twin; a push_back could move the entries.
                        twin = &earlier;
                        break;
                    }
                }
                if (twin) {
                    result.problems.push_back({theme.theme + ".json", name, "lookalike",
                                               "it and figure \"" + twin->name + "\" of " + twin->theme +
                                                   ".json share " + percent(shared) +
                                                   " of the smaller one's lines, turned or mirrored; less than " +
                                                   percent(most) + " allowed"});
                    continue;
                }
                // Only figures that stay are remembered. If B resembles A, and C resembles B but
                // not A, then B is left out and C stays.
                seen.push_back({theme.theme, name, std::move(drawing)});
                kept.push_back(std::move(figure));
            }
            *list = std::move(kept);
        }
    }
}

}  // namespace

std::string FigureLibrary::Problem::text() const {
    // A problem of the whole file has no figure name, and that part of the text is then dropped.
    return file + ": " + (figure.empty() ? "" : "figure \"" + figure + "\": ") + rule + ": " + detail;
}

std::filesystem::path FigureLibrary::builtInFolder() { return LEVELGEN_FIGURES_DIR; }

FigureLibrary::Result FigureLibrary::parse(std::string_view text, const std::string& file) {
    Result result;
    std::vector<Problem>& problems = result.problems;
    // Adds a problem of the whole file and returns a copy of the result so far, so that a check
    // can report and leave in one statement. No theme has been added by then.
    const auto fail = [&](const std::string& rule, const std::string& detail) {
        problems.push_back({file, "", rule, detail});
        return result;
    };
    constexpr std::string_view kSuffix = ".json";
    // The name must be longer than the suffix, so ".json" alone, which would give a theme without
    // a name, is refused.
    const bool named = file.size() > kSuffix.size() && file.ends_with(kSuffix);
    if (!named) {
        return fail("file name", "a theme file is named <theme>.json");
    }
    const std::string theme = file.substr(0, file.size() - kSuffix.size());
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        return fail("not JSON", error.what());
    }
    if (!root.is_object()) {
        return fail("layout", "the file must hold one object with \"theme\", \"title\" and \"figures\"");
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "theme" && key != "title" && key != "figures") {
            problems.push_back({file, "", "fields", "unknown field \"" + key + "\""});
        }
    }
    // A misspelt field would be silently lost; the file is read again once it is mended.
    if (!problems.empty()) {
        return result;
    }
    // Also catches a theme that is not a text, since JSON values of different types compare as
    // unequal. The contains test comes first because the subscript would add a missing field to
    // root.
    if (!root.contains("theme") || root["theme"] != theme) {
        return fail("theme", "\"theme\" must be \"" + theme + "\", the file's name");
    }
    if (!root.contains("title") || !root["title"].is_string() || root["title"].get<std::string>().empty()) {
        return fail("title", "\"title\" must be a text that names the theme");
    }
    if (!root.contains("figures") || !root["figures"].is_array() || root["figures"].empty()) {
        return fail("figures", "\"figures\" must be a list of figures");
    }
    FigureTheme out{theme, root["title"].get<std::string>(), {}, {}};
    std::set<std::string> names;
    const json& figures = root["figures"];
    for (std::size_t k = 0; k < figures.size(); ++k) {
        const json& entry = figures[k];
        const bool hasName = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                             !entry["name"].get<std::string>().empty();
        // A figure without a usable name is reported by its position in the list, counted from 0,
        // such as "#3".
        const std::string name = hasName ? entry["name"].get<std::string>() : "#" + std::to_string(k);
        FigureReader reader(file, name, problems);
        if (!hasName) {
            reader.fail("name", "every figure needs a \"name\" text");
            continue;
        }
        // The first figure with a name keeps it and later ones are refused without being read.
        if (!names.insert(name).second) {
            reader.fail("name", "another figure of the file has this name");
            continue;
        }
        std::optional<Blueprint> blueprint = reader.read(entry, theme);
        // Asking for "breather" as a boolean would throw on another type, but read has already
        // refused such an entry, so no blueprint gets this far with one.
        if (blueprint) {
            (entry.value("breather", false) ? out.breathers : out.figures).push_back(std::move(*blueprint));
        }
    }
    // The theme is added even when some or all of its figures failed, so a theme in the result
    // does not mean that its file was in order; problems tells.
    result.themes.push_back(std::move(out));
    return result;
}

FigureLibrary::Result FigureLibrary::read(const std::filesystem::path& folder) {
    Result result;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error code keeps listing failures from throwing. Subfolders are not entered.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    // A listing that broke off midway is dropped whole, as the files found by then may be only
    // some of them.
    if (error) {
        result.problems.push_back({folder.string(), "", "folder", "cannot list it (" + error.message() + ")"});
        return result;
    }
    // Directory order differs between file systems; the levels must not.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        const std::string file = path.filename().string();
        const engine::FileReader::Result content = engine::FileReader::read(path);
        if (!content.text) {
            result.problems.push_back({file, "", "unreadable", content.error});
            // An unreadable file is reported and the others are still read, so one run shows the
            // problems of the whole folder.
            continue;
        }
        Result one = parse(*content.text, file);
        for (FigureTheme& theme : one.themes) {
            result.themes.push_back(std::move(theme));
        }
        result.problems.insert(result.problems.end(), one.problems.begin(), one.problems.end());
    }
    // Runs after all files are merged, since twins may sit in different themes, and relies on the
    // sorted order to settle which of the two stays.
    leaveOutLookalikes(result);
    return result;
}

// All or nothing: a single problem, a lookalike included, throws std::runtime_error with every
// problem on its own line, so a caller never works with a partly loaded set.
std::vector<FigureTheme> FigureLibrary::load(const std::filesystem::path& folder) {
    Result result = read(folder);
    if (!result.problems.empty()) {
        std::string message = "the figures in " + folder.string() + " break " +
                              std::to_string(result.problems.size()) + " rule(s):";
        for (const Problem& problem : result.problems) {
            message += "\n  " + problem.text();
        }
        throw std::runtime_error(message);
    }
    // The move is needed because a member of a local object is not moved by itself on return;
    // without it all the themes would be copied.
    return std::move(result.themes);
}

}  // namespace levelgen
