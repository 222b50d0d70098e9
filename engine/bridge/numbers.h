// Number reading and number comparison shared by every front end (the window and the headless
// front end) and reached by the engine through READGUIREAL and the EQUALGUI* stubs.
//
// Numbers compare equal when they print alike: "%.5le" for 5 significant digits, "%.15le" for
// 15. This is the precision in which the engine and the user see a value, so a value that only
// changed beyond it does not count as changed.
#pragma once

#include <string_view>

#include "engine/base/types.h"

namespace zyfon {

// Reads one number from the start of `text`, as a standard input string stream reads a double:
// leading blanks are skipped and reading stops at the first character that cannot continue the
// number; whatever follows is ignored. An exponent may be written with D or d as well as E or e
// (1.5D3 reads as 1500). Returns false, with `value` set to 0, when no number can be read,
// including a number whose magnitude overflows a double.
bool readEngineNumber(std::string_view text, double& value);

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
