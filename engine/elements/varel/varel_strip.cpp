/*
 * Evaluates the closed-form strip solution at single points for the check commands.
 * qvstripparameters turns the keyed words into the shared record QvStrip, which the other
 * functions only read. Potential, head and leakage are scalings or shifts of qvstripphi, while the
 * discharge has its own derivative formula. The parameters must be set first: with the record
 * still all 0, W/lambda is 0/0 and the printed values are not numbers.
 */
#include "engine/elements/varel/varel_strip.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"

namespace zyfon {

// Single precision limits the argument: from about u = 89 the exponential overflows to infinity,
// so W/lambda has to stay below that.
float qvstripsinh(float u) {
    return (std::exp(u) - std::exp(-u)) / 2.0f;
}

float qvstripcosh(float u) {
    return (std::exp(u) + std::exp(-u)) / 2.0f;
}

float qvstripphi(float x, float) {
    const QvStripRecord& s = QvStrip;
    const float half = s.width / 2.0f;
    const float across = qvstripsinh(s.width / s.lambda);
    return s.edgeRight * qvstripsinh((x + half) / s.lambda) / across -
           s.edgeLeft * qvstripsinh((x - half) / s.lambda) / across;
}

float qvstrippotential(float x, float y) {
    const QvStripRecord& s = QvStrip;
    const float kh = s.conductivity * s.thickness;
    return qvstripphi(x, y) + kh * s.reference - kh * s.thickness / 2.0f;
}

float qvstriphead(float x, float y) {
    const QvStripRecord& s = QvStrip;
    const float kh = s.conductivity * s.thickness;
    return (qvstripphi(x, y) + kh * s.reference) / kh;
}

float qvstripleakage(float x, float y) {
    const float lambda = QvStrip.lambda;
    return qvstripphi(x, y) / (lambda * lambda);
}

// Differentiating turns each sinh into cosh/lambda, and the minus sign puts the left edge first.
// Equal edge potentials give 0 at x = 0, since both cosh terms are then the same.
float qvstripdischarge(float x, float) {
    const QvStripRecord& s = QvStrip;
    const float half = s.width / 2.0f;
    const float across = qvstripsinh(s.width / s.lambda);
    return s.edgeLeft / s.lambda * qvstripcosh((x - half) / s.lambda) / across -
           s.edgeRight / s.lambda * qvstripcosh((x + half) / s.lambda) / across;
}

MenuStep qvstripparameters() {
    const float width = matchreal(2);
    const float left = matchreal(3);
    const float right = matchreal(4);
    const float reference = matchreal(5);
    const float thickness = matchreal(6);
    const float conductivity = matchreal(7);
    const float layer = matchreal(8);
    const float resistivity = matchreal(9);
    const float kh = conductivity * thickness;
    // The edge heads are stored as potentials above C, so a changed k, H or C needs the whole
    // record set again. With k = 2, H = 10, T = 5, R = 1, C = 12 and h_left = 14, lambda is
    // sqrt(20 * 5) = 10 and edgeLeft is 20 * 2 = 40.
    QvStrip = {.width = width,
               .lambda = std::sqrt(kh * (layer / (1.0f / resistivity))),
               .edgeLeft = kh * (left - reference),
               .edgeRight = kh * (right - reference),
               .conductivity = conductivity,
               .thickness = thickness,
               .reference = reference};
    return MenuStep::Stay;
}

namespace {

// Shared body of the four point commands: y is read and printed but does not change the value.
MenuStep qvStripPointLine(std::string_view label, float (*value)(float, float)) {
    const float x = matchreal(2);
    const float y = matchreal(3);
    luwrite(kOutput,
            {std::string(label) + format::e13(x) + format::e13(y) + format::e13(value(x, y))});
    return MenuStep::Stay;
}

}  // namespace

MenuStep qvstrippotentialcommand() {
    return qvStripPointLine("RX,RY,RPOT ", qvstrippotential);
}

MenuStep qvstripleakagecommand() {
    return qvStripPointLine("RX,RY,RLEAK ", qvstripleakage);
}

MenuStep qvstripdischargecommand() {
    return qvStripPointLine("RX,RY,RDIS ", qvstripdischarge);
}

MenuStep qvstripheadcommand() {
    return qvStripPointLine("RX,RY,RHEAD ", qvstriphead);
}

}  // namespace zyfon
