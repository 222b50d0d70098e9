// The strip test solution of the VAREL check: a strip -W/2 <= x <= W/2 of an aquifer of
// conductivity k and thickness H between the heads h_left (x = -W/2) and h_right (x = +W/2),
// leaking through a resistance layer of thickness T and resistivity R to the head C above it.
// With phi the potential above the reference head, phi'' = phi / lambda^2 and
//   phi(x) = E1 sinh((x + W/2)/lambda)/sinh(W/lambda) - E2 sinh((x - W/2)/lambda)/sinh(W/lambda),
//   lambda = sqrt(k H T R),  E2 = k H (h_left - C),  E1 = k H (h_right - C),
// so that phi(-W/2) = E2 and phi(W/2) = E1. A varel model built to match the strip is compared
// with it through the ordinary point checks.
//
// Everything is single precision, as the check commands print it. The divisions by lambda,
// sinh(W/lambda) and k H are not guarded: W, k, H, T and R must be positive. The y coordinate of
// the functions is not used.
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

// The strip's parameters, set by PARA; all 0 at the start of the run.
struct QvStripRecord {
    float width = 0.0f;         // W, the strip is -W/2 <= x <= W/2
    float lambda = 0.0f;        // leakage factor sqrt(k H T R)
    float edgeLeft = 0.0f;      // E2 = k H (h_left - C), potential above C at x = -W/2
    float edgeRight = 0.0f;     // E1 = k H (h_right - C), potential above C at x = +W/2
    float conductivity = 0.0f;  // k
    float thickness = 0.0f;     // H
    float reference = 0.0f;     // C, the head above the resistance layer
};
inline QvStripRecord QvStrip;

// sinh and cosh from the single-precision exponential.
float qvstripsinh(float u);
float qvstripcosh(float u);

// phi(x), the potential above the reference head.
float qvstripphi(float x, float y);
// The discharge potential phi + k H C - k H^2/2 (Phi = k H h - k H^2/2 of a confined layer).
float qvstrippotential(float x, float y);
// The head phi/(k H) + C.
float qvstriphead(float x, float y);
// The leakage into the resistance layer, phi/lambda^2 = (h - C)/(T R).
float qvstripleakage(float x, float y);
// The discharge in the x direction, -dphi/dx.
float qvstripdischarge(float x, float y);

// The check commands. PARA (W, h_left, h_right, C, H, k, T, R) sets the strip; APOT, ALEA, ADIS
// and AHEA (X, Y) print potential, leakage, discharge and head at a point. None of them consults
// the parser flags: a missing word reads as 0 and the menu reports the flags at its next pass.
MenuStep qvstripparameters();
MenuStep qvstrippotentialcommand();
MenuStep qvstripleakagecommand();
MenuStep qvstripdischargecommand();
MenuStep qvstripheadcommand();

}  // namespace zyfon
