/*
 * Looks up named game values through a table of provider functions and writes them, formatted,
 * into a text component. Configure takes in the template and keys, and Awake makes sure the table
 * exists and finds the text. UpdateLabel then asks Value for each key, compares the results with
 * the last ones and formats only on a difference. The table, its filled flag and the links belong
 * to the current world, so its labels share them.
 */
#include "ui/dina_label.h"

#include "board/level_profile.h"
#include "board/utils.h"
#include "chips/block.h"
#include "chips/jelly.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "progress/item_ids.h"
#include "progress/kelo_store_assistant.h"
#include "progress/live_system_assistant.h"
#include "progress/profile_assistant.h"
#include "session/session_assistant.h"

namespace cf {

namespace {
struct DinaLabelStatics {
    std::map<std::string, DinaLabel::Word> words;
    bool initialized = false;
    DinaLabel::Links links;
};
DinaLabelStatics& Statics() {
    return World::Current().Get<DinaLabelStatics>();
}

// A value of the session, always there beside the pages.
template <class F>
DinaLabel::Word FromSession(F f) {
    // The session is looked up at each call, so the table holds no pointer to one.
    return
        [f]() -> FormatValue { return f(Require(SessionAssistant::main(), "SessionAssistant")); };
}
// A value of the level in play, or the empty text before one is chosen (the map's labels).
template <class F>
DinaLabel::Word FromLevel(F f) {
    return [f]() -> FormatValue {
        LevelProfile* l = LevelProfile::main().get();
        // Both branches must have one type, hence the explicit FormatValue around the empty text.
        return l ? f(*l) : FormatValue(std::string());
    };
}

// Null when the link is unset or the lookup gives null; the providers turn that into the empty
// text.
const ItemInfo* SelectedBooster() {
    auto& link = Statics().links.boosterSelectedId;
    if (!link) return nullptr;
    return Require(KeloStoreAssistant::main(), "KeloStoreAssistant").GetItemByID(link());
}
}  // namespace

// A live reference into the current world's table. Initialize assigns its own keys, so an entry
// set under one of those names before it runs is replaced.
std::map<std::string, DinaLabel::Word>& DinaLabel::words() {
    return Statics().words;
}
bool& DinaLabel::initialized() {
    return Statics().initialized;
}
DinaLabel::Links& DinaLabel::links() {
    return Statics().links;
}

void DinaLabel::Initialize() {
    if (initialized()) return;
    initialized() = true;
    auto& w = words();
    using V = FormatValue;
    w["CurrentLevel"] = FromLevel([](const LevelProfile& l) { return V(l.level); });
    w["CurrentScore"] = FromSession([](const SessionAssistant& s) { return V(s.score); });
    w["FirstStarScore"] = FromLevel([](const LevelProfile& l) { return V(l.firstStarScore); });
    w["SecondStarScore"] = FromLevel([](const LevelProfile& l) { return V(l.secondStarScore); });
    w["ThirdStarScore"] = FromLevel([](const LevelProfile& l) { return V(l.thirdStarScore); });
    w["BestScore"] = FromLevel([](const LevelProfile& l) {
        // Without a profile the best score is 0; without a level FromLevel already gives the empty
        // text.
        const UserProfile* p = ProfileAssistant::Profile();
        return V(static_cast<long long>(p ? p->GetScore(l.level) : 0));
    });
    w["BlockCount"] = [] { return V(static_cast<long long>(World::Current().Count<Block>())); };
    w["BlockCountTotal"] =
        FromSession([](const SessionAssistant& s) { return V(s.blockCountTotal); });
    w["JellyCount"] = [] { return V(static_cast<long long>(World::Current().Count<Jelly>())); };
    w["JellyCountTotal"] =
        FromSession([](const SessionAssistant& s) { return V(s.jellyCountTotal); });
    // The count comes from the session and the total from the level, though both fields have the
    // same name.
    w["SugarCount"] =
        FromSession([](const SessionAssistant& s) { return V(s.targetSugarDropsCount); });
    w["SugarCountTotal"] =
        FromLevel([](const LevelProfile& l) { return V(l.targetSugarDropsCount); });
    w["CurrentMoves"] = FromSession([](const SessionAssistant& s) { return V(s.movesCount); });
    // Arrives as text, so a number format in the template leaves it unchanged.
    w["CurrentTime"] =
        FromSession([](const SessionAssistant& s) { return V(Utils::ToTimerFormat(s.timeLeft)); });
    w["WaitingStatus"] = [] { return V(Utils::waitingStatus()); };
    w["TargetModeName"] =
        FromSession([](const SessionAssistant& s) { return V(s.GetTargetModeName()); });
    w["BoosterSelectedName"] = [] {
        const ItemInfo* item = SelectedBooster();
        return V(item ? item->name : std::string());
    };
    w["BoosterSelectedPackDescription"] = [] {
        const ItemInfo* item = SelectedBooster();
        return V(item ? item->description : std::string());
    };
    w["LivesCount"] = [] {
        const UserProfile* p = ProfileAssistant::Profile();
        return V(static_cast<long long>(p ? p->Count(item::kLive) : 0));
    };
    w["ColorCollections"] = FromSession([](const SessionAssistant& s) {
        std::string out;
        for (size_t i = 0; i < s.countOfEachTargetCount.size(); ++i) {
            if (i) out += ',';
            // Negative counts show as 0: 3, -1, 5 becomes "3,0,5", a single text for a single
            // placeholder.
            out += std::to_string(std::max(0, s.countOfEachTargetCount[i]));
        }
        return V(out);
    });
    // Not bound to the level in play: the level the map's continue button opens.
    w["ProfileLevel"] = [] {
        // Without a profile the search starts from level 1.
        const UserProfile* p = ProfileAssistant::Profile();
        return V(static_cast<long long>(Level::HighestUpTo(p ? p->current_level : 1)));
    };
    w["NextLiveTimer"] = [] { return V(LiveSystemAssistant::NextLiveTimerText()); };
}

FormatValue DinaLabel::Value(const std::string& key) {
    // Lets a value be read before any label has woken.
    Initialize();
    auto& w = words();
    auto it = w.find(key);
    // An entry can hold an empty function, and calling one would throw.
    if (it == w.end() || !it->second) return std::string();
    return it->second();
}

void DinaLabel::Configure(const Props& p) {
    p.CheckKnown({"text", "keys", "updateDelay"});
    text = p.String("text", text);
    // Unlike the text and the delay, the keys have no fallback to their present value.
    keys = p.Strings("keys");
    updateDelay = p.Float("updateDelay", updateDelay);
    // Needs both the template and the keys, so it comes last. One key permits {0} but not {1}.
    if (std::string problem = CheckComposite(text, keys.size()); !problem.empty())
        p.Fail("text", problem);
}

void DinaLabel::Awake() {
    Initialize();
    label_ = GetComponent<TextRenderer>();
}

void DinaLabel::Update() {
    // With no delay the label changes only on enabling or a direct UpdateLabel call.
    if (updateDelay <= 0) return;
    const float now = Time::unscaledTime();
    if (now - lastTime < updateDelay) return;
    // Set to the present time, not moved on by the delay, so a late frame causes no catch-up: with
    // a delay of 0.5, a refresh at 10.7 is followed by one no earlier than 11.2.
    lastTime = now;
    UpdateLabel();
}

void DinaLabel::UpdateLabel() {
    TextRenderer* label = label_.get();
    if (!label) return;
    std::vector<FormatValue> values;
    values.reserve(keys.size());
    // Key order is placeholder order: the first key fills {0}.
    for (const std::string& k : keys)
        values.push_back(Value(k));
    // `shown_` forces the first write, since a label with no keys and an empty template would
    // match the initial state. The template is compared too because `text` is public and can
    // change.
    if (shown_ && values == last_ && text == lastTemplate_) return;
    FormatResult r = FormatComposite(text, values);
    // A formatting error does not stop the update: whatever text was produced is still set below.
    if (!r.error.empty() && !warned_) {
        warned_ = true;
        world().log().Error("ui", "label '" + gameObject().name() + "': " + r.error);
    }
    label->SetText(std::move(r.text));
    last_ = std::move(values);
    lastTemplate_ = text;
    shown_ = true;
}

}  // namespace cf
