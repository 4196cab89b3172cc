/*
 * Fills a text template with values, where a placeholder is written {index,alignment:format} and
 * the last two parts are optional. Run walks the template once, copies plain text, has
 * ParsePlaceholder read each placeholder, turns its value into text through ApplyNumber or
 * ToPlainText, and pads the result. FormatComposite and CheckComposite both go through Run, the
 * second without values, so a template is checked by the same rules that later fill it. The first
 * error is kept and the walk goes on where it can, so a result with an error may also hold partial
 * text.
 */
#include "ui/composite_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace cf {

namespace {

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. An accented
// letter stored in two bytes counts once, so Run pads by characters and not by bytes.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Rounds half away from zero, as number formats do.
double RoundTo(double v, int decimals) {
    const double k = std::pow(10.0, decimals);
    // Left to printf, 2.5 at no decimals would usually come out as 2, since ties go to the even
    // digit; std::round makes it 3.
    return std::round(v * k) / k;
}

// Takes bare digits, so callers cut off the fraction first and add the sign afterwards. A comma
// goes in where the digits still to come are a multiple of three: "1234567" gets them at i = 1 and
// i = 4, giving 1,234,567.
std::string Group(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Built by appending: g++ 12 warns wrongly (-Wrestrict) on "-" + std::string in optimised builds.
std::string Signed(bool negative, const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + 1);
    if (negative) out += '-';
    out += digits;
    return out;
}

double AsDouble(const FormatValue& v) {
    if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    // Throws on a string value, so callers must pass numbers only; Run sends strings to
    // ToPlainText instead.
    return std::get<double>(v);
}

// A standard format letter and its precision, e.g. "N0"; nullopt when it is not one.
std::optional<std::pair<char, int>> Standard(const std::string& f) {
    if (f.empty()) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
    if (letter != 'D' && letter != 'N' && letter != 'F') return std::nullopt;
    // Stays -1 when no digits follow the letter, which ApplyNumber tells apart from a written 0:
    // "N" gives two decimals, "N0" none.
    int precision = -1;
    if (f.size() > 1) {
        // At most two digits may follow the letter, which keeps the precision at 99 or below.
        if (f.size() > 3) return std::nullopt;
        precision = 0;
        for (size_t i = 1; i < f.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(f[i]))) return std::nullopt;
            precision = precision * 10 + (f[i] - '0');
        }
    }
    return std::make_pair(letter, precision);
}

bool CustomDigits(const std::string& f) {
    if (f.empty()) return false;
    bool point = false;
    for (char c : f) {
        if (c == '.') {
            if (point) return false;
            point = true;
        } else if (c != '0' && c != '#' && c != ',') {
            return false;
        }
    }
    return true;
}

// Empty error when the format is one we know.
std::string CheckFormat(const std::string& f) {
    if (f.empty() || Standard(f) || CustomDigits(f)) return {};
    return "unknown number format '" + f + "'";
}

