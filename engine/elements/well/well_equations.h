// The wells in the solution: head wells and the parts of multi-aquifer wells are the unknowns.
//
// Control points, in count order, form one normal block:
//   per layer: each head well at zw + rw (Phi = Phi(head)); each multi-aquifer well whose top
//   layer it is, one equal-head point per part but the bottom one (code -1: T_B (Phi_l -
//   Phi_l(h)) = T_l (Phi_B - Phi_B(h)) with h the head estimate);
//   then per layer one total-discharge point per multi-aquifer well at zw (code 5: the parts'
//   discharges add up to the total).
// Unknowns, in row and store order: per layer the head wells, then the multi-aquifer wells of
// that top layer, each with its parts in slot order.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

struct ControlPointTable;
struct PartialRows;

int wlnunknowns();
// Fixes the head estimate of the m-th multi-aquifer well of top layer L and the transmissivities
// of its layers at it.
void wlmultiprepare(int m, int layer);
void wleqcount(int firstLayer, int lastLayer, ControlPointTable& table);
void wleqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter);
void wleqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows);
void wleqstore(int layers, std::span<const double> solution, int& counter);
// The multi-aquifer wells' report: the largest and average head error of their parts. Returns the
// largest error (NaN when a head is undefined, 0 without multi-aquifer wells).
double wlaccuracy(Logical& converged, double accuracy);

// What the wells do in an enclosure (enclosure_geometry.h): a given well inside takes out its
// discharge, one whose screen reaches the wall is not accounted for (named); a head well and a
// multi-aquifer well's part balance where they lie; a transient well inside, or whose screen
// reaches the wall, is not accounted for (its storage; named: its drawdown reaches beyond the
// wall), one outside changes nothing.
void wlcontents(const Enclosure& enclosure, EnclosureContents& contents);

// The first well whose discharge is not a finite number ("WELL NR    3 [PW1]"); nullopt when
// there is none.
std::optional<std::string> wlnonfinite();

}  // namespace zyfon
