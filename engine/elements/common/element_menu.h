// What the element menus (WELL, GIVEN, LINE-SINK) share in reading their lines.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/base/types.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"

namespace zyfon {

// The parser reported a missing word or a word that is no number.
bool matchflagged();
// Marks the line as bad, so the menu's prompt reports its missing-parameters message.
void matchrefuse();
// Reports a refused element line at once with the module's message and clears the flags, so that
// the prompt does not report it a second time.
void elementrefuseline(std::string_view message);
// The first point at which two of the points, typed apart, become one in single precision, in
// which the families keep element positions; nullopt when none do.
std::optional<ComplexF> singleprecisionmerge(std::span<const Complex> typed);
// Reports, after the refusal of the element, that its ends or corners became one point in single
// precision at `at`, with the spacing there.
void elementsingleprecisionline(ComplexF at);
// LAYE n of an element menu: the checked layer (1..6, with the layer check's message) becomes
// the menu layer and the active layer. A word that is no number is refused and the menu layer
// stays (the flag message follows at the prompt).
void elementmenulayer(int& menuLayer);

// Word n into value (int, float or double) when it converts and valid(word) holds. A value that
// valid refuses sets LMISSING, so the menu's prompt gives its missing-parameters message, and the
// old value stays; a missing or bad word leaves the parser's flags.
template <class T, class Valid>
void matchsetvalid(T& value, std::int32_t n, Valid valid) {
    T given = value;
    if constexpr (std::is_same_v<T, double>) {
        matchsetdouble(given, n);
    } else if constexpr (std::is_same_v<T, float>) {
        matchsetreal(given, n);
    } else {
        matchsetint(given, n);
    }
    if (matchflagged()) return;
    if (!valid(given)) {
        Match.LMISSING = kTrue;
        return;
    }
    value = given;
}

}  // namespace zyfon
