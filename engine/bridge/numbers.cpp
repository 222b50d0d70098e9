// Number reading and comparison, and the front-end callbacks built on them. Every front end links
// these from the engine library, so the engine reads and compares numbers the same way whatever
// front end it runs under.
#include "engine/bridge/numbers.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "engine/bridge/callbacks.h"

namespace zyfon {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Users of the engine's command language write exponents the way the engine prints them, with D
// as often as with E. The stream reader knows only E, so a D in the exponent position (right
// after a mantissa with at least one digit) is read as E.
void acceptDExponent(std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') ++i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (digits && i < text.size() && (text[i] == 'D' || text[i] == 'd')) text[i] = 'E';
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
    word = word.substr(0, std::min(word.find(' '), static_cast<std::size_t>(kNumberWordLength)));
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
    std::string s(text);
    acceptDExponent(s);
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    double read = 0.0;
    in >> read;
    if (in.fail()) {
        value = 0.0;
        return false;
    }
    value = read;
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
