#include "engine/elements/areasink/areasink_menu.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/common/element_menu.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/model/registry.h"

namespace zyfon {

namespace {

// Defaults by boundary index 1..5, kept for the whole run (neither reset nor saved).
std::array<float, QvArRecord::kBoundaries + 1> arthickdef = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
std::array<float, QvArRecord::kBoundaries + 1> arpordef = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};

// Per visit.
int arMenuLayer = 1;
int arfirstnew = 1;
bool arWarnedTop = false;
bool arWarnedBottom = false;

// The leaky boundary of the active layer, also the index of the defaults.
int arLeakyBoundary() {
    if (isTrue(QvAr.arleakup)) return arMenuLayer > 1 ? arMenuLayer - 1 : 1;
    return arMenuLayer < QvArRecord::kLayers ? arMenuLayer : QvArRecord::kBoundaries;
}

int arSide() {
    return isTrue(QvAr.artop) ? 1 : 2;
}

void arMainHeader() {
    luwrite(kMessages,
            {"\\\\\\  Module=AREA ELEMENT; Layer=" + format::integer(arMenuLayer, 4) +
                 "       Level=1   Routine=INPUT  ///",
             "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<GIVEN><RESISTANCE><MRESIST.><LEAK>",
             "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<ON>/<OFF>][<TOP>/<BOT>/<ALL>][<ON>/<OFF>]",
             "<THICKNESS>(H)<POROSITY>(n)<HELP><RESET><RETURN>[<RARFAR>(R)][<RARTOL>(R)]"});
}

void arKindHeader(AreaSinkKind kind) {
    static constexpr ArByKind<std::string_view> kArRoutines{
        {AreaSinkKind::kGiven, "AREL GIVEN            ///"},
        {AreaSinkKind::kResistance, "AREL RESISTANCE       ///"},
        {AreaSinkKind::kMultiResistance, "AREL MULTI-RESISTANCE ///"},
        {AreaSinkKind::kLeaky, "AREL LEAKY            ///"},
    };
    static constexpr ArByKind<std::string_view> kArSyntax{
        {AreaSinkKind::kGiven, "(X1,Y1 X2,Y2 X3,Y3 X4,Y4 SIGMA)[[LABEL]]<COMMAND>"},
        {AreaSinkKind::kResistance,
         "(X1,Y1 X2,Y2 X3,Y3 X4,Y4,RESISTANCE,HEAD)[THICKNESS][[LABEL]]<COMMAND>"},
        {AreaSinkKind::kMultiResistance,
         "(X1,Y1 X2,Y2 X3,Y3 X4,Y4,RES1,RES2,S.HEAD,HD1,HD2)[THICK][[LABEL]]<COMMAND>"},
        {AreaSinkKind::kLeaky, "(X1,Y1 X2,Y2 X3,Y3 X4,Y4 RESISTANCE)[POROSITY][[LABEL]]<COMMAND>"},
    };
    const bool top = kind == AreaSinkKind::kLeaky ? isTrue(QvAr.arleakup) : arSide() == 1;
    luwrite(kMessages, {"\\\\\\Module=AREA ELEMENT;" + std::string(top ? "Top" : "Bot") +
                            " Layer=" + format::integer(arMenuLayer, 2) +
                            " Level=1 Routine=" + std::string(kArRoutines[kind]),
                        kArSyntax[kind]});
}

constexpr std::string_view kArHelpFile = "QvArIn.hlp";

// The next line an element is owed (due names it), asides passed over.
void arNextLine(std::string_view due) {
    do {
        lureaddue(kSiteAreaSinkFurtherLines, due);
        matchsplit();
    } while (dataLineAside(kArHelpFile));
}

// Word w read as a number when it is one; the flags stay as they were otherwise.
bool arOptionalReal(int w, float& value) {
    if (!matchhasword(w)) return false;
    const Logical error = Match.LERROR;
    const Logical missing = Match.LMISSING;
    const float x = matchreal(w);
    if (isTrue(Match.LERROR)) {
        Match.LERROR = error;
        Match.LMISSING = missing;
        return false;
    }
    value = x;
    return true;
}

// The parameters of a kind from word w of the current line; false when one is missing or bad.
bool arReadParameters(AreaSinkKind kind, int w, AreaSinkInput& in, int boundary, LabelText& label,
                      bool& labelled) {
    int next = w;
    switch (kind) {
        case AreaSinkKind::kGiven:
            in.sigma = matchreal(next++);
            break;
        case AreaSinkKind::kResistance:
            in.resistance = matchreal(next++);
            in.head = matchreal(next++);
            in.thickness = arthickdef[static_cast<std::size_t>(boundary)];
            if (!matchflagged() && arOptionalReal(next, in.thickness)) ++next;
            break;
        case AreaSinkKind::kMultiResistance:
            in.resistance = matchreal(next++);
            in.resistance2 = matchreal(next++);
            in.sepHead = matchreal(next++);
            in.head = matchreal(next++);
            in.head2 = matchreal(next++);
            in.thickness = arthickdef[static_cast<std::size_t>(boundary)];
            if (!matchflagged() && arOptionalReal(next, in.thickness)) ++next;
            break;
        case AreaSinkKind::kLeaky:
            in.resistance = matchreal(next++);
            in.porosity = arpordef[static_cast<std::size_t>(boundary)];
            if (!matchflagged() && arOptionalReal(next, in.porosity)) ++next;
            break;
    }
    if (matchflagged()) return false;
    if (matchnwords() >= next) {
        if (matchislabel(next)) {
            Logical found = kFalse;
            PackedLabel packed{};
            matchlabel(found, label, packed);
            labelled = isTrue(found);
        } else if (kind != AreaSinkKind::kGiven) {
            return false;
        }
    }
    // The conditions divide by the resistances: zero or a negative value is no resistance.
    return arusableresistances(arkindnumber(kind), in.resistance, in.resistance2);
}

// The lines of the several-line form after the first corner's: three corners and the values.
constexpr int kLinesAfterFirstCorner = 4;

// The further lines of an element of the several-line form refused after it read `read` of them:
// its own all the same (lupassowed).
void arPassRest(int read) {
    lupassowed(kSiteAreaSinkRefusedLines, kLinesAfterFirstCorner - read);
}

// One element from the current line (and, in the several-line form, the lines after it).
void arentry(AreaSinkKind kind, int boundary) {
    if (isTrue(Match.LEMPTY) || matchnwords() == 0) return;  // a comment or empty line
    const bool several = matchnwords() == 2;
    if (QvAr.nar >= QvArRecord::kMaxElements) {
        luwrite(kErrors, {"+++NUMBER OF ELEMENTS EXCEEDS MAX. (" +
                          format::integer(QvArRecord::kMaxElements, 4) + "); LAST ENTRY VOID +++"});
        if (several) arPassRest(0);
        return;
    }
    AreaSinkInput in;
    in.kind = kind;
    in.layer = arMenuLayer;
    in.side = arSide();
    in.boundary = boundary;
    int first = 9;
    // The corners as typed, and in the single precision the element keeps.
    std::array<Complex, 4> typed{};
    const auto corner = [&](std::size_t k, int word) {
        typed[k] = matchdpoint(word);
        in.corners[k] = ComplexF(typed[k]);
    };
    if (several) {
        int read = 0;  // lines read after the first corner's
        corner(0, 1);
        for (std::size_t k = 1; k < 4 && !matchflagged(); ++k) {
            arNextLine("A CORNER OF AN AREA SINK");
            ++read;
            corner(k, 1);
        }
        if (matchflagged()) {
            // A corner that does not read ends the element: the lines it owns after that one are
            // passed over.
            elementrefuseline(kArParameterMessage);
            arPassRest(read);
            return;
        }
        arNextLine("THE VALUES OF AN AREA SINK");
        first = 1;
    } else {
        for (std::size_t k = 0; k < 4; ++k) corner(k, 2 * static_cast<int>(k) + 1);
    }
    LabelText label;
    bool labelled = false;
    if (matchflagged() || !arReadParameters(kind, first, in, boundary, label, labelled) ||
        arcornersdegenerate(in.corners)) {
        const std::optional<ComplexF> merged =
            matchflagged() ? std::nullopt : singleprecisionmerge(typed);
        elementrefuseline(kArParameterMessage);
        if (merged) elementsingleprecisionline(*merged);
        return;
    }
    // Before the layer below a leaky element is brought into use.
    if (!arwithinbounds(in)) return;
    arcorners(in.corners);
    const bool convex = lfarconvexcorners(in.corners);
    if (!convex && kind != AreaSinkKind::kGiven) {
        const ComplexF c = 0.25f * (in.corners[0] + in.corners[1] + in.corners[2] + in.corners[3]);
        if (!isTrue(lfbninsidenodes(c, 4, in.corners))) {
            luwrite(kErrors, {"+++CONTROL POINT OF AREA ELEMENT OUTSIDE BOUNDARY ",
                              "   LAST ENTRY VOID+++"});
            return;
        }
    }
    if (kind == AreaSinkKind::kLeaky && boundary == arMenuLayer && aqnlayers() < arMenuLayer + 1) {
        aqchecklayer(arMenuLayer + 1);
    }
    if (arstore(in, convex, 1.0f, labelled ? &label : nullptr) == 0) return;
    if (kind == AreaSinkKind::kResistance || kind == AreaSinkKind::kMultiResistance) {
        arthickdef[static_cast<std::size_t>(boundary)] = in.thickness;
    }
}

MenuStep arInputMode(AreaSinkKind kind) {
    PUSHGUIVARELS();
    mnsetsyncof(FamilyId::kVarel, kTrue);
    return dataLineLoop(
        [kind] {
            PUSHGUIVARELS();
            arKindHeader(kind);
            lureadcommand(kSiteAreaSinkLines);
            matchsplit();
        },
        [kind] {
            if (kind == AreaSinkKind::kLeaky) {
                elementleakywarnings(arMenuLayer, QvArRecord::kLayers, QvAr.arleakup, arWarnedTop,
                                     arWarnedBottom);
            }
            arentry(kind, arLeakyBoundary());
        });
}

void arDrawReport() {
    // By drawing switch (ardrawswitch).
    static constexpr std::array<std::string_view, QvArRecord::kDrawSwitches> kArDrawLines = {
        "DRAWING OF GIVEN ELEMENTS ON UPPER BOUNDARY ENABLED",
        "DRAWING OF GIVEN ELEMENTS ON LOWER BOUNDARY ENABLED",
        "DRAWING OF RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
        "DRAWING OF RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED",
        "DRAWING OF MULTI-RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
        "DRAWING OF MULTI-RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED",
        "DRAWING OF LEAKY ELEMENTS ON UPPER BOUNDARY ENABLED",
        "DRAWING OF LEAKY ELEMENTS ON LOWER BOUNDARY ENABLED"};
    bool any = false;
    for (const AreaSinkKind kind : kArKinds) {
        for (int side = 1; side <= 2; ++side) {
            const auto k = static_cast<std::size_t>(ardrawswitch(kind, side));
            if (!isTrue(QvAr.ardrawon[k])) continue;
            luwrite(kMessages, {kArDrawLines[k]});
            any = true;
        }
    }
    if (!any) luwrite(kMessages, {"DRAWING OF AREA ELEMENTS DISABLED"});
}

// DRAW's word 2: the kinds' keywords in kind order, so that a keyword's place is its kind's number
// (kinds are numbered from 1), then OFF and ON.
constexpr std::string_view kArDrawKeys = "GIVE RESI MRES LEAK OFF ON $";
constexpr std::int32_t kArDrawOn = kArKindCount + 2;

MenuStep arDraw() {
    auto& on = QvAr.ardrawon;
    if (matchhasword(2)) {
        std::int32_t what = 0;
        matchkey(kArDrawKeys, 2, what);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
        if (!isarkind(what)) {
            on.fill(toLogical(what == kArDrawOn));
        } else {
            std::int32_t where = 0;
            matchkey("TOP BOTT ALL $", 3, where);
            if (isTrue(Match.LERROR)) return MenuStep::Stay;
            Logical value = kFalse;
            std::int32_t onoff = 0;
            const bool present = matchhasword(4);
            if (present) {
                value = lfmatchon(onoff, 4);
            } else {
                Match.LMISSING = kTrue;
                Match.LERROR = kTrue;
            }
            for (int side = 1; side <= 2; ++side) {
                if (present && (where == 3 || where == side)) {
                    on[static_cast<std::size_t>(ardrawswitch(arkindof(what), side))] = value;
                }
            }
        }
    }
    arDrawReport();
    return MenuStep::Stay;
}

// A setting from word 2, when present and a number.
MenuStep arSetReal(float& target, float factor = 1.0f) {
    if (!matchhasword(2)) return MenuStep::Stay;
    const float value = matchreal(2);
    if (!matchflagged()) target = factor * value;
    return MenuStep::Stay;
}

// RART and RARF: a distance within which a point lies on a corner, and the local radius from
// which the far form holds. A negative tolerance puts no point on a corner, where the logarithms
// of the general form are no numbers (a head at a corner NaN); a radius of 0 or less takes the far
// form at the element's own centre, its control point (the solve's strengths NaN). Neither means
// anything: they are refused with the range, and the setting stays.
struct KernelSetting {
    std::string_view name;
    float QvArRecord::*field;
    bool zeroTaken;
};
constexpr KernelSetting kCornerTolerance{"RARTOL", &QvArRecord::artol, true};
constexpr KernelSetting kFarRadius{"RARFAR", &QvArRecord::arfarfac, false};

MenuStep arKernelSetting(const KernelSetting& setting) {
    if (!matchhasword(2)) return MenuStep::Stay;
    const float value = matchreal(2);
    if (matchflagged()) return MenuStep::Stay;
    float& kept = QvAr.*setting.field;
    if (!(setting.zeroTaken ? value >= 0.0f : value > 0.0f)) {
        refusesetting(setting.name, setting.zeroTaken ? "BE AT LEAST 0" : "LIE ABOVE 0",
                      std::string(setting.name) + " STAYS" + format::e13(kept));
        return MenuStep::Stay;
    }
    kept = value;
    return MenuStep::Stay;
}

const Menu& arelMenu() {
    static const Menu menu({
        .messages = MenuMessages::spaced("AREL"),
        .entryPath = "arel#",
        .header = arMainHeader,
        .commands =
            {{"GIVE", [] { return arInputMode(AreaSinkKind::kGiven); }},
             {"RESI", [] { return arInputMode(AreaSinkKind::kResistance); }},
             {"MRES", [] { return arInputMode(AreaSinkKind::kMultiResistance); }},
             {"LEAK", [] { return arInputMode(AreaSinkKind::kLeaky); }},
             {"HELP", [] { return showHelp(kArHelpFile); }},
             // The kernel's tolerance and far-field factor hold for every area sink entered.
             {"RART", mnsolvesetting([] { return arKernelSetting(kCornerTolerance); }, QvAr.artol)},
             {"RARF", mnsolvesetting([] { return arKernelSetting(kFarRadius); }, QvAr.arfarfac)},
             {"DRAW", arDraw},
             {"RETU",
              [] {
                  if (QvAr.nar >= arfirstnew) arsetup(arfirstnew);
                  return MenuStep::Leave;
              }},
             {"RESE",
              [] {
                  if (isTrue(lfmatchyes(kSiteAreaSinkReset))) {
                      arreset();
                      arfirstnew = 1;
                  }
                  return MenuStep::Stay;
              }},
             {"COMM", commentCommand},
             {"BOTT", [] { return chooseSide(QvAr.artop, kFalse); }},
             {"TOP", [] { return chooseSide(QvAr.artop, kTrue); }},
             {"LKUP",
              [] {
                  elementleakup(QvAr.arleakup, "LEAKY ELEMENTS WILL BE ENTERED AT THE");
                  return MenuStep::Stay;
              }},
             {"THIC",
              [] { return arSetReal(arthickdef[static_cast<std::size_t>(arLeakyBoundary())]); }},
             {"PORO",
              [] { return arSetReal(arpordef[static_cast<std::size_t>(arLeakyBoundary())]); }},
             {"LAYE",
              [] {
                  elementmenulayer(arMenuLayer);
                  return MenuStep::Stay;
              }},
             {"SBFA", [] { return arSetReal(QvAr.arsbfar, 0.5f); }}},
    });
    return menu;
}

}  // namespace

std::vector<std::string> arsettings() {
    std::vector<format::Setting> given;
    if (QvAr.artol != QvArRecord::kToleranceAtStart) {
        given.push_back({"rartol", {format::setting(QvAr.artol, KeptAs::kSingle)}});
    }
    if (QvAr.arfarfac != QvArRecord::kFarFactorAtStart) {
        given.push_back({"rarfar", {format::setting(QvAr.arfarfac, KeptAs::kSingle)}});
    }
    return format::settingsblock("arel", given);
}

MenuStep arinput(MainContext&) {
    arWarnedTop = false;
    arWarnedBottom = false;
    arMenuLayer = mngetlayer();
    arfirstnew = QvAr.nar + 1;
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    arelMenu().run();
    return MenuStep::Stay;
}

}  // namespace zyfon
