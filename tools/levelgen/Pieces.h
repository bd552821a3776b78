#pragma once

#include <cstddef>
#include <numeric>
#include <vector>

namespace levelgen {

// Things (points, links) joined into pieces one pair at a time: which piece each is in. Only
// whether two things share a piece is meant; which one names the piece is not.
class Pieces {
public:
    explicit Pieces(std::size_t count = 0) { reset(count); }

    // Every thing a piece of its own again, keeping the storage.
    void reset(std::size_t count) {
        parent_.resize(count);
        std::iota(parent_.begin(), parent_.end(), 0);
    }

    int root(int k) {
        // Halving the path on the way keeps later lookups short.
        while (parent_[static_cast<std::size_t>(k)] != k) {
            k = parent_[static_cast<std::size_t>(k)] = parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(k)])];
        }
        return k;
    }

    void join(int a, int b) { parent_[static_cast<std::size_t>(root(a))] = root(b); }

private:
    std::vector<int> parent_;
};

}  // namespace levelgen
