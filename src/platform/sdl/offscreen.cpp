/*
 * Draws a world through a Painter into a surface in memory and reads the result back from it.
 * Surface, renderer and painter depend on one another in that order and are torn down in reverse.
 * Render has to run before ReadPixel or SavePng shows anything of a world.
 */
#include "platform/sdl/offscreen.h"

#include <SDL_image.h>

#include "platform/errors.h"
#include "platform/world.h"

namespace cf::sdl {

OffscreenTarget::OffscreenTarget(int width, int height, const FontSettings& font, Log* log)
    : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw GameError(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // A constructor that throws gets no destructor call, so the surface is freed by hand.
        SDL_FreeSurface(surface_);
        throw GameError(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    painter_ = std::make_unique<Painter>(renderer_, font, log);
}

OffscreenTarget::~OffscreenTarget() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenTarget::Render(World& world) {
    world.screen().width = width_;
    world.screen().height = height_;
    WorldScope scope(world);
    painter_->DrawWorld(world);
    // SDL may queue draw calls; ReadPixel and SavePng look at the surface's memory, so the queue
    // is run first.
    SDL_RenderFlush(renderer_);
    painter_->EndFrame();
}

Color OffscreenTarget::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // Rows are stored from the top: at height 100, y = 0 reads row 99.
    const int row = height_ - 1 - y;
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch + x * 4;
    Uint32 v;
    SDL_memcpy(&v, p, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool OffscreenTarget::SavePng(const std::string& path, std::string* error) const {
    return SaveSurfacePng(surface_, path, error);
}

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path, std::string* error) {
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        if (error) *error = "cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace cf::sdl
