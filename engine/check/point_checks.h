// The CHECK menu's point checks: the solved flow field, the aquifer properties, the resistances
// and the model time at points of the check layer.
//
// Each is one action of the CHECK menu. It reads its words from the current line, evaluates in
// the check layer and writes its lines on the OUTPUT stream. The checks of the flow field write
// the solution's note first (mnresultnote: the last solve failed, or the model changed since). A
// check that lacks a required word or reads a word that is no number returns without output and
// leaves the matcher's flags for the menu to report; FWHE, DENS, LOWE and MRES print all the same,
// with the values the point had.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/types.h"
#include "engine/command/menu.h"

namespace zyfon {

// Flow field.
MenuStep ckomega();       // OMEG (X,Y): potential and stream function
MenuStep ckdischarge();   // DISC (X,Y)[DELTA]: discharge, and its numerical derivative
MenuStep ckhead();        // HEAD (X,Y)[MEAS.HEAD]
MenuStep ckleakage();     // LEAK (X,Y)[MEAS.LEAKAGE]: through the selected boundary
MenuStep ckndischarge();  // NDIS (X1,Y1,X2,Y2)[EPS][NMAX]: flow across a segment
MenuStep ckfwhead();      // FWHE (X,Y,Z)[MEAS]: head at an elevation
MenuStep ckdensity();     // DENS (X,Y,Z)
MenuStep cksdischarge();  // SDIS (X,Y,Z): 3-D specific discharge

// Aquifer properties, resistances and time.
MenuStep cklowerboundary();  // LOWE (X,Y)
MenuStep ckpermeability();   // PERM (X,Y)
MenuStep ckbase();           // BASE (X,Y)
MenuStep ckthickness();      // THIC (X,Y)
MenuStep ckrresistance();    // RRES (X,Y)[MEASURED]
MenuStep cklresistance();    // LRES (X,Y)[MEASURED]
MenuStep ckmresistance();    // MRES (X,Y)
MenuStep cktime();           // TIM
MenuStep cktimestep();       // TSTE

// The discharge lines of DISC: W at the point (at a node of an aquifer zone where it has no single
// limit, a note in its place) and, when derivative is set, minus the central differences of Phi
// over the whole step delta.
void mncheckderivative(int layer, ComplexF point, float delta, Logical derivative);

// Shared by the checks with an optional measured value (HEAD, LEAK, RRES, LRES):
// word 4 read into the record's measured value and flag;
void ckreadmeasured();
// the column header, when the line before ran another keyword, with measuredTail added when a
// measured value was given;
void ckmeasuredheader(std::string header, std::string_view measuredTail);
// the row: lead and the value, and with a measured value that value and the difference.
void ckmeasuredline(std::string lead, float value, float difference);

}  // namespace zyfon
