/*
 * Tabulates every noise layer per column and per row up front, so that a sample only blends two
 * table runs and sums them by weight.
 */
#include "engine/math/NoiseGrid.h"

#include <algorithm>
#include <cmath>

namespace eng {

NoiseGrid::NoiseGrid(std::span<const float> xs, std::span<const float> ys, int octaves) : octaves_(std::max(octaves, 0)) {
    const auto layers = [&](std::span<const float> values, auto& out, auto along, auto next) {
        out.reserve(values.size() * static_cast<std::size_t>(octaves_));
        for (float v : values)
            for (int k = 0; k < octaves_; ++k, v = next(v)) {
                const bool finite = std::isfinite(v);
                // A non-finite coordinate still gets a placeholder entry: each input must fill
                // exactly octaves_ slots, or the offsets in at() would shift.
                out.push_back({finite ? along(v) : decltype(along(v)){}, finite});
            }
    };
    layers(xs, columns_, lattice::alongX, lattice::nextLayerX);
    layers(ys, rows_, lattice::alongY, lattice::nextLayerY);
}

float NoiseGrid::at(std::size_t i, std::size_t j) const {
    const std::size_t n = static_cast<std::size_t>(octaves_);
    // With 3 octaves, column 2 starts at entry 6; i and j must lie within the spans given to the
    // constructor.
    const Layer<lattice::AlongX>* column = columns_.data() + i * n;
    const Layer<lattice::AlongY>* row = rows_.data() + j * n;
    float sum = 0.0f, amp = lattice::kFirstWeight, norm = 0.0f;
    for (std::size_t k = 0; k < n; ++k) {
        sum += amp * (column[k].finite && row[k].finite ? lattice::blend(column[k].along, row[k].along) : 0.5f);
        norm += amp;
        amp *= lattice::kWeightStep;
    }
    return norm > 0.0f ? sum / norm : 0.5f;
}

}  // namespace eng
