/*
 * Checks how template JSON turns into live objects, from loading and validating to instantiating,
 * embedding and sharing between worlds. A test feeds text to the world's Content, parsed in place
 * under the label content.json or read from a file in the temp folder, then looks at the objects
 * built or at the text of the DataError. Loading reports faults in a template's own fields, while
 * faults in its components surface in Validate or Instantiate. Two probe components, registered by
 * the fixture before a template can name them, report through one journal held by the current
 * world.
 */
#include "platform/content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

// Records, when awake, what it sees of its tree: every object must already carry its
// configured components, down to the leaves.
struct SnoopJournal {
    // One line per Snoop that woke, in waking order, so a test can compare the order as well as
    // the content.
    std::vector<std::string> lines;
    int reads = 0;
};
struct Snoop : Component {
    // Looked up through the current world at each call, so the lines belong to that world and not
    // to a static shared between tests.
    static std::vector<std::string>& journal() {
        return World::Current().Get<SnoopJournal>().lines;
    }
    std::string id;
    void Configure(const Props& p) override {
        // Comes before the reads because the file test expects the unknown 'idd' to be listed
        // ahead of the badly typed 'id', though 'id' stands earlier in the text.
        p.CheckKnown({"id", "fail"});
        id = p.String("id", "");
        fail = p.Bool("fail", false);
    }
    void Awake() override {
        // The path starts at this object, so the root Snoop finds the leaf, while the one on Kid
        // looks for a Kid below itself and records its bare id.
        auto* leaf = gameObject().Find("Kid/Leaf");
        journal().push_back(id +
                            (leaf && leaf->GetComponent<SpriteRenderer>() ? " sees leaf" : ""));
        // Thrown after the journal line is written, so even a failing Awake leaves its trace
        // there.
        if (fail) throw DataError("snoop failed in Awake");
    }
    bool fail = false;
};

// Counts its reads of the template; later instances take their settings from the first.
struct ReadOnce : Component {
    static int& reads() { return World::Current().Get<SnoopJournal>().reads; }
    int size = 0;
    void Configure(const Props& p) override {
        // Counted before the size is checked, so a read that ends in an error counts too.
        ++reads();
        size = p.Int("size", 0);
        // Zero passes, which is also the default; -1 is reported against the field 'size'.
        if (size < 0) p.Fail("size", "must not be negative");
    }
    // Answering true lets a later instance be set up through ConfigureLike from an already
    // configured one, without going back to the JSON.
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override {
        // The cast is unchecked and relies on the caller handing over a ReadOnce. A setting added
        // to Configure must be copied here as well, or later instances would keep its default.
        size = static_cast<const ReadOnce&>(configured).size;
    }
};

// Gives the tests a world that knows both probe types, and short ways to load text, write files
// and capture an error message.
class ContentTest : public WorldTest {
  protected:
    ContentTest() {
        world().componentTypes().Register<Snoop>("Snoop");
        world().componentTypes().Register<ReadOnce>("ReadOnce");
    }
    Content& content() { return world().content(); }
    // The text must be well formed: nlohmann's parse throws its own exception type, which ErrorOf
    // does not catch. Malformed text therefore goes through WriteFile and LoadFile.
    void Load(const char* json) { content().LoadJson(nlohmann::json::parse(json), "content.json"); }
    // Turns a DataError into its message. Other exception types pass through and fail the test,
    // and a call that does not throw yields a text that none of the expected fragments match.
    static std::string ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const DataError& e) {
            return e.what();
        }
        return "(no error)";
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::string path = ::testing::TempDir() + name;
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before its path is returned. An older file of the same name is overwritten.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ContentTest, BadJsonNamesFileLineAndColumn) {
    std::string path = WriteFile("bad_content.json", "{\"templates\": {\n  \"A\": {,}\n}}");
    std::string msg = ErrorOf([&] { content().LoadFile(path); });
    EXPECT_NE(msg.find("bad_content.json:2:9:"), std::string::npos) << msg;
    EXPECT_NE(msg.find("parse error"), std::string::npos) << msg;
    EXPECT_NE(ErrorOf([&] { content().LoadFile(path + ".missing"); }).find("cannot be read"),
              std::string::npos);
}

