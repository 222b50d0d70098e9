#include "engine/trace/section_command.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/draw/drawset.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/range.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/trace/section_record.h"

namespace zyfon {

namespace {

// Grid kinds the section computes (grsetkind codes).
constexpr std::int32_t kSectionHead = 1;
constexpr std::int32_t kSectionPotential = 2;
constexpr std::int32_t kSectionPsi = 3;
constexpr std::int32_t kSectionSurface = 4;
constexpr std::int32_t kSectionLeakage = 6;
// The point count PLOT computes with when nothing has been computed.
constexpr std::int32_t kSectionPlotPoints = 500;
// Line colour and type of the section line drawn on the map.
constexpr std::int32_t kSectionLinePen = 7;
// The front end's line type of everything the menu draws into the section line set.
constexpr std::int32_t kSectionLineSet = 0;
// The coordinates of a section line lie within the model's coordinate range.
constexpr auto kSectionCoordinateLimit = static_cast<float>(kCoordinateLimit);

struct SectionSettings {
    std::int32_t layerStart = 1;
    std::int32_t layerEnd = 1;
    Logical base = kTrue;              // the layer bases enter the vertical extent and the drawing
    Logical top = kTrue;               // the layer tops
    Logical surface = kFalse;          // the saturated tops (when top is off)
    Logical lowerBoundaries = kFalse;  // drawn with the layer geometry
    Logical lkup = kFalse;             // leakage through the upper boundary of each layer
    Logical computed = kFalse;         // the curves of the current settings exist
    Logical firstEntry = kTrue;        // the plan window is saved at the next entry
    // The window of the first VFAC with W of the program run.
    std::int32_t recordedWindows = 0;
    float wx1 = 0.0f, wy1 = 0.0f, wx2 = 0.0f, wy2 = 0.0f;
    // The plan window kept while the section is shown.
    float px1 = 0.0f, py1 = 0.0f, px2 = 0.0f, py2 = 0.0f;
    std::int32_t pnx = 0;
};

SectionSettings section;

std::span<float> abscissae() {
    return Grid.SEC[0];
}

std::span<float> layerValues(std::int32_t layer) {
    return QvSec.secvalue[static_cast<std::size_t>(layer - 1)];
}

std::string e146(float value) {
    return format::exponent(value, 14, 6);
}

void setCounts(std::int32_t count) {
    Grid.NSEC1 = Grid.NSEC2 = Grid.NSEC3 = count;
}

// BASE and TOP: ON sets, OFF clears, another word changes nothing (reported at the next prompt).
MenuStep onOffCommand(Logical& setting) {
    std::int32_t choice = 0;
    matchkey("ON OFF $", 2, choice);
    if (!isTrue(Match.LERROR)) setting = toLogical(choice == 1);
    return MenuStep::Stay;
}

// The value of the selected quantity of a layer at a map point; false when the grid kind is
// none the section computes (the curve then keeps what it held). On the sides and nodes of the
// aquifer's zones, the head, potential and saturated top are their limits from the point's zone,
// as in the grids.
bool quantity(std::int32_t layer, std::int32_t boundary, ComplexF p, float& value) {
    if (isTrue(Grid.LHEAD)) {
        value = mnzoneheadsp(layer, p);
    } else if (isTrue(Grid.LPOTENTIAL)) {
        value = mnzonepotentialsp(layer, p).real();
    } else if (isTrue(Grid.LPSI)) {
        value = mnzonepotentialsp(layer, p).imag();
    } else if (isTrue(Grid.LSURFACE)) {
        value = mnzonesurfacesp(layer, p);
    } else if (isTrue(Grid.LBASE)) {
        value = aqbase2sp(layer, p);
    } else if (isTrue(Grid.LLEAKAGE)) {
        value = mnleakagesp(layer, boundary, p, 0.0f);
    } else {
        return false;
    }
    return true;
}

// VFAC [FAC [W]].
MenuStep vfacCommand() {
    if (!matchhasword(2)) {
        luwrite(kOutput, {"CURRENT VALUE OF VFAC IS: " + format::e13(Grid.VFAC)});
        return MenuStep::Stay;
    }
    const float factor = matchreal(2);
    // An unreadable factor is reported at the next prompt and leaves VFAC as it was.
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    Grid.VFAC = factor;
    if (!matchhasword(3) || (matchword(3).front() != 'W' && matchword(3).front() != 'w')) {
        return MenuStep::Stay;
    }
    SectionSettings& s = section;
    if (s.recordedWindows == 0) {
        s.wx1 = Grid.X1;
        s.wy1 = Grid.Y1;
        s.wx2 = Grid.X2;
        s.wy2 = Grid.Y2;
    }
    ++s.recordedWindows;
    Grid.X1 = s.wx1;
    Grid.X2 = s.wx2;
    Grid.Y1 = s.wy1 * Grid.VFAC;
    Grid.Y2 = s.wy2 * Grid.VFAC;
    return MenuStep::Stay;
}

// The section computes and draws every layer from the lower to the higher of its two layer
// numbers; each must be one that results can come from (the first that is not is reported).
bool layersEvaluable() {
    const SectionSettings& s = section;
    for (std::int32_t layer = std::min(s.layerStart, s.layerEnd);
         layer <= std::max(s.layerStart, s.layerEnd); ++layer) {
        if (!isTrue(lfmnlayerevaluable(layer, LayerValue::kResult))) return false;
    }
    return true;
}

// COMPUTE [NR. OF POINTS].
MenuStep computeCommand() {
    std::int32_t count = Grid.NSEC1;
    if (matchhasword(2)) {
        count = matchint(2);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
    }
    if (!layersEvaluable()) return MenuStep::Stay;
    if (count > kSectionMaxPoints) {
        count = kSectionMaxPoints;
        luwrite(kErrors,
                {"+++MAX NR. OF POINTS EXCEEDED; IT IS SET TO " + format::integer(count, 4)});
    } else if (count <= 1) {
        count = 2;
        luwrite(kErrors, {"NR OF POINTS SHOULD BE GREATER THAN OR EQUAL TO TWO"});
    }
    setCounts(count);
    const SectionSettings& s = section;
    float max = 0.0f;
    float min = 0.0f;
    seccompute(s.layerStart, s.layerEnd, max, min, s.surface, s.top, s.base, s.lkup);
    luwrite(kOutput, {"MIN VAL AND MAX VAL : " + e146(min) + e146(max),
                      "YOU MAY ENTER WINDOW AND/OR VFAC PRIOR TO PLOTTING"});
    section.computed = kTrue;
    return MenuStep::Stay;
}

MenuStep plotCommand() {
    if (!layersEvaluable()) return MenuStep::Stay;
    SectionSettings& s = section;
    if (!isTrue(s.computed)) {
        setCounts(kSectionPlotPoints);
        float max = 0.0f;
        float min = 0.0f;
        seccompute(s.layerStart, s.layerEnd, max, min, s.surface, s.top, s.base, s.lkup);
        s.computed = kTrue;
    }
    SHOWGUICONTOURS(kFalse);
    SHOWGUITRACES(kFalse);
    RESETGUITOOL();
    CLEARGUISECTION();
    SETGUISECTIONMODE(kTrue);
    const float x1 = Grid.RX1S;
    const float y1 = Grid.RY1S;
    const float x2 = Grid.RX2S;
    const float y2 = Grid.RY2S;
    const Logical flip = kFalse;
    SAVEGUISECTIONWINDOW();
    grsetwindow();
    BEGINGUISECTION(kSectionLineSet);
    mndrawsection(s.layerStart, s.layerEnd, x1, y1, x2, y2, s.base, s.lowerBoundaries, s.top,
                  s.surface, flip);
    secdrawvalues(s.layerStart, s.layerEnd, flip);
    ENDGUISECTION();
    return MenuStep::Stay;
}

// SURFACE [ON/OFF]: with a word the surface setting, without one the saturated-top quantity.
MenuStep surfaceCommand() {
    if (!matchhasword(2)) {
        grsetkind(kSectionSurface);
        return MenuStep::Stay;
    }
    return onOffCommand(section.surface);
}

// LOWBOUN ON/OFF: ON sets it; OFF and another word clear it; without a word it stays.
MenuStep lowerBoundariesCommand() {
    std::int32_t choice = 0;
    matchkey("ON OFF $", 2, choice);
    if (!isTrue(Match.LMISSING)) section.lowerBoundaries = toLogical(choice == 1);
    return MenuStep::Stay;
}

// LAYER NR.START [NR.END]: each number brought into 1..6 (the layers in use are left alone;
// COMPUTE and PLOT refuse a layer the model cannot give values in).
MenuStep layerCommand() {
    SectionSettings& s = section;
    std::int32_t start = s.layerStart;
    if (matchhasword(2)) {
        start = matchint(2);
    } else {
        Match.LMISSING = kTrue;
    }
    const bool endGiven = matchhasword(3);
    const std::int32_t end = endGiven ? matchint(3) : 0;
    // An unreadable number changes neither layer (reported at the next prompt).
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    s.layerStart = aqchecklayeronly(start);
    s.layerEnd = endGiven ? aqchecklayeronly(end) : s.layerStart;
    return MenuStep::Stay;
}

MenuStep lkupCommand() {
    std::int32_t result = 0;
    section.lkup = lfmatchon(result, 2);
    mnsetleakboundary(section.lkup);
    return MenuStep::Stay;
}

MenuStep returnCommand() {
    if (isTrue(GUIFOLLOWSPATH())) return MenuStep::Leave;
    secrestorewindow();
    RESTOREGUISECTIONWINDOW();
    SHOWGUICONTOURS(kTrue);
    SHOWGUITRACES(kTrue);
    CLEARGUISECTION();
    RESETGUITOOL();
    SETGUISECTIONMODE(kFalse);
    section.firstEntry = kTrue;
    section.computed = kFalse;
    return MenuStep::Leave;
}

template <std::int32_t Kind>
MenuStep kindCommand() {
    grsetkind(Kind);
    return MenuStep::Stay;
}

const Menu& sectionMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("SECTION"),
        .entryPath = "section#",
        .header =
            [] {
                luwrite(kMessages,
                        {"\\\\\\  Module=SECTION             Level=1    Routine=INPUT             "
                         "///",
                         "<SECTION>[RX1,RY1,RX2,RY2]<WINDOW>[RX1,RY1,RX2,RY2]<VFAC>[FAC][<W>]",
                         "<LAYER>(NR.START,NR.END)<COMPUTE>(NR. OF POINTS)<HEAD><POTENTIAL><PSI>"
                         "<LEAK>",
                         "<LOWBOUN>(<ON>/<OFF>)<BASE>(<ON>/<OFF>)<TOP>(<ON>/<OFF>)'<SURFACE>(<ON>/"
                         "<OFF>)",
                         "<LKUP>(<ON>/<OFF>)<PLOT><VIEWPORT>(FACTOR)[X1,Y1]<HELP><PAGE><RETURN>"});
            },
        .commands = {{"WIND", stay<grwindow>},
                     {"VFAC", vfacCommand},
                     {"PLOT", plotCommand},
                     {"COMP", computeCommand},
                     {"SECT", stay<secline>},
                     {"BASE", [] { return onOffCommand(section.base); }},
                     {"HEAD", kindCommand<kSectionHead>},
                     {"POTE", kindCommand<kSectionPotential>},
                     {"PSI", kindCommand<kSectionPsi>},
                     {"SURF", surfaceCommand},
                     {"HELP", [] { return showHelp("SecIn.hlp"); }},
                     {"VIEW", stay<grviewport>},
                     {"PAGE", stay<dwnewpage>},
                     {"LOWB", lowerBoundariesCommand},
                     {"LAYE", layerCommand},
                     {"TOP", [] { return onOffCommand(section.top); }},
                     {"LEAK", kindCommand<kSectionLeakage>},
                     {"LKUP", lkupCommand},
                     {"RETU", returnCommand}},
    });
    return menu;
}

}  // namespace

