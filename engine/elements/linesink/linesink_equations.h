// The line sinks in the solution: head, resistance and multi-resistance line sinks carry one
// unknown strength each, with one control point at the midpoint; all of them form one block.
//
// Head line sink: Phi = Phi(hls). Resistance line sinks: h - hls = c (q/w + leakage), linearised
// about the head of the previous solution with the conductance factor f = c dPhi/dh (secant):
//   Phi - (f/w) q = Phi(hp) + f (hls - hp)/c + f leakage.
// A multi-resistance line sink takes c = RES2 above its separating head, else RES1.
// Order of control points and unknowns: per layer the head, then the resistance, then the
// multi-resistance line sinks, each list in its order.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

struct ControlPointTable;
struct PartialRows;

// Number of unknown strengths over the layers in use.
int lsnunknowns();
// Conductance factor c dPhi/dh of a resistance (kind 3) or multi-resistance (kind 4) line sink
// at its control point; mode 2 keeps the current head as the next linearisation head.
float lsheadfactor(int layer, int slot, int kind, int mode);

void lseqcount(int firstLayer, int lastLayer, ControlPointTable& table);
void lseqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter);
void lseqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows);
void lseqstore(int layers, std::span<const double> solution, int& counter);
// The resistance line sinks' report: the largest relative outflow error, which it returns (NaN
// when a head or condition is undefined, 0 without resistance line sinks).
double lsaccuracy(Logical& converged, double accuracy);

// The first line sink whose strength is not a finite number; nullopt when there is none.
std::optional<std::string> lsnonfinite();

// What the line sinks do in an enclosure (enclosure_geometry.h): a given line sink takes out its
// strength times its length inside; the others balance where they lie.
void lscontents(const Enclosure& enclosure, EnclosureContents& contents);

}  // namespace zyfon
