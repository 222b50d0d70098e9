// The trace check menu (CHECK TRACE): what the tracer computes at a 3-D point (layer, specific
// discharge, pore velocity, head, discharge, aquifer properties, leakages, retardation and
// porosity), which tracer elements the point lies at and whether a pathline may start there; the
// tracer's element lists as TRFILL last left them; and the point relative to the curvilinear
// elements. It changes nothing but the tracing lengths (trscalesteps on entry).
#pragma once

namespace zyfon {

void trcheck();
// Back to the program-start check point.
void trcheckreset();

}  // namespace zyfon