MenuStep secinput(MainContext&) {
    if (isTrue(section.firstEntry)) {
        SAVEGUISECTIONWINDOW();
        secsavewindow();
        section.firstEntry = kFalse;
    }
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    sectionMenu().run();
    return MenuStep::Stay;
}

void secline() {
    if (!matchhasword(2)) {
        luwrite(kOutput, {"RX1S,RY1S,RX2S,RY2S=" + e146(Grid.RX1S) + e146(Grid.RY1S) +
                          e146(Grid.RX2S) + e146(Grid.RY2S)});
        secsetup();
        return;
    }
    const float x1 = matchreal(2);
    const float y1 = matchreal(3);
    const float x2 = matchreal(4);
    const float y2 = matchreal(5);
    // A line with an unreadable coordinate, or of no length (its direction is undefined), is
    // refused as a whole and the current line stays. So is a line beyond the model's coordinate
    // range, whose length overflows single precision and sends infinite pen positions.
    if (isTrue(Match.LERROR)) return;
    if (x1 == x2 && y1 == y2) {
        Match.LMISSING = kTrue;
        return;
    }
    for (const float v : {x1, y1, x2, y2}) {
        if (std::abs(v) > kSectionCoordinateLimit) {
            luwrite(kErrors,
                    {"+++THE SECTION LINE'S COORDINATES MUST LIE BETWEEN" +
                         format::exponent(-kSectionCoordinateLimit, 9, 1, {'E', 1}) + " AND" +
                         format::exponent(kSectionCoordinateLimit, 8, 1, {'E', 1}) + ";",
                     "   THE LINE IS NOT CHANGED+++"});
            return;
        }
    }
    Grid.RX1S = x1;
    Grid.RY1S = y1;
    Grid.RX2S = x2;
    Grid.RY2S = y2;
    BEGINGUISECTION(kSectionLineSet);
    dwlinecolor(kSectionLinePen);
    dwlinetype(kSectionLinePen);
    dwplot({x1, y1}, kPenMove);
    dwplot({x2, y2}, kPenLine);
    ENDGUISECTION();
    secsetup();
}

