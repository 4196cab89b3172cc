/*
 * Dresses a level's button on the map and handles its taps. Configure reads one look per goal plus
 * a locked look, Awake finds the parts by name, and Initialize fills them for the level number and
 * ends in Lock or Unlock. Both of these paint through Apply, and Unlock picks the look by the
 * level's goal. A tap asks IsLocked again, then either loads the level or plays the refusal clip
 * and sound.
 */
#include "ui/level_button.h"

#include "platform/animation.h"
#include "platform/props.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "ui/audio_assistant.h"
#include "ui/map_location.h"
#include "ui/score_display.h"

namespace cf {

namespace {

// The face passed in supplies the defaults: a key that is absent leaves its value as it came.
ButtonLook::Face ParseFace(const Props& p, ButtonLook::Face face) {
    p.CheckKnown({"shape", "color", "glyph", "glyphColor"});
    if (p.Has("shape") && !ParseShape(p.String("shape", ""), face.shape))
        p.Fail("shape", "unknown shape");
    if (p.Has("glyph") && !ParseGlyph(p.String("glyph", ""), face.glyph))
        p.Fail("glyph", "unknown glyph");
    face.color = p.Colour("color", face.color);
    face.glyphColor = p.Colour("glyphColor", face.glyphColor);
    return face;
}

ButtonLook ParseLook(const Props& p) {
    p.CheckKnown({"background", "icon", "number"});
    ButtonLook look;
    if (p.Has("background")) look.background = ParseFace(p.Child("background"), {});
    // Without an "icon" key the optional stays empty, which Apply takes as the order to hide the
    // goal icon.
    if (p.Has("icon")) look.icon = ParseFace(p.Child("icon"), {});
    look.numberColor = p.Colour("number", look.numberColor);
    return look;
}

void ShowFace(SpriteRenderer& r, const ButtonLook::Face& face) {
    r.SetShape(face.shape);
    r.SetColor(face.color);
    r.SetGlyph(face.glyph);
    r.SetGlyphColor(face.glyphColor);
}

}  // namespace

// The two lists run in parallel: look k belongs to goal k, which is why their lengths must agree.
// Both are cleared first, so configuring again replaces the entries instead of adding to them.
void LevelButton::Configure(const Props& p) {
    p.CheckKnown({"targets", "sprites", "locked_sprite"});
    targets.clear();
    for (const std::string& name : p.Strings("targets")) {
        FieldTarget t;
        if (!ParseFieldTarget(name, t)) p.Fail("targets", "unknown goal '" + name + "'");
        targets.push_back(t);
    }
    sprites.clear();
    if (p.Has("sprites")) {
        const nlohmann::json& list = p.raw()["sprites"];
        if (!list.is_array()) p.Fail("sprites", "expected a list of looks, one per goal");
        for (size_t i = 0; i < list.size(); ++i)
            sprites.push_back(ParseLook(p.Element(list[i], "sprites[" + std::to_string(i) + "]")));
    }
    if (sprites.size() != targets.size())
        p.Fail("sprites", "needs one look per entry of 'targets'");
    if (p.Has("locked_sprite")) locked_sprite = ParseLook(p.Child("locked_sprite"));
}

// Each part is optional, and the methods below test its reference before use. The number and the
// goal icon are searched for under "BG", so they are found only where that child exists.
void LevelButton::Awake() {
    SceneObject& o = gameObject();
    anim = GetComponent<Animation>();
    if (SceneObject* bg = o.Find("BG")) {
        background = bg->GetComponent<SpriteRenderer>();
        if (SceneObject* n = bg->Find("Number")) level_number = n->GetComponent<TextRenderer>();
        if (SceneObject* g = bg->Find("Goal")) goalIcon = g->GetComponent<SpriteRenderer>();
    }
    if (SceneObject* s = o.Find("Stars")) stars = s->GetComponent<ScoreStarFromMemory>();
    lockMark = o.Find("Lock");
}

// Lock switches the stars object off, so a locked button reports 0 whatever result is remembered
// for its level.
int LevelButton::shownStars() const {
    return stars && stars->gameObject().activeSelf() ? stars->HowManyStars() : 0;
}

// The level number must be set before this call, since the stars, the label and the lock all
// follow from it. Nothing here watches the profile, so a change of current level shows only after
// another call.
void LevelButton::Initialize() {
    if (stars) {
        stars->level = level;
        stars->Resresh();
    }
    if (level_number) level_number->SetText(std::to_string(level));
    // Clips stopped half way hold their pose: the pulse's and the rattle's parts start afresh.
    if (SceneObject* bg = gameObject().Find("BG")) {
        bg->SetLocalScale({1, 1, 1});
        bg->SetLocalPosition({0, 0, bg->localPosition().z});
    }
    if (lockMark) {
        lockMark->SetLocalRotation(0);
        lockMark->SetLocalScale({1, 1, 1});
    }
    const UserProfile* user = ProfileAssistant::Profile();
    if (anim) {
        // Only the button of the player's current level pulses; on the others a clip still running
        // is stopped.
        if (user && level == user->current_level)
            anim->Play("Idle");
        else
            anim->Stop();
    }
    if (IsLocked())
        Lock();
    else
        Unlock();
}

// With current_level 7, button 7 is open and button 8 is locked. While there is no profile the
// player counts as being on level 1.
bool LevelButton::IsLocked() const {
    const UserProfile* user = ProfileAssistant::Profile();
    return (user ? user->current_level : 1) < level;
}

void LevelButton::Apply(const ButtonLook& look) {
    if (background) ShowFace(*background, look.background);
    if (goalIcon) {
        goalIcon->SetVisible(look.icon.has_value());
        if (look.icon) ShowFace(*goalIcon, *look.icon);
    }
    if (level_number) level_number->SetColor(look.numberColor);
}

void LevelButton::Lock() {
    Apply(locked_sprite);
    if (stars) stars->gameObject().SetActive(false);
    if (lockMark) lockMark->SetActive(true);
}

void LevelButton::Unlock() {
    // A level that cannot be found counts as goal None, which may have a look of its own in the
    // list. The search stops at the first match, so a goal listed twice uses its earlier look.
    auto profile = Level::Get(level);
    const FieldTarget goal = profile ? profile->target : FieldTarget::None;
    for (size_t k = 0; k < targets.size() && k < sprites.size(); ++k)
        if (targets[k] == goal) {
            Apply(sprites[k]);
            break;
        }
    if (stars) {
        stars->gameObject().SetActive(true);
        stars->Resresh();
    }
    if (lockMark) lockMark->SetActive(false);
}

void LevelButton::OnClick() {
    // The nearest location above the button sets the background, and does so before the level is
    // loaded. This comes ahead of the lock test, so tapping a locked button sets it too.
    for (SceneObject* o = &gameObject(); o; o = o->parent())
        if (auto* location = o->GetComponent<MapLocation>()) {
            location->ApplyBackground();
            break;
        }
    if (!IsLocked()) {
        Level::LoadLevel(level);
        return;
    }
    // No popup for a locked level: the padlock says why, from the start again on every tap.
    if (anim) {
        anim->Stop();
        anim->Play(kLockedClip);
    }
    AudioAssistant::Shot(kLockedSound);
}

bool LevelButton::shaking() const {
    return anim && anim->IsPlaying(kLockedClip);
}

// Returning true reports the click as handled; other messages are turned down with false.
bool LevelButton::OnMessage(std::string_view name, const std::any&) {
    if (name != "OnClick") return false;
    OnClick();
    return true;
}

}  // namespace cf
