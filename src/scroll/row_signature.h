#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace glimso {

// What frame matching compares instead of whole frames: each row of a frame shrunk to 64
// grey samples, 64 bytes a row, first row = top of the frame. A few KiB per frame, so a
// driver can drop a frame's pixels and keep its signature.
struct RowSignature {
    static constexpr int kSamplesPerRow = 64;

    std::vector<uint8_t> bytes; // height × 64
    int height = 0;

    // Every row of `frame` averaged down to 64 columns (area averaging, like a medium
    // quality draw) and turned grey. A null or empty frame gives an empty signature.
    static RowSignature of(const QImage& frame);
};

} // namespace glimso