TEST_F(ContentTest, ErrorsNameTheTemplateAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // A child without a name is cited by its index, as in child '0'. The template that embeds
    // itself must end in an error instead of recursing without end.
    const Case cases[] = {
        {R"({"templates": {"A": {"colour": 1}}})", "template 'A': unknown field 'colour'"},
        {R"({"templates": {"A": {"components": [{"type": "Nope"}]}}})",
         "template 'A': component 'Nope': unknown component type"},
        {R"({"templates": {"A": {"components": [{"type": "Snoop", "id": 3}]}}})",
         "template 'A': component 'Snoop': field 'id': expected a string"},
        {R"({"templates": {"A": {"children": [{"name": "K", "sprite": {"order": "x"}}]}}})",
         "template 'A' > child 'K': component 'SpriteRenderer': field 'order'"},
        {R"({"templates": {"A": {"position": [1]}}})", "field 'position'"},
        {R"({"templates": {"A": {"children": [{"template": "Ghost"}]}}})",
         "template 'A' > child '0': embeds unknown template 'Ghost'"},
        {R"({"templates": {"A": {"children": [{"template": "A"}]}}})",
         "embed each other too deeply"},
        {R"({"templates": {"A": {"defaultClip": "X"}}})", "'defaultClip' needs 'clips'"},
        {R"({"templates": []})", "expected an object with \"templates\""},
    };
    for (const auto& c : cases) {
        std::string msg = ErrorOf([&] {
            // Starts each case from an empty store, so that the message can come from this case's
            // text alone.
            content().Clear();
            Load(c.json);
            // Reached when loading found nothing wrong; an unknown component type, for instance,
            // shows up here.
            content().Validate();
        });
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.json << "\n  gave: " << msg;
        EXPECT_NE(msg.find("content.json"), std::string::npos) << msg;
    }
    EXPECT_NE(
        ErrorOf([&] { content().Instantiate("Missing"); }).find("no template named 'Missing'"),
        std::string::npos);
}

// Every problem of a file, each once and at the line and column of its value: those of the
// templates' own fields when the file loads, those of their components when they are checked.
TEST_F(ContentTest, EveryProblemOfATemplateFileIsListedAtItsPlace) {
    struct Case {
        const char* name;
        const char* text;
        bool loads;  // the templates' own fields are fine: the problems are the components'
        // Expected lines in reported order, without the temp folder that the comparison puts in
        // front.
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"own_fields.json",
         "{\"templates\": {\n"
         "  \"A\": {\"colour\": 1, \"position\": [1],\n"
         "        \"sprite\": 2},\n"
         "  \"B\": {\"children\": [{\"name\": \"K\", \"rotation\": \"x\"}]}}}",
         false,
         {"own_fields.json:2:19: template 'A': unknown field 'colour'",
          "own_fields.json:2:34: template 'A': field 'position': expected [x, y] or [x, y, z]",
          "own_fields.json:3:19: template 'A': field 'sprite': expected an object",
          "own_fields.json:4:48: template 'B' > child 'K': field 'rotation': expected a number"}},
        {"component_fields.json",
         "{\"templates\": {\n"
         "  \"A\": {\"components\": [{\"type\": \"Snoop\", \"id\": 3, \"idd\": 1}],\n"
         "        \"sprite\": {\"order\": 4294967297}},\n"
         "  \"B\": {\"components\": [{\"type\": \"Nope\"}]}}}",
         true,
         {"component_fields.json:3:29: template 'A': component 'SpriteRenderer': field 'order': "
          "4294967297 is out of range for an integer",
          "component_fields.json:2:58: template 'A': component 'Snoop': unknown field 'idd'",
          "component_fields.json:2:48: template 'A': component 'Snoop': field 'id': expected a "
          "string",
          "component_fields.json:4:24: template 'B': component 'Nope': unknown component type"}},
    };
    for (const Case& c : cases) {
        content().Clear();
        const std::string path = WriteFile(c.name, c.text);
        std::vector<std::string> problems;
        try {
            content().LoadFile(path);
            EXPECT_TRUE(c.loads) << c.name;
            // This form collects the problems in the list, where the form without an argument
            // throws them.
            content().Validate(problems);
        } catch (const DataError& e) {
            EXPECT_FALSE(c.loads) << c.name << ": " << e.what();
            // A failed load throws once, with one problem per line, so the text is split to
            // compare it like the list from Validate.
            std::istringstream lines(e.what());
            for (std::string line; std::getline(lines, line);)
                problems.push_back(line);
        }
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(problems.size(), c.problems.size())
            << c.name << ": " << ::testing::PrintToString(problems);
        for (size_t k = 0; k < problems.size(); ++k)
            EXPECT_EQ(problems[k], ::testing::TempDir() + c.problems[k]);
    }
}

