/*
 * Runs the VAREL command menu, which enters area elements on polygons, sets the module's options
 * and rebuilds derived tables on leaving. An element command runs its own prompt loop; each line
 * passes through polygon, room, position, kind and value checks before the store functions append
 * to the shared record `QvQv`. Nothing is counted there until the checks pass, except a newly
 * opened polygon, which a refused line drops again. Stored elements and several settings raise
 * `qvSetUpDue`, and RETURN then calls `qvsetupwork`. Resistivities come from the line or the
 * aquitard, so the latter must be entered first where lines leave them out.
 */
#include "engine/elements/varel/varel_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/main_context.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/workspace.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/varel/varel_blocks.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_menu.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

using R = QvQvRecord;

constexpr std::string_view kQvParameterMessage = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL+++";
constexpr std::string_view kQvHelpFile = "QvVaIn.hlp";
// Both keyword lists, positions 1 to 36.
constexpr std::string_view kQvKeywords =
    "GIVE RESI MRES LEAK HELP RMLT FTER DRAW RETU RESE COMM BOTT TOP LKUP THIC PORO LAYE SBFA "
    "POLY FAR TERM ROOT FCTE CFAR ZMFA NODE DELT FZMT APPR APTE OVER EXTR EXAC PARE PUTA STOR $";
// These are 1-based positions in `kQvKeywords`, as `matchkey` reports them: DELT is the 27th word,
// EXTR the 32nd and LAYE the 17th. A word inserted earlier in the list shifts them, and the point
// prompt would then act on the wrong command.
enum QvKeyword : std::int32_t { kQvDelt = 27, kQvExtr = 32, kQvLaye = 17 };

// A free line starts with X,Y and goes to the varel polygon opened last. A keyed line starts with
// a polygon's key, which moves X,Y and the values one word to the right.
enum class QvMode { kFree = 1, kKeyed = 2 };

// Kept for the whole run.
std::array<double, R::kBoundaries + 1> qvThicknessDefault{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
// Both default arrays are indexed by the separating boundary, which counts from 1, so slot 0 is
// not used by `qvSeparating`. The porosity changes through PORO alone, while the thickness also
// follows the last resistance or multi-resistance point stored.
std::array<double, R::kBoundaries + 1> qvPorosityDefault{0.3, 0.3, 0.3, 0.3, 0.3, 0.3};
// Switched by PARE. While on, resistance and leaky lines carry a measured head in place of
// aquitard values, and GIVE and MRES are refused.
bool qvEstimation = false;
// The layer in which measured heads of estimation points are taken. 0 means not chosen yet: the
// first entry into the menu replaces it with the current layer, and LAYE changes it later.
std::int32_t qvEstimationLayer = 0;

// One visit.
std::int32_t qvEntryCount = 0;
// The set-up must run at RETURN: a setting that needs it changed, the module was reset or an
// element was stored (the counts alone miss a reset followed by as many new elements).
bool qvSetUpDue = false;
// Both flags are cleared at each entry into the menu and handed to `elementleakywarnings` with
// every leaky point line.
bool qvWarnedTop = false;
bool qvWarnedBottom = false;
// Refreshed from `mngetlayer` at entry and by the menu's `beforePass` hook. LAYE typed at a point
// prompt does not change it; there it sets only the estimation layer or ends the prompt.
std::int32_t qvMenuLayer = 1;
// Raised by EXTR at a point prompt and cleared by `beforePass`. It becomes the flag of each stored
// point and, with estimation on, sends resistance and leaky lines to the estimation points
// instead.
bool qvExtra = false;

// Boundary b lies between layers b and b + 1. From layer 3 the result is 2 when leaky elements go
// at the top and 3 when they go at the bottom. The ends are clamped: layer 1 looking up gives 1,
// and the lowest layer looking down gives the last boundary.
std::int32_t qvSeparating() {
    if (isTrue(QvQv.lqvleakyup)) return qvMenuLayer > 1 ? qvMenuLayer - 1 : 1;
    return qvMenuLayer < R::kLayers ? qvMenuLayer : R::kBoundaries;
}

// The side that TOP or BOTT chose, 1 for the top and 2 for the bottom of the layer. It is the
// first index of the per-side count tables, so the two numbers cannot be swapped freely.
std::int32_t qvBoundary() {
    return isTrue(QvQv.lqvtop) ? 1 : 2;
}

// Prints the command summary for the evaluation in force: the approximate one offers APTERMS and
// OVERFOLD, the exact one offers the root, expansion and tolerance settings instead.
void qvHeader() {
    const std::string layer = format::integer(qvMenuLayer, 4);
    if (isTrue(QvQv.lqvapprox)) {
        luwrite(kMessages,
                {"\\\\\\  Module=VAREL ELEMENT; Layer=" + layer +
                     " Level=1, Routine:INPUT APPROXIMATE ///",
                 "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)[<LRES>/<RRES>]<HELP>",
                 "<GIVEN>[<POLY>/<CONSTANT>[<POLY>]]<LEAK>[POLY]<RESISTANCE>[POLY]<MRES>[POLY]",
                 "<STORAGEVAREL>[POLY]<PUTAT><POLYGON>[/KEY]",
                 "<APTERMS>(N)<OVERFOLD>(N)<FAR>(FACTOR)<FTERMS>(N)NODETOL>[TOL]",
                 "<THICKNESS>(H)<POROSITY>(n)<HELP><RESET><RETURN>",
                 "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<STORAGE>/<ON>/<OFF>]",
                 "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]"});
        return;
    }
    luwrite(
        kMessages,
        {"\\\\\\  Module=VAREL ELEMENT; Layer=" + layer + "       Level=1   Routine:INPUT      ///",
         "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)[<LRES>/<RRES>]<ROOT>(Y1,Y2)",
         "<GIVEN>[<POLY>/<CONSTANT>[<POLY>]]<LEAK>[POLY]<RESISTANCE>[<POLY]<MRES>[POLY]",
         "<STORAGEVAREL>[POLY]<PUTAT><POLYGON>[/KEY]",
         "<THICKNESS>(H)<POROSITY>(n)<HELP><FAR>(R)<ZMFAR>(R)",
         "<CFAR>(NDIST)<TERMSLI2S>(N)<RESET><RETURN><FTERMS>(N)<FCTERMS>(N)<DMLTOL>(R)",
         "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<STORAGE>/<ON>/<OFF>]",
         "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]", "<FZMTERMS>(N)<NODETOL>[TOL]", "<APPROXIMATE><EXACT>"});
}

// Point prompts, by kind (constant elements as given points).
void qvPointPrompt(VarelKind kind, QvMode mode) {
    const bool keyed = mode == QvMode::kKeyed;
    const bool leaky = kind == VarelKind::kLeaky;
    // Leaky elements take their side from LKUP, the other kinds from TOP and BOTT, so the prompt
    // may show "top" for a leaky line while the menu is set to the bottom.
    const bool top = leaky ? isTrue(QvQv.lqvleakyup) : qvBoundary() == 1;
    // Estimation changes the expected words for resistance and leaky lines only, so only these two
    // switch to the shorter syntax and the PAR.EST title.
    const bool estimation =
        qvEstimation && (kind == VarelKind::kResistance || kind == VarelKind::kLeaky);
    std::string_view routine;
    std::string_view syntax;
    switch (kind) {
        case VarelKind::kResistance:
            routine = "e: VAREL RESISTANCE  ///";
            if (estimation) {
                syntax = keyed ? "(/KEY X,Y)[HEAD][[LABEL]]<EXTRA><COMMAND>"
                               : "(X,Y)[HEAD][LABEL]]<EXTRA><COMMAND>";
            } else {
                syntax = keyed ? "(/KEY X,Y)[RESISTIVITY,HEAD][THICKNESS][[LABEL]]<EXTRA><COMMAND>"
                               : "(X,Y)[RESISTIVITY,HEAD][THICKNESS][[LABEL]]<EXTRA><COMMAND>";
            }
            break;
        case VarelKind::kMultiResistance:
            routine = "e:VAREL MULTI-RESIST.///";
            syntax = keyed ? "(/KEY X,Y,RES1,RES2,SEP HEAD,HEAD1,HEAD2)[THICK][[LABEL]]<EXTRA>"
                             "<COMMAND>"
                           : "(X,Y)<COMMAND>";
            break;
        case VarelKind::kLeaky:
            routine = "e: AREL LEAKY         ///";
            if (estimation) {
                syntax = keyed ? "(/KEY X,Y)[[LABEL]]<EXTRA><COMMAND>"
                               : "(X,Y)[[LABEL]]<EXTRA><COMMAND>";
            } else {
                syntax = keyed ? "(/KEY X,Y)[RESISTIVITY,POROSITY/POROSITY][[LABEL]]<EXTRA>"
                                 "<COMMAND>"
                               : "(X,Y)[RESISTIVITY,POROSITY/POROSITY][[LABEL]]<EXTRA><COMMAND>";
            }
            break;
        case VarelKind::kStorage:
            routine = "e: VAREL STORAGE     ///";
            syntax = keyed ? "(/KEY X,Y)[[LABEL]]<COMMAND>" : "(X,Y)[[LABEL]]<EXTRA><COMMAND>";
            break;
        case VarelKind::kGiven:
            routine = "e: VAREL GIVEN       ///";
            syntax = keyed ? "(/KEY,X,Y,DISCHARGE/UNIT AREA)[[LABEL]]<COMMAND>"
                           : "(X,Y,DISCHARGE/UNIT AREA)[[LABEL]]<COMMAND>";
            break;
    }
    const std::string module =
        estimation ? "\\\\\\Module=VAREL PAR.EST;" : "\\\\\\Module=VAREL ELEMENT;";
    luwrite(kMessages,
            {module + (top ? "top" : "bot") + " Layer=" + format::integer(qvMenuLayer, 2) +
                 " Level=1 Routin" + std::string(routine),
             syntax});
}

// Opens a varel polygon on stored polygon `polygon` of the current layer; false (with the side
// message) when it has more than 100 sides, or (with its own message) when it bounds no area.
bool qvOpenPolygon(std::int32_t polygon) {
    // Both checks come before `qvnewpolygon`, so a refused polygon leaves the varel polygon count
    // as it was. Callers afterwards use `ncont` as the index of the polygon just opened.
    if (bnnsides(polygon) > R::kMaxNodes) {
        luwrite(kErrors, {"+++THE MAXIMUM NUMBER OF SIDES, " + format::integer(R::kMaxNodes, 4) +
                          " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
        return false;
    }
    if (!qvpolygonbounds(polygon)) return false;
    const std::int32_t k = qvnewpolygon(qvMenuLayer, polygon);
    // Kind 0 and boundary 0 mark a polygon without elements. The first element stored on it fills
    // in both through `qvMarkPolygon`, and later ones must agree with them.
    QvQv.jqvconttype[static_cast<std::size_t>(k)] = 0;
    QvQv.jqvcontbnd[static_cast<std::size_t>(k)] = 0;
    return true;
}

// Varel polygon k holds a point or a constant element.
bool qvPolygonUsed(std::int32_t k) {
    // The constant element is found through the polygon's own link, but ordinary points and
    // estimation points only link towards their polygon, so both lists are searched. A polygon
    // that holds only an estimation point therefore counts as used.
    if (qvgetjqvadconstcont(k) != 0) return true;
    for (std::int32_t i = 1; i <= QvQv.nel; ++i) {
        if (qvgetjqvcont(i) == k) return true;
    }
    for (std::int32_t p = 1; p <= QvQv.npa; ++p) {
        if (qvgetjqvpacont(p) == k) return true;
    }
    return false;
}

// POLY makes a stored polygon current, either one named by its key in word 2 or one entered
// through `POLYGON`, and opens a varel polygon on it. The limit on polygons is tested first, so
// that no corners are typed for a polygon that has no room.
MenuStep qvPolygonCommand() {
    PUSHGUIVARELS();
    qvsetsync(kTrue);
    if (QvQv.ncont >= R::kMaxPolygons) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF CONTOURS " + format::integer(R::kMaxPolygons, 4) +
                          " EXCEEDED+++"});
        return MenuStep::Stay;
    }
    std::int32_t polygon = 0;
    if (matchhasword(2)) {
        bnfindkey(2, polygon);
        if (isTrue(Match.LERROR) || polygon <= 0) {
            // Loads the typed key into `Match.AFILE` for the message, which shows at most its
            // first 32 characters.
            matchstring(2);
            luwrite(kErrors, {"+++POLYGON WITH KEY " +
                              std::string(Match.AFILE.view().substr(0, 32)) + " NOT FOUND+++"});
            // The message has been given here, so the error flags are cleared before control goes
            // back to the menu.
            Match.LERROR = kFalse;
            Match.LMISSING = kFalse;
            return MenuStep::Stay;
        }
    } else {
        Logical none = kTrue;
        POLYGON(2, 0, none, polygon, R::kMaxNodes);
        if (isTrue(none) || polygon <= 0) return MenuStep::Stay;
    }
    if (!qvOpenPolygon(polygon)) return MenuStep::Stay;
    QvQv.qvinputstate = polygon;
    // Forgets the last key. A keyed line that follows then opens its own varel polygon even when
    // it names this same stored polygon, and a nonzero `qvpointstate` goes on meaning the varel
    // polygon opened last.
    QvQv.qvpointstate = 0;
    return MenuStep::Stay;
}

