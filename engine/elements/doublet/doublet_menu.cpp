#include "engine/elements/doublet/doublet_menu.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"

namespace zyfon {

namespace {

int doubletMenuLayer = 1;
constexpr std::string_view kDoubletHelpFile = "QvDbIn.hlp";

// A quotient taken at least 1.
int atLeastOne(int quotient) {
    return std::max(quotient, 1);
}

std::string i2(int value) {
    return format::integer(value, 2);
}

std::vector<std::string> messageB(const DoubletControl& c, int order, int overspecification,
                                  int controlPoints) {
    return {"+++ CONTROLPOINTS NOT EQUAL TO ORDER * OVERSPEC +++",
            "+++           " + i2(c.controlPoints) + "   !=   " + i2(c.order) + "  * " +
                i2(c.overspecification) + "                +++",
            "+++        VALUE FOR ORDER SET TO " + i2(order) + "            +++",
            "+++      VALUE FOR OVERSPEC SET TO " + i2(overspecification) + "           +++",
            "+++    VALUE FOR CONTROLPOINTS SET TO " + i2(controlPoints) + "        +++"};
}

// The order, overspecification and control points fit the record: a doublet holds at most 6
// strengths and 24 control points, and as many control points as strengths at least.
bool controlFits(const DoubletControl& c) {
    return c.overspecification >= 1 && c.order * c.overspecification <= kDoubletMaxControlPoints &&
           dbfits(c.order, c.controlPoints);
}

void doubletRefuseParameters() {
    Match.LMISSING = kTrue;
}

// Applies a changed copy of the values: refused, with the menu's message and the old values kept,
// when the result does not fit the record.
void applyControl(DoubletControl candidate) {
    const std::vector<std::string> message = dbsetcontrol(candidate);
    if (!controlFits(candidate)) {
        doubletRefuseParameters();
        return;
    }
    if (!message.empty()) luwrite(kErrors, message);
    dbcontrol() = candidate;
}

std::string headerLine() {
    return "\\\\\\  MODULE=DOUBLET; LAYER=" + format::integer(doubletMenuLayer, 4) +
           "  LEVEL=1     ROUTINE=INPUT          ///";
}

void doubletMainHeader() {
    luwrite(kMessages, {headerLine(), "<ELEMENT><ORDER>(N)<OVERSPEC>(N)<LAYER>(N)<HELP><RETURN>",
                        "<RESET><TOLERANCE>(T{[.]})<FAR>(D{[.]}<TERMS>(N)<MINTERMS>(N)"});
}

// The next line after the prompt: at the element prompt (no due) an element or a command handed
// back to the menu, else the line an element is owed (due names it), asides passed over.
void nextDoubletLine(std::string_view prompt, std::string_view due) {
    luwrite(kMessages, {headerLine(), prompt});
    if (due.empty()) {
        lureadcommand(kSiteDoubletLines);
        matchsplit();
        return;
    }
    do {
        lureaddue(kSiteDoubletSecondEnd, due);
        matchsplit();
    } while (dataLineAside(kDoubletHelpFile));
}

MenuStep orderCommand() {
    DoubletControl c = dbcontrol();
    matchsetint(c.order, 2);
    if (matchflagged()) return MenuStep::Stay;
    if (c.order < 1 || c.order > kDoubletMaxOrder) {
        refusesetting("ORDER", "LIE BETWEEN 1 AND " + std::to_string(kDoubletMaxOrder),
                      "ORDER STAYS" + format::integer(dbcontrol().order, 4));
        return MenuStep::Stay;
    }
    c.orderGiven = true;
    applyControl(c);
    return MenuStep::Stay;
}

MenuStep overspecificationCommand() {
    DoubletControl c = dbcontrol();
    matchsetint(c.overspecification, 2);
    if (matchflagged()) return MenuStep::Stay;
    if (c.overspecification < 1) {
        refusesetting("OVERSPEC", "BE AT LEAST 1",
                      "OVERSPEC STAYS" + format::integer(dbcontrol().overspecification, 4));
        return MenuStep::Stay;
    }
    c.lastOverspecification = c.overspecification;
    c.overspecificationGiven = true;
    applyControl(c);
    return MenuStep::Stay;
}

MenuStep doubletControlCommand() {
    DoubletControl c = dbcontrol();
    matchsetint(c.controlPoints, 2);
    if (matchflagged()) return MenuStep::Stay;
    if (c.controlPoints < 1 || c.controlPoints > kDoubletMaxControlPoints) {
        refusesetting("CONTROL", "LIE BETWEEN 1 AND " + std::to_string(kDoubletMaxControlPoints),
                      "CONTROL STAYS" + format::integer(dbcontrol().controlPoints, 4));
        return MenuStep::Stay;
    }
    c.controlGiven = true;
    c.lastControl = c.controlPoints;
    applyControl(c);
    return MenuStep::Stay;
}

// FAR, TERM, MINT: with a value, set it when `valid` accepts it, else refuse it with the range
// (under the setting's name); without, report it.
template <class T, class Valid>
MenuStep valueCommand(T& value, std::string_view label, std::string (*field)(T), Valid valid,
                      std::string_view name, std::string_view range) {
    if (!matchhasword(2)) {
        luwrite(kOutput, {std::string(label) + field(value)});
        return MenuStep::Stay;
    }
    T given = value;
    if constexpr (std::is_same_v<T, double>) {
        matchsetdouble(given, 2);
    } else {
        matchsetint(given, 2);
    }
    if (matchflagged()) return MenuStep::Stay;
    if (!valid(given)) {
        refusesetting(name, range, std::string(name) + " STAYS" + field(value));
        return MenuStep::Stay;
    }
    value = given;
    return MenuStep::Stay;
}

std::string doubleField(double v) {
    return format::exponent(v, 23, 15, {'D', 1});
}

std::string integerField(int v) {
    return format::integer(v, 8);
}

// TOLE: the distance from an end point, in the local coordinate in which the element is 2 long,
// within which the logarithm is taken 4 tolerances beside the element. Its sound range, measured
// on zones in uniform flow at the origin and 1e5 away:
// - Below it, the end point rule no longer hides the rounding of a doublet's strengths: at the end
//   of a doublet without a jump, the rounding of its end value divided by 4 tolerances reached the
//   discharge (1e-6 of it at 1e-10, 1e-4 at 1e-12); from 1e-9 on it stays below the single
//   precision of the reports.
// - Above it, the end point neighbourhood reaches the points from which the values at a zone's
//   node are taken (from twice the aquifer's node tolerance, 1e-5 of half the longer side at the
//   node, out), and the points just beyond the node's neighbourhood: a point at a distance d from
//   an end lies at least d / sqrt(2) from it along or across the element, so below 1e-5 / sqrt(2)
//   none of them counts as lying at the end. From 1e-5 on, heads next to a square zone's corners
//   were 2.4 m off (within a millimetre of them); further up the neighbourhoods reach the control
//   points of the doublets next to an end, and the solution itself moved.
// Between the two, the heads of the zones are the same to the last bit.
constexpr double kLowestTolerance = 1e-9;
constexpr double kHighestTolerance = 7e-6;

MenuStep toleranceCommand() {
    if (!matchhasword(2)) {
        luwrite(kOutput, {"TOLERANCE FOR DOUBLETS IS " + doubleField(QvDb.tolerance)});
        return MenuStep::Stay;
    }
    double t = QvDb.tolerance;
    matchsetdouble(t, 2);
    if (matchflagged()) return MenuStep::Stay;
    if (t > kLowestTolerance && t < kHighestTolerance) {
        QvDb.tolerance = t;
    } else {
        luwrite(kErrors, {"+++TOLERANCE MUST LIE ABOVE 1E-09 AND BELOW 7E-06; NOT CHANGED+++"});
    }
    return MenuStep::Stay;
}

// A doublet refused at its first line owns its second all the same: in a command file it is
// passed over.
void passSecondEnd() {
    lupassowed(kSiteDoubletRefusedSecondEnd);
}

// One doublet: the first end point from the current line, the second from the next. A doublet
// refused at its first line owns its second all the same (passSecondEnd).
void dbinput() {
    if (isTrue(Match.LEMPTY) && !Match.ALINE.trimmed().empty()) return;  // a comment line
    if (QvDb.count >= QvDbRecord::kMaxSlots) {
        luwrite(kErrors, {"+++max.number of elements, " +
                          format::integer(QvDbRecord::kMaxSlots, 6) + " exceeded+++"});
        passSecondEnd();
        return;
    }
    const auto refuse = [] { elementrefuseline(kDbLineMessage); };
    const Complex z1 = matchdpoint(1);
    if (matchflagged()) {
        refuse();
        passSecondEnd();
        return;
    }
    nextDoubletLine("(x2,y2)", "THE SECOND END OF A DOUBLET");
    const Complex z2 = matchdpoint(1);
    // Coincident ends give the element no direction: its local coordinate would divide by zero.
    if (matchflagged() || z2 == z1) return refuse();
    const DoubletControl& c = dbcontrol();
    dbstore(z1, z2, doubletMenuLayer, c.order, c.overspecification, c.controlPoints);
}

MenuStep elementCommand() {
    return dataLineLoop([] { nextDoubletLine("(x1,y1)", ""); }, dbinput);
}

const Menu& doubletMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("DOUBLET"),
        .entryPath = "doublet#",
        .header = doubletMainHeader,
        .commands = {{"ORDE", orderCommand},
                     {"OVER", overspecificationCommand},
                     {"LAYE",
                      [] {
                          elementmenulayer(doubletMenuLayer);
                          return MenuStep::Stay;
                      }},
                     {"ELEM", elementCommand},
                     {"HELP", [] { return showHelp(kDoubletHelpFile); }},
                     // The tolerance and the far field are the kernels' own: every doublet
                     // entered is evaluated with them.
                     {"TOLE", mnsolvesetting(toleranceCommand, QvDb.tolerance)},
                     {"FAR", mnsolvesetting(
                                 [] {
                                     return valueCommand<double>(
                                         QvDb.farDistance, "DIMENSIONLESS DISTANCE TO FAR-FIELD ",
                                         doubleField, [](double d) { return d > 1.0; }, "FAR",
                                         "LIE ABOVE 1");
                                 },
                                 QvDb.farDistance)},
                     {"TERM", mnsolvesetting(
                                  [] {
                                      return valueCommand<int>(
                                          QvDb.terms, "NUMBER OF TERMS IN FAR-FIELD EXPANSION ",
                                          integerField,
                                          [](int n) { return n >= 0 && n <= kDoubletFarTerms; },
                                          "TERMS",
                                          "LIE BETWEEN 0 AND " + std::to_string(kDoubletFarTerms));
                                  },
                                  QvDb.terms)},
                     {"MINT", mnsolvesetting(
                                  [] {
                                      return valueCommand<int>(
                                          QvDb.minTerms,
                                          "MINIMUM NUMBER OF TERMS IN FAR-FIELD EXPANSION ",
                                          integerField, [](int n) { return n >= 1; }, "MINTERMS",
                                          "BE AT LEAST 1");
                                  },
                                  QvDb.minTerms)},
                     {"CONT", doubletControlCommand},
                     {"RETU",
                      [] {
                          dbcountlayers();
                          return MenuStep::Leave;
                      }},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteDoubletReset))) dbreset();
                          return MenuStep::Stay;
                      }}},
    });
    return menu;
}

}  // namespace

