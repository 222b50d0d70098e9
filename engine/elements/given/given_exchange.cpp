#include "engine/elements/given/given_exchange.h"

#include <cmath>

#include "engine/draw/pens.h"
#include "engine/elements/given/given_record.h"

namespace zyfon {

void gvdraw(int layer) {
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

}  // namespace zyfon