// The control-point load: the sides of each point's polygon, summed over the points.
std::int32_t qvLoad() {
    std::int32_t load = 0;
    for (std::int32_t i = 1; i <= QvQv.nel; ++i) {
        // A polygon with 4 sides that holds 3 points adds 4 three times, so 12. Constant elements
        // are not in the sum. The varel polygon index is first turned into the stored polygon's
        // number, which is what `bnnsides` takes.
        load += bnnsides(qvgetjqvbnptrcont(qvgetjqvcont(i)));
    }
    return load;
}

void qvLoadMessage() {
    luwrite(kErrors, {"+++THE MAXIMUM VALUE OF THE SUM OF THE PRODUCTS FOR EACH 'POLYGON  OF THE",
                      "NUMBER OF CONTROL POINTS AND THE NUMBER OF SIDES, WHICH IS " +
                          format::integer(R::kMaxControlPoints, 8),
                      "IS EXCEEDED. THE LAST ENTRY IS VOID+++"});
}

void qvResistivityMessage() {
    luwrite(kErrors, {"+++YOU MUST ENTER RESISTIVITIES FIRST FOR THIS ELEMENT; PLEASE",
                      "   ENTER THE MODULE AQUITARD FOR THAT PURPOSE+++"});
}

// DELT is a keyword of the menu, and of its point prompts, that sets nothing: refused, so that a
// DELTA typed for varels (as for the aquitard's or the double-root elements' DELT) is not taken for
// done.
void qvRefuseDelta() {
    luwrite(kErrors, {"+++DELTA SETS NOTHING FOR VARELS; THE LINE IS NOT USED+++"});
}

// What one point line gives: its position, its label and its kind's values, typed or defaults.
struct QvLine {
    // Word 2 on a free line (X, Y) and word 3 on a keyed one (key, X, Y). The first value is thus
    // word `first` + 1.
    std::int32_t first = 0;   // the word before the values (Y)
    std::int32_t values = 0;  // words after Y, the label word not counted
    bool labelled = false;
    LabelText label;
    PackedLabel packed{};
    Complex z;
    double given = 0.0;
    double resistivity = 0.0;
    double head = 0.0;
    double thickness = 0.0;
    double porosity = 0.0;
    bool withValues = false;       // typed, not left to the model: resistivity and head or porosity
                                   // (estimation: a measured head)
    bool useAquitard = false;      // the resistivity (and head) taken from the aquitard
    std::int32_t seriesLines = 0;  // lines of a storage point's time series read
};

// Optional value word w: true with its value when it reads as a number; a word that does not
// is passed over when it is the line's label, else the line is refused (false, refused set).
bool qvOptional(const QvLine& line, std::int32_t w, double& value, bool& refused) {
    // Beyond the counted values the word is absent: `value` keeps the default the caller put in
    // it, and the line is not refused for it.
    if (w > line.first + line.values) return false;
    const double read = matchdouble(w);
    if (!isTrue(Match.LERROR)) {
        value = read;
        return true;
    }
    // A failed read leaves `value` alone as well. The flags are cleared so that the failure does
    // not carry over to the next word read.
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    refused = !line.labelled || !matchislabel(w);
    return false;
}

// Required value word w; refused when absent or not a number.
double qvRequired(std::int32_t w, bool& refused) {
    // Failures are gathered in `refused` instead of being reported at once, so a line with several
    // bad values gets a single message from `qvReadValues`. A successful read does not clear an
    // earlier refusal.
    const double value = matchdouble(w);
    if (isTrue(Match.LERROR) || isTrue(Match.LMISSING)) refused = true;
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    return value;
}

