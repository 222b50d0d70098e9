/*
 * Runs the interactive check menu of the well-area elements. bwcheck clears the error flags, takes
 * the current layer and runs a static menu whose commands read their words from the command line,
 * look into the QvBw record and write formatted lines. What they share sits in bwState: layer,
 * face, range, point, side and step. Listings walk the elements of that layer and face through
 * bwForEachSelected and, except for DISC, refuse to run before RANG; the point commands evaluate a
 * single element instead. Elements, sides, layers and terms are counted from 1 in commands and
 * output, from 0 in the tables.
 */
#include "engine/elements/besselwell/besselwell_check.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/elements/besselwell/besselwell_influence.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/besselwell/besselwell_setup.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

// Outlives a visit to the menu: bwcheck renews the layer, the approximate hook and the message
// flag, while face, range, point, side and step stay until bwcheckreset.
struct BesselCheckState {
    int layer = 1;
    int code = 1;  // 1 top, 2 bottom
    int nr1 = 1;
    int nr2 = 1;
    bool range = false;
    // Raised by a listing refused for lack of a range; the next header prints the message and
    // lowers it.
    bool rangeMessage = false;
    ComplexF point{};
    std::int32_t side = 1;
    float delta = 0.0f;
    // Null until bwcheck stores its argument, which happens before the menu can reach APPR.
    void (*approximate)() = nullptr;
};
BesselCheckState bwState;

std::string bwFaceLabel() {
    return bwState.code == 1 ? "Top" : "Bot";
}

// Narrows to single precision before formatting, so the digits shown are those of the float
// nearest to v, also where the record holds doubles.
std::string bwE(double v) {
    return fieldE(static_cast<double>(static_cast<float>(v)));
}

std::string bwEZ(Complex z) {
    return bwE(z.real()) + bwE(z.imag());
}

std::string bwLabel(int e) {
    LabelText text;
    matchlabeltext(text, QvBw.bwlabel[static_cast<std::size_t>(e - 1)]);
    // An element given without a label holds zero words: shown as blanks.
    std::string label(text.view());
    // Must follow the conversion to text: the zero bytes are part of the string's length, so they
    // would otherwise reach the output as they are.
    std::replace(label.begin(), label.end(), '\0', ' ');
    return label;
}

// The element of ALPHA, BETA and the point commands.
int bwCurrentElement() {
    // Without a range the first element of the record is used. An accepted range has NR1 between 1
    // and a count that is at most nbw, so the result stays inside the element tables.
    return bwState.range ? bwState.nr1 : 1;
}

// Takes an element number from 1 and reads the layer and face from bwState, so the same element
// can qualify or not after LAYE, TOP or BOTT. Both tests are needed: being in the layer does not
// tell to which face the element is attached.
bool bwOnCheckFace(int e) {
    const QvBwRecord& b = QvBw;
    const auto i = static_cast<std::size_t>(e - 1);
    const auto l = static_cast<std::size_t>(bwState.layer - 1);
    return isTrue(b.bwinlayer[i][l]) && b.bwattach[i][l] == bwState.code;
}

// The selected elements in order: qualifying elements counted from 1, those before NR1 skipped,
// the walk ends at the first beyond NR2.
template <class Report>
void bwForEachSelected(Report&& report) {
    // Example: elements 1, 4, 5 and 7 lie on the face and the range is 2 to 3. Element 1 gets
    // count 1 and is skipped, 4 and 5 get counts 2 and 3 and are reported, and 7 gets count 4,
    // which ends the walk. With an end below the start, nothing is reported.
    int count = 0;
    for (int e = 1; e <= QvBw.nbw; ++e) {
        if (!bwOnCheckFace(e)) continue;
        ++count;
        if (count < bwState.nr1) continue;
        if (count > bwState.nr2) return;
        report(e);
    }
}

// A listing that needs a range: false (and the message at the next prompt) without one.
bool bwRangeSet() {
    // Only notes the refusal; bwCheckHeader writes the text, so the message appears together with
    // the menu header.
    if (!bwState.range) bwState.rangeMessage = true;
    return bwState.range;
}

