// The element lists of tracing: wells, line elements (line sinks, double-root elements and the
// sides of the aquifer's polygon entries) and curvilinear elements copied into flat
// single-precision lists before any pathline is traced, so that the passage tests never consult the
// element families.
//
// The line list holds the line sinks (layers 1-6, kinds 1-4), then the double-root elements
// (layers, kinds 1-5), then the polygon sides (entry order); the passage tests break ties in list
// order. The curvilinear list holds the elements of every curvilinear string in string order;
// an element's start, middle and end widths and porosities are those of the first, the middle
// and the last control point on it.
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

// The gatherers, each appending to its list.
void wltrsend();
void drtrsend();
void aqtrsend();
void cutrsend();

}  // namespace zyfon
