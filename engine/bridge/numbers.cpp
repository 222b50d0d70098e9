// Number reading and comparison, and the front-end callbacks built on them. Every front end links
// these from the engine library, so the engine reads and compares numbers the same way whatever
// front end it runs under.
#include "engine/bridge/numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "engine/bridge/callbacks.h"

namespace zyfon {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A number as it stands in a text, checked character by character: `standard` is its text in the
// form the stream reader knows (an exponent letter D or d written as E, which users of the
// engine's command language write as the engine prints it), `nonzero` tells whether a digit of
// the mantissa is not 0. Empty when the text is not exactly one number between blanks.
struct NumberText {
    std::string standard;
    bool nonzero = false;
};

NumberText numberText(std::string_view text) {
    NumberText number;
    std::string& out = number.standard;
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    const auto sign = [&] {
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.push_back(text[i++]);
    };
    // Copies a run of digits; true when there was one.
    const auto digits = [&](bool mantissa) {
        const std::size_t first = i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            out.push_back(text[i]);
            if (mantissa && text[i] != '0') number.nonzero = true;
        }
        return i > first;
    };
    sign();
    bool mantissa = digits(true);
    if (i < text.size() && text[i] == '.') {
        out.push_back(text[i++]);
        mantissa = digits(true) || mantissa;
    }
    if (!mantissa) return {};
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        out.push_back('E');
        ++i;
        sign();
        if (!digits(false)) return {};
    }
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i != text.size()) return {};
    return number;
}

// The text of a value printed with `format` ("%.5le", "%.15le", or a model script's conversion).
std::string printed(const char* format, double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Whether the engine, reading `text` as a command word, keeps `target`.
bool readsBack(std::string_view text, KeptAs kept, double target) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    std::string_view word = text.substr(first);
    word = word.substr(0, word.find(' '));
    // A longer word is refused, not cut.
    if (word.size() > static_cast<std::size_t>(kNumberWordLength)) return false;
    double read = 0.0;
    return readEngineNumber(word, read) && keptValue(read, kept) == target;
}

// The shortest "%.Ng" text of the kept value that reads back to it (the fewest digits among
// texts of one length: "10" rather than "1e+01"), right-aligned in the width.
std::string shortest(double target, KeptAs kept, int width) {
    std::string text;
    // A double needs at most 17 significant digits to read back exactly, a float 9.
    for (int digits = 1; digits <= 17; ++digits) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%*.*g", width, digits, target);
        if (readsBack(buffer, kept, target) &&
            (text.empty() || std::strlen(buffer) < text.size())) {
            text = buffer;
        }
    }
    if (text.empty()) {
        // A negative double beyond 1e99 or below 1e-99 that needs all 17 digits takes 24
        // characters, one more than a number word holds: it keeps 16 digits, the closest text the
        // engine reads.
        text = printed(("%" + std::to_string(width) + ".16g").c_str(), target);
    }
    return text;
}

}  // namespace

double keptValue(double value, KeptAs kept) {
    return kept == KeptAs::kSingle ? static_cast<double>(static_cast<float>(value)) : value;
}

std::string scriptNumber(double value, std::string_view conversion, KeptAs kept) {
    const double target = keptValue(value, kept);
    const std::string text = printed(std::string(conversion).c_str(), target);
    if (readsBack(text, kept, target)) return text;
    // The conversion's field width stays, so that a number in columns keeps its place.
    const std::size_t flags = std::min(conversion.find_first_not_of("%-+ #0"), conversion.size());
    return shortest(target, kept, std::atoi(std::string(conversion.substr(flags)).c_str()));
}

std::string shortestScriptNumber(double value, KeptAs kept) {
    return shortest(keptValue(value, kept), kept, 0);
}

bool readEngineNumber(std::string_view text, double& value) {
    value = 0.0;
    const NumberText number = numberText(text);
    if (number.standard.empty()) return false;
    std::istringstream in(number.standard);
    in.imbue(std::locale::classic());
    double read = 0.0;
    in >> read;
    // The stream refuses an overflow; an underflow reads as 0 (or a denormal, which is kept).
    if (in.fail() || (read == 0.0 && number.nonzero)) return false;
    value = read;
    return true;
}

bool readEngineInteger(std::string_view text, std::int32_t& value) {
    value = 0;
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kLargest = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    const std::size_t first = i;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = 10 * magnitude + (text[i] - '0');
        if (magnitude > kLargest) return false;
    }
    if (i == first) return false;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i != text.size() || (!negative && magnitude == kLargest)) return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

bool toSinglePrecision(double value, float& single) {
    single = 0.0f;
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    const auto narrowed = static_cast<float>(value);
    if (narrowed == 0.0f && value != 0.0) return false;
    single = narrowed;
    return true;
}

bool sameTo5Digits(double a, double b) {
    return printed("%.5le", a) == printed("%.5le", b);
}

bool sameTo5Digits(const Complex& a, const Complex& b) {
    return sameTo5Digits(a.real(), b.real()) && sameTo5Digits(a.imag(), b.imag());
}

bool sameTo15Digits(double a, double b) {
    return printed("%.15le", a) == printed("%.15le", b);
}

bool sameTo15Digits(const Complex& a, const Complex& b) {
    return sameTo15Digits(a.real(), b.real()) && sameTo15Digits(a.imag(), b.imag());
}

}  // namespace zyfon

extern "C" {

int EREADGUIREAL(int* codes, int* length, double* value) {
    std::string text;
    for (int i = 0; i < *length; ++i) text.push_back(static_cast<char>(codes[i] & 0xFF));
    return zyfon::readEngineNumber(text, *value) ? 1 : 0;
}

int EEQUALGUIREAL5(float* a, float* b) {
    return zyfon::sameTo5Digits(double{*a}, double{*b}) ? 1 : 0;
}

int EEQUALGUIDOUBLE15(double* a, double* b) {
    return zyfon::sameTo15Digits(*a, *b) ? 1 : 0;
}

int EEQUALGUIPOINT(std::complex<double>* a, std::complex<double>* b) {
    return zyfon::sameTo15Digits(*a, *b) ? 1 : 0;
}

void EGETGUIOPSYS(int* code) {
    *code = zyfon::kHostOperatingSystem;
}

}  // extern "C"
