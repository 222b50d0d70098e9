/*
 * Passes the given flow in QvGv to the drawing, the front end and the advice on single precision,
 * without changing it. Values kept in single precision are widened on the way out, and the rain's
 * squared semi-axes and radians become lengths and degrees.
 */
#include "engine/elements/given/given_exchange.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/pens.h"
#include "engine/elements/given/given_record.h"
#include "engine/numerics/single_precision.h"

namespace zyfon {

void gvdraw(int layer) {
    // Ponds act in layer 1 only, so higher layers draw nothing.
    if (layer > 1) return;
    for (int p = 1; p <= QvGv.npond; ++p) dwcircle(QvGv.pondcentre[p], QvGv.pondradius[p]);
}

int gvnponds() {
    return QvGv.npond;
}

bool gvsendpond(int p, Complex& centre, double& radius, double& rate) {
    if (p < 1 || p > QvGv.npond) return false;
    centre = Complex(QvGv.pondcentre[p]);
    radius = QvGv.pondradius[p];
    rate = QvGv.pondrate[p];
    return true;
}

bool gvsenduniform(int layer, double& rate, double& angle) {
    if (layer < 1 || layer > QvGvRecord::kLayers) return false;
    rate = QvGv.unirate[layer];
    angle = QvGv.uniangle[layer];
    return true;
}

void gvsendrain(double& rate, Complex& centre, double& a, double& b, double& angle) {
    rate = QvGv.rainrate;
    centre = Complex(QvGv.raincentre);
    a = std::sqrt(QvGv.rainasq);
    b = std::sqrt(QvGv.rainbsq);
    angle = QvGv.rainangle / QvGvRecord::kDegree;
}

void gvprecisionsites(const PrecisionSiteVisitor& visit) {
    const QvGvRecord& s = QvGv;
    // Ponds are listed whatever their rate, whereas the rain is listed only when its rate is not
    // zero.
    for (int p = 1; p <= s.npond; ++p) {
        visit({"POND",
               p,
               {},
               largestcoordinate(Complex(s.pondcentre[p])),
               static_cast<double>(s.pondradius[p]),
               "RADIUS"});
    }
    if (s.rainrate != 0.0f) {
        // The smaller square has the smaller root, so one root is enough: 9 and 4 give 2.
        const double axis = std::sqrt(static_cast<double>(std::min(s.rainasq, s.rainbsq)));
        visit({"RAIN", 1, {}, largestcoordinate(Complex(s.raincentre)), axis, "SEMI-AXIS"});
    }
}

}  // namespace zyfon
