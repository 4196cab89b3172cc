#pragma once
// A small toolbox for social features: the Graph API path of a profile picture, a random pick
// from a friends list already decoded from JSON, immediate drawing of a look or a text for one
// frame, and log lines. Nothing in the game calls it yet, and nothing here opens a connection:
// the path is for whoever fetches the picture.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui_controls.h"

namespace cf {

class Random;

// How DrawSimpleText draws: the immediate form of a label's settings.
struct GuiTextStyle {
    float fontSize = 24;
    Color color = Color::white();
    bool bold = false;
};

class FacebookUtils {
  public:
    // "/<id>/picture?g&width=<w>&height=<h>&type=<type>&redirect=false", each of width, height
    // and type only when given. The id and the type are percent-encoded, so that no id can change
    // the path or add to the query; a negative width or height is a GameError.
    static std::string GetPictureURL(const std::string& facebookID,
                                     std::optional<int> width = std::nullopt,
                                     std::optional<int> height = std::nullopt,
                                     std::optional<std::string> type = std::nullopt);

    // {"id", "first_name", "image_url" (the record's picture.data.url)} of a friend picked
    // uniformly from `friends`, a JSON list of records. An empty list, or a picked record that
    // lacks one of the three texts, gives an empty map and one error line.
    static std::map<std::string, std::string> RandomFriend(const nlohmann::json& friends,
                                                           Random& random);
    // The same with the world's second random stream, so that a pick never changes the game.
    static std::map<std::string, std::string> RandomFriend(const nlohmann::json& friends);

    // Draws `texture` for this frame with its top left at screen pixel (x, y) from the screen's
    // top left, `scale` times its size in pixels.
    static void DrawActualSizeTexture(float x, float y, const SpriteLook& texture, float scale);
    // Draws `text` for this frame from screen pixel (x, y), left aligned, in a box as large as
    // the screen.
    static void DrawSimpleText(float x, float y, const GuiTextStyle& style,
                               const std::string& text);

    // Log lines of the category "Facebook"; on a web build they would go to the browser's
    // console too.
    static void Log(const std::string& message);
    static void LogError(const std::string& message);
    // Off the web there is no page to log to: a debug line says so.
    static void JavascriptLog(const std::string& message);
};

// RFC 3986 percent-encoding: every byte but A-Z, a-z, 0-9, '-', '.', '_' and '~' as %XX.
std::string PercentEncode(const std::string& text);

}  // namespace cf