// A storage point's time series, step 0 .. N, read line by line (counted in the line's
// seriesLines); false (with the message) when a step line is not two numbers, or when a rate lies
// outside its input bound (the series is read to its last step first).
bool qvReadStorageSeries(std::int32_t entry, QvLine& line) {
    const Complex z = line.z;
    const std::int32_t steps = tmgetnsteps();
    auto& r = QvQv;
    BoundsCheck rates;
    // N time steps need N + 1 lines, since step 0 has its own: with N = 3 the prompt asks for
    // steps 0, 1, 2 and 3.
    for (std::int32_t s = 0; s <= steps; ++s) {
        luwrite(kMessages,
                {"TIME STEP NR " + format::integer(s, 6) + " SPECIFIC YIELD,EXTRACTION RATE"});
        // HELP and COMMENT lines are dealt with and the same step is asked for again. They do not
        // reach the counter below, which holds data lines alone.
        do {
            lureaddue(kSiteStorageSeries,
                      "TIME STEP " + std::to_string(s) + " OF A STORAGE ELEMENT");
            matchsplit();
        } while (dataLineAside(kQvHelpFile));
        // Counted before the line is checked, so a malformed line is included. `qvPointLine`
        // relies on this when it works out how many series lines are still to come.
        ++line.seriesLines;
        // A line that starts with a letter or does not hold exactly two words is rejected without
        // reading numbers from it.
        const bool two = matchnwords() == 2 && !isTrue(lfmatchletter(matchchar(1)));
        const double yield = two ? matchdouble(1) : 0.0;
        const double rate = two ? matchdouble(2) : 0.0;
        if (!two || isTrue(Match.LERROR)) {
            Match.LERROR = kFalse;
            Match.LMISSING = kFalse;
            // The count covers the failing step and those after it. With 3 steps and a bad line at
            // step 2, 3 - 2 + 1 = 2 entries are reported missing.
            luwrite(kErrors, {"+++INSUFFICIENT DATA ENTERED FOR STORAGE ELEMENT AT ",
                              format::exponent(z.real(), 13, 5, {'D', 1}) +
                                  format::exponent(z.imag(), 13, 5, {'D', 1}) + "; ENTRIES FOR " +
                                  format::integer(steps - s + 1, 6) + " TIMESTEPS ARE MISSING",
                              "ELEMENT DISCARDED+++"});
            return false;
        }
        // An out-of-bound rate is not stored, but reading goes on. Stopping here would leave the
        // remaining step lines to be taken as point lines or commands.
        if (!rates.value(kRateBound, rate).passed()) continue;
        // Columns count from 1, so step s sits in column s + 1 and step 0 in column 1.
        r.storyield[static_cast<std::size_t>(entry)][static_cast<std::size_t>(s + 1)] = yield;
        r.storrate[static_cast<std::size_t>(entry)][static_cast<std::size_t>(s + 1)] = rate;
    }
    return rates.passed();
}

// The point prompt's element: its kind, or a constant element (GIVE CONS), which takes a given
// value; the mode of its lines, the boundary of its points (storage: 1) and the separating
// boundary of leaky points.
struct QvPointContext {
    // For GIVE CONS the kind stays `kGiven`, and `constant` alone tells the two sorts of given
    // element apart.
    VarelKind kind = VarelKind::kGiven;
    bool constant = false;
    QvMode mode = QvMode::kFree;
    std::int32_t boundary = 1;
    std::int32_t separating = 1;
};

// The kind's number in the record's tables (`jqvtype`, `jqvconttype`).
constexpr std::int32_t qvKindNumber(VarelKind kind) {
    // The enumerator values themselves go into the record's tables, so renumbering `VarelKind`
    // changes what the stored numbers mean.
    return static_cast<std::int32_t>(kind);
}

// Where a point line goes: varel polygon `polygon`, the kind and boundary its element gives the
// polygon, and the polygon's sides (the control points one element adds).
struct QvEntry {
    // An index among the varel polygons, not the number of the stored polygon beneath it. Several
    // varel polygons may lie on one stored polygon.
    std::int32_t polygon = 0;
    VarelKind kind = VarelKind::kGiven;
    // For leaky elements this is the separating boundary, for the other kinds the side, 1 or 2.
    // The two are told apart by the kind stored next to it.
    std::int32_t bound = 1;
    std::int32_t sides = 0;
};

// How a phase of a point line ends: on to the next phase, refused (the point prompt stays or is
// left) or with the element stored.
enum class QvStep { kNext, kRefused, kRefusedLeave, kStored };

// The polygon a keyed line names becomes the current one; a key not seen just before opens a new
// varel polygon on it.
QvStep qvKeyedPolygon() {
    std::int32_t polygon = 0;
    bnfindkey(1, polygon);
    if (isTrue(Match.LERROR) || polygon <= 0) {
        Match.LERROR = kFalse;
        Match.LMISSING = kFalse;
        matchstring(1);
        luwrite(kErrors, {"+++POLYGON WITH KEY " + std::string(Match.AFILE.view().substr(0, 32)) +
                          " NOT FOUND+++"});
        return QvStep::kRefused;
    }
    // Consecutive lines with the same key share one varel polygon. The keys A, A, B, A open three:
    // one for the first two lines, one for B and a further one for the last A, because only the
    // latest key is remembered.
    if (polygon != QvQv.qvpointstate) {
        if (QvQv.ncont >= R::kMaxPolygons) {
            luwrite(kErrors,
                    {"+++THE MAXIMUM NUMBER OF POLYGONS, " + format::integer(R::kMaxPolygons, 4) +
                     " HAS BEEN EXCEEDED; THE 'ENTRY IS VOID+++"});
            // With the polygon table full, the prompt is left, whereas a mistyped key above keeps
            // it open for another try.
            return QvStep::kRefusedLeave;
        }
        if (!qvOpenPolygon(polygon)) return QvStep::kRefusedLeave;
        QvQv.qvpointstate = polygon;
    }
    // The position test and the count of sides use this stored polygon, while `ncont` gives the
    // varel polygon the element is put on. Both must refer to the same area.
    QvQv.qvinputstate = polygon;
    return QvStep::kNext;
}

// Room for one more point or constant element and, for a point, its control points; the model's
// count of control points is brought up to date on the way.
QvStep qvRoomFor(bool constant, std::int32_t sides) {
    // Points and constant elements have separate limits, and only the point limit is tied to
    // control points. The test runs before the position and values are read, so a full table is
    // reported first.
    if (!constant && QvQv.nel >= R::kMaxPoints) {
        luwrite(kErrors, {"+++NUMBER OF ELEMENTS EXCEEDS MAX. (" +
                          format::integer(R::kMaxPoints, 6) + "); LAST ENTRY VOID +++"});
        return QvStep::kRefused;
    }
    if (constant && QvQv.nconst >= R::kMaxConstants) {
        luwrite(kErrors, {"+++NUMBER OF CONSTANT ELEMENTS EXCEEDS MAX. (" +
                          format::integer(R::kMaxConstants, 6) + "); LAST ENTRY VOID +++"});
        return QvStep::kRefused;
    }
    // Recomputed from the stored points and not carried on from earlier lines, so points taken
    // back in the meantime no longer count.
    QvQv.nctrlpts = qvLoad();
    if (!constant && QvQv.nctrlpts + sides > R::kMaxControlPoints) {
        qvLoadMessage();
        return QvStep::kRefused;
    }
    return QvStep::kNext;
}

// X and Y, inside the current polygon, and the label the line may end with.
QvStep qvReadPosition(QvLine& line) {
    // `first` is Y's word, so X is the word before it: word 1 on a free line, word 2 on a keyed
    // one.
    line.z = matchdpoint(line.first - 1);
    if (isTrue(Match.LERROR) || isTrue(Match.LMISSING)) {
        Match.LERROR = kFalse;
        Match.LMISSING = kFalse;
        luwrite(kErrors, {kQvParameterMessage});
        return QvStep::kRefused;
    }
    // No current polygon gives the same refusal as a point outside it. The test uses the tolerance
    // that RMLT sets.
    if (QvQv.qvinputstate <= 0 ||
        !isTrue(lfbninsidepoly(line.z, QvQv.qvinputstate, QvQv.qvtolerance))) {
        luwrite(kErrors,
                {"+++CONTROL POINT OF VAREL ELEMENT OUTSIDE BOUNDARY ", "   LAST ENTRY VOID+++"});
        return QvStep::kRefused;
    }
    Logical found = kFalse;
    matchlabel(found, line.label, line.packed);
    line.labelled = isTrue(found);
    // Leaves only the words between Y and the label. A keyed line with key, X, Y, two values and a
    // label has 6 words, so 6 - 3 - 1 = 2 values. `qvReadValues` decides by this number what the
    // values mean.
    line.values = matchnwords() - line.first - (line.labelled ? 1 : 0);
    return QvStep::kNext;
}

