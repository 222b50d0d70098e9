// The GIVEN check: the circular ponds, the uniform flow of every layer in use and the rain.
#pragma once

namespace zyfon {

// The menu; returns on RETURN.
void gvcheck();
// Which layers have uniform flow, whether rain is added, and the ponds against their limit.
void gvchecksummary();

}  // namespace zyfon
