/*
 * Gathers anti-aliased lines in an image in memory and hands them to the renderer together. Add
 * takes a line's coverage from CoverageOf, which rasterises only when no matching entry is kept,
 * blends it into image_ and widens dirty_; Flush uploads that rectangle, draws it and wipes the
 * image. first_ and last_ hold, per row, the columns that may be non-zero, so wiping need not
 * touch the whole image. EndFrame drops coverage that has gone out of use.
 */
#include "platform/sdl/line_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cf::sdl {

LineLayer::~LineLayer() {
    // SDL_DestroyRenderer frees a renderer's textures too, so the layer has to go before its
    // renderer.
    if (texture_) SDL_DestroyTexture(texture_);
}

namespace {

// Lines this many or more are a fault of the caller (no EndFrame) or a look we cannot keep.
constexpr size_t kMaxKept = 4096;

// Mixes the floats' bits in order. Equal values with different bits, such as 0 and -0, hash
// differently, which costs only another entry.
uint64_t HashOf(const std::vector<Vec2>& points, float halfWidth) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (Vec2 p : points) {
        mix(p.x);
        mix(p.y);
    }
    mix(halfWidth);
    return h;
}

bool SameLine(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Vec2 p, Vec2 q) {
               return p.x == q.x && p.y == q.y;
           });
}

}  // namespace

void LineLayer::Resize(int width, int height) {
    // Pending lines are laid out with the old width as stride, so they are drawn before the image
    // and texture are replaced.
    Flush();
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = width;
    height_ = height;
    const auto rows = static_cast<size_t>(height_);
    image_.assign(static_cast<size_t>(width_) * rows, 0u);
    first_.assign(rows, width_);
    last_.assign(rows, -1);
    // Coverage is cut off at the target's edges.
    kept_.clear();
}

void LineLayer::EndFrame() {
    ++frame_;
    // A line last used in frame 7 stays when the counter becomes 8 (7 < 7 fails) and goes when it
    // becomes 9, unless frame 8 used it.
    std::erase_if(kept_, [this](const auto& e) { return e.second.lastUsed < frame_ - 1; });
}

// The reference must not be kept past the next call, which may clear the map or refill the entry.
const LineLayer::Coverage& LineLayer::CoverageOf(const std::vector<Vec2>& points, float halfWidth) {
    const uint64_t hash = HashOf(points, halfWidth);
    auto it = kept_.find(hash);
    if (it == kept_.end()) {
        if (kept_.size() >= kMaxKept) kept_.clear();
        it = kept_.try_emplace(hash).first;
    }
    Coverage& c = it->second;
    c.lastUsed = frame_;
    // A new entry has no points yet. One holding another line shares the hash by chance and is
    // overwritten, so a collision costs a rasterising, not a wrong line.
    if (c.points.empty() || c.halfWidth != halfWidth || !SameLine(c.points, points)) {
        c.points = points;
        c.halfWidth = halfWidth;
        Rasterise(c);
    }
    return c;
}

void LineLayer::Rasterise(Coverage& out) {
    out.spans.clear();
    out.values.clear();
    BuildStroke(out.points, out.halfWidth, 0.0f, mesh_);
    if (mesh_.triangles.empty()) return;
    // The coverage buffer spans only the line's box within the target: a buffer the target's
    // size would be touched in new places by every line and miss the cache all along.
    // SDL samples pixels at their top-left corner, the coverage over the whole pixel.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 p : mesh_.points) {
        lo = {std::min(lo.x, p.x - 0.5f), std::min(lo.y, p.y - 0.5f)};
        hi = {std::max(hi.x, p.x - 0.5f), std::max(hi.y, p.y - 0.5f)};
    }
    if (!std::isfinite(lo.x + lo.y + hi.x + hi.y)) return;
    // Clamped while still a float, as converting one beyond int's range is undefined.
    auto inside = [](float v, int size) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    const int left = inside(std::floor(lo.x), width_), top = inside(std::floor(lo.y), height_);
    // The ends are exclusive: for x from 3.7 to 12.2, left is 3 and right is 14, a buffer 11
    // columns wide.
    const int right = inside(std::ceil(hi.x) + 1, width_);
    const int bottom = inside(std::ceil(hi.y) + 1, height_);
    if (right <= left || bottom <= top) return;
    coverage_.Reset(right - left, bottom - top);
    const Vec2 origin{static_cast<float>(left), static_cast<float>(top)};
    // The mesh's triangles never overlap, so their areas add up to the line's.
    coverage_.AddMesh(mesh_.points, mesh_.triangles, Vec2{-0.5f, -0.5f} - origin);
    coverage_.ResolveRows([&](int y, int first, int last, const float* coverage) {
        // The offset is the size before this row's values are appended. Rows come top to bottom,
        // and Add relies on that for its first and last y.
        out.spans.push_back({top + y, left + first, left + last, out.values.size()});
        out.values.insert(out.values.end(), coverage + first, coverage + last + 1);
    });
}

