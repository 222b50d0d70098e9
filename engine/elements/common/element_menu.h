// What the element menus share in reading their lines and settings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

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
// LKUP [ON/OFF] of a menu with leaky data: with a word, ON puts them at the upper boundary of the
// aquifer and OFF at the lower; then the boundary is reported as lead + " UPPER BOUNDARY OF THE
// AQUIFER" (or LOWER), as in "LEAKY ELEMENTS WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER".
void elementleakup(Logical& upper, std::string_view lead);
// Before leaky elements are entered in the menu's layer at the boundary `upper` chooses: the
// warning that layer 1 has them only at its bottom, or the last of the `layers` only at its top,
// and that they go there; each warning once, until its flag is cleared again.
void elementleakywarnings(int layer, int layers, Logical upper, bool& warnedTop,
                          bool& warnedBottom);

}  // namespace zyfon
