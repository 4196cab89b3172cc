/*
 * Switches groups of child objects on and off by game state, and words the level's goal as text. A
 * mask reads its condition in Configure, works out one yes or no on enabling and hands it to
 * SetChildrenVisible. Only the item mask and the orientation mask also listen for changes; the
 * goal and limit masks keep their last answer until enabled or refreshed again. With no level
 * chosen, those two hide their children and the description comes out empty.
 */
#include "ui/masks.h"

#include <algorithm>

#include "board/utils.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "ui/item_counter.h"
#include "ui/ui_assistant.h"

namespace cf {

// Order and duplicates are kept as given, which makes no difference to the membership search
// LimitationMask runs on the result.
std::vector<Limitation> ReadLimitations(const Props& p, const char* key) {
    std::vector<Limitation> out;
    for (const std::string& name : p.Strings(key)) {
        Limitation l;
        if (!ParseLimitation(name, l)) p.Fail(key, "unknown limit kind '" + name + "'");
        out.push_back(l);
    }
    return out;
}

// Writes the flag over each child's earlier state, so a child hidden by other code is shown again
// when a mask says visible, and with two masks on one object the last to refresh wins.
void SetChildrenVisible(SceneObject& o, bool visible) {
    for (SceneObject* child : o.children())
        child->SetActive(visible);
}

// --- ItemMask ----------------------------------------------------------------------------------

bool ItemMask::Compare(int count, ComparisonOperator op, int value) {
    // The count is the left operand: with the defaults Less and 1, a count of 0 shows the children
    // and a count of 1 hides them.
    switch (op) {
        case ComparisonOperator::Less:
            return count < value;
        case ComparisonOperator::Greater:
            return count > value;
        case ComparisonOperator::Equal:
            return count == value;
        case ComparisonOperator::EqualLess:
            return count <= value;
        case ComparisonOperator::EqualGreater:
            return count >= value;
    }
    // Reached only by a value outside the enum, which then hides the children.
    return false;
}

void ItemMask::Configure(const Props& p) {
    p.CheckKnown({"itemID", "mustBe", "value"});
    // The field's present value is the fallback, so a key left out keeps what was set before.
    itemID = p.String("itemID", itemID);
    value = p.Int("value", value);
    if (p.Has("mustBe")) {
        static const std::pair<const char*, ComparisonOperator> kNames[] = {
            {"Less", ComparisonOperator::Less},
            {"Greater", ComparisonOperator::Greater},
            {"Equal", ComparisonOperator::Equal},
            {"EqualLess", ComparisonOperator::EqualLess},
            {"EqualGreater", ComparisonOperator::EqualGreater}};
        const std::string name = p.String("mustBe", "");
        auto it = std::find_if(std::begin(kNames), std::end(kNames),
                               [&](const auto& n) { return name == n.first; });
        if (it == std::end(kNames))
            p.Fail("mustBe", "expected Less, Greater, Equal, EqualLess or EqualGreater");
        mustBe = it->second;
    }
}

// OnEnable refreshes on enabling; the subscription made here covers counts that change while the
// object stays enabled. The flag keeps a repeated Start from subscribing twice.
void ItemMask::Start() {
    Refresh();
    if (!subscribed_) {
        subscribed_ = true;
        ItemCounter::refresh().Subscribe(*this, [this] { Refresh(); });
    }
}

void ItemMask::Refresh() {
    const UserProfile* profile = ProfileAssistant::Profile();
    // Without a profile the count is taken as 0, so a mask asking for Less than 1 shows its
    // children and one asking for Greater than 0 hides them.
    SetVisible(Compare(profile ? profile->Count(itemID) : 0, mustBe, value));
}

// --- ModeMask and LimitationMask ---------------------------------------------------------------

void ModeMask::Configure(const Props& p) {
    p.CheckKnown({"visibleMask"});
    // Emptied first, so that configuring again replaces the list instead of adding to it.
    visibleMask.clear();
    for (const std::string& name : p.Strings("visibleMask")) {
        FieldTarget t;
        if (!ParseFieldTarget(name, t)) p.Fail("visibleMask", "unknown goal kind '" + name + "'");
        visibleMask.push_back(t);
    }
}

bool ModeMask::Contains(FieldTarget t) const {
    return std::find(visibleMask.begin(), visibleMask.end(), t) != visibleMask.end();
}

bool ModeMask::Shows() const {
    // Also asked as the scene is built, before a level is chosen: hidden then.
    const LevelProfile* level = LevelProfile::main().get();
    // The null test must come first, as the target is read through the pointer. An empty
    // visibleMask contains no target and hides the children on every level.
    return level && Contains(level->target);
}

void ModeMask::Refresh() {
    SetVisible(Shows());
}

void LimitationMask::Configure(const Props& p) {
    p.CheckKnown({"visibleMask"});
    visibleMask = ReadLimitations(p, "visibleMask");
}

void LimitationMask::Refresh() {
    // Also refreshed as the scene is built, before a level is chosen: hidden then.
    const LevelProfile* level = LevelProfile::main().get();
    SetVisible(level && std::find(visibleMask.begin(), visibleMask.end(), level->limitation) !=
                            visibleMask.end());
}

// --- ScreenOrientationMask ---------------------------------------------------------------------

void ScreenOrientationMask::Configure(const Props& p) {
    p.CheckKnown({"screenOrientation"});
    // A missing key means Portrait here, whatever the field held before, unlike the fallbacks in
    // ItemMask.
    const std::string o = p.String("screenOrientation", "Portrait");
    if (o == "Portrait")
        screenOrientation = ScreenOrientation::Portrait;
    else if (o == "Landscape")
        screenOrientation = ScreenOrientation::Landscape;
    else
        p.Fail("screenOrientation", "expected Portrait or Landscape");
}

bool ScreenOrientationMask::Matches(int width, int height, ScreenOrientation o) {
    // The two cases split all sizes without overlap, so of a portrait and a landscape mask just
    // one shows: 800 by 800 matches Portrait, 801 by 800 matches Landscape.
    return (width <= height && o == ScreenOrientation::Portrait) ||
           (width > height && o == ScreenOrientation::Landscape);
}

void ScreenOrientationMask::Awake() {
    UIAssistant::onScreenResize().Subscribe(*this, [this] {
        // A resize while disabled can be skipped, because OnEnable compares with the screen's size
        // again.
        if (isActiveAndEnabled()) UpdateContent();
    });
}

void ScreenOrientationMask::UpdateContent() {
    const Screen& s = world().screen();
    SetChildrenVisible(gameObject(), Matches(s.width, s.height, screenOrientation));
}

// --- TargetDescriptionDisplay ------------------------------------------------------------------

std::string TargetDescriptionDisplay::Describe(const LevelProfile* level) {
    if (!level) return {};
    std::string goal;
    switch (level->target) {
        case FieldTarget::None:
            // With no special goal, the score for the first star is the goal; the other kinds are
            // worded without a number.
            goal = "你需要赢得 " + std::to_string(level->firstStarScore) + "分.";
            break;
        case FieldTarget::Jelly:
            goal = "你需要消除所有果冻在这一关中";
            break;
        case FieldTarget::Block:
            goal = "你需要消除所有冰块在这一关中";
            break;
        case FieldTarget::Color:
            goal = "你需要摧毁一定数量的特定颜色的物品。";
            break;
        case FieldTarget::SugarDrop:
            goal = "You need to drop all arcon chips.";
            break;
    }
    goal += " ";
    // Any limit other than Moves is worded as time, taken from the level's duration.
    if (level->limitation == Limitation::Moves)
        goal += "你只有" + std::to_string(level->moveCount) + "步去完成它";
    else
        goal += "你只有" + Utils::ToTimerFormat(static_cast<float>(level->duration)) + "秒去完成它";
    return goal;
}

void TargetDescriptionDisplay::OnEnable() {
    // Built anew on each enabling; a text already on screen does not follow a later change of
    // level.
    if (auto* text = GetComponent<TextRenderer>())
        text->SetText(Describe(LevelProfile::main().get()));
}

}  // namespace cf
