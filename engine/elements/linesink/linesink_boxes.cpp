/*
 * Builds the series by which distant line sinks act on a superblock box, and sums the nearby ones
 * directly. lsboxprepare must run before a build; lsboxes then sorts the layer's line sinks with
 * farLine, and lsboxcoef supplies the unit coefficients of a far one. The near lists stay in
 * QvLs.boxes, where lspotentialbox and lsdischargebox read them afterwards.
 */
#include "engine/elements/linesink/linesink_boxes.h"

#include <algorithm>
#include <complex>

#include "engine/elements/linesink/linesink_influence.h"
#include "engine/elements/linesink/linesink_record.h"

namespace zyfon {

void lsboxcoeffar(Complex f, Complex g, Complex centre, Complex z1, Complex z2,
                  double outsideRadius, std::span<Complex> work) {
    if (work.empty()) return;
    // Since f is F, this product is L/2pi, the strength of the logarithm.
    work[0] = f * (z2 - z1);
    if (work.size() < 2) return;
    work[1] = f * (z2 - z1) + g;
    const Complex a = (z1 - centre) / outsideRadius;
    const Complex b = (z2 - centre) / outsideRadius;
    Complex pa = a;
    Complex pb = b;
    for (std::size_t k = 1; k + 1 < work.size(); ++k) {
        pa *= a;
        pb *= b;
        const double kd = static_cast<double>(k);
        // The difference 1/k - 1/(k+1) equals the 1/(k(k+1)) of the series: for k = 2, 1/2 - 1/3 =
        // 1/6.
        work[k + 1] = ((pa - pb) / kd - (pa - pb) / (kd + 1.0)) * (outsideRadius * f);
    }
}

void lsboxcoef(int slot, const SuperblockBox& box, std::span<Complex> work) {
    if (work.empty()) return;
    const QvLsRecord& s = QvLs;
    const ComplexF z1f = s.zls[slot][0];
    const ComplexF z2f = s.zls[slot][1];
    const Complex z1(z1f);
    const Complex z2(z2f);
    const Complex centre(box.centre);
    const double length = s.lslength[slot];
    // A line sink of length zero adds nothing, and f below would divide by z2 - z1 = 0.
    if (length == 0.0) {
        std::fill(work.begin(), work.end(), Complex());
        return;
    }
    const double rtwopi = s.rtwopi;
    const Complex f = rtwopi * length / (z2 - z1);
    if (box.outside) {
        // With g = -L/2pi the constant term work[1] cancels, as the outside series has none.
        lsboxcoeffar(f, Complex(-(length * rtwopi)), centre, z1, z2, box.outsideRadius, work);
        return;
    }
    const Complex a = z1 - centre;
    const Complex b = z2 - centre;
    const double radius = box.radius;
    work[0] = Complex(lspotentialunit(box.centre, z1f, z2f));
    if (work.size() < 2) return;
    work[1] = -radius * f * std::log(b / a);
    Complex pa = 1.0 / a;
    Complex pb = 1.0 / b;
    double scale = radius;
    for (std::size_t k = 2; k < work.size(); ++k) {
        // At k = 2 scale becomes R^2 while pa and pb hold 1/a and 1/b; each pass then raises all
        // three by one power.
        scale *= radius;
        const double kd = static_cast<double>(k);
        work[k] = -(pa - pb) * f * scale / ((kd - 1.0) * kd);
        pa /= a;
        pb /= b;
    }
}

void lsboxprepare() {
    QvLs.boxes.clear();
}

bool lsboxes(int layer, const SuperblockBox& box, std::span<Complex> work,
             std::span<Complex> series) {
    QvLsRecord& s = QvLs;
    return s.boxes.build(
        box, layer, s.lslayer, s.nls, "LINESINKS",
        [&](int i) { return box.farLine(s.zls[i][0], s.zls[i][1], s.lssbfactor, s.lslength[i]); },
        [&](int i, std::span<Complex> coef) {
            // The coefficients are for unit strength, so the strength is returned separately for
            // the build to apply.
            lsboxcoef(i, box, coef);
            return static_cast<double>(s.qls[i]);
        },
        work, series);
}

ComplexF lspotentialbox(int box, int layer, ComplexF z) {
    ComplexF omega;
    QvLs.boxes.forEach(box, layer, [&](int i) {
        LineSinkShape scratch;
        omega += QvLs.qls[i] * lspotentialunit(z, lsslotshape(i, scratch));
    });
    return omega;
}

ComplexF lsdischargebox(int box, int layer, ComplexF z) {
    ComplexF discharge;
    QvLs.boxes.forEach(box, layer, [&](int i) {
        // Each call gets its own copy of z, so nothing done to the argument can reach the next
        // line sink.
        ComplexF point = z;
        LineSinkShape scratch;
        discharge += QvLs.qls[i] * lsdischargeunit(point, lsslotshape(i, scratch));
    });
    return discharge;
}

}  // namespace zyfon
