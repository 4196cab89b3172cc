#include "platform/sdl/coverage.h"

#include <algorithm>
#include <cmath>

namespace cf::sdl {

void CoverageBuffer::Reset(int width, int height) {
    // Resolving leaves the areas zero, so only shapes never resolved need clearing: a buffer
    // reset for every small shape costs that shape's rows, not its size.
    if (top_ <= bottom_) std::fill(area_.begin(), area_.end(), 0.0f);
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Two columns to spare: an edge on the right border spills its last area there.
    stride_ = width_ + 2;
    const size_t size = static_cast<size_t>(stride_) * static_cast<size_t>(height_);
    if (area_.size() < size) area_.resize(size, 0.0f);
    first_.assign(static_cast<size_t>(height_), stride_);
    last_.assign(static_cast<size_t>(height_), -1);
    top_ = height_;
    bottom_ = -1;
}

void CoverageBuffer::AddPolygon(const std::vector<Vec2>& points) {
    const size_t n = points.size();
    if (n < 3) return;
    for (size_t i = 0; i < n; ++i)
        AddEdge(points[i], points[(i + 1) % n]);
}

void CoverageBuffer::AddQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float twiceArea = (a.x - c.x) * (b.y - d.y) - (b.x - d.x) * (a.y - c.y);
    if (twiceArea < 0) std::swap(b, d);
    AddEdge(a, b);
    AddEdge(b, c);
    AddEdge(c, d);
    AddEdge(d, a);
}

void CoverageBuffer::AddTriangle(Vec2 a, Vec2 b, Vec2 c) {
    const float twiceArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (twiceArea < 0) std::swap(b, c);
    AddEdge(a, b);
    AddEdge(b, c);
    AddEdge(c, a);
}

void CoverageBuffer::AddMesh(const std::vector<Vec2>& points, const std::vector<int>& triangles,
                             Vec2 shift) {
    edges_.clear();
    auto key = [](int from, int to) {
        return static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32 | static_cast<uint32_t>(to);
    };
    const auto n = static_cast<int>(points.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        const Vec2 pa = points[static_cast<size_t>(a)], pb = points[static_cast<size_t>(b)],
                   pc = points[static_cast<size_t>(c)];
        if ((pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y) < 0) std::swap(b, c);
        edges_.insert(edges_.end(), {key(a, b), key(b, c), key(c, a)});
    }
    std::sort(edges_.begin(), edges_.end());
    for (uint64_t e : edges_) {
        const auto from = static_cast<int>(e >> 32), to = static_cast<int>(e & 0xffffffffu);
        // An edge that a neighbour runs the other way is inside the mesh.
        if (std::binary_search(edges_.begin(), edges_.end(), key(to, from))) continue;
        AddEdge(points[static_cast<size_t>(from)] + shift, points[static_cast<size_t>(to)] + shift);
    }
}

// The area of each pixel left of the edge's crossing, signed by the edge's direction; the
// running sum of a row then gives how much of each pixel lies inside.
void CoverageBuffer::AddEdge(Vec2 p, Vec2 q) {
    if (p.y == q.y || !std::isfinite(p.x + p.y + q.x + q.y)) return;
    float dir = 1;
    if (p.y > q.y) {
        std::swap(p, q);
        dir = -1;
    }
    const float h = static_cast<float>(height_), w = static_cast<float>(width_);
    if (q.y <= 0 || p.y >= h) return;
    const float dxdy = (q.x - p.x) / (q.y - p.y);
    float x = p.x;
    float y0 = p.y;
    if (y0 < 0) {
        x -= y0 * dxdy;
        y0 = 0;
    }
    const float y1 = std::min(q.y, h);
    // A part beyond the left edge counts as lying on it, which keeps the rows' sums right;
    // one beyond the right edge only touches the spare columns.
    auto clampX = [w](float v) { return std::clamp(v, 0.0f, w + 0.5f); };
    top_ = std::min(top_, static_cast<int>(y0));
    bottom_ = std::max(bottom_, static_cast<int>(std::ceil(y1)) - 1);
    for (int y = static_cast<int>(y0); static_cast<float>(y) < y1; ++y) {
        const float top = std::max(static_cast<float>(y), y0);
        const float bottom = std::min(static_cast<float>(y + 1), y1);
        const float dy = bottom - top;
        const float xnext = x + dxdy * dy;
        const float d = dy * dir;
        float xa = clampX(x), xb = clampX(xnext);
        if (xa > xb) std::swap(xa, xb);
        const float xaFloor = std::floor(xa);
        const int xai = static_cast<int>(xaFloor);
        const int xbi = static_cast<int>(std::ceil(xb));
        float* row = &area_[static_cast<size_t>(y) * static_cast<size_t>(stride_)];
        if (xbi <= xai + 1) {
            // Within one pixel: its share left of the crossing, the rest to the next pixel.
            const float xmf = 0.5f * (xa + xb) - xaFloor;
            row[xai] += d - d * xmf;
            row[xai + 1] += d * xmf;
        } else {
            const float s = 1 / (xb - xa);
            const float xaf = xa - xaFloor;
            const float a0 = 0.5f * s * (1 - xaf) * (1 - xaf);
            const float xbf = xb - static_cast<float>(xbi) + 1;
            const float am = 0.5f * s * xbf * xbf;
            row[xai] += d * a0;
            if (xbi == xai + 2) {
                row[xai + 1] += d * (1 - a0 - am);
            } else {
                const float a1 = s * (1.5f - xaf);
                row[xai + 1] += d * (a1 - a0);
                for (int xi = xai + 2; xi < xbi - 1; ++xi)
                    row[xi] += d * s;
                const float a2 = a1 + static_cast<float>(xbi - xai - 3) * s;
                row[xbi - 1] += d * (1 - a2 - am);
            }
            row[xbi] += d * am;
        }
        const size_t r = static_cast<size_t>(y);
        first_[r] = std::min(first_[r], xai);
        last_[r] = std::max(last_[r], std::min(xbi, stride_ - 1));
        x = xnext;
    }
}

}  // namespace cf::sdl
