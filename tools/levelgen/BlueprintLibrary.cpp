/*
 * Draws the catalogue of blueprints, one for each pairing of a shape with a symmetry group it can
 * keep. Each family function hands a drawing callback to addVariants, which runs it on a fresh
 * blueprint for each group, calls group() and appends the result. Lattice shapes choose points
 * with a predicate and let sight lines join them, while stars, wheels, polygons and envelopes
 * place points in a known order and link them by index. A shape, its centre and its groups must
 * agree, because group() throws when a symmetry carries a link to where none exists.
 */
#include "BlueprintLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

namespace levelgen {

namespace {

using Group = std::vector<Symmetry>;

// The symmetries are generators: group() merges orbits through them, so their combinations need
// not be listed. An empty list ties no links together.
struct NamedGroup {
    std::string name;
    Group symmetries;
};

constexpr double kSquareDirections[] = {0, 45, 90, 135};
constexpr double kTriangleDirections[] = {0, 60, 120};
// Height of a triangle with unit sides, about 0.866. With rows this far apart and shifted by half
// a step, neighbours in adjacent rows are also 1 apart.
const double kRowHeight = std::sqrt(3.0) / 2;

const Symmetry kLeftRight{90, true};

// Square lattices: the whole dihedral group for squares, fewer symmetries for more freedom.
// A half turn alone is left out: on a lattice it mostly makes shapes that look accidental.
std::vector<NamedGroup> squareGroups(bool square, bool free = false) {
    std::vector<NamedGroup> groups{{"mirror", {kLeftRight}}, {"D2", {kLeftRight, {0, true}}}};
    // Without symmetry a large lattice holds trees of loops that symmetry would cut short.
    if (free) {
        groups.push_back({"free", {}});
    }
    // Quarter turns fit only point sets as wide as they are high; on a 4 by 3 grid they would make
    // group() throw.
    if (square) {
        groups.push_back({"D4", {{90, false}, kLeftRight}});
        groups.push_back({"C4", {{90, false}}});
    }
    return groups;
}

// Shapes with n-fold turns: the dihedral group, the turns alone, a mirror alone.
std::vector<NamedGroup> roundGroups(int folds) {
    const double turn = 360.0 / folds;
    const std::string n = std::to_string(folds);
    std::vector<NamedGroup> groups{
        {"D" + n, {{turn, false}, kLeftRight}}, {"C" + n, {{turn, false}}}, {"mirror", {kLeftRight}}};
    // Only an even number of folds contains the half turn, so D2 would fail on a pentagon. At two
    // folds it would repeat the D group above.
    if (folds % 2 == 0 && folds > 2) {
        groups.push_back({"D2", {{180, false}, kLeftRight}});
    }
    return groups;
}

// Angles run counterclockwise from the right, with y up. Starting a ring at 90 puts its first
// point on the line of the left-right mirror.
Point onCircle(double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {radius * std::cos(radians), radius * std::sin(radians)};
}

// Draws the shape anew for each group, since a blueprint holds the orbits of one group only. The
// callback runs before this returns, so callers may capture their locals by reference.
void addVariants(std::vector<Blueprint>& out, const std::string& family, const std::string& name, int span,
                 Point centre, const std::vector<NamedGroup>& groups, const std::function<void(Blueprint&)>& draw) {
    for (const NamedGroup& group : groups) {
        Blueprint blueprint(family, name + " " + group.name, group.name, span, centre);
        draw(blueprint);
        blueprint.group(group.symmetries);
        out.push_back(std::move(blueprint));
    }
}

// Adds the whole-number points of the square that pass the predicate, row by row from the bottom,
// then joins them. The default length of 1.5 admits sides of 1 and diagonals of about 1.41, but no
// link of 2 across a gap.
void squareLattice(Blueprint& b, const std::function<bool(int, int)>& inside, int from, int to,
                   double maxLength = 1.5) {
    for (int y = from; y <= to; ++y) {
        for (int x = from; x <= to; ++x) {
            if (inside(x, y)) {
                b.addPoint({static_cast<double>(x), static_cast<double>(y)});
            }
        }
    }
    b.addSightLines({std::begin(kSquareDirections), std::end(kSquareDirections)}, maxLength);
}

// Triangle lattice point from axial coordinates.
Point axial(double a, double b) { return {a + b / 2, b * kRowHeight}; }

void addGrids(std::vector<Blueprint>& out) {
    const int sizes[][2] = {{2, 2}, {3, 2}, {3, 3}, {4, 2}, {4, 3}, {4, 4}, {5, 3},
                            {5, 4}, {5, 5}, {6, 3}, {6, 4}, {6, 5}, {6, 6}};
    for (const auto& size : sizes) {
        const int w = size[0];
        const int h = size[1];
        const std::string name = "grid " + std::to_string(w) + "x" + std::to_string(h);
        // The centre is the middle of the index ranges: a 4 by 3 grid runs 0 to 3 and 0 to 2,
        // giving (1.5, 1). Only 5x5, 6x5 and 6x6 reach the 25 points that add the free group.
        addVariants(out, "grid", name, std::max(w, h), {(w - 1) / 2.0, (h - 1) / 2.0},
                    squareGroups(w == h, w * h >= 25),
                    [&](Blueprint& b) {
                        squareLattice(
                            b, [&](int x, int y) { return x < w && y < h; }, 0, std::max(w, h) - 1);
                    });
    }
}

void addTiles(std::vector<Blueprint>& out) {
    struct Tile {
        const char* name;
        int radius;
        std::function<bool(int, int)> inside;
    };
    // Within a radius of 2, a sum of up to 3 drops just the four corners of the five by five
    // square, leaving 21 points; a sum of up to 2 leaves the 13 of a diamond.
    const Tile tiles[] = {
        {"diamond 2", 2, [](int x, int y) { return std::abs(x) + std::abs(y) <= 2; }},
        {"octagon 5", 2, [](int x, int y) { return std::abs(x) + std::abs(y) <= 3; }},
        {"cross 5", 2, [](int x, int y) { return std::abs(x) <= 1 || std::abs(y) <= 1; }},
        {"diamond 3", 3, [](int x, int y) { return std::abs(x) + std::abs(y) <= 3; }},
    };
    for (const Tile& tile : tiles) {
        addVariants(out, "tile", tile.name, 2 * tile.radius + 1, {0, 0}, squareGroups(true),
                    [&](Blueprint& b) { squareLattice(b, tile.inside, -tile.radius, tile.radius); });
    }
    // Four by four without its corners: an even octagon with its centre between points.
    addVariants(out, "tile", "octagon 4", 4, {1.5, 1.5}, squareGroups(true), [](Blueprint& b) {
        squareLattice(
            b, [](int x, int y) { return (x != 0 && x != 3) || (y != 0 && y != 3); }, 0, 3);
    });
}

void addHouses(std::vector<Blueprint>& out) {
    const std::vector<NamedGroup> mirror{{"mirror", {kLeftRight}}};
    for (int walls = 1; walls <= 2; ++walls) {
        // Rows run from the floor at 0 to the peak at walls + 1, hence a span of walls + 2. The
        // left-right mirror uses only the centre's x, so its y can stay 0.
        addVariants(out, "house", "house 3 wide " + std::to_string(walls), walls + 2, {0, 0}, mirror,
                    [walls](Blueprint& b) {
                        squareLattice(
                            b,
                            [walls](int x, int y) {
                                return y >= 0 && std::abs(x) <= 1 && (y <= walls || (y == walls + 1 && x == 0));
                            },
                            -1, walls + 1);
                    });
    }
    for (int walls = 1; walls <= 3; ++walls) {
        addVariants(out, "house", "house 5 wide " + std::to_string(walls), std::max(5, walls + 3), {0, 0}, mirror,
                    [walls](Blueprint& b) {
                        squareLattice(
                            b,
                            [walls](int x, int y) {
                                // Above the walls each row loses a point at either end: with walls
                                // at 2, row 3 keeps x from -1 to 1 and row 4 only the peak.
                                return y >= 0 && std::abs(x) <= 2 && (y <= walls || std::abs(x) <= walls + 2 - y);
                            },
                            -2, walls + 2);
                    });
    }
    // The house drawn in long strokes: walls, floor, the crossing or centred diagonals, the roof.
    for (const bool mids : {false, true}) {
        addVariants(
            out, "house", mids ? "house classic mids" : "house classic", 3, {0, 0}, mirror, [mids](Blueprint& b) {
                for (const Point p : {Point{-1, 0}, Point{1, 0}, Point{-1, 2}, Point{1, 2}, Point{0, 3}, Point{0, 1}}) {
                    b.addPoint(p);
                }
                // The extra points split the floor and the line under the roof in two, since a
                // sight line stops at the first point it meets.
                if (mids) {
                    b.addPoint({0, 0});
                    b.addPoint({0, 2});
                }
                // The reach must cover the walls, which are single links of length 2; the lattice
                // default of 1.5 would leave them out.
                b.addSightLines({std::begin(kSquareDirections), std::end(kSquareDirections)}, 3);
            });
    }
}

// Scans axial coordinates from -reach to reach, so reach must cover the shape. Neighbours are 1
// apart and the next point along a line is 2 away, so 1.01 takes in just the neighbours, with room
// for rounding.
void triangleLattice(Blueprint& b, const std::function<bool(int, int)>& inside, int reach) {
    for (int bb = -reach; bb <= reach; ++bb) {
        for (int a = -reach; a <= reach; ++a) {
            if (inside(a, bb)) {
                b.addPoint(axial(a, bb));
            }
        }
    }
    b.addSightLines({std::begin(kTriangleDirections), std::end(kTriangleDirections)}, 1.01);
}

void addTriangles(std::vector<Blueprint>& out) {
    for (int radius = 1; radius <= 2; ++radius) {
        addVariants(
            out, "triangles", "hexagon " + std::to_string(radius), 2 * radius + 1, {0, 0}, roundGroups(6),
            [radius](Blueprint& b) {
                // Half of this sum counts the steps from the centre, so radius 1 keeps 7 points
                // and radius 2 keeps 19.
                triangleLattice(
                    b, [radius](int a, int bb) { return std::abs(a) + std::abs(bb) + std::abs(a + bb) <= 2 * radius; },
                    radius);
            });
    }
    for (int side = 2; side <= 5; ++side) {
        std::vector<NamedGroup> groups = roundGroups(3);
        // The centroid lies a third of the side along both axes: side 3 gives about (1.5, 0.866).
        // Turns of 120 degrees about any other point would not keep the triangle.
        const Point centre = axial(side / 3.0, side / 3.0);
        addVariants(out, "triangles", "triangle " + std::to_string(side), side + 1, centre, groups,
                    [side](Blueprint& b) {
                        triangleLattice(
                            b, [side](int a, int bb) { return a >= 0 && bb >= 0 && a + bb <= side; }, side);
                    });
    }
    // Wide fields of rows of five and four points, room for trees of many small triangles.
    // Six rows hold a tree of twelve of them, as many links as the last pages want; their
    // top and bottom rows differ, so only the left-right mirror keeps them.
    for (const int rows : {3, 5, 6}) {
        const Point centre = {2, (rows - 1) * kRowHeight / 2};
        // With an odd number of rows the top and bottom both have five points, so D2 holds as well
        // as the mirror.
        const std::vector<NamedGroup> groups =
            rows == 6 ? std::vector<NamedGroup>{{"mirror", {kLeftRight}}, {"free", {}}} : squareGroups(false, rows == 5);
        addVariants(out, "field", "triangle field " + std::to_string(rows), std::max(5, rows), centre, groups,
                    [rows](Blueprint& b) {
                        for (int row = 0; row < rows; ++row) {
                            const int count = row % 2 == 0 ? 5 : 4;
                            for (int k = 0; k < count; ++k) {
                                b.addPoint({k + (row % 2) * 0.5, row * kRowHeight});
                            }
                        }
                        b.addSightLines({std::begin(kTriangleDirections), std::end(kTriangleDirections)}, 1.01);
                    });
    }
    // Two triangles of side three around one point: the star of David on the lattice.
    addVariants(out, "star", "hexagram lattice", 5, {0, 0}, roundGroups(6), [](Blueprint& b) {
        triangleLattice(
            b,
            [](int a, int bb) {
                // Each triangle has 10 points; they share the centre and the 6 around it, so the
                // star has 13.
                const bool up = a >= -1 && bb >= -1 && a + bb <= 1;
                const bool down = a <= 1 && bb <= 1 && a + bb >= -1;
                return up || down;
            },
            3);
    });
}

// Star polygons {n/m}: chords from every tip to the tip m further on. With `split` the
// chords are cut at their crossings, which become nodes; without, the chords cross.
void addStarPolygons(std::vector<Blueprint>& out) {
    const int stars[][2] = {{5, 2}, {6, 2}, {7, 2}, {8, 2}, {8, 3}};
    for (const auto& star : stars) {
        const int n = star[0];
        const int m = star[1];
        for (const bool split : {true, false}) {
            const std::string name =
                "star " + std::to_string(n) + "/" + std::to_string(m) + (split ? " split" : " crossed");
            addVariants(out, "star", name, 3, {0, 0}, roundGroups(n), [n, m, split](Blueprint& b) {
                std::vector<Point> tips;
                for (int i = 0; i < n; ++i) {
                    // Tips go in first, so tip i is also point i and the links below can use the
                    // loop index.
                    tips.push_back(onCircle(1, 90 + 360.0 * i / n));
                    b.addPoint(tips.back());
                }
                const int centre = b.addPoint({0, 0});
                for (int i = 0; i < n; ++i) {
                    b.addLink(i, (i + 1) % n);
                    b.addLink(centre, i);
                }
                if (!split) {
                    for (int i = 0; i < n; ++i) {
                        b.addLink(i, (i + m) % n);
                    }
                    return;
                }
                std::vector<std::vector<Point>> cuts(static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i) {
                    for (int j = 0; j < n; ++j) {
                        // Chord i is tested against each other chord, so a crossing turns up once
                        // for both of its chords; addPoint later merges the two into one node.
                        const std::optional<Point> cut = crossingPoint(
                            tips[static_cast<std::size_t>(i)], tips[static_cast<std::size_t>((i + m) % n)],
                            tips[static_cast<std::size_t>(j)], tips[static_cast<std::size_t>((j + m) % n)]);
                        if (j != i && cut) {
                            cuts[static_cast<std::size_t>(i)].push_back(*cut);
                        }
                    }
                }
                for (int i = 0; i < n; ++i) {
                    std::vector<Point>& along = cuts[static_cast<std::size_t>(i)];
                    const Point a = tips[static_cast<std::size_t>(i)];
                    // In order from the tip, consecutive cuts are neighbours on the chord, so
                    // chaining them gives pieces that do not overlap.
                    std::sort(along.begin(), along.end(),
                              [a](Point p, Point q) { return distance(a, p) < distance(a, q); });
                    int previous = i;
                    for (const Point p : along) {
                        const int here = b.addPoint(p);
                        b.addLink(previous, here);
                        previous = here;
                    }
                    b.addLink(previous, (i + m) % n);
                }
                // Spokes from the centre to the innermost crossings.
                double innermost = 1;
                for (const Point p : b.points()) {
                    // The centre is a point too and would otherwise win with a distance of 0.
                    if (distance(p, {0, 0}) > 1e-6) {
                        innermost = std::min(innermost, distance(p, {0, 0}));
                    }
                }
                for (std::size_t k = 0; k < b.points().size(); ++k) {
                    if (std::abs(distance(b.points()[k], {0, 0}) - innermost) < 1e-6) {
                        b.addLink(centre, static_cast<int>(k));
                    }
                }
            });
        }
    }
}

void addPolygons(std::vector<Blueprint>& out) {
    for (int n = 3; n <= 6; ++n) {
        addVariants(out, "polygon", "polygon " + std::to_string(n), 3, {0, 0}, roundGroups(n), [n](Blueprint& b) {
            for (int i = 0; i < n; ++i) {
                b.addPoint(onCircle(1, 90 + 360.0 * i / n));
            }
            // Joins each pair once, sides and diagonals alike: n * (n - 1) / 2 links, so 15 for
            // six points. Diagonals that cross get no node there.
            for (int i = 0; i < n; ++i) {
                for (int j = i + 1; j < n; ++j) {
                    b.addLink(i, j);
                }
            }
        });
    }
}

// A hub and a ring; with a second ring, its points sit between those of the inner one.
void addWheels(std::vector<Blueprint>& out) {
    for (int n = 3; n <= 8; ++n) {
        addVariants(out, "wheel", "wheel " + std::to_string(n), 3, {0, 0}, roundGroups(n), [n](Blueprint& b) {
            const int hub = b.addPoint({0, 0});
            for (int i = 0; i < n; ++i) {
                b.addPoint(onCircle(1, 90 + 360.0 * i / n));
            }
            for (int i = 0; i < n; ++i) {
                b.addLink(hub, 1 + i);
                b.addLink(1 + i, 1 + (i + 1) % n);
            }
        });
        // More points crowd the inner ring; at eight, 0.56 keeps neighbours about 0.43 apart where
        // 0.5 would give 0.38.
        const double inner = n >= 7 ? 0.56 : 0.5;
        addVariants(out, "wheel", "sun " + std::to_string(n), 3, {0, 0}, roundGroups(n), [n, inner](Blueprint& b) {
            const int hub = b.addPoint({0, 0});
            for (int i = 0; i < n; ++i) {
                b.addPoint(onCircle(inner, 90 + 360.0 * i / n));
            }
            for (int i = 0; i < n; ++i) {
                // The half step of 180 / n degrees puts each outer point midway between two inner
                // ones, and the left-right mirror still maps the ring onto itself.
                b.addPoint(onCircle(1, 90 + 180.0 / n + 360.0 * i / n));
            }
            for (int i = 0; i < n; ++i) {
                const int ring = 1 + i;
                const int outer = 1 + n + i;
                b.addLink(hub, ring);
                b.addLink(hub, outer);
                b.addLink(ring, 1 + (i + 1) % n);
                b.addLink(outer, 1 + n + (i + 1) % n);
                b.addLink(ring, outer);
                // Each inner point joins the outer ones on either side. Adding n - 1 steps back
                // without a negative remainder: with n at 6 and i at 0 this is point 12.
                b.addLink(ring, 1 + n + (i + n - 1) % n);
            }
        });
    }
}

void addEnvelopes(std::vector<Blueprint>& out) {
    const std::vector<NamedGroup> mirror{{"mirror", {kLeftRight}}};
    const std::vector<NamedGroup> both{{"mirror", {kLeftRight}}, {"D2", {kLeftRight, {0, true}}}};
    const double halfHeight = 1.5;
    // Indices of the points on the upper side, handed back so that the open envelope can attach
    // its flap to them.
    struct Top {
        int left;
        int middle;
        int right;
    };
    // A rectangle with its centre and the middles of its long sides, and the lines between.
    auto body = [halfHeight](Blueprint& b) {
        const int bottomLeft = b.addPoint({-2, -halfHeight});
        const int bottomRight = b.addPoint({2, -halfHeight});
        const int topLeft = b.addPoint({-2, halfHeight});
        const int topRight = b.addPoint({2, halfHeight});
        const int centre = b.addPoint({0, 0});
        const int bottom = b.addPoint({0, -halfHeight});
        const int top = b.addPoint({0, halfHeight});
        for (const int corner : {bottomLeft, bottomRight, topLeft, topRight}) {
            b.addLink(corner, centre);
        }
        b.addLink(bottomLeft, bottom);
        b.addLink(bottom, bottomRight);
        b.addLink(topLeft, top);
        b.addLink(top, topRight);
        b.addLink(bottomLeft, topLeft);
        b.addLink(bottomRight, topRight);
        b.addLink(top, centre);
        b.addLink(centre, bottom);
        // These four slanting links mirror each other up and down as well as left and right;
        // dropping one would make group() throw.
        b.addLink(topLeft, bottom);
        b.addLink(topRight, bottom);
        b.addLink(bottomLeft, top);
        b.addLink(bottomRight, top);
        return Top{topLeft, top, topRight};
    };
    addVariants(out, "envelope", "letter", 3, {0, 0}, both, [&](Blueprint& b) { body(b); });
    // The open envelope has its flap up.
    addVariants(out, "envelope", "envelope open", 3, {0, 0}, mirror, [&](Blueprint& b) {
        const Top top = body(b);
        // The flap breaks the up-down mirror, so this shape gets the left-right one alone.
        const int tip = b.addPoint({0, halfHeight + 1.5});
        for (const int end : {top.left, top.middle, top.right}) {
            b.addLink(tip, end);
        }
    });
}

void addNests(std::vector<Blueprint>& out) {
    for (const bool innerDiamond : {false, true}) {
        addVariants(out, "nest", innerDiamond ? "nest deep" : "nest", 5, {0, 0}, squareGroups(true),
                    [innerDiamond](Blueprint& b) {
                        squareLattice(
                            b,
                            [innerDiamond](int x, int y) {
                                // The larger coordinate tells which square ring a point is on. The
                                // plain nest keeps 13 points: the centre, eight on the diagonals
                                // and the four middles of ring 2. The deep one adds the four
                                // middles of ring 1.
                                const int ring = std::max(std::abs(x), std::abs(y));
                                const bool corner = std::abs(x) == std::abs(y);
                                const bool middle = x == 0 || y == 0;
                                return ring == 0 || corner || (ring == 2 && middle) ||
                                       (innerDiamond && ring == 1 && middle);
                            },
                            -2, 2, 4);  // long links jump the places the nest leaves empty
                    });
    }
}

}  // namespace

// The family functions only append, so their order here decides just the order of the list. A
// std::logic_error from group() ends the build with no list returned.
std::vector<Blueprint> BlueprintLibrary::build() {
    std::vector<Blueprint> out;
    addPolygons(out);
    addGrids(out);
    addTiles(out);
    addHouses(out);
    addTriangles(out);
    addStarPolygons(out);
    addWheels(out);
    addEnvelopes(out);
    addNests(out);
    return out;
}

}  // namespace levelgen
