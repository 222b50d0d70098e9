// The pore velocity of a particle in the three-dimensional flow field of the multi-layer model.
//
// Specific discharge in layer n (Dupuit-Forchheimer): horizontal q = (Qx, Qy)/H with the complex
// discharge W = Qx - i Qy over the saturated thickness H; vertical q interpolated linearly
// between the leakages N (positive upward) through the layer's lower and upper boundaries,
//     qz = Nbot + (d/H)(Ntop - Nbot)                          confined,
//     qz = Nbot + (d/H)(Ntop - Nbot - (Qx^2 + Qy^2)/(k H^2))   below a phreatic surface,
// d being the height above the base. In separating boundary b only the vertical part remains,
// the mean of N(bottom, b) and N(top, b + 1); above the top or below the lowest base nothing
// moves. The pore velocity divides q by the porosity (of a line element whose band holds the
// point, else the aquifer's or the boundary's) and by the retardation factor. Single precision.
#pragma once

namespace zyfon {

void trdischarge3d(float x, float y, float z, float& qx, float& qy, float& qz);
void trporevelocity(float x, float y, float z, float qx, float qy, float qz, float& vx, float& vy,
                    float& vz);
void trvelocity(float x, float y, float z, float& vx, float& vy, float& vz);

}  // namespace zyfon
