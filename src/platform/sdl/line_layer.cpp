#include "platform/sdl/line_layer.h"

#include <algorithm>
#include <cmath>

namespace cf::sdl {

LineLayer::~LineLayer() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void LineLayer::Add(const StrokeMesh& mesh, SDL_Color color, int targetWidth, int targetHeight) {
    if (mesh.triangles.empty() || color.a == 0 || targetWidth <= 0 || targetHeight <= 0) return;
    if (targetWidth != width_ || targetHeight != height_) {
        Flush();
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        width_ = targetWidth;
        height_ = targetHeight;
        image_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u);
        first_.assign(static_cast<size_t>(height_), width_);
        last_.assign(static_cast<size_t>(height_), -1);
        coverage_.Reset(width_, height_);
    }
    // The mesh's triangles never overlap, so their areas add up to the line's; SDL samples
    // pixels at their top-left corner, the coverage over the whole pixel.
    coverage_.AddMesh(mesh.points, mesh.triangles, {-0.5f, -0.5f});
    // What the line may cover, for the copy and for clearing the layer after it.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        int first, last;
        coverage_.RowSpan(y, first, last);
        if (first > last) continue;
        const size_t row = static_cast<size_t>(y);
        first_[row] = std::min(first_[row], first);
        last_[row] = std::max(last_[row], last);
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    const float alpha = color.a / 255.0f;
    const float r = color.r, g = color.g, b = color.b;
    const uint32_t rgb = static_cast<uint32_t>(color.r) << 16 |
                         static_cast<uint32_t>(color.g) << 8 | static_cast<uint32_t>(color.b);
    coverage_.Resolve([&](int x, int y, float c) {
        const size_t row = static_cast<size_t>(y);
        uint32_t& p = image_[row * static_cast<size_t>(width_) + static_cast<size_t>(x)];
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
