// Fits of the aquitard interpolants: per kind, layer and side (or boundary) and polygon, the
// multiquadric coefficients and the constant through the data points, solved by progressive
// elimination. The multi-resistance kinds take their data at the computed head of the layer, so
// the solver refits them after every solution.
#pragma once

#include <optional>
#include <string>

#include "engine/base/types.h"

namespace zyfon {

struct SolverStorage;

// Fits every list that holds a point numbered at least `first` (1: all), in the order
// resistance, fixed head (layers and sides), leaky (boundaries in use), then multi-resistance and
// multi-head per layer and side. Each fit reports "solving for ... data points; n equations"
// unless `quiet`. A polygon whose system is singular keeps its old coefficients after the
// elimination's message.
void atsolve(int first, int maxEquations, bool quiet = false);
// The refit after a solution: multi-resistance and multi-head data of the layer and side.
void atrefit(int layer, int side, SolverStorage& storage);
// After a solution file was read: every list, without reports.
void atafterread();
// After a solution and after the refit: the first point, then polygon, whose fitted coefficient
// is not a finite number ("AQUITARD POINT NR i [label]", "AQUITARD POLYGON NR p").
std::optional<std::string> atnonfinite();

}  // namespace zyfon
