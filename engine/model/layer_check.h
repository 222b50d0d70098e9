// The layer-system check that every AQUIFER RETURN runs: separating beds of non-negative
// thickness, the entries' point lists, nesting and effective values, and the defined flags.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// With shiftOn, all bases first move so that the lowest layer's base is the system base. A
// negative separating bed fails the check (that bed's thickness becomes 1.0); with markDefined or
// mixedCase a three-line message names it, in upper or mixed case.
void aqchecklayers(Logical shiftOn, double systemBase, Logical& failed, Logical markDefined,
                   Logical mixedCase);
// The check without the shift: true when it does not fail.
Logical lfaqlayersok(Logical markDefined, Logical mixedCase);

}  // namespace zyfon
