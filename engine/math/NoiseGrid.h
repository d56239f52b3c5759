#pragma once
// fractalNoise over a grid of points (xs[i], ys[j]): each layer's lattice
// cell, offsets and fade weights are worked out once per column and once
// per row, so a sample costs only the blend of the two. Every value is
// fractalNoise's at that point, bit for bit: the same operations on the
// same numbers, in the same order.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/NoiseLattice.h"

namespace eng {

class NoiseGrid {
public:
    NoiseGrid(std::span<const float> xs, std::span<const float> ys, int octaves);

    // fractalNoise(xs[i], ys[j], octaves).
    float at(std::size_t i, std::size_t j) const;

private:
    // A layer's coordinate along one axis; `finite` false: the layer reads 0.5.
    template <class Along>
    struct Layer {
        Along along;
        bool finite;
    };

    int octaves_;
    std::vector<Layer<lattice::AlongX>> columns_;  // octaves_ per column
    std::vector<Layer<lattice::AlongY>> rows_;     // octaves_ per row
};

}  // namespace eng
