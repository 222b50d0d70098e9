// Number reading and number comparison shared by every front end (the window and the headless
// front end) and reached by the engine through READGUIREAL and the EQUALGUI* stubs.
//
// Numbers compare equal when they print alike: "%.5le" for 5 significant digits, "%.15le" for
// 15. This is the precision in which the engine and the user see a value, so a value that only
// changed beyond it does not count as changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/text.h"
#include "engine/base/types.h"

namespace zyfon {

// The characters of a command word the engine reads a number from: a longer word is refused.
inline constexpr std::int32_t kNumberWordLength = 23;
// The characters of a command line the engine reads: it ignores what follows them.
inline constexpr std::int32_t kScriptLineLength = kLineLength;

// Reads `text` as one number, with blanks before and after it: an optional sign, digits with at
// most one decimal point (at least one digit), and an optional exponent: E, e, D or d, an optional
// sign and digits ("5.", ".5", "-.5", "+3", "1.e3", "1E-5", "1.5D3"). Returns false, with `value`
// set to 0, for any other text: a number followed by anything ("12abc", "1.5.3", "3-4", "0x10"),
// two numbers, no number ("inf", "nan"), and a number a double cannot hold: one that overflows,
// or one with a nonzero digit that underflows to 0 ("1e-400"). A typing slip is so refused
// rather than read as the number it begins with.
bool readEngineNumber(std::string_view text, double& value);

// Reads `text` as one whole number, with blanks before and after it: an optional sign and digits,
// within 32 bits. Returns false, with `value` set to 0, for any other text ("12abc", "1.5", "1e3",
// "3-4") and for a number beyond 32 bits.
bool readEngineInteger(std::string_view text, std::int32_t& value);

// `value` in single precision. False, with `single` set to 0, when single precision cannot hold
// it: beyond its largest finite value, or nonzero and so small that it would become 0 (a value it
// keeps as a denormal, such as 1e-45, is held).
bool toSinglePrecision(double value, float& single);

// How the engine keeps a number that a command word gives it: as read, or rounded to single
// precision (a single-precision reader or field).
enum class KeptAs { kDouble, kSingle };

// The value the engine keeps of `value`.
double keptValue(double value, KeptAs kept);

// A number as a model script carries it: the text that `conversion` (one printf conversion of a
// double, such as "%f" or "%.5le", with its flags, width and precision) gives of the kept value
// when the engine, reading that text as a command word, keeps the same value; otherwise the
// shortest text ("%.Ng" with the fewest digits N, in the conversion's field width) that it reads
// back to that value. So a file keeps the form its readers know wherever that form is exact, and
// the value everywhere.
std::string scriptNumber(double value, std::string_view conversion, KeptAs kept);
// The shortest text that the engine reads back to the value it keeps of `value`.
std::string shortestScriptNumber(double value, KeptAs kept);

bool sameTo5Digits(double a, double b);
bool sameTo5Digits(const Complex& a, const Complex& b);
bool sameTo15Digits(double a, double b);
bool sameTo15Digits(const Complex& a, const Complex& b);

// The operating-system code the front end reports to the engine: 1 makes the engine build file
// paths with backslashes, any other value with slashes.
inline constexpr int kOperatingSystemWindows = 1;
inline constexpr int kOperatingSystemPosix = 2;
#ifdef _WIN32
inline constexpr int kHostOperatingSystem = kOperatingSystemWindows;
#else
inline constexpr int kHostOperatingSystem = kOperatingSystemPosix;
#endif

}  // namespace zyfon