DoubletControl& dbcontrol() {
    static DoubletControl control;
    return control;
}

std::vector<std::string> dbsetcontrol(DoubletControl& c) {
    std::vector<std::string> message;
    c.controlPoints = c.lastControl;
    if (c.controlGiven && c.orderGiven && c.controlPoints < c.order) {
        c.controlPoints = c.order;
        c.overspecification = 1;
        return {"+++ CONTROLPOINTS CANNOT BE SET LOWER THAN ORDER +++",
                "+++      VALUE FOR CONTROLPOINTS SET TO " + i2(c.controlPoints) + "       +++"};
    }
    if (c.controlGiven && c.orderGiven && c.overspecificationGiven) {
        c.overspecification = c.lastOverspecification;
        if (c.order * c.overspecification != c.controlPoints) {
            const int m = atLeastOne(c.controlPoints / c.order);
            const int n = m * c.order;
            message = messageB(c, c.order, m, n);
            c.overspecification = m;
            c.controlPoints = n;
        }
    } else if (c.controlGiven && c.orderGiven) {
        c.overspecification = c.defaultOverspecification;
        const int m = atLeastOne(c.controlPoints / c.order);
        const int n = m * c.order;
        if (m != c.overspecification || n != c.controlPoints) {
            message = messageB(c, c.order, m, n);
        }
        c.overspecification = m;
        c.controlPoints = n;
    } else if (c.controlGiven && c.overspecificationGiven) {
        c.order = c.defaultOrder;
        const int n = atLeastOne(c.controlPoints / c.overspecification);
        const int total = c.overspecification * n;
        if (n != c.order || total != c.controlPoints) {
            message = messageB(c, n, c.overspecification, total);
        }
        c.order = n;
        c.controlPoints = total;
    } else if (!c.controlGiven) {
        c.controlPoints = c.order * c.overspecification;
    } else {
        c.order = c.defaultOrder;
        c.overspecification = c.defaultOverspecification;
        const int n = std::min(c.controlPoints, c.order);
        const int m = atLeastOne(c.controlPoints / c.order);
        const int total = m * n;
        if (m != c.defaultOverspecification || total != c.controlPoints) {
            message = messageB(c, n, m, total);
        }
        c.order = n;
        c.overspecification = m;
        c.controlPoints = total;
    }
    return message;
}

std::vector<std::string> dbsettings() {
    if (QvDb.count == 0) return {};
    std::vector<format::Setting> given{
        {"tolerance", {format::setting(QvDb.tolerance, KeptAs::kDouble)}},
        {"far", {format::setting(QvDb.farDistance, KeptAs::kDouble)}}};
    if (QvDb.terms != QvDbRecord::kTermsAtStart) {
        given.push_back({"terms", {std::to_string(QvDb.terms)}});
    }
    if (QvDb.minTerms != QvDbRecord::kMinTermsAtStart) {
        given.push_back({"minterms", {std::to_string(QvDb.minTerms)}});
    }
    return format::settingsblock("doublet", given);
}

MenuStep dbmenu(MainContext&) {
    doubletMenuLayer = mngetlayer();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    doubletMenu().run();
    return MenuStep::Stay;
}

}  // namespace zyfon
