// The line sinks' exchange with the front end: reset, counts, layout records, the model-script
// block and the drawing.
#pragma once

#include <string>
#include <vector>

#include "engine/base/types.h"
#include "engine/model/registry.h"

namespace zyfon {

// Removes every line sink; the superblock factor becomes 1.5. Geometry, parameters, stored heads
// and the solved-heads flag keep their values until slots are used again.
void lsreset();
int lscount();

// Layout records of the line sinks of a layer: per line sink the quoted element name, an empty
// quoted text and -2, then each end point as 1P2E13.5.
std::vector<std::string> lslayoutlines(int layer);
// The same records written to an open text unit.
void lslayout(int layer, int unit);

// The "linesink" block of a model script (empty without line sinks): per kind the layers that
// hold it, each element in the several-line form the LINE-SINK module reads back. Coordinates and
// values carry 9 significant digits, so that the single-precision values read back exactly.
std::vector<std::string> lsscriptlines();
// Writes the block into the model script the front end is writing (WRITEGUIMODELLINE).
void lsscript();

// Draws the line sinks of a layer, every kind alike, with the caller's pen.
void lsdraw(int layer);

// The line sinks appended to the tracer's line list (trace_elements.h): for layers 1 to 6 and the
// kinds in list order, each with the aquifer top at its stored midpoint, kind 1, its width and
// porosity 0.
void lssend(int& n, const TraceLineArrays& arrays);

// Each line sink with its largest coordinate and its length, for the advice on single precision.
void lsprecisionsites(const PrecisionSiteVisitor& visit);

// Whether z lies within tol of the segment from a to b, measured square to the segment inside
// its ends (never beyond them); znear receives the foot of the perpendicular and dist the
// distance. A segment of no length measures from a.
Logical lfnearsegment(Complex z, Complex a, Complex b, Complex& znear, double& dist, double tol);

}  // namespace zyfon
