// Whole-model dispatchers: each calls one hook of every family in its registry order.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

enum class FamilyId : int;

// Draws the layout of every family for the layer, handing the front end each step's layout kind.
void mndrawall(int layer);
// The layer lines along a section (aqsectionlines, same arguments) with the plot's first colour,
// line type and marker size, then the element pen back.
void mndrawsection(int lowest, int highest, float x1, float y1, float x2, float y2, Logical base,
                   Logical lookupBase, Logical top, Logical surface, Logical reverse);
// The current solution no longer belongs to the model: every family's invalidate hook (the
// solver's iteration state, counters and coincidence findings restart).
void mninvalidate();
// Passes the flag to every family's sync-marker hook.
void mnsetsync(Logical flag);
// Passes the flag to the sync-marker hook of one family (nothing when it is not built).
void mnsetsyncof(FamilyId id, Logical flag);
// Every family's record back to its state after start-up (in orders::kReset).
void mnresetfamilies();
// The layer is in use and has its reference point and its global aquifer properties: what a
// solve needs of every layer, and a result of the solution asked for in the layer.
bool mnlayerready(int layer);
// The first layer in use that is not ready; the number of layers in use + 2 when every layer is.
int mnfirstunreadylayer();
// True when every layer in use is ready; otherwise false, with the two-line message when report
// is true.
Logical lfmnlayersready(Logical report);
// What a value asked for in a layer is: the model's data there (the aquifer's properties, the
// aquitards' resistances and heads, densities, measured heads), or a result of the solution
// (heads, potentials, discharges, leakage, pathlines), which also needs the layer's reference
// point: the constant of the layer's potential.
enum class LayerValue { kData, kResult };
// Asked first by every value a user asks for in a layer (CHECK's point checks, TRACE's cursor
// menu and its pathlines, GRID, SECTION, the VARDENS and TRACE check menus' points): true when
// the layer is in use with its properties, and for a result also with its reference point (as a
// solve needs of every layer). Otherwise nothing may be evaluated there, since a layer beyond
// the layers in use is no aquifer at all (a check layer, an active layer or a section's layer
// left above them) and one without its properties or reference point holds defaults or has no
// potential of its own; the ERROR stream says which, as an error, and the result is false:
// "+++LAYER" with the layer, "IS NOT IN THE MODEL (NUMBER OF LAYERS:" with the count and ");
// NOTHING EVALUATED+++", or the solve's two-line message on the layer with "NOTHING EVALUATED".
Logical lfmnlayerevaluable(int layer, LayerValue value);
// Advice before a solve: the element of the families that keep positions in single precision
// whose rounding is largest against its size, when half the spacing of single precision at its
// largest coordinate exceeds kPrecisionAdvice of its smallest size; its name, that coordinate,
// the spacing there and the size go to the ERROR stream as a warning that is no error.
inline constexpr double kPrecisionAdvice = 1e-2;
void mnwarnprecision();
// Advice before a solve that families give on their own elements (orders::kSolveAdvice).
void mnsolveadvice();
// Elements handed to the tracer: point, line and curvilinear elements.
int mnnpointelements();
int mnnlineelements();
int mnncurvelements();

}  // namespace zyfon