std::string ApplyNumber(const FormatValue& v, const std::string& f) {
    const double d = AsDouble(v);
    const bool integral = std::holds_alternative<long long>(v);
    if (auto st = Standard(f)) {
        const auto [letter, precision] = *st;
        if (letter == 'D') {
            // D shows whole numbers, so a double is rounded first. The precision is the least
            // number of digits and leaves the sign out: -5 with "D3" gives -005.
            const long long n = integral ? std::get<long long>(v) : std::llround(d);
            std::string digits = std::to_string(n < 0 ? -n : n);
            if (precision > 0 && digits.size() < static_cast<size_t>(precision))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return Signed(n < 0, digits);
        }
        const int decimals = precision < 0 ? 2 : precision;
        std::string text = Fixed(RoundTo(std::fabs(d), decimals), decimals);
        if (letter == 'N') {
            const auto dot = text.find('.');
            std::string grouped = Group(text.substr(0, dot));
            if (dot != std::string::npos) grouped.append(text, dot, std::string::npos);
            text = std::move(grouped);
        }
        // The sign comes from the rounded value, so -0.004 at two decimals reads 0.00 and not
        // -0.00.
        const bool negative = RoundTo(d, decimals) < 0;
        return Signed(negative, text);
    }
    // Custom digits: zeros are required places, hashes optional ones.
    const auto dot = f.find('.');
    const std::string whole = f.substr(0, dot);
    const std::string frac = dot == std::string::npos ? "" : f.substr(dot + 1);
    size_t minWhole = 0;
    for (char c : whole)
        if (c == '0') ++minWhole;
    size_t minFrac = 0, maxFrac = 0;
    for (char c : frac) {
        if (c == '0') ++minFrac;
        if (c == '0' || c == '#') ++maxFrac;
    }
    // A comma anywhere in the whole part turns grouping on; where it stands makes no difference.
    const bool grouped = whole.find(',') != std::string::npos;
    std::string text =
        Fixed(RoundTo(std::fabs(d), static_cast<int>(maxFrac)), static_cast<int>(maxFrac));
    std::string intPart = text.substr(0, text.find('.'));
    std::string fracPart =
        text.find('.') == std::string::npos ? "" : text.substr(text.find('.') + 1);
    // The number was printed with the most places allowed, and zeros now go from the end down to
    // the required ones: with "0.0##", 2.5 is printed as 2.500 and ends as 2.5, while 2 ends as
    // 2.0.
    while (fracPart.size() > minFrac && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    // Without a required whole digit the leading zero goes, so 0.5 with "#.##" gives .5.
    if (intPart == "0" && minWhole == 0) intPart.clear();
    // Zeros are filled in before grouping so that they are grouped too: 12 with "0,000" becomes
    // 0012 and then 0,012.
    if (intPart.size() < minWhole) intPart.insert(0, minWhole - intPart.size(), '0');
    if (grouped) intPart = Group(intPart);
    std::string out = intPart;
    if (!fracPart.empty()) {
        out += '.';
        out += fracPart;
    }
    // Zero with "#" has lost all its digits by now, and a single 0 stands in for it.
    if (out.empty()) out.push_back('0');
    const bool negative = RoundTo(d, static_cast<int>(maxFrac)) < 0;
    return Signed(negative, out);
}

struct Placeholder {
    size_t index = 0;
    // Least width in characters: above 0 the spaces go in front, below 0 they go behind, and 0
    // adds none.
    int alignment = 0;
    std::string format;
};

// Reads the inside of one placeholder; an error text when malformed.
std::string ParsePlaceholder(const std::string& inside, Placeholder& out) {
    size_t i = 0;
    if (i >= inside.size() || !std::isdigit(static_cast<unsigned char>(inside[i])))
        return "a placeholder must start with its index: {" + inside + "}";
    while (i < inside.size() && std::isdigit(static_cast<unsigned char>(inside[i]))) {
        out.index = out.index * 10 + static_cast<size_t>(inside[i] - '0');
        // Tested after each digit, so a long run of digits is refused before the number can
        // overflow; the alignment below is limited in the same way.
        if (out.index > 1000) return "placeholder index too large: {" + inside + "}";
        ++i;
    }
    while (i < inside.size() && inside[i] == ' ')
        ++i;
    if (i < inside.size() && inside[i] == ',') {
        ++i;
        while (i < inside.size() && inside[i] == ' ')
            ++i;
        bool negative = false;
        if (i < inside.size() && inside[i] == '-') {
            negative = true;
            ++i;
        }
        if (i >= inside.size() || !std::isdigit(static_cast<unsigned char>(inside[i])))
            return "bad alignment in {" + inside + "}";
        int a = 0;
        while (i < inside.size() && std::isdigit(static_cast<unsigned char>(inside[i]))) {
            a = a * 10 + (inside[i] - '0');
            if (a > 200) return "alignment too wide in {" + inside + "}";
            ++i;
        }
        out.alignment = negative ? -a : a;
        while (i < inside.size() && inside[i] == ' ')
            ++i;
    }
    if (i < inside.size()) {
        if (inside[i] != ':') return "unexpected text in {" + inside + "}";
        // Everything after the colon belongs to the format, spaces included, so "{0: N0}" is
        // refused.
        out.format = inside.substr(i + 1);
        if (std::string e = CheckFormat(out.format); !e.empty()) return e;
    }
    return {};
}

// Walks the template; `values` may be null (checking only).
FormatResult Run(const std::string& pattern, const std::vector<FormatValue>* values, size_t count) {
    FormatResult r;
    auto fail = [&](std::string e) {
        if (r.error.empty()) r.error = std::move(e);
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                r.text += '}';
                ++i;
            } else {
                fail("a lone '}' in \"" + pattern + "\" (write }} for a brace)");
            }
            continue;
        }
        if (c != '{') {
            r.text += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            r.text += '{';
            ++i;
            continue;
        }
        const auto close = pattern.find('}', i + 1);
        if (close == std::string::npos) {
            fail("an unclosed '{' in \"" + pattern + "\"");
            // With no closing brace there is no telling where the placeholder ends, so the walk
            // stops; the other errors skip only their own piece.
            break;
        }
        const std::string inside = pattern.substr(i + 1, close - i - 1);
        // Moved on before parsing, so that after an error the walk resumes behind the placeholder
        // and does not report its '}' as a lone one.
        i = close;
        Placeholder ph;
        if (std::string e = ParsePlaceholder(inside, ph); !e.empty()) {
            fail(e);
            continue;
        }
        if (ph.index >= count) {
            fail("the placeholder {" + inside + "} has no value (" + std::to_string(count) +
                 (count == 1 ? " key" : " keys") + " given)");
            continue;
        }
        // A check ends here, with the index and format tested; whether the value will be a number
        // or a string is not known.
        if (!values) continue;
        const FormatValue& v = (*values)[ph.index];
        // A string ignores a number format, so {0:N0} shows it unchanged.
        std::string piece = (!ph.format.empty() && !std::holds_alternative<std::string>(v))
                                ? ApplyNumber(v, ph.format)
                                : ToPlainText(v);
        const size_t width = static_cast<size_t>(std::abs(ph.alignment));
        const size_t len = CodePoints(piece);
        // The width only ever adds spaces and never cuts: 42 in {0,5} gets three in front, and a
        // longer text is kept whole.
        if (len < width) {
            if (ph.alignment > 0)
                piece.insert(0, width - len, ' ');
            else
                piece.append(width - len, ' ');
        }
        r.text += piece;
    }
    return r;
}

}  // namespace

std::string ToPlainText(const FormatValue& v) {
    if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
        // The shortest form that reads back the same, as a number shows by default.
        char buf[64];
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*g", precision, *d);
            if (std::strtod(buf, nullptr) == *d) break;
        }
        return buf;
    }
    return std::get<std::string>(v);
}

FormatResult FormatComposite(const std::string& pattern, const std::vector<FormatValue>& values) {
    return Run(pattern, &values, values.size());
}

// Needs only the number of values the template will be given; an empty result means it passed.
std::string CheckComposite(const std::string& pattern, size_t count) {
    return Run(pattern, nullptr, count).error;
}

}  // namespace cf