void secsetup() {
    const float dx = Grid.RX2S - Grid.RX1S;
    const float dy = Grid.RY2S - Grid.RY1S;
    Grid.SECLEN = std::sqrt(dx * dx + dy * dy);
    Grid.SECCOS = dx / Grid.SECLEN;
    Grid.SECSIN = dy / Grid.SECLEN;
    Grid.X1 = 0.0f;
    Grid.Y1 = 0.0f;
    Grid.X2 = Grid.SECLEN;
    Grid.Y2 = Grid.SECLEN;
}

void secabscissae() {
    std::int32_t count = Grid.NSEC1;
    if (count > kSectionMaxPoints) {
        count = kSectionMaxPoints;
        luwrite(kOutput, {"NUMBER OF INCREMENTS IS SET TO " + format::integer(count, 6)});
    }
    // A single point needs no spacing: it lies at the window's left edge.
    const float d = count > 1 ? (Grid.X2 - Grid.X1) / static_cast<float>(count - 1) : 0.0f;
    const std::span<float> a = abscissae();
    for (std::int32_t k = 1; k <= count; ++k) {
        a[static_cast<std::size_t>(k - 1)] = Grid.X1 + static_cast<float>(k - 1) * d;
    }
    setCounts(count);
}

void secabscissaezero() {
    secabscissae();
    std::fill(Grid.SEC[1].begin(), Grid.SEC[1].end(), 0.0f);
}

