// The wells' exchange with the front end, their layout records, their entries in the tracer's
// point list and their reset.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/types.h"
#include "engine/model/registry.h"

namespace zyfon {

// Labels cross to the front end as 16 character codes.
using LabelCodes = std::span<std::int32_t, 16>;

// Front-end store of one steady well: kind (the code of WellKind) 1 given (value = discharge), 2
// head (value = head), 5 multi-aquifer over n layers from the layer down (value = total discharge).
// The layer is checked (1..6, with the layer check's message); the label is taken from its square
// brackets when the 16 codes hold one. False when the well is refused (an unknown kind, or a limit
// with its message).
Logical lfwlput(int layer, int n, int kind, Complex z, double radius, double value,
                std::span<const std::int32_t, 16> label);
// Front-end store of one transient well with its storage coefficient S.
Logical lfwlputtransient(int layer, Complex z, double radius, double discharge, double startTime,
                         double storage, std::span<const std::int32_t, 16> label);

// Read-back of the n-th well of a kind, counted over the layers in order: layer receives the
// layer it lies in and n its index there. Discharges come back as entered, that is divided by
// the factor the well was stored with. False, with nothing written, when n lies outside
// 1..the kind's total.
bool wlsendgiven(int& layer, int& n, Complex& z, double& radius, double& discharge,
                 LabelCodes label, int& length);
bool wlsendhead(int& layer, int& n, Complex& z, double& radius, double& head, LabelCodes label,
                int& length);
bool wlsendtransient(int& layer, int& n, Complex& z, double& radius, double& discharge,
                     double& startTime, double& storage, LabelCodes label, int& length);
bool wlsendmulti(int& layer, int& nlayers, int& n, Complex& z, double& radius, double& discharge,
                 LabelCodes label, int& length);

// Totals over all layers; a multi-aquifer well counts once.
int wlngiven();
int wlnhead();
int wlntransient();
int wlnmulti();
int wlmaxcount();
Logical wlgetsync();
void wlsetsync(Logical flag);

// Draws the wells of a layer as markers (nothing with drawing off); a multi-aquifer well in
// every layer it screens.
void wldraw(int layer);

// Layout records of the wells of a layer (none with drawing off): per well the name in quotes,
// an empty quoted text and the count 1, then x and y (1PE13.5).
std::vector<std::string> wllayoutlines(int layer);
// The same records written to an open text unit.
void wllayout(int layer, int unit);

// Each well with its largest coordinate and its radius, for the advice on single precision.
void wlprecisionsites(const PrecisionSiteVisitor& visit);
// Each well acting in the layer (every kind; a multi-aquifer well by its part there, with the
// well's label) with its centre and radius, for the flow across a line.
void wlbores(int layer, const WellBoreVisitor& visit);

// The wells appended to the tracer's point list (trace_elements.h): for each layer in use and
// the kinds given, head, transient and multi-aquifer, each well of that layer and kind in list
// order, with the aquifer top at its position and its radius. Nothing without wells.
void wltrsend(int& n, const TracePointArrays& arrays);

// Removes every well: a new record, except the default radius and specific yield, the smallest
// saturated thickness and the drawing switch; the wells are marked changed for the front end.
void wlreset();
// Removes every well on the front end's request; the factors and the sync flag stay.
void wlclear();

}  // namespace zyfon
