// The varel block of the solution file.
#pragma once

#include <cstdint>

#include "engine/elements/varel/varel_setup.h"

namespace zyfon {

// Writes (mode 41) or reads (73) the varel block; after reading, the set-up rebuilds the derived
// tables on `work` keeping what was read. error: the record layer's, or -2 when a count or an
// index read lies outside its table (with its message; the rest of the block is not read), or
// the set-up's -1/-2 after reading (the storage part is still moved).
void qvrestart(std::int32_t mode, std::int32_t unit, std::int32_t& error, const VarelWork& work);

// The registry's hook: qvrestart on the engine's elimination storage and work vector.
void qvio(std::int32_t mode, std::int32_t unit, std::int32_t& error);

}  // namespace zyfon
