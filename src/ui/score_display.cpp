/*
 * Turns the session's score, and the best scores of the profile, into bars, numbers and stars.
 * ScoreBar eases its value toward the score, writes the session's star count as thresholds are
 * passed and raises onStarGet, to which each ScoreBarStar subscribes in Awake; a star that was
 * inactive then catches up from the session's count in OnEnable. ScoreCounter eases a number the
 * same way, while ScoreStar and ScoreStarFromMemory compare scores with the thresholds themselves.
 * ColorTargetBar shows the per-colour counts and keeps world objects under its items.
 */
#include "ui/score_display.h"

#include <algorithm>
#include <cmath>

#include "chips/chip.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "session/session_assistant.h"
#include "ui/masks.h"

namespace cf {

namespace {
struct ScoreBarStatics {
    Notification<StarType> onStarGet;
};

StarType ParseStar(const Props& p, const char* key, StarType def) {
    if (!p.Has(key)) return def;
    const std::string s = p.String(key, "");
    if (s == "First") return StarType::First;
    if (s == "Second") return StarType::Second;
    if (s == "Third") return StarType::Third;
    p.Fail(key, "expected First, Second or Third");
}

// `current` moves toward `target` by at most a third-star score × 0.3 per second.
float Approach(float current, float target, float thirdStarScore) {
    // Unscaled time keeps the value moving while game time is slowed or stopped. With a third-star
    // score of 10000 and a frame of 0.02 s the step is 10000 × 0.3 × 0.02 = 60; min and max below
    // land exactly on the target, not past it.
    const float step = Time::unscaledDeltaTime() * static_cast<float>(thirdStarScore) * 0.3f;
    if (current < target) return std::min(target, current + step);
    return std::max(target, current - step);
}
}  // namespace

std::optional<SpriteLook> Look(const Props& p, const char* key) {
    if (!p.Has(key)) return std::nullopt;
    return SpriteLook::Parse(p.Child(key), SpriteLook{});
}

int StarThreshold(const LevelProfile& level, StarType star) {
    switch (star) {
        case StarType::First:
            return level.firstStarScore;
        case StarType::Second:
            return level.secondStarScore;
        case StarType::Third:
            return level.thirdStarScore;
    }
    return 0;
}

// --- ScoreBar ----------------------------------------------------------------------------------

Notification<StarType>& ScoreBar::onStarGet() {
    return World::Current().Get<ScoreBarStatics>().onStarGet;
}

void ScoreBar::Awake() {
    slider_ = GetComponent<Slider>();
}

void ScoreBar::OnEnable() {
    current = static_cast<float>(SessionAssistant::main()->score);
}

void ScoreBar::Update() {
    // Shown with the board only, so with a level in play.
    SessionAssistant& s = Require(session_.get(), "SessionAssistant");
    const LevelProfile& level = LevelProfile::InPlay();
    // The score is divided by this below, so a level without a positive third threshold leaves the
    // bar alone.
    if (level.thirdStarScore <= 0) return;
    const float third = static_cast<float>(level.thirdStarScore);
    // Capped at the third threshold, which is the bar's full value. Approach stops exactly there,
    // so the `>= third` test below can succeed.
    target = std::min(static_cast<float>(s.score), third);
    current = Approach(current, target, third);
    if (Slider* sl = slider_.get()) sl->SetValue(current / third);
    // In order, so that a jump past several thresholds awards them one after another.
    if (s.stars <= 0 && current >= static_cast<float>(level.firstStarScore)) {
        // Written before Raise, so a listener reads the new count. The tests on `stars` keep a
        // star from being raised twice, and as they are not chained with else, a value past two
        // thresholds gives both stars in this one Update.
        s.stars = 1;
        onStarGet().Raise(StarType::First);
    }
    if (s.stars <= 1 && current >= static_cast<float>(level.secondStarScore)) {
        s.stars = 2;
        onStarGet().Raise(StarType::Second);
    }
    if (s.stars <= 2 && current >= third) {
        s.stars = 3;
        onStarGet().Raise(StarType::Third);
    }
}

// --- ScoreBarNotch -----------------------------------------------------------------------------

void ScoreBarNotch::Configure(const Props& p) {
    p.CheckKnown({"star"});
    star = ParseStar(p, "star", star);
}

void ScoreBarNotch::OnEnable() {
    // Enabled once as the scene is built, before a level is chosen.
    LevelProfile* level = LevelProfile::main().get();
    SceneObject* parent = gameObject().parent();
    Slider* bar = parent ? parent->GetComponent<Slider>() : nullptr;
    if (!level || !bar || level->thirdStarScore <= 0) return;
    // Our elements are centred on their position: the notch's middle marks the threshold.
    // Thresholds close together would stack their stars, so each star keeps a star's width
    // from the next (the third always stands at the bar's end).
    const float width = bar->width;
    auto at = [&](StarType s) {
        return static_cast<float>(StarThreshold(*level, s)) /
                   static_cast<float>(level->thirdStarScore) * width -
               0.5f * width;
    };
    // Each notch walks from the third star down to its own, so all agree on the spacing without
    // knowing each other. On a bar 380 wide with thresholds 9000, 9500 and 10000, the third stands
    // at 190, the second at min(171, 190 - 38) = 152 and the first at min(152, 152 - 38) = 114.
    float x = at(StarType::Third);
    for (int s = static_cast<int>(StarType::Second); s >= static_cast<int>(star); --s)
        x = std::min(at(static_cast<StarType>(s)), x - kNotchGap);
    Vec3 p = gameObject().localPosition();
    p.x = x;
    gameObject().SetLocalPosition(p);
}

// --- ScoreBarStar ------------------------------------------------------------------------------

void ScoreBarStar::Configure(const Props& p) {
    p.CheckKnown({"starType"});
    starType = ParseStar(p, "starType", starType);
}

void ScoreBarStar::Awake() {
    anim_ = GetComponent<Animation>();
    image_ = GetComponent<Image>();
    if (anim_) state = anim_->defaultClip();
    ScoreBar::onStarGet().Subscribe(*this, [this](StarType s) { OnStarGet(s); });
}

void ScoreBarStar::OnEnable() {
    gameObject().SetLocalScale({0, 0, 1});
    // Relies on First, Second and Third being 0, 1 and 2: with two stars, 2 > 1 fills the second
    // and 2 > 2 leaves the third empty.
    filled =
        Require(SessionAssistant::main(), "SessionAssistant").stars > static_cast<int>(starType);
    Refresh();
}

// Puts the star at rest: on its parent's origin with its own z kept, unrotated and at full scale,
// so a pose left from an earlier show does not carry over.
void ScoreBarStar::Refresh() {
    if (Image* i = image_.get()) i->SetEnabled(filled);
    gameObject().SetLocalPosition({0, 0, gameObject().localPosition().z});
    gameObject().SetLocalRotation(0);
    gameObject().SetLocalScale({1, 1, 1});
}

void ScoreBarStar::OnStarGet(StarType star) {
    // A star that is not on show ignores the notification and reads the session's count when it is
    // next enabled.
    if (star != starType || !gameObject().activeInHierarchy()) return;
    filled = true;
    if (Image* i = image_.get()) i->SetEnabled(true);
    if (Animation* a = anim_.get()) {
        a->SetEnabled(true);
        if (!state.empty()) a->Play(state);
    }
}

// --- ScoreCounter ------------------------------------------------------------------------------

void ScoreCounter::Awake() {
    label_ = GetComponent<TextRenderer>();
}

void ScoreCounter::OnEnable() {
    current = static_cast<float>(SessionAssistant::main()->score);
    Show();
}

void ScoreCounter::Update() {
    // Shown with the board only, so with a level in play.
    target = static_cast<float>(Require(session_.get(), "SessionAssistant").score);
    // Unlike the bar's, this target is not capped, so the number goes on past the third threshold;
    // that score only sets the pace.
    current = Approach(current, target, static_cast<float>(LevelProfile::InPlay().thirdStarScore));
    Show();
}

void ScoreCounter::Show() {
    const long long n = std::llround(current);
    // `shown_` starts at -1, so a first score of 0 is written too.
    if (n == shown_) return;  // no formatting while the score stands
    shown_ = n;
    if (TextRenderer* t = label_.get()) t->SetText(std::to_string(n));
}

// --- ScoreStar ---------------------------------------------------------------------------------

void ScoreStar::Configure(const Props& p) {
    p.CheckKnown({"starType", "fromCurrentScore", "fullStar", "emptyStar"});
    starType = ParseStar(p, "starType", starType);
    fromCurrentScore = p.Bool("fromCurrentScore", fromCurrentScore);
    fullStar = Look(p, "fullStar");
    emptyStar = Look(p, "emptyStar");
}

void ScoreStar::Awake() {
    image_ = GetComponent<Image>();
    // Needed even without an empty look, as Update puts the full star on this image.
    if (!image_) image_ = &gameObject().AddComponent<Image>();
    anim_ = GetComponent<Animation>();
}

void ScoreStar::OnEnable() {
    // 0 stands for not checked yet, so the first Update after each show tests the score without
    // waiting.
    lastUpdate = 0;
    filled = false;
    if (Image* i = image_.get()) {
        if (emptyStar) {
            i->SetSprite(emptyStar);
            i->SetEnabled(true);
        } else {
            i->SetEnabled(false);
        }
    }
}

void ScoreStar::Update() {
    if (filled) return;
    const float now = Time::unscaledTime();
    if (lastUpdate > 0 && now - lastUpdate < 0.5f) return;
    // Kept above 0 so that a check at time 0 still counts as one. Set before the level is looked
    // up, so a missing level is also retried only every half second.
    lastUpdate = std::max(now, 1e-6f);
    // Any page may show it, also before a level is chosen.
    LevelProfile* level = LevelProfile::main().get();
    if (!level) return;
    long long score = 0;
    if (fromCurrentScore) {
        score = Require(SessionAssistant::main(), "SessionAssistant").score;
    } else if (const UserProfile* p = ProfileAssistant::Profile()) {
        score = p->GetScore(level->level);
    }
    // A score equal to the threshold fills the star. Once filled, it is not tested again until
    // OnEnable clears it.
    filled = StarThreshold(*level, starType) <= score;
    if (Animation* a = anim_.get()) a->SetEnabled(filled);
    if (filled)
        if (Image* i = image_.get()) {
            i->SetSprite(fullStar ? fullStar : i->sprite());
            i->SetEnabled(true);
        }
}

// --- ScoreStarFromMemory -----------------------------------------------------------------------

void ScoreStarFromMemory::Configure(const Props& p) {
    p.CheckKnown({"oneStar", "twoStar", "threeStar", "filledStar", "emptyStar", "level"});
    oneStar = Look(p, "oneStar");
    twoStar = Look(p, "twoStar");
    threeStar = Look(p, "threeStar");
    filledStar = Look(p, "filledStar");
    emptyStar = Look(p, "emptyStar");
    level = p.Int("level", level);
}

int ScoreStarFromMemory::HowManyStars(int number) {
    auto profile = Level::Get(number);
    if (!profile) return 0;
    const UserProfile* user = ProfileAssistant::Profile();
    // No user counts as a best score of 0. With thresholds 3000, 5000 and 8000, a best of 5000
    // gives one star and 5001 gives two.
    const int best = user ? user->GetScore(number) : 0;
    int stars = 0;
    for (StarType s : {StarType::First, StarType::Second, StarType::Third})
        if (best > StarThreshold(*profile, s)) ++stars;
    return stars;
}

int ScoreStarFromMemory::HowManyStars() const {
    if (level > 0) return HowManyStars(level);
    // The level popup's, shown for a chosen level; none before one is.
    const LevelProfile* current = LevelProfile::main().get();
    return current ? HowManyStars(current->level) : 0;
}

void ScoreStarFromMemory::Resresh() {
    const int stars = HowManyStars();
    // The last branch is a temporary, so the whole expression yields a copy, which the reference
    // keeps alive to the end of the function.
    const std::optional<SpriteLook>& look = stars == 1   ? oneStar
                                            : stars == 2 ? twoStar
                                            : stars == 3 ? threeStar
                                                         : std::optional<SpriteLook>{};
    if (Image* i = GetComponent<Image>()) {
        i->SetSprite(look);
        i->SetEnabled(look.has_value());
    } else if (SpriteRenderer* r = GetComponent<SpriteRenderer>()) {
        if (look) look->ApplyTo(*r);
        r->SetVisible(look.has_value());
    }
    // With two stars, Star1 and Star2 take the filled look and Star3 the empty one; a child whose
    // look was not given is hidden.
    for (int n = 1; n <= 3; ++n)
        if (SceneObject* child = gameObject().Find("Star" + std::to_string(n)))
            if (SpriteRenderer* r = child->GetComponent<SpriteRenderer>()) {
                const auto& l = n <= stars ? filledStar : emptyStar;
                if (l) l->ApplyTo(*r);
                r->SetVisible(l.has_value());
            }
}

// --- ColorTargetBar ----------------------------------------------------------------------------

void ColorTargetBar::Awake() {
    modeMask_ = GetComponent<ModeMask>();
    for (int i = 0; i < 6; ++i) {
        SceneObject* item = gameObject().Find("Item" + std::to_string(i));
        items[static_cast<size_t>(i)] = item;
        // Remembered before PackShownItems moves anything, as the layout's places cannot be read
        // back from the items later.
        if (item) places_[static_cast<size_t>(i)] = item->localPosition();
        if (item)
            if (SceneObject* count = item->Find("Count"))
                counters[static_cast<size_t>(i)] = count->GetComponent<TextRenderer>();
        // In the board's world, not on the canvas: chips fly in world units.
        SceneObject& target =
            world().CreateObject(std::string("ColorTargetItem") + Chip::ColorName(i));
        target.SetActive(false);
        targets_[static_cast<size_t>(i)] = &target;
    }
}

void ColorTargetBar::OnEnable() {
    // -1 stands for nothing shown yet: even a count of 0 differs from it, so the next Update
    // writes the texts and switches the items afresh.
    shown_.fill(-1);
    active = true;
    if (ModeMask* mask = modeMask_.get()) {
        // Enabled once as the scene is built, before a level is chosen.
        const LevelProfile* level = LevelProfile::main().get();
        active = level && mask->Contains(level->target);
        if (!active)
            for (auto& item : items)
                if (item) item->SetActive(false);
    }
}

void ColorTargetBar::Update() {
    if (!active) return;
    const SessionAssistant& s = Require(SessionAssistant::main(), "SessionAssistant");
    Camera* camera = Camera::Main(world());
    bool appeared = false;
    for (size_t i = 0; i < 6; ++i) {
        z = s.countOfEachTargetCount[i];
        if (z != shown_[i]) {
            // Only a rise from 0 or from the -1 of a fresh show asks for packing. First counts of
            // 0, 12, 0, 8, 5, 0 bring up items 1, 3 and 4, which move to places 0, 1 and 2; when
            // item 1 later reaches 0, place 0 stands empty.
            appeared = appeared || (z > 0 && shown_[i] <= 0);
            shown_[i] = z;
            if (TextRenderer* t = counters[i].get()) t->SetText(std::to_string(z));
            if (SceneObject* item = items[i].get()) item->SetActive(z > 0);
        }
    }
    // A goal met keeps its place empty: the others do not move under the flying chips.
    if (appeared) PackShownItems();
    // Runs after the packing, so the targets follow the items to their new places in the same
    // frame.
    for (size_t i = 0; i < 6; ++i) {
        SceneObject* target = targets_[i].get();
        SceneObject* item = items[i].get();
        if (!target) continue;
        const bool shows = item && shown_[i] > 0 && item->activeInHierarchy() && camera;
        if (target->activeSelf() != shows) target->SetActive(shows);
        if (shows) target->SetPosition(camera->ScreenToWorldPoint(item->position().xy()));
    }
}

void ColorTargetBar::PackShownItems() {
    // Grows only with active items, so it never passes the item's own index and stays within
    // `places_`.
    size_t place = 0;
    for (auto& ref : items)
        if (SceneObject* item = ref.get(); item && item->activeSelf())
            item->SetLocalPosition(places_[place++]);
}

// The targets stand in the board's world, not on the canvas, and Update no longer runs to hide
// them.
void ColorTargetBar::OnDisable() {
    for (auto& t : targets_)
        if (t) t->SetActive(false);
}

void ColorTargetBar::OnDestroy() {
    for (auto& t : targets_)
        if (t) world().Destroy(t.get());
}

}  // namespace cf