// A file broken many times over lists a document's worth of problems and says more follow, in
// the templates' own fields as in their components'.
TEST_F(ContentTest, AFileBrokenManyTimesOverIsSummedUp) {
    std::string ownFields, components;
    // The count must stay above JsonDoc::kMaxProblems, or the closing summary line would not
    // appear.
    for (int k = 0; k < 150; ++k) {
        // Builds 150 unknown fields for a single template, and beside them 150 templates with one
        // unknown component field each, so that both ways of collecting problems reach the limit.
        ownFields += (k ? ", " : "") + std::string("\"x") + std::to_string(k) + "\": 1";
        components += (k ? ", " : "") + std::string("\"T") + std::to_string(k) +
                      "\": {\"components\": [{\"type\": \"Snoop\", \"x\": 1}]}";
    }
    const std::string own =
        WriteFile("many_own.json", "{\"templates\": {\"A\": {" + ownFields + "}}}");
    const std::string parts = WriteFile("many_parts.json", "{\"templates\": {" + components + "}}");
    std::vector<std::string> problems;
    try {
        // Should this fail to throw, the list stays empty and the size check below catches it.
        content().LoadFile(own);
    } catch (const DataError& e) {
        std::istringstream lines(e.what());
        for (std::string line; std::getline(lines, line);)
            problems.push_back(line);
    }
    // Loads without an error although its components are faulty, since their fields are looked at
    // in Validate.
    content().LoadFile(parts);
    std::vector<std::string> checked;
    content().Validate(checked);
    for (const auto& [list, path] : {std::pair{problems, own}, std::pair{checked, parts}}) {
        // The one extra entry is the summary line, which names the file but no line or column.
        ASSERT_EQ(list.size(), JsonDoc::kMaxProblems + 1) << path;
        EXPECT_EQ(list.back(), path + ": more problems follow; mend these first");
    }
}

TEST_F(ContentTest, InstantiatingAnEmbedOfAMissingTemplateNamesThePlace) {
    // Loading accepts the unknown name; the error comes when the embed has to be built.
    Load(R"({"templates": {"A": {"children": [{"name": "K", "template": "Ghost"}]}}})");
    std::string msg = ErrorOf([&] { content().Instantiate("A"); });
    EXPECT_NE(msg.find("template 'A' > child 'K'"), std::string::npos) << msg;
    EXPECT_NE(msg.find("'Ghost'"), std::string::npos) << msg;
    EXPECT_EQ(world().objectCount(), 0u) << "a failed build leaves nothing behind";
}

TEST_F(ContentTest, WholeTreeIsConfiguredBeforeAnyAwake) {
    Load(R"({"templates": {"A": {"components": [{"type": "Snoop", "id": "root"}],
        "children": [{"name": "Kid", "components": [{"type": "Snoop", "id": "kid"}],
                      "children": [{"name": "Leaf", "sprite": {"shape": "star"}}]}]}}})");
    auto& a = content().Instantiate("A");
    // The parent wakes before its child, and already finds the sprite two levels down. Were each
    // object woken as soon as it was built, the root would not see the leaf yet.
    EXPECT_EQ(Snoop::journal(), (std::vector<std::string>{"root sees leaf", "kid"}));
    EXPECT_EQ(a.Find("Kid/Leaf")->GetComponent<SpriteRenderer>()->shape(), Shape::Star);
    EXPECT_EQ(world().roots(), (std::vector<SceneObject*>{&a})) << "no building scaffold is left";
}

