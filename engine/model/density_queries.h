// The variable-density queries the aquifer model asks.
//
// Variable density is not built yet: every layer answers "off", and the conversions between head
// and discharge potential are the plain ones of the aquifer. These few functions are the one
// place the density module replaces when it comes.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// Variable density is on for the layer.
Logical lfvqactive(int layer);
// Head at elevation z from the discharge potential, with the properties k, H, b at (x, y).
double vqheadfromphi(int layer, double x, double y, double z, double phi, double k,
                     double thickness, double base);
// Discharge potential of a head at elevation z, the inverse of vqheadfromphi.
double vqphifromhead(int layer, double x, double y, double z, double head, double k,
                     double thickness, double base);

// The layer's reference density.
double vqrefdensity(int layer);
// Fluid density at the 3-D point: the reference density while density is off.
double vqdensity(int layer, double x, double y, double z);
// Specific discharge at the 3-D point: the layer's discharge over its thickness, and the vertical
// component interpolated over the thickness between the leakages through its top and its bottom.
// A negative layer number gives zeros.
void vqdischarge3d(int layer, double x, double y, double z, double& qx, double& qy, double& qz);

}  // namespace zyfon
