// The number fields of the tracing listings and the test of a menu line's words.
#pragma once

#include <string>

#include "engine/command/format.h"
#include "engine/command/match.h"

namespace zyfon {

// 1P E14.6 with the exponent letter E, 1P D13.5 with D (1P E13.5 is format::e13).
inline std::string trfieldE146(double v) {
    return format::exponent(v, 14, 6, {'E', 1});
}
inline std::string trfieldD135(double v) {
    return format::exponent(v, 13, 5, {'D', 1});
}

// A word of the line was missing or did not read.
inline bool trwordsfailed() {
    return isTrue(Match.LERROR) || isTrue(Match.LMISSING);
}

}  // namespace zyfon