TEST_F(ContentTest, InstantiateUnderAParentKeepsLocalPlacement) {
    Load(R"({"templates": {"A": {"position": [1, 2], "rotation": 30, "scale": [2, 3]}}})");
    auto& parent = world().CreateObject("P");
    parent.SetLocalPosition({10, 0, 0});
    auto& a = content().Instantiate("A", &parent);
    EXPECT_EQ(a.parent(), &parent);
    // The parent's x of 10 must not leak in. A pair leaves z at its neutral value, 0 for a
    // position and 1 for a scale.
    EXPECT_EQ(a.localPosition(), (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(a.localRotation(), 30);
    EXPECT_EQ(a.localScale(), (Vec3{2, 3, 1}));
    EXPECT_EQ(a.name(), "A");
}

TEST_F(ContentTest, InactiveTemplatesWakeWhenActivated) {
    Load(
        R"({"templates": {"A": {"active": false, "components": [{"type": "Snoop", "id": "a"}]}}})");
    auto& a = content().Instantiate("A");
    EXPECT_FALSE(a.activeSelf());
    // The components exist and are configured at this point, but their Awake waits for SetActive.
    EXPECT_TRUE(Snoop::journal().empty());
    a.SetActive(true);
    EXPECT_EQ(Snoop::journal(), (std::vector<std::string>{"a"}));
}

TEST_F(ContentTest, EmbeddedTemplatesKeepWhatTheEmbedderDoesNotSay) {
    // The first child says nothing beyond the template to embed; the second overrides name, scale,
    // active state and position, and leaves rotation and sprite to Glow.
    Load(R"({"templates": {
        "Glow": {"scale": [0.5, 0.5], "position": [0, 0, -1], "rotation": 45, "active": false,
                 "tag": "fx", "sprite": {"shape": "ring"}},
        "Chip": {"children": [
            {"template": "Glow"},
            {"name": "Big", "template": "Glow", "scale": [2, 2], "active": true,
             "position": [1, 1], "components": [{"type": "Snoop", "id": "extra"}]}]}}})");
    auto& chip = content().Instantiate("Chip");
    SceneObject* plain = chip.Find("Glow");
    ASSERT_NE(plain, nullptr) << "an embed without a name keeps the template's";
    EXPECT_EQ(plain->localScale(), (Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(plain->localPosition(), (Vec3{0, 0, -1}));
    EXPECT_FLOAT_EQ(plain->localRotation(), 45);
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_EQ(plain->tag, "fx");
    SceneObject* big = chip.Find("Big");
    ASSERT_NE(big, nullptr);
    // The embedder's scale replaces Glow's; multiplied, 2 and 0.5 would give 1.
    EXPECT_EQ(big->localScale(), (Vec3{2, 2, 1}));
    // A position is replaced whole: z becomes 0 and does not keep the -1 of Glow.
    EXPECT_EQ(big->localPosition(), (Vec3{1, 1, 0}));
    EXPECT_FLOAT_EQ(big->localRotation(), 45);
    EXPECT_TRUE(big->activeSelf());
    EXPECT_NE(big->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_NE(big->GetComponent<Snoop>(), nullptr) << "the embedder may add components";
}

TEST_F(ContentTest, AnAwakeThatThrowsLeavesNothingBehind) {
    Load(R"({"templates": {"A": {"components": [{"type": "Snoop", "id": "a", "fail": true}],
        "children": [{"name": "Kid"}]}}})");
    auto& parent = world().CreateObject("P");
    std::string msg = ErrorOf([&] { content().Instantiate("A", &parent); });
    EXPECT_NE(msg.find("snoop failed"), std::string::npos);
    // A frame passes before the checks, so they hold whether the failed tree is removed at once or
    // with the frame's pending destructions.
    Frames(1);
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_EQ(world().Find("Kid"), nullptr);
}

TEST_F(ContentTest, ValidateChecksEveryTemplateWithoutMakingObjects) {
    Load(R"({"templates": {"Good": {"components": [{"type": "Snoop", "id": "g"}]},
        "Bad": {"sprite": {"shape": "moon"}}}})");
    EXPECT_NE(ErrorOf([&] { content().Validate(); }).find("template 'Bad'"), std::string::npos);
    EXPECT_EQ(world().objectCount(), 0u);
    EXPECT_TRUE(Snoop::journal().empty()) << "validation never wakes a component";
    // A later file replaces a key; keys come back sorted.
    Load(R"({"templates": {"Bad": {"sprite": {"shape": "star"}}}})");
    // The second load replaced Bad and left Good in place, so loading adds to the store and does
    // not reset it.
    EXPECT_NO_THROW(content().Validate());
    EXPECT_EQ(content().keys(), (std::vector<std::string>{"Bad", "Good"}));
}