// Guards the side index of the tables, for side numbers typed by the user as well as for loops
// that run to the nside of an element.
bool bwValidSide(int side) {
    return side >= 1 && side <= kMaxBesselSides;
}

void bwCheckHeader() {
    if (bwState.rangeMessage) {
        luwrite(kErrors, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
    }
    // Cleared after printing, so one refused command gives one message.
    bwState.rangeMessage = false;
    luwrite(kMessages, {"\\\\\\  Module=CHECK; Layer=" + fieldI(bwState.layer, 4) + ",  " +
                            bwFaceLabel() + "   Level=2  Routine=WAREL-CHECK    ///",
                        "<SUMMARY><LAYER>(NR)<RANGE>(NR1)[NR2]<WELL><BOUNDARY><BVAL><LAYOUT><PAGE>",
                        "<DISCHARGE><DENSITY>(X,Y,SIDE NR)<PHII>(X,Y)<D2PHII>(X,Y)'<LI2P>(X,Y,N)",
                        "<ALPHA>(ISIDE,IST)[IEN]<FAR><SINGULARITY><BETA>(ISIDE,IST)[IEN]<HELP>",
                        "<RETURN><TOP><BOTTOM>"});
}

// Sets the range of the listings, checked against the elements on the present layer and face. It
// is not checked again when layer or face changes later: the walk then simply ends at the last
// element there, perhaps with fewer lines than asked for.
MenuStep bwRangeCommand() {
    const std::int32_t p = matchint(2);
    // A single number selects one element: RANGE 4 gives 4 to 4.
    const std::int32_t q = matchhasword(3) ? matchint(3) : p;
    // Leaves before bwState is touched, so an unreadable number keeps the former range.
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    bwState.range = true;
    // A start of zero or below is raised to 1. On a face without elements c is 0, so even this
    // lowest start exceeds it and the range is refused.
    bwState.nr1 = p > 1 ? p : 1;
    bwState.nr2 = q;
    int c = 0;
    for (int e = 1; e <= QvBw.nbw; ++e) c += bwOnCheckFace(e) ? 1 : 0;
    if (bwState.nr1 > c) {
        luwrite(kErrors,
                {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fieldI(c, 6) + " SUCH WARELS+++"});
        // Example: with 3 elements on the face, RANGE 5 ends here, while RANGE 2 5 passes the
        // start test and is refused for its end. Either way the listings that need a range stay
        // blocked until a valid RANG.
        bwState.range = false;
    } else if (bwState.nr2 > c) {
        luwrite(kErrors,
                {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fieldI(c, 6) + " SUCH WARELS+++"});
        bwState.range = false;
    }
    // An accepted end is at most c and so at most nbw already; this alters just a refused end, for
    // instance 50 with 3 elements in the record is stored as 3.
    if (bwState.nr2 > QvBw.nbw) bwState.nr2 = QvBw.nbw;
    return MenuStep::Stay;
}

// Writes one block per selected element: the well's coordinates, discharge and radius straight
// from the record, without evaluating any function.
MenuStep bwWellCommand() {
    if (!bwRangeSet()) return MenuStep::Stay;
    const QvBwRecord& b = QvBw;
    bwForEachSelected([&](int e) {
        const auto i = static_cast<std::size_t>(e - 1);
        luwrite(kOutput,
                {"LAYER NR= " + fieldI(bwState.layer, 4) + " ELEMENT AT    " + bwFaceLabel() +
                     " ELEMENT NR. " + fieldI(e, 4) + " " + bwLabel(e),
                 "XWELL,YWELL,Q,RADIUS " + bwEZ(b.zbw[i]) + bwE(b.qbw[i]) + bwE(b.rbw[i])});
    });
    return MenuStep::Stay;
}

MenuStep bwBoundaryListCommand() {
    if (!bwRangeSet()) return MenuStep::Stay;
    const QvBwRecord& b = QvBw;
    bwForEachSelected([&](int e) {
        const auto i = static_cast<std::size_t>(e - 1);
        std::vector<std::string> lines{"ELEMENT NUMBER " + fieldI(e, 4) + "  " + bwLabel(e)};
        // The second condition stops at the size of the side tables, whatever nside holds.
        for (int k = 1; k <= b.nside[i] && bwValidSide(k); ++k) {
            const auto s = static_cast<std::size_t>(k - 1);
            lines.push_back("NODE NR. " + fieldI(k, 4) + " X= " + bwE(b.node[i][s].real()) +
                            " Y= " + bwE(b.node[i][s].imag()));
            // For the start of the side, its entry in ta comes first and then the complex za as
            // two numbers; the next line does the same for the end with tb and zb.
            lines.push_back("XS,xs,ys " + bwE(b.ta[i][s]) + bwEZ(b.za[i][s]));
            lines.push_back("XE,xe,ye " + bwE(b.tb[i][s]) + bwEZ(b.zb[i][s]));
        }
        luwrite(kOutput, lines);
    });
    return MenuStep::Stay;
}

MenuStep bwLambdaListCommand() {
    if (!bwRangeSet()) return MenuStep::Stay;
    bwForEachSelected([](int e) {
        const double omega = QvBw.omega[static_cast<std::size_t>(e - 1)];
        // An element without omega has no lambda to show.
        if (omega == 0.0) {
            Match.LMISSING = kTrue;
            // Leaves the report of this element alone; the walk goes on, so the others in the
            // range are still listed while the flag stays raised for the menu.
            return;
        }
        // Lambda is not stored but derived as the reciprocal: omega 0.01 shows as lambda 100.
        const float lambda = 1.0f / static_cast<float>(omega);
        luwrite(kOutput,
                {"ELEMENT NUMBER " + fieldI(e, 4) + " LAMBDA= " + bwE(lambda) + bwLabel(e)});
    });
    return MenuStep::Stay;
}

// Does not ask for a range: with the start values NR1 = NR2 = 1 it lists the first element on the
// face.
MenuStep bwDischargeCommand() {
    bwForEachSelected([](int e) {
        // The sign of sbw is turned for display, so a stored -25 is written as a discharge of 25.
        luwrite(kOutput, {"LAYER " + fieldI(bwState.layer, 4) + " " + bwFaceLabel() + " EL " +
                          fieldI(e, 4) + " DISCHARGE " +
                          bwE(-QvBw.sbw[static_cast<std::size_t>(e - 1)]) + " " + bwLabel(e)});
    });
    return MenuStep::Stay;
}

// FAR and SINGULARITY: the settings, then per selected element and side one line per term.
template <class Term>
MenuStep bwSeriesListing(double radius, int terms, Term&& term) {
    // Tested before the settings line is written, so a refused command leaves no half listing.
    if (!bwRangeSet()) return MenuStep::Stay;
    luwrite(kOutput, {"RADIUS/L, NR. TERMS:  " + bwE(radius) + "  " + fieldI(terms, 4)});
    bwForEachSelected([&](int e) {
        const auto i = static_cast<std::size_t>(e - 1);
        for (int k = 1; k <= QvBw.nside[i] && bwValidSide(k); ++k) {
            std::vector<std::string> lines{"SIDE NR , EL. NUMBER: " + fieldI(k, 4) + fieldI(e, 4)};
            // The count comes from the record's settings and is capped at the table length; term
            // receives zero-based element and side indexes but t counted from 1, and has to
            // subtract one itself.
            for (int t = 1; t <= terms && t <= kBesselSeries; ++t) {
                lines.push_back(term(i, static_cast<std::size_t>(k - 1), t));
            }
            luwrite(kOutput, lines);
        }
    });
    return MenuStep::Stay;
}

// ALPHA and BETA: side, first and last coefficient; indexes outside the tables are refused.
MenuStep bwCoefficientListing(bool alpha) {
    const std::int32_t iside = matchint(2);
    const std::int32_t ist = matchint(3);
    std::int32_t ien = matchhasword(4) ? matchint(4) : ist;
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // An end before the start is raised to it, so ALPHA 1 5 3 shows coefficient 5 alone. This also
    // lets the test below check just the lower bound of ist and the upper bound of ien to cover
    // all indexes between.
    if (ien < ist) ien = ist;
    const int e = bwCurrentElement();
    // The two commands read tables of different length: ALPHA goes through cdip and creg, BETA
    // through cpol.
    const int highest = alpha ? kBesselRegular : kBesselSeries;
    if (!bwValidSide(iside) || ist < 1 || ien > highest || e < 1 || e > kMaxBesselWells) {
        Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    const auto i = static_cast<std::size_t>(e - 1);
    const auto s = static_cast<std::size_t>(iside - 1);
    std::vector<std::string> lines{"ELEMENT NR. = " + fieldI(e, 4) +
                                   " SIDE NR = " + fieldI(iside, 4)};
    for (int k = ist; k <= ien; ++k) {
        const auto j = static_cast<std::size_t>(k - 1);
        if (alpha) {
            lines.push_back("I,ALFA1,ALFA2 " + fieldI(k, 4) + bwEZ(QvBw.cdip[i][s][j]) +
                            bwEZ(QvBw.creg[i][s][j]));
        } else {
            lines.push_back("I, BETA(I) " + fieldI(k, 4) + "  " + bwEZ(QvBw.cpol[i][s][j]));
        }
    }
    luwrite(kOutput, lines);
    return MenuStep::Stay;
}

// Reads X and Y from word 2 on, which is why further parameters of the point commands start at
// word 4. The point is stored in bwState; callers must stop on false, since the error flag is then
// up.
bool bwReadPoint() {
    matchsetpoint(bwState.point, 2);
    return !isTrue(Match.LERROR);
}

MenuStep bwDensityCommand() {
    if (!bwReadPoint()) return MenuStep::Stay;
    // Set afresh at each call, so a side given to an earlier DENS or TEST does not carry over.
    bwState.side = matchhasword(4) ? matchint(4) : 1;
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    if (!bwValidSide(bwState.side)) {
        Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    const int e = bwCurrentElement();
    // One complex value carries both strengths: the real part is printed as LAMBDA, the imaginary
    // part as MU.
    const Complex d = bwsidevalue(Complex(bwState.point), bwState.side, e);
    luwrite(kOutput, {"EL NR = " + fieldI(e, 4) + " SIDE NR= " + fieldI(bwState.side, 4) +
                          " X= " + bwE(bwState.point.real()) + " Y= " + bwE(bwState.point.imag()),
                      "LAMBDA= " + bwE(d.real()) + " MU= " + bwE(d.imag())});
    return MenuStep::Stay;
}

MenuStep bwPhiCommand() {
    if (!bwReadPoint()) return MenuStep::Stay;
    const int e = bwCurrentElement();
    const double omega = QvBw.omega[static_cast<std::size_t>(e - 1)];
    // The leakage is shown per omega^2, which an empty record does not have.
    if (omega == 0.0) {
        Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    const Complex z(bwState.point);
    const double k = bwwellk0(z, e);
    // Dividing by omega squared scales the leakage: with omega 0.1 a leakage of 0.02 is shown as
    // 2. D2PH prints the same function undivided and therefore needs no test on omega.
    const double l = bwwellleakage(z, e) / (omega * omega);
    luwrite(kOutput, {"NR " + fieldI(e, 4) + " X " + bwE(z.real()) + " Y " + bwE(z.imag()) +
                      " PHII " + bwE(k) + " LEAK " + bwE(l)});
    return MenuStep::Stay;
}

MenuStep bwLeakageCommand() {
    if (!bwReadPoint()) return MenuStep::Stay;
    const int e = bwCurrentElement();
    const Complex z(bwState.point);
    luwrite(kOutput, {"EL. NR.= " + fieldI(e, 4) + " X= " + bwE(z.real()) + " Y= " + bwE(z.imag()) +
                      " D2PHII= " + bwE(bwwellleakage(z, e))});
    return MenuStep::Stay;
}

MenuStep bwDilogCommand() {
    if (!bwReadPoint()) return MenuStep::Stay;
    const Complex z(bwState.point);
    luwrite(kOutput, {"X,Y,N  " + bwEZ(z) + fieldI(QvBw.nterm, 4), "LI2  S " + bwEZ(bwdilog(z))});
    return MenuStep::Stay;
}

// Puts the coded derivative beside the forward difference over the step h. For f = 3, f2 = 3.2 and
// h = 0.1 the quotient is 2.
std::string bwDerivativeLine(Complex analytic, Complex f, Complex f2, double h) {
    return "CW,CDER " + bwEZ(analytic) + bwEZ((f2 - f) / h);
}

// Compares derivative functions with difference quotients at one point, one line per pair:
// dilogarithm term, end integral, regular polynomial, side potential and well function. It works
// on element 1 whatever the range says.
MenuStep bwTestCommand() {
    if (!bwReadPoint()) return MenuStep::Stay;
    // Set before the words are read, so that side 1 applies when word 5 is absent.
    bwState.side = 1;
    matchsetreal(bwState.delta, 4);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    if (matchhasword(5)) matchsetint(bwState.side, 5);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // A zero step has no difference quotient, and the tables hold kMaxBesselSides sides.
    if (bwState.delta == 0.0f || !bwValidSide(bwState.side)) {
        Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    const int e = 1;
    const int side = bwState.side;
    const auto s = static_cast<std::size_t>(side - 1);
    const double h = bwState.delta;
    const Complex z(bwState.point);
    // The step is real, so the second point lies delta further along x and the quotients are
    // derivatives in that direction. A very small delta loses digits in the subtraction, a large
    // one adds truncation error.
    const Complex z2 = z + h;
    const Complex w = QvBw.wloc[0][s];
    const auto& creg = QvBw.creg[0][s];
    luwrite(
        kOutput,
        {bwDerivativeLine(bwdilogtermd(z, 1.0, w), bwdilogterm(z, 1.0, w), bwdilogterm(z2, 1.0, w),
                          h),
         bwDerivativeLine(bwendintd(2, z, side, e), bwendint(2, z, side, e),
                          bwendint(2, z2, side, e), h),
         bwDerivativeLine(cpolyderiv(kBesselRegular, creg.data(), z),
                          cpolyval(kBesselRegular, creg.data(), z),
                          cpolyval(kBesselRegular, creg.data(), z2), h),
         bwDerivativeLine(bwsidedis(z, side, e), bwsidepot(z, side, e), bwsidepot(z2, side, e), h),
         "DD,DDER " + bwE(bwwellk1(z, e)) + bwE((bwwellk0(z2, e) - bwwellk0(z, e)) / h)});
    return MenuStep::Stay;
}

MenuStep bwCheckLayer() {
    matchsetint(bwState.layer, 2);
    // The number read is passed through aqchecklayer and its result is what the listings index
    // with; after a read error that step is skipped.
    if (!isTrue(Match.LERROR)) bwState.layer = aqchecklayer(bwState.layer);
    return MenuStep::Stay;
}

const Menu& besselCheckMenu() {
    // Built once, at the first call, and reused. The entries capture nothing and look at bwState
    // and QvBw when they run, so changes of layer, face or record need no rebuilding. TEST, JUMP
    // and APPR work as well, though the header does not list them.
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN BESSEL-WELL-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN BESSEL-WELL-CHECK+++"},
        .entryPath = "check#warel#exact#",
        .header = bwCheckHeader,
        .commands = {{"SUMM", stay<bwchecksummary>},
                     {"WELL", bwWellCommand},
                     {"BOUN", bwBoundaryListCommand},
                     {"BVAL", bwLambdaListCommand},
                     {"RANG", bwRangeCommand},
                     {"LAYO",
                      [] {
                          return checklayout(FamilyId::kBesselWell, bwState.layer, QvBw.nbw > 0);
                      }},
                     {"PAGE", checkpage},
                     {"HELP", [] { return showHelp("QvWlArChck.hlp"); }},
                     {"LAYE", bwCheckLayer},
                     {"DENS", bwDensityCommand},
                     {"PHII", bwPhiCommand},
                     {"ALPH", [] { return bwCoefficientListing(true); }},
                     {"BETA", [] { return bwCoefficientListing(false); }},
                     {"LI2P", bwDilogCommand},
                     {"FAR",
                      [] {
                          return bwSeriesListing(
                              QvBw.rfar, QvBw.nfar, [](std::size_t i, std::size_t s, int t) {
                                  return "TERM NR , COEFFICIENT " + fieldI(t, 4) + "  " +
                                         bwEZ(QvBw.cfar[i][s][static_cast<std::size_t>(t - 1)]);
                              });
                      }},
                     {"SING",
                      [] {
                          return bwSeriesListing(
                              QvBw.rsing, QvBw.nsing, [](std::size_t i, std::size_t s, int t) {
                                  const auto j = static_cast<std::size_t>(t - 1);
                                  return "TERM NR,COEFFS 1&2" + fieldI(t, 4) + "  " +
                                         bwEZ(QvBw.cstart[i][s][j]) + bwEZ(QvBw.cend[i][s][j]);
                              });
                      }},
                     {"TEST", bwTestCommand},
                     {"TOP", [] { return chooseSide(bwState.code, 1); }},
                     {"BOTT", [] { return chooseSide(bwState.code, 2); }},
                     {"D2PH", bwLeakageCommand},
                     {"DISC", bwDischargeCommand},
                     {"JUMP",
                      [] {
                          std::int32_t which = 0;
                          QvBw.nok0 = lfmatchon(which, 2);
                          return MenuStep::Stay;
                      }},
                     {"APPR",
                      [] {
                          // Read from bwState at the moment of the command, so it is the function
                          // handed to the latest bwcheck.
                          bwState.approximate();
                          return MenuStep::Stay;
                      }},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

// The flags are cleared first, so an error left by an earlier command is not taken for one of this
// menu. The layer follows the program's current one at entry, while face and range are those of
// the previous visit.
void bwcheck(void (*approximate)()) {
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    bwState.rangeMessage = false;
    bwState.layer = mngetlayer();
    bwState.approximate = approximate;
    besselCheckMenu().run();
}

// Serves both as the SUMM command and as the summary hook of the family entry, so it depends on
// the record and the number of layers, not on bwState.
void bwchecksummary() {
    const QvBwRecord& b = QvBw;
    luwrite(kOutput, {"WELL-AREA ELEMENT SUMMARY: ",
                      "MAXIMUM NUMBER OF ELEMENTS= " + fieldI(kMaxBesselWells, 5) +
                          " EACH WITH A MAX OF " + fieldI(kMaxBesselSides, 5) + " SIDES"});
    luwrite(kOutput, {"THE TOTAL NUMBER OF WELL-AREA ELEMENTS IS: " + fieldI(b.nbw, 5)});
    // Stops at the smaller of the model's layer count and the size of the bwcount table. Slot 0
    // counts elements on the upper face, slot 1 those on the lower; a face without elements gets
    // no line.
    for (int l = 1; l <= aqnlayers() && l <= kBesselLayers; ++l) {
        const auto& count = b.bwcount[static_cast<std::size_t>(l - 1)];
        if (count[0] > 0) {
            luwrite(kOutput, {"TOTAL NUMBER OF WELL-AREA ELEMENTS ON THE UPPER BOUNDARY OF",
                              "LAYER " + fieldI(l, 4) + " IS " + fieldI(count[0], 5)});
        }
        if (count[1] > 0) {
            luwrite(kOutput, {"TOTAL NUMBER OF WELL-AREA ELEMENTS ON THE LOWER BOUNDARY OF",
                              "LAYER " + fieldI(l, 4) + " IS " + fieldI(count[1], 5)});
        }
    }
}

void bwcheckreset() {
    // Also sets the approximate hook back to null; bwcheck stores a new one before it runs the
    // menu.
    bwState = BesselCheckState{};
}

}  // namespace zyfon