void seccompute(std::int32_t start, std::int32_t end, float& max, float& min, Logical surface,
                Logical top, Logical base, Logical lkup) {
    max = -rhuge();
    min = rhuge();
    secsetup();
    secabscissaezero();
    const std::int32_t count = Grid.NSEC1;
    const std::span<const float> a = abscissae();
    const std::span<const float> second = Grid.SEC[1];
    for (std::int32_t layer = end; layer >= start; --layer) {
        const std::int32_t boundary = isTrue(lkup) ? layer : layer + 1;
        const std::span<float> values = layerValues(layer);
        for (std::int32_t k = 1; k <= count; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            const float t = a[i];
            const ComplexF p(Grid.RX1S + t * Grid.SECCOS, Grid.RY1S + t * Grid.SECSIN);
            float value = 0.0f;
            if (quantity(layer, boundary, p, value)) values[i] = value;
            min = std::min({min, second[i], values[i]});
            if (isTrue(base)) min = std::min(min, aqbasesp(layer, p));
            max = std::max({max, second[i], values[i]});
            if (isTrue(top)) {
                max = std::max(max, aqtopsp(layer, p));
            } else if (isTrue(surface)) {
                max = std::max(max, mnsurfacesp(layer, p));
            }
        }
    }
    Grid.X1 = 0.0f;
    Grid.X2 = a[static_cast<std::size_t>(std::max(count, 1) - 1)];
    Grid.Y1 = Grid.VFAC * min;
    Grid.Y2 = Grid.VFAC * max;
}

void secdrawvalues(std::int32_t start, std::int32_t end, Logical flip) {
    for (std::int32_t layer = std::max(start, end); layer >= std::min(start, end); --layer) {
        secdrawcurve(Grid.NSEC1, abscissae(), layerValues(layer), Grid.VFAC, Grid.X2, flip);
    }
}

void secdrawcurve(std::int32_t count, std::span<const float> a, std::span<const float> v,
                  float vfac, float x2, Logical flip) {
    for (std::int32_t k = 1; k <= count; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const float x = isTrue(flip) ? x2 - a[i] : a[i];
        dwplot({x, vfac * v[i]}, k == 1 ? kPenMove : kPenLine);
    }
}

void secsavewindow() {
    SectionSettings& s = section;
    s.px1 = Grid.X1;
    s.py1 = Grid.Y1;
    s.px2 = Grid.X2;
    s.py2 = Grid.Y2;
    s.pnx = Grid.NX;
}

void secrestorewindow() {
    const SectionSettings& s = section;
    Grid.X1 = s.px1;
    Grid.Y1 = s.py1;
    Grid.X2 = s.px2;
    Grid.Y2 = s.py2;
    Grid.NX = s.pnx;
    grsetwindow();
    secabscissae();
}

void secstartstate() {
    section = SectionSettings{};
}

}  // namespace zyfon
