// Equations of the reference points: one unknown per layer in use, the layer's constant, and one
// control point per layer, its reference point, where the discharge potential must be the
// potential of the given head. The constant of a layer adds 1 to every potential condition in
// that layer (and to the subtracted side of a potential difference whose second layer it is).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/model/enclosure_geometry.h"
#include "engine/solver/equations.h"

namespace zyfon {

void rfeqcount(int firstLayer, int lastLayer, ControlPointTable& table);
void rfeqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter);
void rfeqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows);
void rfeqstore(int layers, std::span<const double> solution, int& counter);

// The reference point fixes the level of the head where it lies (enclosure_geometry.h).
void rfcontents(const Enclosure& enclosure, EnclosureContents& contents);

// The first layer whose constant is not a finite number ("REFERENCE POINT NR    1"); nullopt
// when there is none.
std::optional<std::string> rfnonfinite();

}  // namespace zyfon