// One kind and boundary per polygon: those its first element gave it.
bool qvPolygonTakes(const QvEntry& entry) {
    // An empty polygon accepts any kind. One that holds an element accepts only the same kind on
    // the same boundary, so a polygon with a resistance point at the top refuses one at the
    // bottom.
    const auto k = static_cast<std::size_t>(entry.polygon);
    return !qvPolygonUsed(entry.polygon) ||
           (QvQv.jqvconttype[k] == qvKindNumber(entry.kind) && QvQv.jqvcontbnd[k] == entry.bound);
}

// Runs for every stored element. After the first it writes the values already there, because
// `qvPolygonTakes` has refused anything else.
void qvMarkPolygon(const QvEntry& entry) {
    QvQv.jqvconttype[static_cast<std::size_t>(entry.polygon)] = qvKindNumber(entry.kind);
    QvQv.jqvcontbnd[static_cast<std::size_t>(entry.polygon)] = entry.bound;
}

// The values the line gives its kind after Y, the defaults of the separating boundary for those it
// leaves out; false (with the message) when one is missing or not a number.
bool qvReadValues(VarelKind kind, std::int32_t separating, QvLine& line) {
    bool refused = false;
    // Defaults go in first and a typed value overwrites them, so a value that the line leaves out
    // needs no handling further down.
    line.thickness = qvThicknessDefault[separating];
    line.porosity = qvPorosityDefault[separating];
    const std::int32_t w = line.first;
    switch (kind) {
        case VarelKind::kGiven:
            line.given = qvRequired(w + 1, refused);
            break;
        case VarelKind::kResistance:
            if (qvEstimation) {
                // In estimation the first value is the measured head. The word after it is tried
                // as a number and dropped, so that text which is neither a number nor the label
                // still refuses the line.
                line.withValues = line.values >= 1;
                if (line.withValues) line.head = qvRequired(w + 1, refused);
                double unused = 0.0;
                qvOptional(line, w + (line.withValues ? 2 : 1), unused, refused);
            } else {
                // The number of values settles their meaning. Two or more are resistivity, head
                // and an optional thickness; a single one is the thickness. After X,Y the values
                // 100,20,3 give resistivity 100, head 20 and thickness 3, while 5 alone gives
                // thickness 5 and leaves the rest to the aquitard.
                line.withValues = line.values >= 2;
                if (line.withValues) {
                    line.resistivity = qvRequired(w + 1, refused);
                    line.head = qvRequired(w + 2, refused);
                }
                qvOptional(line, w + (line.withValues ? 3 : 1), line.thickness, refused);
            }
            break;
        case VarelKind::kMultiResistance:
            qvOptional(line, w + 1, line.thickness, refused);
            break;
        case VarelKind::kLeaky:
            if (qvEstimation) {
                line.withValues = line.values >= 1;
                if (line.withValues) line.head = qvRequired(w + 1, refused);
            } else {
                // As for resistance points, a single value is the optional one: 0.25 alone is the
                // porosity, and 500,0.25 is resistivity and porosity.
                line.withValues = line.values >= 2;
                if (line.withValues) {
                    line.resistivity = qvRequired(w + 1, refused);
                    line.porosity = qvRequired(w + 2, refused);
                } else {
                    qvOptional(line, w + 1, line.porosity, refused);
                }
            }
            break;
        // A storage line has only its position. Its yields and rates follow on lines of their own,
        // read later by `qvModelValues`.
        case VarelKind::kStorage:
            break;
    }
    if (refused) luwrite(kErrors, {kQvParameterMessage});
    return !refused;
}

// The line's values as the input bounds check them.
VarelPut qvEntered(VarelKind kind, const QvLine& line) {
    // Filled before `qvModelValues` runs, so the bounds see what was typed or defaulted. A
    // resistivity or head left to the aquitard is still 0 at this point.
    VarelPut entered;
    entered.kind = qvKindNumber(kind);
    entered.position = line.z;
    entered.given = line.given;
    entered.resistivity = line.resistivity;
    entered.head = line.head;
    entered.thickness = line.thickness;
    entered.porosity = line.porosity;
    return entered;
}

// A constant element: the polygon's given strength.
void qvStoreConstant(const QvPointContext& cx, const QvEntry& entry, const QvLine& line) {
    // Constant elements have their own numbering, tables and labels, apart from the varel points.
    // They add no control points, so `nctrlpts` stays as it is.
    qvMarkPolygon(entry);
    const std::int32_t k = entry.polygon;
    const std::int32_t c = ++QvQv.nconst;
    lfqvputconstvalue(c, line.given);
    lfqvputconstpos(c, line.z);
    // The count per side and layer goes up first, and the new count is the slot that receives the
    // element's number.
    const std::int32_t n =
        ++QvQv.nptrsc[static_cast<std::size_t>(cx.boundary)][static_cast<std::size_t>(qvMenuLayer)];
    lfqvputjqvptrsc(n, qvMenuLayer, cx.boundary, c);
    // The element and its polygon point at each other. The link from the polygon is what
    // `qvPolygonUsed` looks at, so both must be written.
    lfqvputjqvcontc(c, k);
    lfqvputjqvadconstcont(k, c);
    QvQv.labelc[static_cast<std::size_t>(c)] = line.labelled ? line.packed : R::kBlankLabel;
}

