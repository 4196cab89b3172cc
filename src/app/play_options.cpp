#include "app/play_options.h"

#include <charconv>
#include <string_view>

#include "app/commands.h"
#include "board/utils.h"
#include "platform/errors.h"

namespace cf::app {

namespace {

std::optional<int> ParseCoordinate(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

constexpr std::pair<std::string_view, Side> kDirections[] = {
    {"up", Side::Top}, {"down", Side::Bottom}, {"left", Side::Left}, {"right", Side::Right}};

std::optional<Side> SideOfDirection(std::string_view dir) {
    for (const auto& [name, side] : kDirections)
        if (name == dir) return side;
    return std::nullopt;
}

std::string Cell(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

std::optional<PlayOptions::Swap> ParseSwap(const std::string& text) {
    const auto first = text.find(',');
    const auto second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos) return std::nullopt;
    const std::string_view all(text);
    const auto x = ParseCoordinate(all.substr(0, first));
    const auto y = ParseCoordinate(all.substr(first + 1, second - first - 1));
    const auto side = SideOfDirection(all.substr(second + 1));
    if (!x || !y || !side) return std::nullopt;
    return PlayOptions::Swap{*x, *y, *side};
}

std::string SwapText(const PlayOptions::Swap& swap) {
    std::string dir = "?";
    for (const auto& [name, side] : kDirections)
        if (side == swap.side) dir = name;
    return Cell(swap.x, swap.y) + "," + dir;
}

void CheckSwapsOnBoard(const std::vector<PlayOptions::Swap>& swaps, int width, int height) {
    auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    const std::string board = "the " + std::to_string(width) + " x " + std::to_string(height) +
                              " board (x 0 to " + std::to_string(width - 1) + ", y 0 to " +
                              std::to_string(height - 1) + ")";
    for (const PlayOptions::Swap& swap : swaps) {
        const int toX = swap.x + Utils::SideOffsetX(swap.side);
        const int toY = swap.y + Utils::SideOffsetY(swap.side);
        if (!on(swap.x, swap.y))
            throw GameError("--swap " + SwapText(swap) + ": cell " + Cell(swap.x, swap.y) +
                            " is outside " + board);
        if (!on(toX, toY))
            throw GameError("--swap " + SwapText(swap) + ": it leads to " + Cell(toX, toY) +
                            ", outside " + board);
    }
}

void MoveArgs::AddTo(CLI::App* sub) {
    const CLI::Validator swapFormat(
        [](std::string& text) {
            return ParseSwap(text) ? std::string()
                                   : "expected X,Y,DIR with DIR up, down, left "
                                     "or right, got '" +
                                         text + "'";
        },
        "");
    sub->add_option("--swap", swaps,
                    "Swap the chip at X,Y (x right, y up, 0,0 bottom-left) towards DIR; "
                    "repeatable, made in order once the board is at rest")
        ->type_name("X,Y,DIR")
        ->check(swapFormat)
        ->allow_extra_args(false);
    auto* botOption = sub->add_option("--bot", bot, "Let a bot play: greedy or random")
                          ->type_name("BOT")
                          ->check(CLI::IsMember({"greedy", "random"}));
    sub->add_option("--moves", moves,
                    "Number of moves the bot makes (without it, until the level is decided)")
        ->type_name("N")
        ->check(WholeNumberIn(1, kMaxCount))
        ->needs(botOption);
}

void MoveArgs::Fill(PlayOptions& play) const {
    for (const std::string& text : swaps)
        if (auto swap = ParseSwap(text)) play.swaps.push_back(*swap);
    play.bot = BotByName(bot).value_or(PlayOptions::Bot::None);
    play.botMoves = moves;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto w = std::from_chars(begin, begin + x, width);
    auto h = std::from_chars(begin + x + 1, end, height);
    if (w.ec != std::errc() || w.ptr != begin + x || h.ec != std::errc() || h.ptr != end)
        return false;
    return width >= 1 && width <= 8192 && height >= 1 && height <= 8192;
}

void AddSizeOption(CLI::App* sub, std::string& text, const std::string& description) {
    const CLI::Validator sizeFormat(
        [](std::string& given) {
            int w = 0, h = 0;
            return ParseSize(given, w, h) ? std::string()
                                          : "expected WxH within 1..8192, got '" + given + "'";
        },
        "");
    sub->add_option("--size", text, description)
        ->type_name("WxH")
        ->check(sizeFormat)
        ->capture_default_str();
}

}  // namespace cf::app
