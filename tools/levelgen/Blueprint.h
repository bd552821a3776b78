#pragma once

#include "Geometry.h"

#include <string>
#include <utility>
#include <vector>

namespace levelgen {

// A turn or a mirror of the plane about a blueprint's centre. A mirror reflects across the
// line through the centre at `degrees`; 90 swaps left and right.
struct Symmetry {
    double degrees = 0;
    bool mirror = false;
};

// The drawing board of one kind of shape: the places a node may take, the links that may
// join them, and the groups of links that symmetry makes come and go together. Shapes are
// drawn in lattice units, y up, and scaled to the board when they become levels.
class Blueprint {
public:
    Blueprint(std::string family, std::string name, std::string symmetry, int span, Point centre);

    int addPoint(Point p);
    void addLink(int a, int b);
    // Links from every point to the next point along each direction (degrees, below 180),
    // up to maxLength, so no link passes over a place a node may take.
    void addSightLines(const std::vector<double>& directions, double maxLength);
    // Puts links that the symmetries carry onto each other in one orbit; every link the
    // symmetries produce must already be a link of the blueprint.
    void group(const std::vector<Symmetry>& symmetries);
    // Marks a link the drawing cannot do without: a level made from the blueprint keeps it.
    void keep(int link);

    const std::string& family() const { return family_; }
    const std::string& name() const { return name_; }
    // The name of the symmetry group: "D4", "C2", "mirror", ...
    const std::string& symmetry() const { return symmetry_; }
    int span() const { return span_; }
    const std::vector<Point>& points() const { return points_; }
    const std::vector<std::pair<int, int>>& links() const { return links_; }
    const std::vector<std::vector<int>>& orbits() const { return orbits_; }
    // The links keep() marked, in the order they were marked.
    const std::vector<int>& kept() const { return kept_; }
    // For each symmetry given to group(), the link each link is carried onto.
    const std::vector<std::vector<int>>& linkImages() const { return linkImages_; }

private:
    int findPoint(Point p) const;
    int findLink(int a, int b) const;
    Point apply(const Symmetry& symmetry, Point p) const;

    std::string family_;
    std::string name_;
    std::string symmetry_;
    int span_;
    Point centre_;
    std::vector<Point> points_;
    std::vector<std::pair<int, int>> links_;
    std::vector<std::vector<int>> orbits_;
    std::vector<std::vector<int>> linkImages_;
    std::vector<int> kept_;
};

}  // namespace levelgen
