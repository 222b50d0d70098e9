/*
 * Runs a console menu that prints what the pathline tracer works with: the flow values at a typed
 * point, the elements near it and the element buffers of QvTr. trcheck prepares the parser flags
 * and the tracer's steps, then runs the menu, whose commands write their results through line.
 * FUNCTIONS and CURVILINEAR first read x, y and z into one shared point, and a missing or
 * unreadable coordinate ends the command before it prints anything. ELEMENTS needs no point but
 * depends on buffers that the tracing routines have filled.
 */
#include "engine/trace/trace_check.h"

#include <cmath>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/trace/trace_checks.h"
#include "engine/trace/trace_curves.h"
#include "engine/trace/trace_passage.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_velocity.h"

namespace zyfon {

namespace {

// Kept outside the menu, so the coordinates last between commands and between visits until
// trcheckreset clears them.
TracePoint traceCheckPoint;

std::string i4(int v) {
    return format::integer(v, 4);
}
std::string logical(Logical v) {
    return std::string(4, ' ') + (isTrue(v) ? "T" : "F");
}
std::string xyz(const TracePoint& p) {
    return format::e13(p.x) + format::e13(p.y) + format::e13(p.z);
}
void line(const std::string& text) {
    luwrite(kOutput, {text});
}

// x, y, z from words 2 to 4; false when one is missing or unreadable.
bool readCheckPoint() {
    matchsetreal(traceCheckPoint.x, 2);
    matchsetreal(traceCheckPoint.y, 3);
    matchsetreal(traceCheckPoint.z, 4);
    return !isTrue(Match.LERROR) && !isTrue(Match.LMISSING);
}

// The layer must be 1 or higher, which functionsCommand ensures; the number indexes the
// retardation table directly, without subtracting one.
void layerFunctions(int layer, const TracePoint& p) {
    const ComplexF xy = p.xy();
    line("LAYER NUMBER:               " + i4(layer));
    const float h = mnheadsp(layer, xy);
    line("HEAD:                       " + format::e13(h));
    // A head below the point's elevation puts the point above the water, so the listing stops
    // after the head. With head 10 and z 12 nothing more is printed; with z 10 the rest follows.
    if (h < p.z) return;
    const ComplexF w = mndischargesp(layer, xy);
    // The imaginary part of the complex discharge is minus the y component, so its sign is turned
    // here: w = 3 - 2i prints 3 and 2.
    line("RDISCHX,RDISCHY:            " + format::e13(w.real()) + format::e13(-w.imag()));
    // RX3 is the height above the layer's base rather than the elevation, so it can be compared
    // with the saturated thickness beside it: z 12 over a base at 5 prints 7.
    line("RX3,RH:                     " + format::e13(p.z - aqbasesp(layer, xy)) +
         format::e13(aqsatthicknesssp(layer, xy)));
    line("RK:                         " + format::e13(aqpermeabilitysp(layer, xy)));
    // Boundary n is the top of layer n, so layer 2 takes RNTOP from boundary 2 and RNBOT from
    // boundary 3. The lowest layer has no numbered boundary beneath it and gets 0.
    const float bottom = layer == aqmaxlayers() ? 0.0f : -mnleakagesp(layer, layer + 1, xy, p.z);
    line("RNTOP,RNBOT:                " + format::e13(-mnleakagesp(layer, layer, xy, p.z)) +
         format::e13(bottom));
    if (isTrue(QvTr.settings.retardation)) {
        line("RETARDATION:                " +
             format::e13(QvTr.settings.layerretardation[static_cast<std::size_t>(layer)]));
    }
    line("POROSITY:                   " + format::e13(aqporositysp(layer, xy)));
}

// Bed b lies between layers b and b + 1. Both leakage values belong to boundary b + 1, taken once
// from the layer above and once from the layer below: for b = 2, boundary 3 from layers 2 and 3.
void boundaryFunctions(int b, const TracePoint& p) {
    const ComplexF xy = p.xy();
    line("SEPERATING BOUNDARY NUMBER: " + i4(b));
    line("RNTOP,RNBOT:                " + format::e13(-mnleakagesp(b, b + 1, xy, p.z)) +
         format::e13(-mnleakagesp(b + 1, b + 1, xy, p.z)));
    if (isTrue(QvTr.settings.retardation)) {
        line("RETARDATION:                " +
             format::e13(QvTr.settings.boundaryretardation[static_cast<std::size_t>(b)]));
    }
    // The minus sign asks for the bed's porosity instead of the layer's, matching the sign that
    // trlayerof gives a bed.
    line("POROSITY:                   " + format::e13(aqporositysp(-b, xy)));
}

// All refusals come before the first printed line, so a refused point leaves no partial listing.
MenuStep functionsCommand() {
    if (!readCheckPoint()) return MenuStep::Stay;
    const TracePoint& p = traceCheckPoint;
    // The sign tells the place: a positive number is a layer, -b is the bed below layer b, and 0
    // is outside the aquifers.
    const int layer = trlayerof(p);
    // In a layer, or in the bed between two, the values come from those layers.
    if (layer > 0 && !isTrue(lfmnlayerevaluable(layer, LayerValue::kResult))) return MenuStep::Stay;
    // For layer = -2 the two numbers tested are 2 and 3, the layers above and below the bed; both
    // must be able to give results.
    if (layer < 0 && !(isTrue(lfmnlayerevaluable(-layer, LayerValue::kResult)) &&
                       isTrue(lfmnlayerevaluable(1 - layer, LayerValue::kResult)))) {
        return MenuStep::Stay;
    }
    line("TRACING FUNCTIONS AT (X,Y,Z) = " + xyz(p));
    line("LAYER NUMBER:               " + i4(layer));
    float q[3]{};
    trdischarge3d(p.x, p.y, p.z, q[0], q[1], q[2]);
    line("RQX,RQY,RQZ:                " + format::e13(q[0]) + format::e13(q[1]) +
         format::e13(q[2]));
    // The velocity is derived from the discharge in q, so trdischarge3d has to run first. Outside
    // the layers and beds only the discharge is printed.
    if (layer != 0) {
        float v[3]{};
        trporevelocity(p.x, p.y, p.z, q[0], q[1], q[2], v[0], v[1], v[2]);
        line("RVX,RVY,RVZ:                " + format::e13(v[0]) + format::e13(v[1]) +
             format::e13(v[2]));
    }
    if (layer > 0) {
        layerFunctions(layer, p);
    } else if (layer < 0) {
        boundaryFunctions(-layer, p);
    } else {
        line("THIS POINT IS ABOVE THE TOP AQUIFER, OR BELOW THE BOTTOM AQUIFER");
    }
    std::int32_t element = 0;
    Logical sink = kFalse;
    // The condition of the conditional operator is completed before the chosen branch is
    // evaluated, so element and sink already hold what the call stored. The branch for no element
    // reads neither, and the same two variables can serve the next tests.
    line(isTrue(lftrnearpoint(p, element, sink))
             ? "(X,Y,Z) IS AT IPOINT = " + i4(element) + " , LTERM = " + logical(sink)
             : "(X,Y,Z) IS NOT AT ANY POINT ELEMENT");
    line(isTrue(lftrnearline(kTrue, p, TracePoint{}, element, sink))
             ? "(X,Y,Z) IS AT ILINE  = " + i4(element) + " , LTERM = " + logical(sink)
             : "(X,Y,Z) IS NOT AT ANY LINE ELEMENT");
    line(isTrue(lftrnearcurv(kTrue, p, TracePoint{}, element, sink))
             ? "(X,Y,Z) IS AT ICU  = " + i4(element) + " , LTERM = " + logical(sink)
             : "(X,Y,Z) IS NOT AT ANY CURVILINEAR ELEMENT");
    std::int32_t code = 0;
    // The code is meaningful only when the start is refused, so it is passed to trtermmessage in
    // that branch alone.
    if (isTrue(lftrbadstart(p, 0.0f, 0.0f, 0.0f, code))) {
        line("PATHLINE MAY NOT BE CREATED AT THIS STARTING POINT");
        trtermmessage(code);
    } else {
        line("PATHLINE MAY BE CREATED AT THIS STARTING POINT");
    }
    line("TOLERANCE FOR ELEMENT WIDTH = " + format::e13(trsmallstep()));
    return MenuStep::Stay;
}

// Lists the tracer's own copies in QvTr, not the model's elements, so the listing is only as
// recent as the last filling of the buffers.
MenuStep elementsCommand() {
    const TracePointList& points = QvTr.points;
    const TraceLineList& lines = QvTr.lines;
    const bool modelHasElements =
        mnnpointelements() > 0 || mnnlineelements() > 0 || mnncurvelements() > 0;
    const TraceCurveList& curves = QvTr.curves;
    // Three empty buffers are ambiguous, and the model's own counts settle it: if the model has
    // elements, the buffers are not filled yet. If it has none, the code goes on and prints the
    // three NO ... ELEMENTS lines.
    if (points.npointel == 0 && lines.nlineel == 0 && curves.ncurvel == 0 && modelHasElements) {
        line("THE TRACING ROUTINES MUST BE CALLED FOR ELEMENT BUFFERS TO BE FILLED");
        return MenuStep::Stay;
    }
    // Nine blanks and a four-character integer make 13 characters, which keeps integers in line
    // with the real-number fields.
    const std::string nine(9, ' ');
    if (points.npointel == 0) line("NO POINT ELEMENTS HAVE BEEN SPECIFIED");
    // Element numbers start at 1 and serve directly as indices, so slot 0 of the buffers is passed
    // over; the line and curve loops do the same.
    for (int i = 1; i <= points.npointel; ++i) {
        const auto k = static_cast<std::size_t>(i);
        line("POINT #" + i4(i) + " X,Y,Z:       " + format::e13(points.pointx[k]) +
             format::e13(points.pointy[k]) + format::e13(points.pointtop[k]));
        line("POINT #" + i4(i) + " TYP,LAY,RAD: " + nine + i4(points.pointkind[k]) + nine +
             i4(points.pointlayer[k]) + format::e13(points.pointradius[k]));
    }
    if (lines.nlineel == 0) line("NO LINE ELEMENTS HAVE BEEN SPECIFIED");
    for (int i = 1; i <= lines.nlineel; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::string head = "LINE #" + i4(i);
        line(head + " X1,Y1,Z:     " + format::e13(lines.linex1[k]) + format::e13(lines.liney1[k]) +
             format::e13(lines.linetop[k]));
        // A line element has a single linetop value, so both of its ends show the same Z.
        line(head + " X2,Y2,Z:     " + format::e13(lines.linex2[k]) + format::e13(lines.liney2[k]) +
             format::e13(lines.linetop[k]));
        line(head + " TYP,LAY:     " + nine + i4(lines.linekind[k]) + nine +
             i4(lines.linelayer[k]));
        line(head + " LEN,ARG:     " + format::e13(lines.linelength[k]) +
             format::e13(lines.lineangle[k]));
        line(head + " WIDTH,PORO:  " + format::e13(lines.linewidth[k]) +
             format::e13(lines.lineporosity[k]));
    }
    if (curves.ncurvel == 0) line("NO CURVILINEAR ELEMENTS HAVE BEEN SPECIFIED");
    for (int i = 1; i <= curves.ncurvel; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::string head = "LINE #" + i4(i);
        line(head + " X1,Y1:       " + format::e13(curves.curvx1[k]) +
             format::e13(curves.curvy1[k]));
        line(head + " X2,Y2:       " + format::e13(curves.curvx2[k]) +
             format::e13(curves.curvy2[k]));
        line(head + " TYP,LAY,ETYP " + nine + i4(curves.curvkind[k]) + nine +
             i4(curves.curvlayer[k]) + nine + i4(curves.curvshape[k]));
        line(head + " CBIGG,MAXY:  " + format::e13(curves.curvbigg[k].real()) +
             format::e13(curves.curvbigg[k].imag()) + format::e13(curves.curvmaxy[k]));
        line(head + " LEN,ARG:     " + format::e13(curves.curvlength[k]) +
             format::e13(curves.curvslope[k]));
        line(head + " SLOPE1/2:    " + format::e13(curves.curvendslope[k][1]) +
             format::e13(curves.curvendslope[k][2]));
        // Slots 1 to 3 hold separate widths and porosities, so one curve gives three WIDTH,PORO
        // lines.
        for (std::size_t j = 1; j <= 3; ++j) {
            line(head + " WIDTH,PORO:  " + format::e13(curves.curvwidth[k][j]) +
                 format::e13(curves.curvporosity[k][j]));
        }
    }
    return MenuStep::Stay;
}

std::string complexFields(ComplexF z) {
    return format::e13(z.real()) + format::e13(z.imag());
}

// Gives the details of the element the point is at, if there is one, and then the distance to
// every buffered curve, whether or not the first test succeeded.
MenuStep curvilinearCommand() {
    if (!readCheckPoint()) return MenuStep::Stay;
    const TracePoint& p = traceCheckPoint;
    const TraceCurveList& curves = QvTr.curves;
    line("TRACING CU FUNCTIONS AT (X,Y,Z) = " + xyz(p));
    std::int32_t c = 0;
    Logical sink = kFalse;
    if (isTrue(lftrnearcurv(kTrue, p, TracePoint{}, c, sink))) {
        const auto k = static_cast<std::size_t>(c);
        line("(X,Y,Z) IS AT CU ELEMENT " + format::integer(c, 3) + " TERM FLAG = " + logical(sink));
        // The two chord ends define the local coordinates in which the point is compared with the
        // curve.
        const ComplexF bigZ = trchordlocal(p.xy(), {curves.curvx1[k], curves.curvy1[k]},
                                           {curves.curvx2[k], curves.curvy2[k]});
        ComplexF lambda;
        trculambda(lambda, c, p.xy());
        ComplexF on;
        ComplexF plus;
        ComplexF minus;
        // Dropping the imaginary part of lambda moves the point onto the element itself. The
        // smallest step is divided by half the element's length to express it on the element's own
        // scale: a step of 0.5 on a length of 100 becomes 0.01.
        LABTOBZ(c, ComplexF(lambda.real(), 0.0f),
                QvTr.settings.minstep / (0.5f * curves.curvlength[k]), on, plus, minus);
        line("CBXY    :" + complexFields(bigZ));
        // The distance is taken between local coordinates, not between map points.
        line("CBXYON  :" + complexFields(on) +
             " DISTANCE BETWEEN:" + format::e13(std::abs(bigZ - on)));
        line("CBXYP   :" + complexFields(plus));
        line("CBXYM   :" + complexFields(minus));
    } else {
        line("(X,Y,Z) IS NOT AT ANY CU ELEMENT ");
    }
    for (int j = 1; j <= curves.ncurvel; ++j) {
        const std::string head = "CU ELEMENT " + format::integer(j, 3);
        float d = 0.0f;
        // d is filled for use only when the call returns true; otherwise the element is reported
        // as lying in another aquifer.
        if (isTrue(lftrcurvdist(j, p, d))) {
            const float w = trcuwidth(j, p);
            // The last number is the width relative to half the element's length: a width of 2 on
            // a length of 100 gives 0.04.
            line(head + " DISTANCE TO ELT/WIDTH " + format::e13(d) + format::e13(w) +
                 format::e13(w / (0.5f * curves.curvlength[static_cast<std::size_t>(j)])));
        } else {
            line(head + " NOT IN SAME AQUIFER AS (X,Y,Z)");
        }
    }
    return MenuStep::Stay;
}

const Menu& traceCheckMenu() {
    // Built once, at the first call, and reused at later visits.
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN TRACE CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN TRACE CHECK+++"},
        .keepsParentPath = true,
        .header =
            [] {
                // The layer number is read whenever the header is printed, not when the menu is
                // built, so it follows a change of layer.
                luwrite(kMessages, {"\\\\\\  Module=CHECK; Layer=" + i4(mngetlayer()) +
                                        "   Level=2    Routine=TRACE CHECK     ///",
                                    "<FUNCTIONS>(X,Y,Z)<CURVILINEAR>(X,Y,Z)<ELEMENTS><RETURN>"});
            },
        .commands = {{"FUNC", functionsCommand},
                     {"ELEM", elementsCommand},
                     {"CURV", curvilinearCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

// Both flags start clear because readCheckPoint refuses a point when either is set, and one left
// by an earlier command would count against the new one.
void trcheck() {
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    // Has to come before the menu, since the commands use the tracer's step sizes through minstep
    // and trsmallstep.
    trscalesteps();
    traceCheckMenu().run();
}

// Resets only the remembered point; the element buffers and tracer settings in QvTr stay as they
// are.
void trcheckreset() {
    traceCheckPoint = {};
}

}  // namespace zyfon