void LineLayer::Add(const std::vector<Vec2>& points, float halfWidth, SDL_Color color,
                    int targetWidth, int targetHeight) {
    if (points.size() < 2 || color.a == 0 || targetWidth <= 0 || targetHeight <= 0) return;
    if (targetWidth != width_ || targetHeight != height_) Resize(targetWidth, targetHeight);
    const Coverage& coverage = CoverageOf(points, halfWidth);
    if (coverage.spans.empty()) return;
    // Below 1/512 a pixel would round to nothing in 8 bits.
    constexpr float kVisible = 1.0f / 512;
    const float alpha = color.a / 255.0f;
    const float r = color.r, g = color.g, b = color.b;
    const uint32_t rgb = static_cast<uint32_t>(color.r) << 16 |
                         static_cast<uint32_t>(color.g) << 8 | static_cast<uint32_t>(color.b);
    const size_t stride = static_cast<size_t>(width_);
    int x0 = width_, x1 = -1;
    for (const Span& span : coverage.spans) {
        // What the line may cover, for the copy and for clearing the layer after it.
        const auto row = static_cast<size_t>(span.y);
        first_[row] = std::min(first_[row], span.first);
        last_[row] = std::max(last_[row], span.last);
        x0 = std::min(x0, span.first);
        x1 = std::max(x1, span.last);
        uint32_t* const out = image_.data() + row * stride;
        // Shifted so that the target's x indexes it: with offset 20 and first 5, values[5] is
        // entry 20.
        const float* const values = coverage.values.data() + span.offset - span.first;
        for (int x = span.first; x <= span.last; ++x) {
            const float c = values[x];
            if (c <= kVisible) continue;
            uint32_t& p = out[x];
            const float sa = alpha * c;
            const uint32_t a8 = static_cast<uint32_t>(sa * 255 + 0.5f);
            if (p == 0 || a8 == 255) {
                // Nothing under it, or nothing shows through: the line's own colour.
                p = a8 << 24 | rgb;
                continue;
            }
            // Over what is there, in straight alpha.
            const float da = static_cast<float>(p >> 24) / 255 * (1 - sa);
            // Both alpha and c are above 0 here, so oa is too and the division holds. An opaque
            // colour at coverage 0.5 over an opaque pixel has sa and da 0.5 and oa 1, and a
            // channel of 255 over 0 becomes 128.
            const float oa = sa + da, k = 1 / oa;
            auto channel = [&](float s, int shift) {
                const float d = static_cast<float>(p >> shift & 0xff);
                return static_cast<uint32_t>((s * sa + d * da) * k + 0.5f) << shift;
            };
            p = static_cast<uint32_t>(oa * 255 + 0.5f) << 24 | channel(r, 16) | channel(g, 8) |
                channel(b, 0);
        }
    }
    int y0 = coverage.spans.front().y, y1 = coverage.spans.back().y;
    if (dirty_.w > 0) {
        x0 = std::min(x0, dirty_.x);
        y0 = std::min(y0, dirty_.y);
        // The last column is x + w - 1: merging columns 4 to 9 with 8 to 12 gives x 4 and w 9.
        x1 = std::max(x1, dirty_.x + dirty_.w - 1);
        y1 = std::max(y1, dirty_.y + dirty_.h - 1);
    }
    dirty_ = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void LineLayer::Flush() {
    if (dirty_.w <= 0) return;
    const SDL_Rect r = dirty_;
    dirty_ = {0, 0, 0, 0};
    if (!texture_) {
        // Made at the first flush after a Resize. If that fails the lines are not drawn, the image
        // is still wiped, and the next flush tries again.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    const size_t stride = static_cast<size_t>(width_);
    if (texture_) {
        // The pitch is a whole image row, though only the rectangle is read. Its untouched pixels
        // go up as 0 and replace what an earlier flush left in the texture.
        SDL_UpdateTexture(texture_, &r,
                          &image_[static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x)],
                          width_ * 4);
        SDL_RenderCopy(renderer_, texture_, &r, &r);
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        const size_t row = static_cast<size_t>(y);
        // Rows in the rectangle that no line touched still have first > last and need no wiping.
        if (first_[row] <= last_[row])
            std::fill(&image_[row * stride + static_cast<size_t>(first_[row])],
                      &image_[row * stride + static_cast<size_t>(last_[row])] + 1, 0u);
        first_[row] = width_;
        last_[row] = -1;
    }
}

}  // namespace cf::sdl
