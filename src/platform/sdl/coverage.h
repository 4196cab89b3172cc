#pragma once
// Anti-aliased polygon coverage: how much of each pixel a set of polygons covers, as an exact
// area. Each edge adds signed areas to the pixels it crosses and a running sum along each row
// turns them into coverage, so a polygon costs the pixels it touches and no more (SDL's software
// fill walks, allocates and blends a triangle's whole bounding box). Knows nothing of SDL.
//
// Coordinates are pixels, y down; pixel (x, y) covers [x, x + 1] × [y, y + 1]. Polygons of one
// orientation add up (clamped to full coverage), an opposite one cuts a hole. Whatever lies outside
// the buffer are cut off at its edges.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace cf::sdl {

class CoverageBuffer {
  public:
    // An empty buffer of the size; what was added before is dropped.
    void Reset(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // A closed polygon (the last point joins the first).
    void AddPolygon(const std::vector<Vec2>& points);
    // A quadrilateral a-b-c-d and a triangle, turned to the orientation that adds.
    void AddQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c);
    // A mesh of triangles that do not overlap (three indexes into `points` each), moved by
    // `shift`: only its outline is added, since the edges two triangles share cancel out.
    void AddMesh(const std::vector<Vec2>& points, const std::vector<int>& triangles, Vec2 shift);

    // The rows the shapes since the last Resolve may cover (top > bottom: none).
    void Rows(int& top, int& bottom) const {
        top = top_;
        bottom = std::min(bottom_, height_ - 1);
    }
    // The columns that row `y` may cover once resolved (first > last: none), within the buffer.
    void RowSpan(int y, int& first, int& last) const {
        first = first_[static_cast<size_t>(y)];
        last = std::min(last_[static_cast<size_t>(y)], width_ - 1);
    }

    // Calls `visit(x, y, coverage)` for every pixel with some coverage (0, 1], row by row, left
    // to right, and leaves the buffer empty for the next shape.
    template <class Visit>
    void Resolve(Visit&& visit);
    // The same a row at a time: `visit(y, first, last, coverage)` with coverage[x] in [0, 1]
    // for x in first..last (within the buffer), for every row the shapes touched.
    template <class VisitRow>
    void ResolveRows(VisitRow&& visit);

  private:
    void AddEdge(Vec2 a, Vec2 b);

    int width_ = 0, height_ = 0, stride_ = 0;
    std::vector<float> area_;
    // Per row, the columns the edges touched (first > last: none).
    std::vector<int> first_, last_;
    int top_ = 0, bottom_ = -1;
    std::vector<uint64_t> edges_;  // AddMesh's directed edges, as from << 32 | to
    std::vector<float> row_;       // ResolveRows' coverage of a row
};

template <class Visit>
void CoverageBuffer::Resolve(Visit&& visit) {
    // Below 1/512 a pixel would round to nothing in 8 bits.
    constexpr float kVisible = 1.0f / 512;
    ResolveRows([&visit](int y, int first, int last, const float* coverage) {
        for (int x = first; x <= last; ++x)
            if (coverage[x] > kVisible) visit(x, y, coverage[x]);
    });
}

template <class VisitRow>
void CoverageBuffer::ResolveRows(VisitRow&& visit) {
    if (row_.size() < static_cast<size_t>(stride_)) row_.resize(static_cast<size_t>(stride_));
    float* out = row_.data();
    for (int y = top_, end = std::min(bottom_, height_ - 1); y <= end; ++y) {
        const size_t row = static_cast<size_t>(y);
        const int first = first_[row], last = last_[row];
        if (first > last) continue;
        first_[row] = stride_;
        last_[row] = -1;
        float* a = &area_[row * static_cast<size_t>(stride_)];
        float sum = 0;
        for (int x = first; x <= last; ++x) {
            sum += a[x];
            a[x] = 0;
            out[x] = std::min(1.0f, std::fabs(sum));
        }
        if (first < width_)
            visit(y, first, std::min(last, width_ - 1), static_cast<const float*>(out));
    }
    top_ = height_;
    bottom_ = -1;
}

}  // namespace cf::sdl
