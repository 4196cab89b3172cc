/*
 * Checks how the built-in components read their JSON descriptions: every field set, nothing set,
 * and fields that must be refused with a message naming the place. Make turns a snippet into
 * template "T" and instantiates it, and ErrorOf runs the same path to collect the message of a
 * failure. A further test validates a template without creating objects, and the last two set up
 * sprites in code to check the layer setter and the mixing of colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/content.h"
#include "platform/errors.h"
#include "platform/particles.h"
#include "platform/physics2d.h"
#include "platform/render.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

class BuiltinTest : public WorldTest {
  protected:
    // The snippet becomes the whole body of template "T". The name "test.json" is only a label for
    // the source, which error messages repeat. The table of bad fields calls this once per row in
    // the same world, so "T" is loaded again under the same name.
    SceneObject& Make(const char* json) {
        world().content().LoadJson(
            nlohmann::json::parse(std::string(R"({"templates": {"T": )") + json + "}}"),
            "test.json");
        return world().content().Instantiate("T");
    }
    // The message of the DataError that loading and validating `json` as template "T" throws.
    std::string ErrorOf(const char* json) {
        // Only DataError counts as the expected refusal. A typing mistake in a snippet makes the
        // JSON parser throw its own exception type, which passes through here and fails the test
        // instead of being taken for a message.
        try {
            Make(json);
        } catch (const DataError& e) {
            return e.what();
        }
        // Returned when a bad description was accepted. It contains none of the expected texts, so
        // the row fails and prints this as what it gave.
        return "(no error)";
    }
};

// The values are chosen to differ from the defaults checked in the next test, so a field that is
// silently ignored shows up.
TEST_F(BuiltinTest, SpriteReadsEveryField) {
    auto& o = Make(R"({"sprite": {"shape": "hexagon", "size": [0.8, 0.6], "color": "#ff000080",
        "outline": [0, 0, 0], "outlineWidth": 0.1, "glyph": "bolt", "glyphColor": "#ffffff",
        "layer": "Chips", "order": 3, "offset": [0.1, 0.2], "visible": false}})");
    auto* s = o.GetComponent<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->shape(), Shape::Hexagon);
    EXPECT_EQ(s->size(), (Vec2{0.8f, 0.6f}));
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(s->color().a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(s->hasOutline());
    EXPECT_FLOAT_EQ(s->outlineWidth(), 0.1f);
    EXPECT_EQ(s->glyph(), Glyph::Bolt);
    EXPECT_STREQ(s->sortingLayerName(), "Chips");
    EXPECT_EQ(s->sortingOrder(), 3);
    EXPECT_EQ(s->offset(), (Vec2{0.1f, 0.2f}));
    EXPECT_FALSE(s->visible());
}

// An empty description still creates its component. The outline has a default width of 0.05 but
// stays off, because giving an outline colour is what turns it on.
TEST_F(BuiltinTest, DefaultsOfAnEmptyDescription) {
    auto& o = Make(R"({"sprite": {}, "children": [{"name": "t", "text": {}},
        {"name": "l", "line": {}}, {"name": "c", "collider": {}}]})");
    auto* s = o.GetComponent<SpriteRenderer>();
    EXPECT_EQ(s->size(), (Vec2{1, 1}));
    EXPECT_STREQ(s->sortingLayerName(), "Default");
    EXPECT_FLOAT_EQ(s->outlineWidth(), 0.05f);
    EXPECT_FALSE(s->hasOutline());
    EXPECT_TRUE(s->visible());
    EXPECT_EQ(o.Find("t")->GetComponent<TextRenderer>()->align(), TextAlign::Center);
    EXPECT_EQ(o.Find("l")->GetComponent<LineRenderer>()->positionCount(), 0);
    EXPECT_EQ(o.Find("c")->GetComponent<Collider2D>()->kind(), Collider2D::Kind::Box);
}

TEST_F(BuiltinTest, BadFieldsAreNamed) {
    // The expected text is only a part of the message, so a row may name just the field and leave
    // the rest of the wording free.
    struct Case {
        const char* json;
        const char* expected;
    };
    // Covers unknown names, wrong types, values out of range, and rules between values, such as
    // keys in time order or a default clip that exists. A misspelt field like "colour" is an error
    // too and is not skipped.
    const Case cases[] = {
        {R"({"sprite": {"shape": "blobby"}})", "field 'shape': unknown shape 'blobby'"},
        {R"({"sprite": {"colour": "#fff"}})", "unknown field 'colour'"},
        {R"({"sprite": {"layer": "Top"}})", "field 'layer': unknown sorting layer 'Top'"},
        {R"({"sprite": {"glyph": "moon"}})", "field 'glyph': unknown glyph"},
        {R"({"sprite": {"order": 1.5}})", "field 'order': expected an integer"},
        {R"({"sprite": {"size": [1]}})", "field 'size': expected [x, y]"},
        {R"({"text": {"align": "middle"}})", "field 'align'"},
        {R"({"text": {"size": 0}})", "field 'size': must be above 0"},
        {R"({"line": {"width": "thin"}})", "field 'width': expected a number"},
        {R"({"collider": {"kind": "polygon"}})", "field 'kind': expected circle or box"},
        {R"({"particles": {"speed": [3, 1]}})", "field 'speed': max is below min"},
        {R"({"particles": {"shape": "cloud"}})", "field 'shape'"},
        {R"({"components": [{"type": "Camera", "size": -1}]})", "field 'size': must be above 0"},
        {R"({"components": [{"type": "Camera", "cullingLayers": ["UI", "Sky"]}]})",
         "unknown sorting layer 'Sky'"},
        {R"({"components": [{"type": "ClipRect", "layers": ["Chips", "Sky"]}]})",
         "field 'layers': unknown sorting layer 'Sky'"},
        {R"({"components": [{"type": "ClipRect", "size": [-1, 1]}]})",
         "field 'size': must not be negative"},
        {R"({"clips": {"A": {"wrap": "bounce"}}})", "clip 'A': field 'wrap'"},
        {R"({"clips": {"A": {"tracks": [{"property": "size", "keys": [[0, 1]]}]}}})",
         "track 0: field 'property'"},
        {R"({"clips": {"A": {"tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]}}})",
         "key 1: keys must be in time order"},
        {R"({"clips": {"A": {"length": 0.5, "tracks": [{"property": "alpha", "keys": [[1, 1]]}]}}})",
         "a key lies beyond the clip's length"},
        {R"({"clips": {"A": {"tracks": [{"property": "position", "keys": [[0, 1]]}]}}})",
         "key 0: expected [x, y] or [x, y, z]"},
        {R"({"clips": {"A": {}}, "defaultClip": "B"})", "field 'defaultClip': no clip named 'B'"},
        {R"({"clips": {"A": {}}, "playAutomatically": true})", "needs a defaultClip"},
    };
    for (const auto& c : cases) {
        std::string msg = ErrorOf(c.json);
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.json << "\n  gave: " << msg;
        // The message must also say where the mistake is, by source label and template name,
        // whatever component or clip it comes from.
        EXPECT_NE(msg.find("test.json: template 'T'"), std::string::npos) << msg;
    }
}

TEST_F(BuiltinTest, ConfigureOnlyReads) {
    // Validate builds components without objects: nothing may start, emit or log.
    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {"P": {
        "particles": {"burst": 5}, "clips": {"A": {"length": 1}}, "defaultClip": "A",
        "playAutomatically": true}}})"),
                               "test.json");
    // Counted after loading, so the comparison covers Validate alone. The template has a particle
    // burst and a clip that plays automatically, both of which would act if validation went
    // further than reading.
    uint64_t before = world().objectCount();
    world().content().Validate();
    EXPECT_EQ(world().objectCount(), before);
    EXPECT_TRUE(world().log().lines().empty());
}

// A name given at run time is checked as strictly as one in JSON, but fails with GameError. Layers
// are stored as indices, and their order carries meaning: Background has to come before UI.
TEST_F(BuiltinTest, RuntimeLayerSetterRejectsUnknownNames) {
    auto& s = world().CreateObject("s").AddComponent<SpriteRenderer>();
    s.SetSortingLayer("Effects");
    EXPECT_EQ(s.sortingLayer(), SortingLayer::IndexOf("Effects"));
    EXPECT_THROW(s.SetSortingLayer("Nope"), GameError);
    EXPECT_LT(SortingLayer::IndexOf("Background"), SortingLayer::IndexOf("UI"));
}

// Each channel is a product. Red is 1 * 0.5, green 0.5 * 1, and alpha 0.8 * 1 * 0.5 = 0.4, so
// SetAlpha multiplies the colour's own alpha and does not replace it.
TEST_F(BuiltinTest, FinalColourIsColourTimesTintTimesAlpha) {
    auto& s = world().CreateObject("s").AddComponent<SpriteRenderer>();
    s.SetColor({1, 0.5f, 1, 0.8f});
    s.SetTint({0.5f, 1, 1, 1});
    s.SetAlpha(0.5f);
    EXPECT_EQ(s.finalColor(), (Color{0.5f, 0.5f, 1, 0.4f}));
}

}  // namespace
}  // namespace cf
