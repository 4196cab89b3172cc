#pragma once
// Sprite looks drawn once into textures and copied from then on: what makes SDL's software
// renderer fast enough, since its triangle fill pays for every triangle's whole bounding box.
// A look is keyed by everything that decides its pixels (shape, glyph, colours, size and
// rotation in pixels, the position's fraction of a pixel), so any shape the game draws is
// cached the same way. Looks that were not drawn for a while are dropped; a new target size
// drops them all.

#include <SDL.h>

#include <unordered_map>

#include "platform/sdl/sprite_raster.h"

namespace cf::sdl {

class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;  // none when the look shows nothing
        SDL_Rect place{};                // from the look's whole pixel
        long long lastUsed = 0;
    };
    // The look's texture, drawn now if it is new; null when it is too big for one.
    const Entry* Get(const SpriteLook& look);

    void Clear();
    // Drops looks that were not drawn for a while; called once per frame.
    void EndFrame();
    size_t size() const { return entries_.size(); }

  private:
    SDL_Renderer* renderer_;
    SpriteRasterizer raster_;
    std::unordered_map<SpriteLook, Entry, SpriteLookHash> entries_;
    size_t bytes_ = 0;
    long long frame_ = 0;
};

}  // namespace cf::sdl
