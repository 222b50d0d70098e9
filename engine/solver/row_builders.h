// Shared pieces of the families' equation hooks for the common boundary conditions, so that every
// family forms a given-head value and a unit-strength coefficient the same way.
//
// Given head: the known value of a potential condition "Phi at z equals the potential of head h"
// is Phi(h) minus the potential at z of the elements of given strength (the per-layer sum); the
// unknowns enter through the rows. The single-precision form converts and sums in single
// precision and subtracts in double, as the single-precision families do.
//
// Unit coefficients (potential, stream-function and discharge conditions): the coefficient that a
// unit strength of an element acting in `layer` contributes to the quantity of the control point's
// condition code: at zCp when the element's layer is the condition's layer, and for a potential
// or stream-function difference (negative code) at zCp2 when it is the second layer. The
// discharge codes take the direction zCp2: code 3 Im(W zCp2), code 4 Re(W zCp2). The points are
// handed to the element's unit functions in the precision of the complex type `Z` they take
// (std::complex<float> for the single-precision families).
#pragma once

#include <cstdlib>

#include "engine/base/types.h"
#include "engine/solver/equations.h"

namespace zyfon {

double sogivenheadknown(int layer, double head, Complex z);
double sogivenheadknownsp(int layer, float head, ComplexF z);

// Fills rows.rRow1[c] and rows.rRow2[c] for control point cp. Potential(Z) and Discharge(Z)
// return the element's unit complex potential and complex discharge Qx - i Qy as Z.
template <class Z, class Potential, class Discharge>
void sounitcoefficients(const ControlPointTable& table, int cp, int layer, int c, PartialRows& rows,
                        Potential&& potential, Discharge&& discharge) {
    const auto i = static_cast<std::size_t>(cp);
    const auto j = static_cast<std::size_t>(c);
    const int code = table.iCpKind[i];
    const int kind = std::abs(code);
    const Z z1(table.zCp[i]);
    const Z z2(table.zCp2[i]);
    if (layer == table.iCpLayer[i]) {
        switch (kind) {
            case kCodePotential:
                rows.rRow1[j] = static_cast<double>(potential(z1).real());
                break;
            case kCodeStreamFunction:
                rows.rRow1[j] = static_cast<double>(potential(z1).imag());
                break;
            case kCodeDischargeIm:
                rows.rRow1[j] = static_cast<double>((discharge(z1) * z2).imag());
                break;
            case kCodeDischargeRe:
                rows.rRow1[j] = static_cast<double>((discharge(z1) * z2).real());
                break;
            default:
                break;
        }
    }
    if (code < 0 && kind <= kCodeStreamFunction && layer == table.iCpLayer2[i]) {
        const Z omega = potential(z2);
        rows.rRow2[j] = static_cast<double>(kind == kCodePotential ? omega.real() : omega.imag());
    }
}

}  // namespace zyfon
