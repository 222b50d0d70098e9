// The element lists of tracing: wells, line elements (line sinks, double-root elements and the
// sides of the aquifer's polygon entries) and curvilinear elements copied into flat
// single-precision lists before any pathline is traced, so that the passage tests never consult the
// element families. The families gather their elements through the `trace` hooks of their
// registry entries, in orders::kTraceElements (engine/model/trace_elements.h).
#pragma once

#include <cstdint>

namespace zyfon {

// TRFILL's outcome.
inline constexpr std::int32_t kTraceListsFilled = 0;
inline constexpr std::int32_t kTraceListsTooLarge = 1;  // a count exceeds its limit
inline constexpr std::int32_t kTraceListsMismatch = 2;  // a gatherer missed elements (reported)

// Fills the lists. A count above its limit leaves them untouched (no message). A gatherer that
// delivers another number of entries than its family counts (wells in a layer beyond the layers
// in use) writes "TRFILL: ERROR IN READING ... ELEMENTS" on the error unit; the caller refuses to
// trace.
void TRFILL(std::int32_t& ierr);
// The lists cannot hold the model's elements: the storage message on the error unit.
void trstoragemessage();

}  // namespace zyfon
