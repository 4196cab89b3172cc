// The game's components read their template once: every later instance shares the first
// one's settings record, and a bad field is still reported at its place, every time.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "board/slot.h"
#include "board/slot_gravity.h"
#include "board/slot_teleport.h"
#include "chips/chip.h"
#include "chips/jelly.h"
#include "game/game_setup.h"
#include "platform/content.h"
#include "platform/errors.h"
#include "support/board_fixture.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "ui/landing_bump.h"

namespace cf {
namespace {

using test::BoardLayout;

class TemplateSettingsTest : public test::BoardTest {};

TEST_F(TemplateSettingsTest, InstancesOfATemplateShareOneRecord) {
    // The last string is row y = 0, so (0, 0) and (1, 0) hold R chips over jelly of level 2, and
    // (2, 0) holds a G chip without jelly.
    BoardLayout layout{.chips = {"GGR", "RRG"}, .jelly = {"...", "22."}};
    ASSERT_TRUE(Build(layout));
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(1, 0);
    Chip* green = ChipAt(2, 0);
    // Addresses are compared, not contents: two separate records with equal fields must fail here.
    EXPECT_EQ(&a->settings(), &b->settings());
    EXPECT_NE(&a->settings(), &green->settings()) << "another template, another record";
    EXPECT_EQ(a->id, a->settings().id);
    EXPECT_EQ(green->id, green->settings().id);
    EXPECT_NE(a->id, green->id);
    EXPECT_EQ(&a->GetComponent<LandingBump>()->settings(),
              &b->GetComponent<LandingBump>()->settings());

    Slot* s = SlotAt(0, 0);
    Slot* t = SlotAt(2, 1);
    EXPECT_EQ(&s->GetComponent<SlotGravity>()->settings(),
              &t->GetComponent<SlotGravity>()->settings());
    ASSERT_NE(s->jelly, nullptr);
    ASSERT_NE(SlotAt(1, 0)->jelly, nullptr);
    EXPECT_EQ(&s->jelly->settings(), &SlotAt(1, 0)->jelly->settings());
    EXPECT_EQ(s->jelly->level, 2);
    // State that starts from the record is each instance's own.
    s->jelly->JellyCrush();
    // The crush takes this jelly from 2 to 1. Were the level kept in the shared record, the
    // neighbour and the record would drop to 1 as well.
    EXPECT_EQ(s->jelly->level, 1);
    EXPECT_EQ(SlotAt(1, 0)->jelly->level, 2);
    EXPECT_EQ(s->jelly->settings().level, 2);
}

// A bad field of a game component names file, line and column, the template and the field; the
// second instance meets the same error, as nothing half-read is kept.
TEST(TemplateSettingsErrors, ABadFieldIsReportedAtItsPlaceEveryTime) {
    // `at` is looked up by its first occurrence, so its text must not turn up earlier in
    // `component`, or the expected column would be wrong.
    struct Case {
        const char* component;
        const char* at;  // where in `component` the problem is placed
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "Chip", "id": "red"})", R"("red")",
         "template 'T': component 'Chip': field 'id': expected an integer"},
        {R"({"type": "LandingBump", "amount": 0.9})", "0.9",
         "template 'T': component 'LandingBump': field 'amount': must lie in 0..0.5"},
        {R"({"type": "SlotGravity", "gravityDirection": "Up"})", R"("Up")",
         "template 'T': component 'SlotGravity': field 'gravityDirection': unknown side 'Up'"},
        {R"({"type": "SlotTeleport", "delay": "soon"})", R"("soon")",
         "template 'T': component 'SlotTeleport': field 'delay': expected a number"},
        {R"({"type": "Jelly", "sprites": 3})", "3",
         "template 'T': component 'Jelly': field 'sprites': expected a list of colours"},
        {R"({"type": "ScoreBubble", "lifetime": 0})", "0",
         "template 'T': component 'ScoreBubble': field 'lifetime': must be above 0"},
        {R"({"type": "Effect", "lifetimes": 1})", "1",
         "template 'T': component 'Effect': unknown field 'lifetimes'"},
    };
    const test::TempDir dir("template-settings");
    for (const Case& c : cases) {
        // A new world for each case: they all define a template 'T' at the same path, and nothing
        // read for an earlier case may answer for a later one.
        World world;
        WorldScope scope(world);
        RegisterGameTypes(world);
        const std::string prefix = R"({"templates": {"T": {"components": [)";
        const std::string path = (dir.path / "bad.json").string();
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before LoadFile reads it.
        std::ofstream(path) << prefix << c.component << "]}}}";
        // Loading stands outside the try block: the bad field must get past it and be reported
        // only on instantiation.
        world.content().LoadFile(path);
        // Columns count from 1 and the whole file is one line. In the Chip case the prefix has 36
        // characters and "red" with its quotes starts at offset 23, which gives 36 + 23 + 1 = 60.
        const size_t column = prefix.size() + std::string(c.component).find(c.at) + 1;
        const std::string expected = path + ":1:" + std::to_string(column) + ": " + c.expected;
        auto error = [&] {
            try {
                world.content().Instantiate("T");
            } catch (const DataError& e) {
                return std::string(e.what());
            }
            return std::string("(no error)");
        };
        const std::string first = error();
        EXPECT_NE(first.find(expected), std::string::npos)
            << "expected: " << expected << "\n  gave: " << first;
        // Had the failed first attempt left a record behind, the second would give another text or
        // no error at all.
        EXPECT_EQ(error(), first) << c.component;
    }
}

}  // namespace
}  // namespace cf
