#include "ui/game_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/world.h"
#include "ui/screen_area.h"

namespace cf {

namespace {
struct GameCameraStatics {
    Ref<GameCamera> main;
    std::function<GameCamera::FieldSize()> fieldSize;
};
GameCameraStatics& Statics() {
    return World::Current().Get<GameCameraStatics>();
}

// Slow at both ends, fastest in the middle.
float GlideStep(float p, float dt) {
    return dt * 6 * (0.5f - std::fabs(0.5f - p) + 0.05f);
}
}  // namespace

GameCamera* GameCamera::main() {
    return Statics().main.get();
}
std::function<GameCamera::FieldSize()>& GameCamera::fieldSize() {
    return Statics().fieldSize;
}

void GameCamera::Awake() {
    Statics().main = this;
    cam = GetComponent<Camera>();
    if (!cam) cam = &gameObject().AddComponent<Camera>();
    OnScreenResize();
}

void GameCamera::OnDestroy() {
    auto& st = world().Get<GameCameraStatics>();
    if (st.main == this) st.main.reset();
}

void GameCamera::Update() {
    const Screen& s = world().screen();
    if (s.width != screenWidth_ || s.height != screenHeight_) OnScreenResize();
}

void GameCamera::OnScreenResize() {
    const Screen& s = world().screen();
    screenWidth_ = s.width;
    screenHeight_ = s.height;
    FitPlayingPosition();
    if (!playing || !cam) return;
    float size = GetTargetSize();
    cam->SetOrthographicSize(size);
    gameObject().SetPosition(PlayingTarget(size));
}

void GameCamera::FitPlayingPosition() {
    const Screen& s = world().screen();
    playingPosition = s.width > s.height ? Vec3{-0.375f, 0, -10} : Vec3{0, -0.034f, -10};
    if (auto area = BoardArea::Of(world()); area && s.width > 0 && s.height > 0) {
        // The board's middle (the world origin) goes to the area's middle, whatever the size.
        const float halfW = static_cast<float>(s.width) / 2,
                    halfH = static_cast<float>(s.height) / 2;
        playingPosition.x = (halfW - area->center().x) / halfW;
        playingPosition.y = (halfH - area->center().y) / halfH;
    }
}

float GameCamera::GetTargetSize() const {
    FieldSize f;
    if (auto& source = Statics().fieldSize) f = source();
    const Screen& s = world().screen();
    if (f.width <= 0 || f.height <= 0 || s.width <= 0 || s.height <= 0)
        return cam ? cam->orthographicSize() : 5.0f;
    const float w = static_cast<float>(f.width), h = static_cast<float>(f.height);
    const float heightOverWidth = static_cast<float>(s.height) / static_cast<float>(s.width);
    const float designed = s.width > s.height ? std::max(w * 0.6f * heightOverWidth, h * 0.37f)
                                              : std::max(w * 0.37f * heightOverWidth, h * 0.48f);
    const auto area = BoardArea::Of(world());
    if (!area || area->width() <= 0 || area->height() <= 0) return designed;
    // The half-height at which the board with its frame just fills the area on one axis; the
    // designed size stands where it is smaller than that (the board then fits with room).
    const float boardW = w * f.cellSize + 2 * kFrameMargin;
    const float boardH = h * f.cellSize + 2 * kFrameMargin;
    const float screenH = static_cast<float>(s.height);
    const float fit =
        std::max(boardW * screenH / (2 * area->width()), boardH * screenH / (2 * area->height()));
    return std::max(designed, fit);
}

Vec3 GameCamera::PlayingTarget(float size) const {
    const Screen& s = world().screen();
    const float aspect =
        s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
    return {playingPosition.x * size * aspect, playingPosition.y * size, playingPosition.z};
}

void GameCamera::ShowField() {
    StartRoutine(ShowFieldRoutine());
}
void GameCamera::HideField() {
    StartRoutine(HideFieldRoutine());
}

Routine GameCamera::ShowFieldRoutine() {
    return Glide(true);
}
Routine GameCamera::HideFieldRoutine() {
    return Glide(false);
}

Routine GameCamera::Glide(bool toBoard) {
    if (playing == toBoard) co_return;
    playing = toBoard;
    const int generation = ++glideGeneration_;
    Ref<GameCamera> self(this);
    Vec3 start = gameObject().position();
    if (toBoard) {
        // The Field page's area did not exist yet when the camera woke, so the place is
        // worked out again for every level.
        FitPlayingPosition();
        cam->SetOrthographicSize(GetTargetSize());
        start = kParkedPosition;
        gameObject().SetPosition(start);
    }
    float p = 0;
    gliding_ = true;
    while (p < 1) {
        co_await NextFrame();
        if (!self) co_return;
        if (glideGeneration_ != generation) co_return;  // the newer glide owns the flag
        p += GlideStep(p, Time::unscaledDeltaTime());
        // The target is read every frame so that a resize during the glide still ends fitted.
        const Vec3 target = toBoard ? PlayingTarget(cam->orthographicSize()) : kParkedPosition;
        gameObject().SetPosition(Lerp(start, target, std::min(p, 1.0f)));
    }
    gliding_ = false;
}

}  // namespace cf
