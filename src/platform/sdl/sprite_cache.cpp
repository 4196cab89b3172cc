#include "platform/sdl/sprite_cache.h"

namespace cf::sdl {

namespace {

// Looks kept whatever their age, and how long an unused one stays past that.
constexpr size_t kKeptLooks = 512;
constexpr long long kUnusedFrames = 120;
constexpr long long kSweepFrames = 30;
// Past this many bytes of textures, every look not drawn this frame goes.
constexpr size_t kMaxBytes = size_t{64} << 20;

size_t BytesOf(const SDL_Rect& r) {
    return static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4;
}

}  // namespace

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Clear() {
    for (auto& e : entries_)
        if (e.second.texture) SDL_DestroyTexture(e.second.texture);
    entries_.clear();
    bytes_ = 0;
}

const SpriteCache::Entry* SpriteCache::Get(const SpriteLook& look) {
    auto it = entries_.find(look);
    if (it == entries_.end()) {
        std::optional<SpriteImage> image = raster_.Draw(look);
        if (!image) return nullptr;
        Entry e;
        e.place = {image->left, image->top, image->width, image->height};
        if (image->width > 0 && image->height > 0) {
            e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, image->width, image->height);
            if (!e.texture) return nullptr;
            SDL_UpdateTexture(e.texture, nullptr, image->argb.data(), image->width * 4);
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            bytes_ += BytesOf(e.place);
        }
        it = entries_.emplace(look, e).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void SpriteCache::EndFrame() {
    const bool over = bytes_ > kMaxBytes;
    // A sweep walks every look: now and then is soon enough, unless memory runs over.
    if ((entries_.size() > kKeptLooks && frame_ % kSweepFrames == 0) || over)
        for (auto it = entries_.begin(); it != entries_.end();) {
            const long long age = frame_ - it->second.lastUsed;
            if (age > kUnusedFrames || (over && age > 0)) {
                if (it->second.texture) {
                    SDL_DestroyTexture(it->second.texture);
                    bytes_ -= BytesOf(it->second.place);
                }
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    ++frame_;
}

}  // namespace cf::sdl
