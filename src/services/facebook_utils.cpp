/*
 * Builds a picture path, picks a friend from decoded JSON and draws looks or texts that last one
 * frame. Drawing goes through a single canvas per world: each draw call fetches it, hangs a new
 * object under it and registers that object, and the canvas's own component destroys the object in
 * a later frame. A caller who wants something to stay visible therefore draws it again every
 * frame. Bad friend data ends in an error line and an empty map, while a negative picture size
 * throws.
 */
#include "services/facebook_utils.h"

#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/random.h"
#include "platform/world.h"

namespace cf {

namespace {

constexpr const char* kLog = "Facebook";
// The game ships for the desktop and Android, never as a web page.
constexpr bool kWebPlatform = false;
// Above the game's canvases, below the channel's screens.
constexpr int kGuiCanvasOrder = 900;

// Removes what was drawn in an earlier frame: immediate drawing lasts the frame it was made in.
class ImmediateGui : public Component {
  public:
    // Stamps the object with the current frame. The Ref lets Update notice an object that was
    // destroyed elsewhere in the meantime.
    void Add(SceneObject& o) { drawn_.emplace_back(Ref<SceneObject>(&o), Frame()); }

  protected:
    void Update() override {
        // An object added in frame 10 survives an Update of frame 10, whichever runs first, and
        // goes in the Update of frame 11.
        std::erase_if(drawn_, [this](const std::pair<Ref<SceneObject>, long long>& item) {
            if (item.second >= Frame()) return false;
            if (SceneObject* o = item.first.get()) world().Destroy(o);
            return true;
        });
    }

