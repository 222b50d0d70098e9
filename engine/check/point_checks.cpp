/*
 * Evaluates the flow field, density and 3-D discharge at points of the check layer, one function
 * per command. Most follow the same path: words go into QvCk, the matcher's error flag is tested,
 * mnresultnote writes its note, then the model is evaluated and the row written. Because QvCk
 * lasts for the run, some values carry over to later lines, such as the DISC step and the 3-D
 * point. The checks with a measured value must call ckreadmeasured before the header and row
 * helpers, which both depend on its flag.
 */
#include "engine/check/point_checks.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/check/check_fields.h"
#include "engine/check/check_state.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"

namespace zyfon {
namespace {

constexpr float kSegmentOffset = 0.00001f;  // interior NDIS points moved to the left, x length
constexpr float kDefaultEps = 0.01f;
constexpr std::int32_t kDefaultNmax = 4;

// Tells whether reading the current line has raised an error so far, so it has to be asked after
// the last word is read and before anything is evaluated.
bool failed() {
    return isTrue(Match.LERROR);
}

// The 3-D point of DENS and SDIS from words 2 to 4; absent words keep their coordinates.
void readPoint3() {
    matchsetdouble(QvCk.x3, 2);
    matchsetdouble(QvCk.y3, 3);
    matchsetdouble(QvCk.z3, 4);
}

}  // namespace

// The flag is set anew for each line, but the value is left alone when word 4 is absent. Callers
// may then form a difference with an old value; ckmeasuredline does not print it.
void ckreadmeasured() {
    QvCk.measuredFlag = toLogical(matchhasword(4));
    if (isTrue(QvCk.measuredFlag)) QvCk.measured = matchreal(4);
}

void ckmeasuredheader(std::string header, std::string_view measuredTail) {
    if (!checkNewColumn()) return;
    if (isTrue(QvCk.measuredFlag)) header += measuredTail;
    luwrite(kOutput, {header});
}

// The caller forms the difference, since its sign is not the same everywhere: HEAD and LEAK pass
// computed minus measured, the resistances the reverse.
void ckmeasuredline(std::string lead, float value, float difference) {
    lead += fieldE(value);
    if (isTrue(QvCk.measuredFlag)) lead += fieldE(QvCk.measured) + fieldE(difference);
    luwrite(kOutput, {lead});
}

MenuStep ckomega() {
    QvCk.point = matchpoint(2);
    if (failed()) return MenuStep::Stay;
    mnresultnote();
    // One complex value carries both results: the real part is the potential, the imaginary part
    // the stream function.
    const ComplexF omega = mnzonepotentialsp(QvCk.layer, QvCk.point);
    if (checkNewColumn()) {
        luwrite(kOutput,
                {"LAYER        X" + blanks(12) + "Y" + blanks(11) + "POT" + blanks(10) + "PSI"});
    }
    luwrite(kOutput, {fieldI(QvCk.layer, 4) + fieldXY(QvCk.point) + fieldE(omega.real()) +
                      fieldE(omega.imag())});
    return MenuStep::Stay;
}

void mncheckderivative(int layer, ComplexF z, float delta, Logical derivative) {
    const std::optional<ComplexF> w = mnzonedischargesp(layer, z);
    luwrite(kOutput, {"LAYER, X , Y      " + fieldI(layer, 3) + fieldXY(z)});
    if (w) {
        // W is Qx - i Qy, hence the change of sign: W = 3 - 2i prints QX 3 and QY 2.
        luwrite(kOutput, {"QX       , QY        " + fieldE(w->real()) + fieldE(-w->imag())});
    } else {
        luwrite(kOutput, {kNoDischargeLimitNote});
    }
    if (!isTrue(derivative)) return;
    // The two samples lie half a step to either side, so their distance is the whole delta. With
    // delta 2 and potentials 10 at x + 1 and 16 at x - 1, dx is -6 and qx is 3. A negative delta
    // swaps the samples and the divisor's sign together and gives the same result; zero must be
    // kept out by the caller.
    const float h = delta / 2.0f;
    const float x = z.real();
    const float y = z.imag();
    const auto phi = [&](float px, float py) {
        return static_cast<double>(mnzonepotentialsp(layer, {px, py}).real());
    };
    const double dx = phi(x + h, y) - phi(x - h, y);
    const double dy = phi(x, y + h) - phi(x, y - h);
    const auto qx = static_cast<float>(-dx / delta);
    const auto qy = static_cast<float>(-dy / delta);
    luwrite(kOutput,
            {"QX APPROX, QY APPROX " + fieldE(qx) + fieldE(qy) + " DELTA " + fieldE(delta)});
}

MenuStep ckdischarge() {
    QvCk.point = matchpoint(2);
    if (matchhasword(4)) {
        const float value = matchreal(4);
        // mncheckderivative divides by this step. A zero ends the command here, and the step and
        // flag accepted earlier stay in force.
        if (value == 0.0f) {
            luwrite(kErrors, {"DELTA MUST BE UNEQUAL TO ZERO FOR COMPUTING NUMERICAL DERIVATIVE"});
            return MenuStep::Stay;
        }
        if (failed()) return MenuStep::Stay;
        // Kept for the run: later DISC lines without word 4 go on printing the numerical
        // derivative with this step.
        QvCk.delta = value;
        QvCk.derivative = kTrue;
    }
    if (failed()) return MenuStep::Stay;
    mnresultnote();
    mncheckderivative(QvCk.layer, QvCk.point, QvCk.delta, QvCk.derivative);
    return MenuStep::Stay;
}

MenuStep ckhead() {
    QvCk.point = matchpoint(2);
    ckreadmeasured();
    if (failed()) return MenuStep::Stay;
    mnresultnote();
    ckmeasuredheader("LAYER" + blanks(6) + "X" + blanks(13) + "Y" + blanks(12) + "HEAD",
                     blanks(6) + "MEAS.HEAD" + blanks(6) + "DIFF.");
    const float head = mnzoneheadsp(QvCk.layer, QvCk.point);
    // Computed minus measured: a head of 12.5 against 12 measured prints 0.5.
    ckmeasuredline(fieldI(QvCk.layer, 3) + fieldXY(QvCk.point), head, head - QvCk.measured);
    return MenuStep::Stay;
}

MenuStep ckleakage() {
    // For check layer 3 this is boundary 3 with the top side selected and 4 with the bottom side.
    const int boundary = checkBoundary();
    QvCk.point = matchpoint(2);
    ckreadmeasured();
    if (failed()) return MenuStep::Stay;
    mnresultnote();
    ckmeasuredheader(
        "LAYER " + std::string(checkSideLabel(QvCk.side)) + "       X           Y         LEAKAGE",
        "      SPEC.LEK.    DIFFERENCE");
    const float leakage = mnleakagesp(QvCk.layer, boundary, QvCk.point, 0.0f);
    ckmeasuredline(fieldI(QvCk.layer, 3) + blanks(6) + fieldXY(QvCk.point), leakage,
                   leakage - QvCk.measured);
    return MenuStep::Stay;
}

MenuStep ckndischarge() {
    matchsetpoint(QvCk.segmentStart, 2);
    matchsetpoint(QvCk.segmentEnd, 4);
    // Reset on every line, so a tolerance or interval limit typed for one segment does not carry
    // over to the next. The end points have no such reset.
    QvCk.eps = kDefaultEps;
    QvCk.nmax = kDefaultNmax;
    if (matchhasword(6)) matchsetreal(QvCk.eps, 6);
    if (matchhasword(7)) matchsetint(QvCk.nmax, 7);
    if (failed()) return MenuStep::Stay;
    if (!mnndischargetolerance(QvCk.eps, "EPS", "FLUX")) return MenuStep::Stay;
    // The returned limit replaces the typed one. Since it is an exponent, 4 allows up to 16
    // intervals.
    QvCk.nmax = mnndischargepasses(QvCk.nmax, "NMAX");
    mnresultnote();
    float change = 0.0f;
    const float flux = mnndischarge(QvCk.layer, QvCk.segmentStart, QvCk.segmentEnd, kSegmentOffset,
                                    QvCk.eps, change, QvCk.nmax);
    // NaN means there is no flux to show, so the command ends without a result line.
    if (std::isnan(flux)) return MenuStep::Stay;
    const std::vector<std::string> notes =
        mnndischargenotes(QvCk.layer, QvCk.segmentStart, QvCk.segmentEnd, kSegmentOffset);
    std::string line = "FLUX= " + fieldE(flux);
    // The error is printed only when there are no notes for the segment; otherwise the notes come
    // first and the flux stands alone. A change of 0.004 prints as 0.4.
    if (notes.empty()) {
        // The label promises per cent; the integration hands over a plain fraction.
        line += " RELATIVE ERROR (IN %) = " + fieldE(100.0f * change);
    } else {
        luwrite(kOutput, notes);
    }
    luwrite(kOutput,
            {line, "LINE FROM " + fieldXY(QvCk.segmentStart) + " TO " + fieldXY(QvCk.segmentEnd)});
    return MenuStep::Stay;
}

MenuStep ckfwhead() {
    matchsetdpoint(QvCk.fwhePoint, 2);
    matchsetdouble(QvCk.z3, 4);
    mnresultnote();
    const double head = mnheadatz(QvCk.layer, QvCk.fwhePoint, QvCk.z3);
    // The flag is renewed for each line, so an old measured value is not shown again. The
    // difference here is measured minus computed, the reverse of HEAD: a head of 10 against 12
    // measured prints 2.
    QvCk.fwheMeasuredFlag = toLogical(matchhasword(5));
    std::string second = "head " + fieldD(head);
    if (isTrue(QvCk.fwheMeasuredFlag)) {
        matchsetdouble(QvCk.fwheMeasured, 5);
        second = "head,meas.head,diff " + fieldD(head) + fieldD(QvCk.fwheMeasured) +
                 fieldD(QvCk.fwheMeasured - head);
    }
    luwrite(kOutput, {"layer,x,y,z " + fieldI(QvCk.layer, 6) + fieldD(QvCk.fwhePoint.real()) +
                          fieldD(QvCk.fwhePoint.imag()) + fieldD(QvCk.z3),
                      second});
    return MenuStep::Stay;
}

// Evaluates in the check layer whatever z is, without looking up the layer that holds the point,
// and goes on even when a word was bad. The z it stores is also the one FWHE uses.
MenuStep ckdensity() {
    readPoint3();
    const double density = vqdensity(QvCk.layer, QvCk.x3, QvCk.y3, QvCk.z3);
    luwrite(kOutput, {"density at (x,y,z)  " + fieldD(QvCk.x3) + fieldD(QvCk.y3) + fieldD(QvCk.z3),
                      "is                  " + fieldD(density)});
    return MenuStep::Stay;
}

// Stops on a bad word, unlike DENS, and takes the check layer as given, where SDIS of the VARDENS
// menu finds the layer from the point.
MenuStep cksdischarge() {
    readPoint3();
    if (failed()) return MenuStep::Stay;
    mnresultnote();
    double qx = 0.0;
    double qy = 0.0;
    double qz = 0.0;
    vqdischarge3d(QvCk.layer, QvCk.x3, QvCk.y3, QvCk.z3, qx, qy, qz);
    luwrite(kOutput, {"LAYER, X ,Y ,Z      : " + fieldI(QvCk.layer, 4) + "  " + fieldD(QvCk.x3) +
                          fieldD(QvCk.y3) + fieldD(QvCk.z3),
                      "       qx,qy,qz     : " + blanks(6) + fieldD(qx) + fieldD(qy) + fieldD(qz)});
    return MenuStep::Stay;
}

}  // namespace zyfon