TEST_F(ContentTest, ATemplateIsReadOnceAndItsCopiesStayApart) {
    Load(R"({"templates": {"Chip": {"components": [{"type": "ReadOnce", "size": 3}],
        "clips": {"Pop": {"tracks": [{"property": "scale", "keys": [[0, [1, 1]], [0.5, [2, 2]]]}]}}},
        "Bad": {"components": [{"type": "ReadOnce", "size": -1}]}}})");
    SceneObject& a = content().Instantiate("Chip");
    SceneObject& b = content().Instantiate("Chip");
    EXPECT_EQ(ReadOnce::reads(), 1) << "the first instance's read serves every later one";
    EXPECT_EQ(a.GetComponent<ReadOnce>()->size, 3);
    EXPECT_EQ(b.GetComponent<ReadOnce>()->size, 3);
    // Instances share the clip but not where they stand in it.
    a.GetComponent<Animation>()->Play("Pop");
    world().RunFrames(15);
    // The clip scales from 1 to 2 between the keys at 0 and 0.5, so a value above 1.4 shows a well
    // under way while b still stands at 1.
    EXPECT_GT(a.localScale().x, 1.4f);
    EXPECT_EQ(b.localScale().x, 1.0f);
    EXPECT_FALSE(b.GetComponent<Animation>()->IsPlaying("Pop"));
    // A bad template fails alike every time: nothing half-read is kept.
    const std::string first = ErrorOf([&] { content().Instantiate("Bad"); });
    EXPECT_NE(first.find("template 'Bad': component 'ReadOnce': field 'size'"), std::string::npos)
        << first;
    // Had the first attempt stored a partly read template, the second might succeed or fail with
    // another text.
    EXPECT_EQ(ErrorOf([&] { content().Instantiate("Bad"); }), first);

    // A world that shares these templates and adds its own leaves this one's as they are.
    World other(2);
    // Makes the second world the current one until the test ends, so calls on the fixture's world
    // below go through content() explicitly.
    WorldScope scope(other);
    // Component types are registered per world, and the fixture did so for its own world alone.
    other.componentTypes().Register<ReadOnce>("ReadOnce");
    // Copied before the load, so that the load replaces the copied Chip and a change reaching back
    // into the source would show.
    other.content().CopyTemplates(content());
    other.content().LoadJson(
        nlohmann::json::parse(R"({"templates": {"Chip": {"components": []}, "New": {}}})"), "b");
    EXPECT_TRUE(other.content().Has("New"));
    EXPECT_FALSE(content().Has("New"));
    // The two are the listed ReadOnce and the Animation that the clips bring; the empty list
    // loaded into the other world must not show here.
    EXPECT_EQ(content().Get("Chip").components.size(), 2u);
}

TEST_F(ContentTest, ColoursAreCheckedStrictly) {
    // Hex takes six or eight digits in either case; the braced numbers become JSON arrays of three
    // or four parts from 0 to 1.
    nlohmann::json ok[] = {"#ff8800", "#FF880080", {1, 0.5, 0}, {0, 0, 0, 0}};
    for (auto& j : ok)
        EXPECT_NO_THROW(ParseColour(j, "c")) << j;
    // The sign and the space are there because lenient number parsers such as strtol accept both.
    // The rest have a wrong length, no hash, a non-hex digit, too few parts or a part outside 0 to
    // 1.
    nlohmann::json bad[] = {"#ff88",   "ff8800",    "#-f8800", "# f8800",
                            "#gg0000", {255, 0, 0}, {1, 0},    {0, 0, -0.5}};
    for (auto& j : bad)
        EXPECT_THROW(ParseColour(j, "c"), DataError) << j;
    // Hex 80 is 128, so alpha is 128 / 255, about 0.502, and not exactly one half.
    EXPECT_EQ(ParseColour("#ff000080", "c"), (Color{1, 0, 0, 128 / 255.0f}));
}

}  // namespace
}  // namespace cf