  private:
    long long Frame() const { return world().clock().frameCount; }
    std::vector<std::pair<Ref<SceneObject>, long long>> drawn_;
};

struct GuiStatics {
    Ref<ImmediateGui> gui;
};

// The pixel canvas of immediate drawing, made on first use and kept across scene loads.
ImmediateGui& Gui(World& world) {
    auto& st = world.Get<GuiStatics>();
    // A canvas already marked for destruction still answers through the Ref, but whatever is drawn
    // under it would go with it, so a new one is made instead.
    if (ImmediateGui* gui = st.gui.get(); gui && !gui->gameObject().destroyPending()) return *gui;
    SceneObject& canvas = world.CreateObject("FacebookGui");
    world.DontDestroyOnLoad(&canvas);
    canvas.AddComponent<ScreenSpace>().SetSortingOrder(kGuiCanvasOrder);  // units are pixels
    ImmediateGui& gui = canvas.AddComponent<ImmediateGui>();
    st.gui = &gui;
    return gui;
}

// A screen pixel from the top left, as the canvas places it (from the bottom left, y up).
Vec3 FromTopLeft(World& world, float x, float y) {
    return {x, static_cast<float>(world.screen().height) - y, 0};
}

// Walks nested objects key by key and returns a pointer into `record`, valid only as long as that
// JSON is alive and unchanged. A missing key, a non-object on the way or a value that is not a
// string gives nullptr; an id stored as the number 42 is thus refused.
const std::string* Text(const nlohmann::json& record, std::initializer_list<const char*> path) {
    const nlohmann::json* at = &record;
    for (const char* key : path) {
        // Both tests must precede the lookup: operator[] on a const JSON value requires an object
        // that has the key.
        if (!at->is_object() || !at->contains(key)) return nullptr;
        at = &(*at)[key];
    }
    return at->is_string() ? at->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

// Works on bytes, not characters: a space (0x20) becomes "%20", and a UTF-8 "é" (0xC3 0xA9)
// becomes "%C3%A9".
std::string PercentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up give a high half of 8 to 15 below and not a negative
    // index into kHex.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string FacebookUtils::GetPictureURL(const std::string& facebookID, std::optional<int> width,
                                         std::optional<int> height,
                                         std::optional<std::string> type) {
    // Zero passes, and a size that was not given is skipped.
    for (const auto& [name, value] : {std::pair{"width", width}, std::pair{"height", height}})
        if (value && *value < 0)
            throw GameError(std::string("GetPictureURL: the ") + name +
                            " must be a whole number of 0 or more, got " + std::to_string(*value));
    const std::string path = "/" + PercentEncode(facebookID) + "/picture";
    std::string query;
    if (width) query += "&width=" + std::to_string(*width);
    if (height) query += "&height=" + std::to_string(*height);
    if (type) query += "&type=" + PercentEncode(*type);
    query += "&redirect=false";
    // The bare "g" lets every later parameter start with '&', whichever of them are present: id
    // "42" with width 100 gives "/42/picture?g&width=100&redirect=false".
    return path + "?g" + query;
}

std::map<std::string, std::string> FacebookUtils::RandomFriend(const nlohmann::json& friends,
                                                               Random& random) {
    if (!friends.is_array() || friends.empty()) {
        LogError("RandomFriend: no friends to pick from");
        return {};
    }
    // The index of the last record, 4 for five friends. The test above keeps it from becoming -1.
    const int last = static_cast<int>(friends.size()) - 1;
    const nlohmann::json& record = friends[static_cast<size_t>(random.Range(0, last))];
    const std::string* id = Text(record, {"id"});
    const std::string* firstName = Text(record, {"first_name"});
    const std::string* url = Text(record, {"picture", "data", "url"});
    // Only the picked record is checked, and no second pick is made, so one incomplete record
    // fails only the calls that land on it. The message names the first text lacking, in the order
    // id, first_name, picture url.
    if (!id || !firstName || !url) {
        LogError(std::string("RandomFriend: the friend picked has no text ") +
                 (!id          ? "\"id\""
                  : !firstName ? "\"first_name\""
                               : "\"picture.data.url\""));
        return {};
    }
    return {{"id", *id}, {"first_name", *firstName}, {"image_url", *url}};
}

std::map<std::string, std::string> FacebookUtils::RandomFriend(const nlohmann::json& friends) {
    return RandomFriend(friends, World::Current().fxRandom());
}

void FacebookUtils::DrawActualSizeTexture(float x, float y, const SpriteLook& texture,
                                          float scale) {
    World& world = World::Current();
    ImmediateGui& gui = Gui(world);
    SceneObject& o = world.CreateObject("Texture", &gui.gameObject());
    SpriteLook look = texture;
    // With x 10, y 20, a size of 100 by 50 and scale 2, the look measures 200 by 100 and its
    // centre lies at (110, 70) from the top left; on a screen 1080 high the canvas gets (110,
    // 1010).
    look.size = {texture.size.x * scale, texture.size.y * scale};
    // The look's centre, from its top left corner.
    o.SetLocalPosition(FromTopLeft(world, x + look.size.x / 2, y + look.size.y / 2));
    auto& sprite = o.AddComponent<SpriteRenderer>();
    look.ApplyTo(sprite);
    sprite.SetSortingLayer("UI");
    // Registering is what ends the object's life; an object left out here would stay on the
    // screen.
    gui.Add(o);
}

void FacebookUtils::DrawSimpleText(float x, float y, const GuiTextStyle& style,
                                   const std::string& text) {
    World& world = World::Current();
    ImmediateGui& gui = Gui(world);
    SceneObject& o = world.CreateObject("Text", &gui.gameObject());
    // The first line's middle lies half a line below the box's top.
    o.SetLocalPosition(FromTopLeft(world, x, y + style.fontSize / 2));
    auto& label = o.AddComponent<TextRenderer>();
    label.SetText(text);
    label.SetFontSize(style.fontSize);
    label.SetColor(style.color);
    label.SetBold(style.bold);
    label.SetAlign(TextAlign::Left);
    label.SetSortingLayer("UI");
    gui.Add(o);
}

void FacebookUtils::Log(const std::string& message) {
    World::Current().log().Info(kLog, message);
    // The branch is discarded while kWebPlatform is false, so a message is logged once. This is no
    // template, so JavascriptLog must still compile.
    if constexpr (kWebPlatform) JavascriptLog(message);
}

void FacebookUtils::LogError(const std::string& message) {
    World::Current().log().Error(kLog, message);
    if constexpr (kWebPlatform) JavascriptLog(message);
}

void FacebookUtils::JavascriptLog(const std::string& message) {
    World::Current().log().Debug(kLog, "no web page to log to: " + message);
}

}  // namespace cf
