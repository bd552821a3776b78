/*
 * Builds a drawing as numbered points and undirected links, then sorts the links into orbits under
 * a set of symmetries. Points and links are appended and never removed, and repeats are folded
 * together, so an index stays good. Sight lines see just the points added before them and grouping
 * sizes its tables by the links present, so points come first, then links, then grouping.
 */
#include "Blueprint.h"

#include "Pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

namespace levelgen {

namespace {

// Turned and mirrored points come back with rounding errors, since the computed cosine of 90
// degrees is about 6e-17 and not 0, so places are compared within this distance.
constexpr double kSamePlace = 1e-6;

}  // namespace

Blueprint::Blueprint(std::string family, std::string name, std::string symmetry, int span, Point centre)
    : family_(std::move(family)),
      name_(std::move(name)),
      symmetry_(std::move(symmetry)),
      span_(span),
      centre_(centre) {}

int Blueprint::findPoint(Point p) const {
    for (std::size_t k = 0; k < points_.size(); ++k) {
        if (distance(points_[k], p) < kSamePlace) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

int Blueprint::addPoint(Point p) {
    const int found = findPoint(p);
    if (found >= 0) {
        return found;
    }
    points_.push_back(p);
    return static_cast<int>(points_.size()) - 1;
}

// Ends are stored smaller first, so asking for 3 and 1 looks up 1 and 3.
int Blueprint::findLink(int a, int b) const {
    const auto wanted = std::minmax(a, b);
    const auto it = std::find(links_.begin(), links_.end(), std::pair<int, int>(wanted.first, wanted.second));
    return it == links_.end() ? -1 : static_cast<int>(it - links_.begin());
}

void Blueprint::addLink(int a, int b) {
    if (a != b && findLink(a, b) < 0) {
        const auto ends = std::minmax(a, b);
        links_.emplace_back(ends.first, ends.second);
    }
}

void Blueprint::addSightLines(const std::vector<double>& directions, double maxLength) {
    for (std::size_t from = 0; from < points_.size(); ++from) {
        for (const double degrees : directions) {
            const double radians = degrees * std::numbers::pi / 180.0;
            const Point way{std::cos(radians), std::sin(radians)};
            int nearest = -1;
            // The margin lets a point at exactly maxLength pass the strict comparison below.
            double nearestReach = maxLength + kSamePlace;
            for (std::size_t to = 0; to < points_.size(); ++to) {
                const double dx = points_[to].x - points_[from].x;
                const double dy = points_[to].y - points_[from].y;
                const double reach = dx * way.x + dy * way.y;
                // reach is the distance along the direction, the second product the distance off
                // it. From (0, 0) at 45 degrees, (1, 1) has reach 1.41 and (2, 2) has 2.83, so the
                // nearer wins; the point itself has reach 0 and drops out.
                if (reach > kSamePlace && std::abs(dx * way.y - dy * way.x) < kSamePlace && reach < nearestReach) {
                    nearest = static_cast<int>(to);
                    nearestReach = reach;
                }
            }
            if (nearest >= 0) {
                addLink(static_cast<int>(from), nearest);
            }
        }
    }
}

void Blueprint::keep(int link) {
    if (link < 0 || static_cast<std::size_t>(link) >= links_.size()) {
        throw std::logic_error("blueprint " + name_ + " has no link " + std::to_string(link) + " to keep");
    }
    if (std::find(kept_.begin(), kept_.end(), link) == kept_.end()) {
        kept_.push_back(link);
    }
}

Point Blueprint::apply(const Symmetry& symmetry, Point p) const {
    const double radians = symmetry.degrees * std::numbers::pi / 180.0;
    const double x = p.x - centre_.x;
    const double y = p.y - centre_.y;
    // Reflecting across a line at angle t takes the cosine and sine of 2t: at 90 degrees they are
    // -1 and 0, so (x, y) about the centre becomes (-x, y).
    if (symmetry.mirror) {
        const double c = std::cos(2 * radians);
        const double s = std::sin(2 * radians);
        return {centre_.x + c * x + s * y, centre_.y + s * x - c * y};
    }
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {centre_.x + c * x - s * y, centre_.y + s * x + c * y};
}

// Joining each link with its images puts whatever a chain of symmetries connects in one orbit: the
// four sides of a square form one orbit under a quarter turn, two under a half turn.
void Blueprint::group(const std::vector<Symmetry>& symmetries) {
    linkImages_.assign(symmetries.size(), std::vector<int>(links_.size(), -1));
    Pieces orbits(links_.size());
    for (std::size_t g = 0; g < symmetries.size(); ++g) {
        for (std::size_t k = 0; k < links_.size(); ++k) {
            const int a = findPoint(apply(symmetries[g], points_[static_cast<std::size_t>(links_[k].first)]));
            const int b = findPoint(apply(symmetries[g], points_[static_cast<std::size_t>(links_[k].second)]));
            const int image = a < 0 || b < 0 ? -1 : findLink(a, b);
            if (image < 0) {
                throw std::logic_error("blueprint " + name_ + " is not symmetric");
            }
            linkImages_[g][k] = image;
            orbits.join(static_cast<int>(k), image);
        }
    }
    orbits_.clear();
    std::vector<int> orbitOfRoot(links_.size(), -1);
    // Links are walked in rising order, so orbits are numbered by their lowest link and each lists
    // its links in rising order.
    for (std::size_t k = 0; k < links_.size(); ++k) {
        int& orbit = orbitOfRoot[static_cast<std::size_t>(orbits.root(static_cast<int>(k)))];
        if (orbit < 0) {
            orbit = static_cast<int>(orbits_.size());
            orbits_.emplace_back();
        }
        orbits_[static_cast<std::size_t>(orbit)].push_back(static_cast<int>(k));
    }
}

}  // namespace levelgen