// A parameter-estimation point (a resistance or leaky line after EXTR, estimation on): its
// measured head, or the model's head there when the line gives none.
QvStep qvStoreEstimationPoint(const QvPointContext& cx, const QvEntry& entry, const QvLine& line) {
    // Estimation points have their own limit and tables. They are not counted in `nel`, and
    // `qvpointapart` and `qvModelValues` are not reached for them.
    if (QvQv.npa >= R::kMaxEstimationPoints) {
        luwrite(kErrors, {"+++THE MAXIMUM NUMBER OF PARAMETER ESTIMATION POINTS " +
                              format::integer(R::kMaxEstimationPoints, 4),
                          "HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
        return QvStep::kRefused;
    }
    const std::int32_t k = entry.polygon;
    const std::int32_t p = ++QvQv.npa;
    auto& count =
        QvQv.npaptr[static_cast<std::size_t>(cx.boundary)][static_cast<std::size_t>(qvMenuLayer)];
    ++count;
    lfqvputpapos(line.z, p);
    // The layer of the measured head, which may differ from the menu's layer: LAYE at the point
    // prompt moves this one alone. The count above is kept under the menu's layer.
    lfqvputpalayer(qvEstimationLayer, p);
    lfqvputjqvpacont(p, k);
    lfqvputpavalue(line.withValues ? line.head : mnheadcorrection(qvEstimationLayer, line.z), p);
    lfqvputpepoly(k, toLogical(qvEstimation));
    qvMarkPolygon(entry);
    QvQv.nctrlpts += entry.sides;
    somodelchanged();
    return QvStep::kStored;
}

// What the model gives a point whose line leaves out its values (the aquitard's resistivity, and
// head), the defaults its values become, and a storage point's time series, read from the lines
// that follow.
QvStep qvModelValues(const QvPointContext& cx, VarelKind kind, QvLine& line) {
    // Numbers the face of the layer: the top of layer 2 gives 2 + 1 - 1 = 2 and its bottom gives
    // 3, which is also the top of layer 3.
    const std::int32_t level = qvMenuLayer + cx.boundary - 1;
    const ComplexF zs(line.z);
    switch (kind) {
        case VarelKind::kGiven:
            break;
        case VarelKind::kResistance:
            if (!qvEstimation) {
                // Remembered with the point, so that a resistivity taken from the aquitard can be
                // told from one that was typed.
                line.useAquitard = !line.withValues;
                if (line.useAquitard) {
                    line.resistivity = mnrresistancesp(qvMenuLayer, level, zs, 0.0f);
                    line.head = mnfixedheadsp(qvMenuLayer, level, zs, 0.0f);
                }
                // Holds for a typed 0 as well as for an aquitard without resistivity at this
                // place. Either way the prompt is left, since the message sends the user to
                // another module.
                if (line.resistivity == 0.0) {
                    qvResistivityMessage();
                    return QvStep::kRefusedLeave;
                }
                // The thickness becomes the default of this boundary, so lines that follow may
                // leave it out: after a line with thickness 3, the next one without a thickness
                // also gets 3.
                qvThicknessDefault[cx.separating] = line.thickness;
            } else if (!line.withValues) {
                line.head = mnfixedheadsp(qvMenuLayer, level, zs, 0.0f);
            }
            break;
        case VarelKind::kMultiResistance:
            qvThicknessDefault[cx.separating] = line.thickness;
            break;
        case VarelKind::kLeaky:
            if (!qvEstimation) {
                line.useAquitard = !line.withValues;
                if (line.useAquitard) {
                    // Boundary b is face b + 1 in this numbering: leaking down from layer 2 or up
                    // from layer 3 both use boundary 2 and ask for face 3.
                    line.resistivity = mnlresistancesp(qvMenuLayer, cx.separating + 1, zs, 0.0f);
                }
                if (line.resistivity == 0.0) {
                    qvResistivityMessage();
                    return QvStep::kRefusedLeave;
                }
            }
            break;
        case VarelKind::kStorage:
            // These tests come before the series is read, so a point refused by them has consumed
            // none of its step lines.
            if (isTrue(lftmnosteps())) return QvStep::kRefused;
            if (QvQv.nstor >= R::kMaxStorageEntries) {
                luwrite(kErrors,
                        {"+++NUMBER OF STORAGE ELEMENTS EXCEEDS MAX. (" +
                         format::integer(R::kMaxStorageEntries, 6) + "); LAST ENTRY VOID +++"});
                return QvStep::kRefused;
            }
            if (tmgetnsteps() > R::kMaxTimeLevel) {
                luwrite(kErrors, {"+++NUMBER OF TIMESTEPS EXCEEDS MAX. (" +
                                  format::integer(R::kMaxTimeLevel, 6) + "); LAST ENTRY VOID +++"});
                return QvStep::kRefused;
            }
            // The series goes into the entry after the last counted one. `nstor` rises only in
            // `qvStorePoint`, so a refused series leaves the counted entries alone and the next
            // storage point overwrites it.
            if (!qvReadStorageSeries(QvQv.nstor + 1, line)) return QvStep::kRefused;
            break;
    }
    return QvStep::kNext;
}

// Varel point nel + 1 with its values, in the tables of its kind, side and layer.
void qvStorePoint(const QvPointContext& cx, const QvEntry& entry, const QvLine& line) {
    // Reached once the checks have passed, because nothing below can refuse the point. The limits
    // tested in `qvRoomFor` and `qvModelValues` are what keep the indexes within the tables.
    const std::int32_t i = QvQv.nel + 1;
    const std::int32_t k = entry.polygon;
    QvQv.nel = i;
    lfqvputjqvcont(i, k);
    lfqvputjqvtype(i, qvKindNumber(entry.kind));
    lfqvputptflag(i, toLogical(qvExtra));
    lfqvputpos(i, line.z);
    qvnewpoint(i);
    lfqvputpepoly(k, toLogical(qvEstimation));
    qvMarkPolygon(entry);
    // Adds the point to the list of its kind for this side and layer. The count is raised first,
    // so the lists start at slot 1 and the count is also the last slot used.
    auto append = [&](R::PerSide<std::int32_t>& count,
                      Logical (*put)(std::int32_t, std::int32_t, std::int32_t, std::int32_t)) {
        std::int32_t& n =
            count[static_cast<std::size_t>(cx.boundary)][static_cast<std::size_t>(qvMenuLayer)];
        put(++n, qvMenuLayer, cx.boundary, i);
    };
    switch (entry.kind) {
        case VarelKind::kGiven:
            ++QvQv.ngiven;
            lfqvputgiven(i, line.given);
            append(QvQv.nptrs, lfqvputjqvptrs);
            break;
        case VarelKind::kResistance:
            ++QvQv.nunknown;
            append(QvQv.nptrr, lfqvputjqvptrr);
            lfqvputres(i, 1, line.resistivity);
            lfqvputhead(i, 1, line.head);
            if (!qvEstimation) {
                lfqvputuseat(i, toLogical(line.useAquitard));
                lfqvputthickness(i, line.thickness);
            }
            break;
        case VarelKind::kMultiResistance:
            ++QvQv.nunknown;
            append(QvQv.nptrmr, lfqvputjqvptrmr);
            lfqvputthickness(i, line.thickness);
            break;
        case VarelKind::kLeaky: {
            ++QvQv.nunknown;
            // Leaky points are listed by separating boundary, not by side and layer: one entered
            // from layer 2 downwards and one from layer 3 upwards land in the same list, that of
            // boundary 2.
            const std::int32_t n = ++QvQv.nptrl[static_cast<std::size_t>(cx.separating)];
            lfqvputjqvptrl(n, cx.separating, i);
            if (!qvEstimation) {
                lfqvputuseat(i, toLogical(line.useAquitard));
                lfqvputres(i, 1, line.resistivity);
                lfqvputporosity(i, line.porosity);
            }
            // A leaky element at the bottom of the layer needs a layer below it. From layer 2 in a
            // two-layer aquifer this calls `aqchecklayer` for layer 3.
            if (cx.separating == qvMenuLayer && aqnlayers() < qvMenuLayer + 1) {
                aqchecklayer(qvMenuLayer + 1);
            }
            break;
        }
        case VarelKind::kStorage: {
            ++QvQv.nunknown;
            // Must yield the same entry that `qvModelValues` filled, `nstor` + 1. Storing anything
            // else that raises `nstor` in between would tie the point to the wrong series.
            const std::int32_t t = ++QvQv.nstor;
            QvQv.storstrength[static_cast<std::size_t>(t)] = 0.0;
            const auto l = static_cast<std::size_t>(qvMenuLayer);
            const auto j = static_cast<std::size_t>(++QvQv.storcount[l]);
            // The two lists run in parallel: slot j of a layer gives a point's number in one and
            // its time series entry in the other.
            QvQv.storpoints[l][j] = i;
            QvQv.storentries[l][j] = t;
            if (!qvEstimation) lfqvputuseat(i, kFalse);
            break;
        }
    }
    // Points of given strength add no unknown to be solved for, so they do not report a changed
    // model here.
    if (entry.kind != VarelKind::kGiven) somodelchanged();
    QvQv.label[static_cast<std::size_t>(i)] = line.labelled ? line.packed : R::kBlankLabel;
    // Keeps the total current without another pass over the points; the next line's `qvRoomFor`
    // computes it afresh.
    QvQv.nctrlpts += entry.sides;
}

// The phases of one point line: the polygon, room in the model, the position and label, the
// polygon's kind, the values and their bounds, then the element stored (a constant element, an
// estimation point, or a point with what the model gives it).
QvStep qvReadPointLine(const QvPointContext& cx, QvLine& line) {
    line.first = cx.mode == QvMode::kKeyed ? 3 : 2;
    if (cx.mode == QvMode::kKeyed) {
        if (const QvStep step = qvKeyedPolygon(); step != QvStep::kNext) return step;
    }
    const VarelKind kind = cx.constant ? VarelKind::kGiven : cx.kind;
    // Built after the keyed polygon is dealt with, because that step may open a new varel polygon
    // and so change both `ncont` and the current stored polygon.
    const QvEntry entry{.polygon = QvQv.ncont,
                        .kind = kind,
                        .bound = kind == VarelKind::kLeaky ? cx.separating : cx.boundary,
                        .sides = bnnsides(QvQv.qvinputstate)};
    if (const QvStep step = qvRoomFor(cx.constant, entry.sides); step != QvStep::kNext) {
        return step;
    }
    if (const QvStep step = qvReadPosition(line); step != QvStep::kNext) return step;
    if (!qvPolygonTakes(entry)) {
        luwrite(kErrors, {kQvParameterMessage});
        return QvStep::kRefused;
    }
    if (!qvReadValues(kind, cx.separating, line)) return QvStep::kRefused;
    // Bounds are tested ahead of each way of storing, so constant elements and estimation points
    // are held to them too.
    if (!qvwithinbounds(qvEntered(kind, line))) return QvStep::kRefused;
    if (cx.constant) {
        qvStoreConstant(cx, entry, line);
        return QvStep::kStored;
    }
    // Both switches are needed. With estimation on but without EXTR, a resistance or leaky line
    // stores an ordinary varel point.
    if (qvEstimation && qvExtra && (kind == VarelKind::kResistance || kind == VarelKind::kLeaky)) {
        return qvStoreEstimationPoint(cx, entry, line);
    }
    // Only ordinary varel points have to pass this test against the polygon's other points;
    // constant elements and estimation points have left by now.
    if (!qvpointapart(entry.polygon, line.z)) return QvStep::kRefused;
    // Comes last before storing because a storage point reads further input lines here. Checks
    // placed after it would refuse a point whose series has already been typed.
    if (const QvStep step = qvModelValues(cx, kind, line); step != QvStep::kNext) return step;
    qvStorePoint(cx, entry, line);
    return QvStep::kStored;
}

// One point line at a point prompt; `stored` tells whether it stored an element. Returns true when
// the point prompt is to be left. A refused line drops the varel polygon it opened and gives back
// the key and current polygons it found.
bool qvPointLine(const QvPointContext& cx, bool& stored) {
    stored = false;
    // An empty line is neither refused nor stored, and the prompt stays.
    if (isTrue(Match.LEMPTY)) return false;
    const std::int32_t openedBefore = QvQv.ncont;
    const std::int32_t keyBefore = QvQv.qvpointstate;
    const std::int32_t currentBefore = QvQv.qvinputstate;
    QvLine line;
    const QvStep step = qvReadPointLine(cx, line);
    if (step == QvStep::kRefused || step == QvStep::kRefusedLeave) {
        // Only a polygon opened by this line is dropped, and lowering the count is enough since it
        // was the last one. A polygon opened earlier with POLY stays, even if still empty.
        if (QvQv.ncont > openedBefore) {
            QvQv.ncont = openedBefore;
            QvQv.qvpointstate = keyBefore;
        }
        QvQv.qvinputstate = currentBefore;
        // A storage point refused owns the lines of its time series all the same.
        if (cx.kind == VarelKind::kStorage) {
            // With 3 steps the series has 4 lines. A point refused before its series owes 4 - 0 =
            // 4 lines, and one refused on the second step line owes 4 - 2 = 2.
            lupassowed(kSiteStorageRefusedSeries, tmgetnsteps() + 1 - line.seriesLines);
        }
    }
    stored = step == QvStep::kStored;
    return step == QvStep::kRefusedLeave;
}

// The element commands GIVE, RESI, MRES, LEAK and STOR.
MenuStep qvElementCommand(VarelKind kind) {
    // Works out the options of the command, then prompts for point lines until a command word or a
    // refusal that leaves the prompt. Each line is stored on its own, so elements already entered
    // stay when a later line fails.
    const bool given = kind == VarelKind::kGiven;
    if ((given || kind == VarelKind::kMultiResistance) && qvEstimation) {
        luwrite(kErrors, {"+++PARAMETER ESTIMATION IS NOT SUPPORTED FOR THIS TYPE OF ELEMENT+++"});
        return MenuStep::Stay;
    }
    PUSHGUIVARELS();
    qvsetsync(kTrue);
    QvPointContext cx{.kind = kind};
    // GIVE takes two optional words: GIVE POLY reads keyed point lines, GIVE CONS free constant
    // elements and GIVE CONS POLY keyed constant elements. The other commands accept POLY alone.
    if (given && matchhasword(2)) {
        std::int32_t option = 0;
        matchkey("CONS POLY $", 2, option);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
        if (option == 1) {
            cx.constant = true;
            if (matchhasword(3)) {
                std::int32_t keyed = 0;
                matchkey("POLY $", 3, keyed);
                if (isTrue(Match.LERROR)) return MenuStep::Stay;
                cx.mode = QvMode::kKeyed;
            }
        } else {
            cx.mode = QvMode::kKeyed;
        }
    } else if (!given && matchhasword(2)) {
        std::int32_t keyed = 0;
        matchkey("POLY $", 2, keyed);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
        cx.mode = QvMode::kKeyed;
    }
    // Free lines go to the varel polygon opened last, so one must exist. Keyed lines open their
    // own and may come first.
    if (cx.mode == QvMode::kFree && QvQv.ncont == 0) {
        luwrite(kErrors, {"+++A POLYGON MUST BE ENTERED PRIOR TO THIS COMMAND+++"});
        return MenuStep::Stay;
    }
    // Storage elements sit on side 1 whatever TOP or BOTT says. The side is fixed for the whole
    // prompt, since typing TOP or BOTT there ends it.
    cx.boundary = kind == VarelKind::kStorage ? 1 : qvBoundary();
    // Only points of given strength are subject to the rule of more than one control point;
    // constant elements are exempt.
    const bool counting = cx.kind == VarelKind::kGiven && !cx.constant;
    // Kept so that a lone given point can be taken back together with the polygon, key and due
    // set-up it brought along.
    const std::int32_t openedBefore = QvQv.ncont;
    const std::int32_t keyBefore = QvQv.qvpointstate;
    const std::int32_t currentBefore = QvQv.qvinputstate;
    const bool setUpDueBefore = qvSetUpDue;
    std::int32_t lines = 0;
    std::int32_t storedPoints = 0;
    for (;;) {
        cx.separating = qvSeparating();
        qvPointPrompt(kind, cx.mode);
        lureadcommand(kSiteVarelLines);
        matchsplit();
        const char first = matchchar(1);
        // A leading letter means a command. Point lines start with a number or, as the prompt
        // shows, with the slash of a key.
        if (isTrue(lfmatchletter(first))) {
            // HELP and COMMENT keep the point prompt, and the points of the element entered.
            if (dataLineAside(kQvHelpFile)) continue;
            std::int32_t command = 0;
            matchkey(kQvKeywords, 1, command);
            if (!isTrue(Match.LERROR)) {
                // These commands act without ending the prompt: DELT except for MRES, EXTR except
                // for GIVE, and LAYE only while estimation points are being entered, where it
                // chooses the layer of the measured heads. The same words in other cases go back
                // to the menu.
                const bool keeps = (command == kQvDelt && kind != VarelKind::kMultiResistance) ||
                                   (command == kQvExtr && !given) ||
                                   (command == kQvLaye &&
                                    (kind == VarelKind::kResistance || kind == VarelKind::kLeaky) &&
                                    qvEstimation && qvExtra);
                if (keeps) {
                    if (command == kQvDelt) qvRefuseDelta();
                    if (command == kQvExtr) qvExtra = true;
                    if (command == kQvLaye && matchhasword(2)) qvEstimationLayer = matchint(2);
                    Match.LERROR = kFalse;
                    Match.LMISSING = kFalse;
                    continue;
                }
            }
            // Fewer than two lines means at most one point was stored, so there is no more than
            // that one to undo. The message also appears when no line was typed at all.
            if (counting && lines < 2) {
                luwrite(kErrors,
                        {"+++ELEMENTS OF GIVEN STRENGTH MUST HAVE MORE THAN 1 CONTROL POINT",
                         "THIS ENTRY HAS BEEN IGNORED+++"});
                if (storedPoints == 1) {
                    // The point was the last one stored, so lowering the counts removes it from
                    // the point list and from the list of its side and layer. The strength is
                    // cleared separately, as the slot stays in the table.
                    const std::int32_t i = QvQv.nel;
                    --QvQv.nel;
                    --QvQv.ngiven;
                    --QvQv.nptrs[static_cast<std::size_t>(cx.boundary)]
                                [static_cast<std::size_t>(qvMenuLayer)];
                    lfqvputgiven(i, 0.0);
                    QvQv.nctrlpts = qvLoad();
                    // The polygon its keyed line opened holds nothing now: dropped with it.
                    if (QvQv.ncont > openedBefore && !qvPolygonUsed(QvQv.ncont)) {
                        QvQv.ncont = openedBefore;
                        QvQv.qvpointstate = keyBefore;
                        QvQv.qvinputstate = currentBefore;
                    }
                    // The model is as it was before this command: nothing more to set up.
                    qvSetUpDue = setUpDueBefore;
                }
            }
            // Hands the line that ended the prompt back to the menu, which matches it as a command
            // of its own. A word that is not a keyword goes the same way.
            return MenuStep::Rematch;
        }
        if (kind == VarelKind::kLeaky) {
            elementleakywarnings(qvMenuLayer, R::kLayers, QvQv.lqvleakyup, qvWarnedTop,
                                 qvWarnedBottom);
        }
        bool stored = false;
        const bool stop = qvPointLine(cx, stored);
        // Marked line by line, so that the set-up is due even if the prompt is later left through
        // a refusal.
        if (stored) {
            qvSetUpDue = true;
            mnmodeledited();
        }
        if (counting) {
            ++lines;
            if (stored) ++storedPoints;
        }
        if (stop) return MenuStep::Stay;
    }
}

// A setting from word 2, when present and a number; true when it was read.
bool qvReadSetting(double& target) {
    // The target changes only when a number was read. An absent or malformed word leaves the old
    // setting, and the result lets the caller decide whether the set-up is due.
    if (!matchhasword(2)) return false;
    const double value = matchdouble(2);
    if (matchflagged()) return false;
    target = value;
    return true;
}

// The same rule for whole-number settings; the type of the target selects the overload.
bool qvReadSetting(std::int32_t& target) {
    if (!matchhasword(2)) return false;
    const std::int32_t value = matchint(2);
    if (matchflagged()) return false;
    target = value;
    return true;
}

// FTER (at least 2) and FCTE (at least 1), each at most 50; the set-up must run again whenever the
// stored count changes.
MenuStep qvFarTerms(std::int32_t& target, bool constantComponent) {
    // The old value is kept for the comparison at the end. A number below the minimum is refused,
    // one above the maximum is cut down: typing 80 stores 50, and if 50 was already in force no
    // new set-up is needed.
    const std::int32_t before = target;
    std::int32_t typed = 0;
    if (!qvReadSetting(typed)) return MenuStep::Stay;
    const std::int32_t lowest = constantComponent ? 1 : R::kMinFarTerms;
    if (typed < lowest) {
        const char* name = constantComponent ? "FCTERMS" : "FTERMS";
        refusesetting(name, "BE AT LEAST " + std::to_string(lowest),
                      std::string(name) + " STAYS" + format::integer(before, 4));
        return MenuStep::Stay;
    }
    target = typed;
    if (target > R::kMaxFarTerms) {
        target = R::kMaxFarTerms;
        if (constantComponent) {
            luwrite(kErrors, {"+++THE MAXIMUM NUMBER OF TERMS IN THE FAR-FIELD EXPANSION OF "
                              "   THE CONSTANT",
                              "   COMPONENT IS " + format::integer(R::kMaxFarTerms, 6)});
        } else {
            luwrite(kErrors, {"+++THE MAXIMUM NUMBER OF TERMS IN THE FAR FIELD IS " +
                              format::integer(R::kMaxFarTerms, 6) + "+++"});
        }
    }
    if (target != before) qvSetUpDue = true;
    return MenuStep::Stay;
}

// Lists the enabled kinds by name. The line order must follow the switches: two lines per kind,
// upper before lower, with storage last because it has a switch of its own.
void qvDrawReport() {
    static constexpr std::array<std::string_view, 9> kQvDrawLines = {
        "DRAWING OF GIVEN ELEMENTS ON UPPER BOUNDARY ENABLED",
        "DRAWING OF GIVEN ELEMENTS ON LOWER BOUNDARY ENABLED",
        "DRAWING OF RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
        "DRAWING OF RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED",
        "DRAWING OF MULTI-RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
        "DRAWING OF MULTI-RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED",
        "DRAWING OF LEAKY ELEMENTS ON UPPER BOUNDARY ENABLED",
        "DRAWING OF LEAKY ELEMENTS ON LOWER BOUNDARY ENABLED",
        "DRAWING OF STORAGE ELEMENTS ENABLED"};
    bool any = false;
    for (std::size_t n = 0; n < kQvDrawLines.size(); ++n) {
        const Logical on = n < R::kDrawSwitches ? QvQv.drawSwitches[n] : QvQv.drawStorage;
        if (!isTrue(on)) continue;
        luwrite(kMessages, {kQvDrawLines[n]});
        any = true;
    }
    if (!any) luwrite(kMessages, {"DRAWING OF VAREL ELEMENTS DISABLED"});
}

// Without a word after DRAW the switches stay and only the report is printed. ON or OFF alone sets
// all of them, storage included.
MenuStep qvDraw() {
    if (matchhasword(2)) {
        std::int32_t what = 0;
        matchkey("GIVE RESI MRES LEAK STOR OFF ON $", 2, what);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
        if (what == 6 || what == 7) {
            QvQv.drawSwitches.fill(toLogical(what == 7));
            QvQv.drawStorage = toLogical(what == 7);
        } else {
            std::int32_t where = 0;
            matchkey("TOP BOTT ALL $", 3, where);
            if (isTrue(Match.LERROR)) return MenuStep::Stay;
            if (what == 5 && where != 1) {
                luwrite(kErrors, {"+++STORAGE VARELS ARE ALWAYS ON TOP+++"});
            }
            if (!matchhasword(4)) {
                // Kind and side without ON or OFF change nothing, but the report still follows.
                matchrefuse();
            } else if (what != 5 || where != 2) {
                std::int32_t onoff = 0;
                const Logical value = lfmatchon(onoff, 4);
                if (what == 5) {
                    QvQv.drawStorage = value;
                } else {
                    for (std::int32_t side = 1; side <= 2; ++side) {
                        if (where == 3 || where == side) {
                            // Two switches per kind, upper first. The bottom of MRES has `what` 3
                            // and side 2, so 2 * 2 + 2 - 1 = 5, the sixth line of the report.
                            QvQv.drawSwitches[static_cast<std::size_t>(2 * (what - 1) + side - 1)] =
                                value;
                        }
                    }
                }
            }
        }
    }
    qvDrawReport();
    return MenuStep::Stay;
}

MenuStep qvReturn(MainContext& context) {
    // The count comparison catches elements added during the visit; the flag catches changes that
    // leave the count equal. When neither applies, the set-up is skipped and the model is not
    // marked as edited.
    if (QvQv.nel + QvQv.nconst != qvEntryCount || qvSetUpDue) {
        // Uses the caller's workspace when it supplies one and the engine's shared one otherwise;
        // the set-up writes into its elimination storage and work vector.
        Workspace& space = context.workspace != nullptr ? *context.workspace : mnworkspace();
        qvsetupwork(space.elimination, kMaxEquations, space.work);
        mnmodeledited();
    }
    return MenuStep::Leave;
}

// Needs ON or OFF. Asking for ON in a layer with variable density flow does more than refuse: it
// also switches off an estimation that was on.
MenuStep qvEstimationCommand() {
    std::int32_t onoff = 0;
    if (!matchhasword(2)) {
        matchrefuse();
        return MenuStep::Stay;
    }
    const bool on = isTrue(lfmatchon(onoff, 2));
    if (on && isTrue(lfvqactive(qvMenuLayer))) {
        luwrite(kErrors, {"+++PARAMETER ESTIMATION IS NOT SUPPORTED FOR VARIABLE DENSITY FLOW+++"});
        qvEstimation = false;
        return MenuStep::Stay;
    }
    qvEstimation = on;
    return MenuStep::Stay;
}

// Raises the flag and never lowers it, so a mistyped setting cannot cancel a set-up that an
// earlier command made due.
MenuStep qvSetUpDueWhen(bool read) {
    if (read) qvSetUpDue = true;
    return MenuStep::Stay;
}

// The menu is built once, on the first call, and reused. Its commands therefore reach the caller's
// context through the static `current`, updated on every call; a captured `context` would keep
// pointing at the first one.
const Menu& qvMenu(MainContext& context) {
    static MainContext* current = nullptr;
    current = &context;
    static const Menu menu({
        .messages = MenuMessages::tight("VAREL"),
        .entryPath = "varel#",
        .beforePass =
            [] {
                qvMenuLayer = mngetlayer();
                qvExtra = false;
            },
        .header = qvHeader,
        .commands =
            {{"GIVE", [] { return qvElementCommand(VarelKind::kGiven); }},
             {"RESI", [] { return qvElementCommand(VarelKind::kResistance); }},
             {"MRES", [] { return qvElementCommand(VarelKind::kMultiResistance); }},
             {"LEAK", [] { return qvElementCommand(VarelKind::kLeaky); }},
             {"HELP", [] { return showHelp(kQvHelpFile); }},
             // RMLT, FAR, CFAR and NODE: the kernels' tolerances and far fields, with which every
             // element entered is evaluated (the settings of the set-up make it due instead).
             {"RMLT", mnsolvesetting(
                          [] {
                              qvReadSetting(QvQv.qvtolerance);
                              // Follows the RMLT command even when no number was read. The
                              // tolerance also decides whether a control point lies inside its
                              // polygon.
                              qvinsideclear();
                              return MenuStep::Stay;
                          },
                          QvQv.qvtolerance)},
             {"FTER", [] { return qvFarTerms(QvQv.qvfterms, false); }},
             {"DRAW", qvDraw},
             {"RETU", [] { return qvReturn(*current); }},
             {"RESE",
              [] {
                  if (isTrue(lfmatchyes(kSiteVarelReset))) {
                      qvreset();
                      qvSetUpDue = true;
                  }
                  return MenuStep::Stay;
              }},
             {"COMM", commentCommand},
             {"BOTT", [] { return chooseSide(QvQv.lqvtop, kFalse); }},
             {"TOP", [] { return chooseSide(QvQv.lqvtop, kTrue); }},
             {"LKUP",
              [] {
                  elementleakup(QvQv.lqvleakyup, "LEAKY ELEMENTS WILL BE ENTERED AT THE");
                  return MenuStep::Stay;
              }},
             {"THIC",
              [] {
                  // Sets the default of the boundary chosen by layer and LKUP at this moment. In
                  // layer 2 it goes to slot 2 for leaky elements at the bottom and to slot 1 for
                  // those at the top, so LKUP and LAYER should precede it. PORO works the same
                  // way.
                  qvReadSetting(qvThicknessDefault[static_cast<std::size_t>(qvSeparating())]);
                  return MenuStep::Stay;
              }},
             {"PORO",
              [] {
                  qvReadSetting(qvPorosityDefault[static_cast<std::size_t>(qvSeparating())]);
                  return MenuStep::Stay;
              }},
             {"LAYE",
              [] {
                  elementmenulayer(qvMenuLayer);
                  // Estimation points follow the menu to the new layer unless the command was
                  // refused; EXTR and LAYE at a point prompt can then choose another.
                  if (!matchflagged()) qvEstimationLayer = qvMenuLayer;
                  return MenuStep::Stay;
              }},
             {"SBFA",
              [] {
                  double value = 0.0;
                  // The record holds half of what is typed: SBFA 3 stores 1.5.
                  if (qvReadSetting(value)) QvQv.qvsbfactor = value / 2.0;
                  return MenuStep::Stay;
              }},
             {"POLY", qvPolygonCommand},
             {"FAR", mnsolvesetting(
                         [] {
                             qvReadSetting(QvQv.qvfarfactor);
                             return MenuStep::Stay;
                         },
                         QvQv.qvfarfactor)},
             {"TERM",
              [] {
                  qvReadSetting(QvQv.qvmaxseriesterms);
                  return MenuStep::Stay;
              }},
             {"ROOT",
              [] {
                  // Y1 may be given alone, in which case Y2 keeps its value. Changing either one
                  // is enough to make the set-up due.
                  bool read = false;
                  if (matchhasword(2)) {
                      const double y1 = matchdouble(2);
                      if (!matchflagged()) {
                          QvQv.qvrooty1 = y1;
                          read = true;
                      }
                  }
                  if (matchhasword(3) && !matchflagged()) {
                      const double y2 = matchdouble(3);
                      if (!matchflagged()) {
                          QvQv.qvrooty2 = y2;
                          read = true;
                      }
                  }
                  return qvSetUpDueWhen(read);
              }},
             {"FCTE", [] { return qvFarTerms(QvQv.qvfcterms, true); }},
             {"CFAR", mnsolvesetting(
                          [] {
                              qvReadSetting(QvQv.qvcfarfactor);
                              return MenuStep::Stay;
                          },
                          QvQv.qvcfarfactor)},
             {"ZMFA", [] { return qvSetUpDueWhen(qvReadSetting(QvQv.qvfarfactor2)); }},
             {"NODE", mnsolvesetting(
                          [] {
                              if (matchhasword(2)) {
                                  qvReadSetting(QvQv.qvseriestol);
                              } else {
                                  // The node tolerance's report is on OUTPUT; DRAW's and
                                  // LKUP's go to MESSAGES with the menu's headers.
                                  luwrite(kOutput,
                                          {"TOLERANCE FOR NODES AS FRACTION OF LENGTH OF SIDE" +
                                           format::exponent(QvQv.qvseriestol, 13, 5, {'E', 1})});
                              }
                              return MenuStep::Stay;
                          },
                          QvQv.qvseriestol)},
             {"DELT",
              [] {
                  qvRefuseDelta();
                  return MenuStep::Stay;
              }},
             {"FZMT", [] { return qvSetUpDueWhen(qvReadSetting(QvQv.qvfzmterms)); }},
             {"APPR",
              [] {
                  // Makes the set-up due without asking whether the approximate evaluation was
                  // already in force; EXACT does the same.
                  QvQv.lqvapprox = kTrue;
                  return qvSetUpDueWhen(true);
              }},
             {"APTE",
              [] {
                  std::int32_t typed = 0;
                  if (!qvReadSetting(typed)) return MenuStep::Stay;
                  // The record holds one less than the number typed, with 1 as the least: 5 stores
                  // 4, 2 stores 1, and 1 also stores 1. A typed 0 gives -1 and is refused, as is
                  // anything that exceeds the maximum after the subtraction.
                  const std::int32_t terms = typed - 1 == 0 ? 1 : typed - 1;
                  if (terms < 1 || terms > QvQvRecord::kMaxApproximateTerms) {
                      refusesetting("APTERMS",
                                    "LIE BETWEEN 1 AND " +
                                        std::to_string(QvQvRecord::kMaxApproximateTerms + 1),
                                    "APTERMS STAYS" + format::integer(QvQv.qvapterms + 1, 4));
                      return MenuStep::Stay;
                  }
                  QvQv.qvapterms = terms;
                  return qvSetUpDueWhen(true);
              }},
             {"OVER",
              [] {
                  double unused = 0.0;
                  return qvSetUpDueWhen(qvReadSetting(unused));
              }},
             {"EXTR",
              [] {
                  std::int32_t result = 0;
                  lfmatchon(result, 2);
                  return MenuStep::Stay;
              }},
             {"EXAC",
              [] {
                  QvQv.lqvapprox = kFalse;
                  return qvSetUpDueWhen(true);
              }},
             {"PARE", qvEstimationCommand},
             {"PUTA",
              [] {
                  qvpedatapoints();
                  return MenuStep::Stay;
              }},
             {"STOR", [] { return qvElementCommand(VarelKind::kStorage); }}},
    });
    return menu;
}

}  // namespace

// Tells whether a new number of time steps suits the storage series already held, whose tables end
// at `kMaxTimeLevel`. Without storage points any number passes; otherwise a refusal prints the
// number that stays in force.
bool qvstepsfit(std::int32_t steps) {
    if (QvQv.nstor == 0 || (steps >= 0 && steps <= R::kMaxTimeLevel)) return true;
    luwrite(kErrors, {"+++NSTE MUST LIE BETWEEN 0 AND " + std::to_string(R::kMaxTimeLevel) +
                          " WHILE THE MODEL HOLDS STORAGE VARELS;",
                      "   NSTE STAYS" + format::integer(tmgetnsteps(), 6) + "+++"});
    return false;
}

// Gathers the settings that differ from their starting values into a block of varel commands. A
// module left at its start values contributes no entries, so a setting added here needs a start
// constant that matches what the record begins with.
std::vector<std::string> qvsettings() {
    using format::setting;
    const QvQvRecord& r = QvQv;
    std::vector<format::Setting> given;
    // The comparison is exact on purpose of the result: a value counts as unchanged only when it
    // equals the start constant bit for number, so even a small change is written.
    const auto real = [&given](std::string_view word, double value, double atStart) {
        if (value != atStart) given.push_back({word, {setting(value, KeptAs::kDouble)}});
    };
    const auto integer = [&given](std::string_view word, std::int32_t value, std::int32_t atStart) {
        if (value != atStart) given.push_back({word, {std::to_string(value)}});
    };
    real("rmlt", r.qvtolerance, R::kToleranceAtStart);
    integer("fterms", r.qvfterms, R::kFarTermsAtStart);
    real("far", r.qvfarfactor, R::kFarFactorAtStart);
    integer("terms", r.qvmaxseriesterms, R::kSeriesTermsAtStart);
    // ROOT is one command with two values, so a change in either writes both.
    if (r.qvrooty1 != R::kRootY1AtStart || r.qvrooty2 != R::kRootY2AtStart) {
        given.push_back(
            {"root", {setting(r.qvrooty1, KeptAs::kDouble), setting(r.qvrooty2, KeptAs::kDouble)}});
    }
    integer("fcterms", r.qvfcterms, R::kConstantTermsAtStart);
    real("cfar", r.qvcfarfactor, R::kConstantFarFactorAtStart);
    real("zmfar", r.qvfarfactor2, R::kPointFarFactorAtStart);
    integer("fzmterms", r.qvfzmterms, R::kPointTermsAtStart);
    real("nodetol", r.qvseriestol, R::kSeriesTolAtStart);
    if (!isTrue(r.lqvapprox)) given.push_back({"exact", {}});
    // APTERMS N gives N - 1 terms per side.
    integer("apterms", r.qvapterms + 1, R::kApproximateTermsAtStart + 1);
    return format::settingsblock("varel", given);
}

// Starts a visit: the element count is noted for the comparison at RETURN, and the due and warning
// flags are cleared. The default thicknesses and porosities, the estimation switch and its layer
// carry over from the visit before.
MenuStep qvinput(MainContext& context) {
    qvEntryCount = QvQv.nel + QvQv.nconst;
    qvSetUpDue = false;
    qvWarnedTop = false;
    qvWarnedBottom = false;
    qvMenuLayer = mngetlayer();
    if (qvEstimationLayer == 0) qvEstimationLayer = qvMenuLayer;
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    qvMenu(context).run();
    return MenuStep::Stay;
}

}  // namespace zyfon
