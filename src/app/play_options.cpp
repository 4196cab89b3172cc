/*
 * Turns the texts of the swap, booster, gift and size options into values, and scripted moves back
 * into text for messages. The validators for swaps, boosters and gifts call the same parsers that
 * the Fill methods use later, so malformed text is refused during the parse and Fill merely skips
 * what does not parse. MoveArgs::Fill writes a script of swaps alone; BoosterArgs::Fill rebuilds
 * it with the boosters in their places, so it has to run second. Whether a swap fits the board is
 * tested apart, once the board's size is known.
 */
#include "app/play_options.h"

#include <charconv>
#include <string_view>

#include "app/commands.h"
#include "board/utils.h"
#include "game/lookahead_bot.h"
#include "platform/errors.h"

namespace cf::app {

namespace {

std::optional<int> ParseCoordinate(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a minus sign, so negative values are refused separately. Empty text,
    // trailing characters and numbers too large for an int also give nullopt.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// Read both ways, by SideOfDirection for parsing and by SwapText for printing, so a name changed
// here stays the same in input and messages.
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

// Splits at the first two commas. In "3,4,up" they are at 1 and 3, giving "3", "4" and "up". A
// further comma stays in the last part, so "3,4,up,1" looks for a direction "up,1" and fails.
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

std::string ScriptedText(const PlayOptions::Scripted& move) {
    if (const auto* swap = std::get_if<PlayOptions::Swap>(&move))
        return "--swap " + SwapText(*swap);
    if (const auto* use = std::get_if<BoosterUse>(&move)) return "--booster " + use->ToText();
    // The last alternative is taken without a test; if the variant gained another kind, std::get
    // would throw here until that kind got its own branch above.
    const auto& step = std::get<BoosterStep>(move);
    return std::string("the replay's ") + BoosterStepName(step.kind) + " " + step.ToText();
}

// Tests both ends of each swap, the starting cell first, so that the message names the cell the
// user typed when that is already outside. On a 9 x 9 board "8,0,right" starts inside but leads to
// 9,0 and is refused.
void CheckSwapsOnBoard(const std::vector<PlayOptions::Scripted>& script, int width, int height) {
    auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    const std::string board = "the " + std::to_string(width) + " x " + std::to_string(height) +
                              " board (x 0 to " + std::to_string(width - 1) + ", y 0 to " +
                              std::to_string(height - 1) + ")";
    for (const PlayOptions::Scripted& move : script) {
        const auto* scripted = std::get_if<PlayOptions::Swap>(&move);
        if (!scripted) continue;  // a booster use is checked as it comes due, on the board
        const PlayOptions::Swap& swap = *scripted;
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
    // The pointer is kept because BoosterArgs::Fill looks for this option in the parse order.
    // allow_extra_args(false) ties one value to each --swap; a vector option would otherwise go on
    // taking the words that follow it.
    swapOption =
        sub->add_option("--swap", swaps,
                        "Swap the chip at X,Y (x right, y up, 0,0 bottom-left) towards DIR; "
                        "repeatable, made in order once the board is at rest")
            ->type_name("X,Y,DIR")
            ->check(swapFormat)
            ->allow_extra_args(false);
    auto* botOption = sub->add_option("--bot", bot, "Let a bot play: greedy, random or lookahead")
                          ->type_name("BOT")
                          ->check(CLI::IsMember({"greedy", "random", "lookahead"}));
    // needs() makes --moves without --bot an error of the parse.
    sub->add_option("--moves", moves,
                    "Number of moves the bot makes (without it, until the level is decided)")
        ->type_name("N")
        ->check(WholeNumberIn(1, kMaxCount))
        ->needs(botOption);
}

void MoveArgs::Fill(PlayOptions& play) const {
    for (const std::string& text : swaps)
        if (auto swap = ParseSwap(text)) play.script.emplace_back(*swap);
    // A name BotByName does not know, as when no bot was asked for, leaves the moves to the
    // script. The judge is set for the lookahead bot alone.
    play.bot = BotByName(bot).value_or(PlayOptions::Bot::None);
    if (play.bot == PlayOptions::Bot::Lookahead) play.judge = LookaheadJudge();
    play.botMoves = moves;
}

// Takes "shaker" first, as the one use without a cell. The others split at the colon: "spoon:3,4"
// gives "spoon" and "3,4", while "hand:3,4,up" passes its tail to ParseSwap. A cell with a third
// part, as in "spoon:3,4,5", fails because "4,5" is no coordinate.
std::optional<BoosterUse> ParseBoosterUse(const std::string& text) {
    if (text == "shaker") return BoosterUse{BoosterUse::Kind::Shaker};
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string kind = text.substr(0, colon);
    const std::string cell = text.substr(colon + 1);
    BoosterUse use;
    if (kind == "hand") {
        auto swap = ParseSwap(cell);
        if (!swap) return std::nullopt;
        return BoosterUse{BoosterUse::Kind::Hand, swap->x, swap->y, swap->side};
    }
    if (kind == "spoon")
        use.kind = BoosterUse::Kind::Spoon;
    else if (kind == "finger")
        use.kind = BoosterUse::Kind::Finger;
    else
        return std::nullopt;
    const auto comma = cell.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::string_view all(cell);
    const auto x = ParseCoordinate(all.substr(0, comma));
    const auto y = ParseCoordinate(all.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    use.x = *x;
    use.y = *y;
    return use;
}

// Splits at the first '=', so "bombs=2" gives the pair bombs and 2. An empty item name is refused,
// as is a count below 0 or above kMaxCount; a count of 0 is accepted.
std::optional<std::pair<std::string, int>> ParseGift(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    const auto count = ParseCoordinate(std::string_view(text).substr(eq + 1));
    if (!count || *count > kMaxCount) return std::nullopt;
    return std::make_pair(text.substr(0, eq), *count);
}

void InventoryArgs::AddTo(CLI::App* sub) {
    const CLI::Validator giftFormat(
        [](std::string& text) {
            return ParseGift(text) ? std::string()
                                   : "expected ITEM=N with N a count from 0, got '" + text + "'";
        },
        "");
    sub->add_option("--give", give,
                    "Add N of ITEM to the fresh profile before the level starts; repeatable")
        ->type_name("ITEM=N")
        ->check(giftFormat)
        ->allow_extra_args(false);
    sub->add_option("--equip", equip,
                    "Equip the start-up booster ID (bombs, rainbow, ladybird) as the level "
                    "popup's toggle would; the item must be owned; repeatable")
        ->type_name("ID")
        ->allow_extra_args(false);
}

// Gifts are appended to what `play` already holds, while the equip list replaces the one there.
void InventoryArgs::Fill(PlayOptions& play) const {
    for (const std::string& text : give)
        if (auto gift = ParseGift(text)) play.give.push_back(*gift);
    play.equip = equip;
}

void BoosterArgs::AddTo(CLI::App* sub) {
    const CLI::Validator useFormat(
        [](std::string& text) {
            return ParseBoosterUse(text) ? std::string()
                                         : "expected spoon:X,Y, finger:X,Y, hand:X,Y,DIR or "
                                           "shaker, got '" +
                                               text + "'";
        },
        "");
    // Kept for Fill, which tells booster entries in the parse order by this pointer. One value per
    // --booster keeps those entries in step with `uses`.
    option = sub->add_option("--booster", uses,
                             "Use a booster once the board is at rest, as a player would: "
                             "spoon:X,Y, finger:X,Y, hand:X,Y,DIR or shaker; repeatable, in "
                             "order with the swaps")
                 ->type_name("USE")
                 ->check(useFormat)
                 ->allow_extra_args(false);
}

// Merges the two separate lists back into the order typed: `--swap A --booster B --swap C` gives
// A, B, C, where adding list after list would give A, C, B. `sub` must be the parsed subcommand
// that both groups were added to, since the options are matched by pointer.
void BoosterArgs::Fill(const CLI::App& sub, const MoveArgs& moves, PlayOptions& play) const {
    // Drops the swaps MoveArgs::Fill has already added; without this each of them would be played
    // twice.
    play.script.clear();
    size_t swap = 0, use = 0;
    // The parse order has an entry for each value given, so each match takes the next unused text
    // of its list. The size tests keep the counters within the lists.
    for (const CLI::Option* o : sub.parse_order()) {
        if (o == moves.swapOption && swap < moves.swaps.size()) {
            if (auto s = ParseSwap(moves.swaps[swap++])) play.script.emplace_back(*s);
        } else if (o == option && use < uses.size()) {
            if (auto u = ParseBoosterUse(uses[use++])) play.script.emplace_back(*u);
        }
    }
    // Whatever the parse order did not account for keeps its own order at the end.
    for (; swap < moves.swaps.size(); ++swap)
        if (auto s = ParseSwap(moves.swaps[swap])) play.script.emplace_back(*s);
    for (; use < uses.size(); ++use)
        if (auto u = ParseBoosterUse(uses[use])) play.script.emplace_back(*u);
}

// Reads "1280x720" as the digits before the 'x' and those after it, each of which must be used up
// to its end, so "10x20x30" fails. `width` and `height` may have been written even when the result
// is false, so use them only after true.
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

// `text` is bound by reference and must outlive the parse. Its default has to be in place before
// this call, because capture_default_str records the value for the help right here.
void AddSizeOption(CLI::App* sub, std::string& text, const std::string& description) {
    const CLI::Validator sizeFormat(
        [](std::string& given) {
            // Needed only to call ParseSize; the option itself stores the text, not these numbers.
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
