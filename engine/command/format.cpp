/*
 * Numbers become strings of exactly the requested width, or empty ones when the width is zero or
 * less. The real-number fields first send non-finite values through notFinite, then build an
 * unpadded body, drop a spare leading zero if that helps, and let rightAlign pad it or replace it
 * with asterisks. The script and limit helpers at the end give text of no fixed width. No state is
 * kept between calls.
 */
#include "engine/command/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zyfon::format {

namespace {

std::string stars(int width) {
    return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*');
}

// Right-aligns body in width columns; a body that is too wide becomes asterisks.
std::string rightAlign(const std::string& body, int width) {
    // Must come before the cast, which would turn a negative width into a huge size.
    if (width <= 0) return {};
    auto w = static_cast<std::size_t>(width);
    if (body.size() > w) return stars(width);
    return std::string(w - body.size(), ' ') + body;
}

// Not-a-number and infinities are shown by name, as far as the field allows.
bool notFinite(double value, int width, std::string& out) {
    if (std::isfinite(value)) return false;
    std::string name = std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    // An infinity shrinks to its short name before giving up: -Infinity needs 9 columns, -Inf
    // needs 4, and anything narrower shows asterisks.
    if (static_cast<int>(name.size()) > width && std::isinf(value))
        name = value < 0 ? "-Inf" : "Inf";
    out = rightAlign(name, width);
    return true;
}

// Drops the "0" of "0." (or "-0.") when that makes the body fit the field.
std::string dropLeadingZeroToFit(std::string body, int width) {
    // Only a body that is too wide is touched: "-0.5" in 3 columns becomes "-.5", but in 4 it
    // keeps its zero.
    if (static_cast<int>(body.size()) <= width) return body;
    std::size_t zero = body[0] == '-' ? 1 : 0;
    if (body.size() > zero + 1 && body[zero] == '0' && body[zero + 1] == '.') {
        body.erase(zero, 1);
    }
    return body;
}

}  // namespace

std::string integer(std::int64_t value, int width) {
    // The minus sign takes a column too, so -1234 in width 4 gives asterisks.
    return rightAlign(std::to_string(value), width);
}

std::string fixed(double value, int width, int decimals) {
    std::string out;
    if (notFinite(value, width, out)) return out;
    if (decimals < 0) decimals = 0;
    char buffer[400];
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    // A result cut off by the buffer would show wrong digits, so it counts as not fitting.
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return stars(width);
    std::string body(buffer);
    if (decimals == 0) body.push_back('.');  // the point is always shown
    return rightAlign(dropLeadingZeroToFit(body, width), width);
}

std::string exponent(double value, int width, int decimals, ExponentStyle style) {
    std::string out;
    if (notFinite(value, width, out)) return out;
    if (decimals < 0) decimals = 0;
    int k = style.scale;
    // Significant digits shown: decimals + k for k <= 0, decimals + 1 for k > 0.
    int significant = k > 0 ? decimals + 1 : decimals + k;
    // At least one digit must remain, and k may not ask for more digits before the point than
    // there are.
    if (significant < 1 || k > decimals + 1) return stars(width);

    bool negative = std::signbit(value) && value != 0.0;
    double magnitude = std::fabs(value);
    std::string digits;
    int exponent10 = 0;  // power of ten of the first digit
    if (magnitude == 0.0) {
        digits.assign(static_cast<std::size_t>(significant), '0');
        exponent10 = k - 1;  // so that zero shows the exponent 0
    } else {
        char buffer[64];
        // Rounding is left to printf, and the exponent is read from the rounded text, so a carry
        // is already in it: 9.99999 with 5 decimals and scale 0 prints as 1.0000e+01 and ends as
        // 0.10000E+02.
        std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
        std::string_view text(buffer);
        std::size_t e = text.find('e');
        for (std::size_t i = 0; i < e; ++i) {
            if (text[i] != '.') digits.push_back(text[i]);
        }
        exponent10 = std::atoi(buffer + e + 1);
    }

    std::string mantissa;
    if (k > 0) {
        mantissa = digits.substr(0, static_cast<std::size_t>(k)) + "." +
                   digits.substr(static_cast<std::size_t>(k));
    } else {
        mantissa = "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
    }
    // value = 0.d1d2... x 10^(exponent10 + 1); shifting k digits before the point lowers it by k.
    int shown = exponent10 + 1 - k;
    int absExp = shown < 0 ? -shown : shown;
    char expDigits[16];
    if (absExp <= 99) {
        std::snprintf(expDigits, sizeof expDigits, "%c%c%02d", style.letter, shown < 0 ? '-' : '+',
                      absExp);
    } else if (absExp <= 999) {
        // Without the letter, a three-digit exponent still takes four columns, as "E+02" does.
        std::snprintf(expDigits, sizeof expDigits, "%c%03d", shown < 0 ? '-' : '+', absExp);
    } else {
        return stars(width);
    }
    std::string body = (negative ? "-" : "") + mantissa + expDigits;
    return rightAlign(dropLeadingZeroToFit(body, width), width);
}

std::string e13(double value) {
    return exponent(value, 13, 5, {'E', 1});
}

std::string bound(double limit) {
    // Zero has no logarithm, so it is answered first.
    if (limit == 0.0) return "0";
    const double magnitude = std::abs(limit);
    const std::string sign = limit < 0.0 ? "-" : "";
    if (std::isfinite(magnitude)) {
        const int power = static_cast<int>(std::lround(std::log10(magnitude)));
        // The tolerance absorbs rounding in log10 and pow. 1e9 gives power 9 and ratio 1, hence
        // "1E9"; 2.5e9 also gives power 9 but ratio 2.5, and falls through to the e13 field.
        if (std::abs(magnitude / std::pow(10.0, power) - 1.0) < 1e-12) {
            return sign + (power == 0 ? "1" : "1E" + std::to_string(power));
        }
    }
    const std::string field = e13(limit);
    return field.substr(field.find_first_not_of(' '));
}

std::string text(std::string_view value, int width) {
    if (width <= 0) return {};
    auto w = static_cast<std::size_t>(width);
    // Text that is too long is cut silently, unlike numbers, since its beginning still reads
    // correctly.
    std::string out(value.substr(0, w < value.size() ? w : value.size()));
    out.resize(w, ' ');
    return out;
}

std::string setting(double value, KeptAs kept) {
    return scriptNumber(value, "%g", kept);
}

std::vector<std::string> settingsblock(std::string_view module, const std::vector<Setting>& given) {
    if (given.empty()) return {};
    std::vector<std::string> lines{std::string(module)};
    for (const Setting& s : given) {
        std::string line = "  " + std::string(s.word);
        for (const std::string& value : s.values) line += " " + value;
        lines.push_back(line);
    }
    lines.emplace_back("  return");
    return lines;
}

}  // namespace zyfon::format
