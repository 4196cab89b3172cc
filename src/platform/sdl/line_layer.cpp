#include "platform/sdl/line_layer.h"

#include <algorithm>
#include <cmath>

namespace cf::sdl {

LineLayer::~LineLayer() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void LineLayer::Resize(int width, int height) {
    Flush();
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = width;
    height_ = height;
    const auto rows = static_cast<size_t>(height_);
    image_.assign(static_cast<size_t>(width_) * rows, 0u);
    first_.assign(rows, width_);
    last_.assign(rows, -1);
}

void LineLayer::Add(const StrokeMesh& mesh, SDL_Color color, int targetWidth, int targetHeight) {
    if (mesh.triangles.empty() || color.a == 0 || targetWidth <= 0 || targetHeight <= 0) return;
    if (targetWidth != width_ || targetHeight != height_) Resize(targetWidth, targetHeight);
    // The coverage buffer spans only the line's box within the target: a buffer the target's
    // size would be touched in new places by every line and miss the cache all along.
    // SDL samples pixels at their top-left corner, the coverage over the whole pixel.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 p : mesh.points) {
        lo = {std::min(lo.x, p.x - 0.5f), std::min(lo.y, p.y - 0.5f)};
        hi = {std::max(hi.x, p.x - 0.5f), std::max(hi.y, p.y - 0.5f)};
    }
    if (!std::isfinite(lo.x + lo.y + hi.x + hi.y)) return;
    auto inside = [](float v, int size) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    const int left = inside(std::floor(lo.x), width_), top = inside(std::floor(lo.y), height_);
    const int right = inside(std::ceil(hi.x) + 1, width_);
    const int bottom = inside(std::ceil(hi.y) + 1, height_);
    if (right <= left || bottom <= top) return;
    coverage_.Reset(right - left, bottom - top);
    const Vec2 origin{static_cast<float>(left), static_cast<float>(top)};
    // The mesh's triangles never overlap, so their areas add up to the line's.
    coverage_.AddMesh(mesh.points, mesh.triangles, Vec2{-0.5f, -0.5f} - origin);
    // What the line may cover, for the copy and for clearing the layer after it.
    int first = 0, last = 0, rowsFrom = 0, rowsTo = 0;
    coverage_.Rows(rowsFrom, rowsTo);
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = rowsFrom; y <= rowsTo; ++y) {
        coverage_.RowSpan(y, first, last);
        if (first > last) continue;
        const auto row = static_cast<size_t>(top + y);
        first_[row] = std::min(first_[row], left + first);
        last_[row] = std::max(last_[row], left + last);
        x0 = std::min(x0, left + first);
        x1 = std::max(x1, left + last);
        y0 = std::min(y0, top + y);
        y1 = top + y;
    }
    const float alpha = color.a / 255.0f;
    const float r = color.r, g = color.g, b = color.b;
    const uint32_t rgb = static_cast<uint32_t>(color.r) << 16 |
                         static_cast<uint32_t>(color.g) << 8 | static_cast<uint32_t>(color.b);
    coverage_.Resolve([&](int x, int y, float c) {
        uint32_t& p = image_[static_cast<size_t>(top + y) * static_cast<size_t>(width_) +
                             static_cast<size_t>(left + x)];
        const float sa = alpha * c;
        const uint32_t a8 = static_cast<uint32_t>(sa * 255 + 0.5f);
        if (p == 0 || a8 == 255) {
            // Nothing under it, or nothing shows through: the line's own colour.
            p = a8 << 24 | rgb;
        } else {
            // Over what is there, in straight alpha.
            const float da = static_cast<float>(p >> 24) / 255 * (1 - sa);
            const float oa = sa + da, k = 1 / oa;
            auto channel = [&](float s, int shift) {
                const float d = static_cast<float>(p >> shift & 0xff);
                return static_cast<uint32_t>((s * sa + d * da) * k + 0.5f) << shift;
            };
            p = static_cast<uint32_t>(oa * 255 + 0.5f) << 24 | channel(r, 16) | channel(g, 8) |
                channel(b, 0);
        }
    });
    if (x1 < x0) return;
    if (dirty_.w > 0) {
        x0 = std::min(x0, dirty_.x);
        y0 = std::min(y0, dirty_.y);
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
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    const size_t stride = static_cast<size_t>(width_);
    if (texture_) {
        SDL_UpdateTexture(texture_, &r,
                          &image_[static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x)],
                          width_ * 4);
        SDL_RenderCopy(renderer_, texture_, &r, &r);
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        const size_t row = static_cast<size_t>(y);
        if (first_[row] <= last_[row])
            std::fill(&image_[row * stride + static_cast<size_t>(first_[row])],
                      &image_[row * stride + static_cast<size_t>(last_[row])] + 1, 0u);
        first_[row] = width_;
        last_[row] = -1;
    }
}

}  // namespace cf::sdl
