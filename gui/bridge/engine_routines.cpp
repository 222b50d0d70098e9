/*
 * Makes the engine callable through C-linkage functions, turning pointers and plain integers into
 * the values, references, spans, records and Logical flags that its routines take. Data goes in
 * through the put and set calls and comes back item by item through the send and get calls, which
 * fill the caller's variables. The model itself is held by the engine and not here, so what a call
 * gives depends on the calls made before it. Array pointers carry no length, so the caller must
 * provide the sizes assumed here, such as 16 label codes and 32 key codes.
 */
#include "gui/bridge/engine_routines.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>
#include <string_view>

#include "engine/command/match.h"
#include "engine/command/redirect.h"
#include "engine/command/system.h"
#include "engine/command/workspace.h"
#include "engine/commands/entry.h"
#include "engine/commands/model_modules.h"
#include "engine/draw/display.h"
#include "engine/draw/drawset.h"
#include "engine/draw/fiplot.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/elements/aquitard/aquitard_equations.h"
#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/common/label_codes.h"
#include "engine/elements/curvilinear/curvilinear_construction.h"
#include "engine/elements/curvilinear/curvilinear_geometry.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/elements/doubleroot/doubleroot_exchange.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/elements/given/given_exchange.h"
#include "engine/elements/linesink/linesink_exchange.h"
#include "engine/elements/varel/varel_blocks.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_menu.h"
#include "engine/families/model_settings.h"
#include "engine/files/defaultgrid.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_menu.h"
#include "engine/model/density_record.h"
#include "engine/model/density_solve.h"
#include "engine/model/dispatchers.h"
#include "engine/model/input_bounds.h"
#include "engine/model/layer_check.h"
#include "engine/model/mainstate.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_store.h"
#include "engine/model/reference.h"
#include "engine/model/superblock.h"
#include "engine/numerics/dilog.h"
#include "engine/numerics/polynomial.h"
#include "engine/numerics/series.h"
#include "engine/output/map.h"
#include "engine/solver/solver_state.h"
#include "engine/trace/trace_draw.h"
#include "engine/trace/trace_module.h"
#include "frontend/console_protocol.h"
#include "gui/bridge/external.h"

using namespace zyfon;

namespace {

// The engine's flags are of type Logical and not bool, so conditions are converted here before
// they are passed on. An integer flag is first reduced to a condition by its caller, by a
// comparison with zero or a bit test.
Logical logical(bool value) {
    return toLogical(value);
}

// The capacity of the engine's grid file names.
constexpr std::size_t kGridNameLength = 80;
// The longest grid quantity name.
constexpr std::int32_t kGridStringLength = 200;
// Polygon keys and well labels.
constexpr int kKeyCodes = 32;
// A label array needs room for this many ints even when the text is shorter, since the spans built
// with this constant cover the full length whatever the label holds.
constexpr int kLabelCodes = 16;

// The fields every kind's read-back hands out.
void varelSentCommon(const VarelSent& out, int* layer, int* top, std::complex<double>* position,
                     int* overspecification, int* polygon, int* label, int* labelLength) {
    *layer = out.layer;
    *top = out.top;
    *position = out.position;
    *overspecification = isTrue(out.extra) ? 1 : 0;
    *polygon = out.key;
    // The engine's whole code array is copied, not just the part in use, so the caller's array
    // must be as long as that one. The length goes out separately.
    std::copy(out.label.begin(), out.label.end(), label);
    *labelLength = out.labelLength;
}

}  // namespace

extern "C" {

int ENGNaqnlayers() {
    return aqnlayers();
}

int ENGNaqmaxlayers() {
    return aqmaxlayers();
}

int ENGNmngetlayer() {
    return mngetlayer();
}

void ENGNmnputlayer(int* layer, bool engageUser, bool updateGui) {
    mnputlayer(*layer, logical(engageUser), logical(updateGui));
}

int ENGNmnleaklayer() {
    return mnleaklayer();
}

bool ENGNlfmnleakupper() {
    return lfmnleakupper() != 0;
}

void ENGNmnputleakboundary(int* upper, bool updateGui) {
    mnputleakboundary(*upper, logical(updateGui));
}

bool ENGNlfmnlayersready(bool writeMessages) {
    return lfmnlayersready(logical(writeMessages)) != 0;
}

int ENGNmnfirstunreadylayer() {
    return mnfirstunreadylayer();
}

// Any nonzero engine flag reads as true here, while the setter passes its integer on unchanged.
// The exact number therefore cannot be recovered through the getter.
bool ENGNaqgetsync() {
    return aqgetsync() != 0;
}

void ENGNaqsetsync(int* flag) {
    aqsetsync(*flag);
}

void ENGNaqclear() {
    aqclear();
}

void ENGNaqputlayer(int* layer, double* base, double* k, double* thickness, double* porosity,
                    int* defined) {
    aqputlayer(*layer, *base, *k, *thickness, *porosity, *defined);
}

// Dereferencing gives the engine the caller's own variables, so where it takes references it
// writes straight into them and no copy back is needed. For the same reason none of the pointers
// may be null. The arguments stand in the same order as in ENGNaqputlayer, so a layer can be read,
// changed in one value and put back.
void ENGNaqgetlayer(int* layer, double* base, double* k, double* thickness, double* porosity,
                    int* defined) {
    aqgetlayer(*layer, *base, *k, *thickness, *porosity, *defined);
}

bool ENGNlfaqlayersok(int* markDefined, int* mixedCase) {
    return lfaqlayersok(*markDefined, *mixedCase) != 0;
}

int ENGNaqnpoints() {
    return aqnpoints();
}

int ENGNaqaddpolygon(int* layer, int* polygon) {
    return aqaddpolygon(*layer, *polygon);
}

void ENGNaqaddpoint(int* kind, int* layer, int* entry, double* value, std::complex<double>* point) {
    aqaddpoint(*kind, *layer, *entry, *value, *point);
}

// An empty string means that the value is within the bound of its kind; otherwise the text is the
// engine's refusal message. It returns a std::string in spite of the C linkage, so only C++
// callers built with the same standard library can use it.
std::string ENGNaqboundrefusal(int* kind, double* value) {
    const InputBound& bound = aqpropertybound(*kind);
    if (lfwithinbound(bound, *value)) return {};
    std::string text;
    for (const std::string& line : boundmessage(bound, *value)) {
        // The line break goes in front of a line, and only once there is text, so the result has
        // none at its end: the lines "a" and "b" give "a", a break and "b".
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

void ENGNaqgetpoint(int* kind, int* layer, int* entry, int* i, double* value,
                    std::complex<double>* point) {
    aqgetpoint(*kind, *layer, *entry, *i, *value, *point);
}

// The order here is k, thickness, base, porosity, whereas the layer calls above begin with base.
// All four are double pointers, so a mix-up compiles and only shows in the values.
void ENGNaqproperties(int* layer, std::complex<double>* point, double* k, double* thickness,
                      double* base, double* porosity) {
    aqproperties(*layer, *point, *k, *thickness, *base, *porosity);
}

int ENGNaqpointlayer(int* i) {
    return aqpointlayer(*i);
}

int ENGNaqpointpolygon(int* i) {
    return aqpointpolygon(*i);
}

int ENGNaqmaxpoints() {
    return aqmaxpoints();
}

int ENGNaqmaxpolygons() {
    return aqmaxpolygons();
}

void ENGNrfput(int* layer, double* head, std::complex<double>* point, int* flag) {
    rfput(*layer, *head, *point, *flag);
}

void ENGNrfsend(int* layer, double* head, std::complex<double>* point, int* flag) {
    rfsend(*layer, *head, *point, *flag);
}

bool ENGNLfRfSet(int* layer) {
    return LfRfSet(*layer) != 0;
}

void ENGNPutRfSet(int* layer, int* flag) {
    PutRfSet(*layer, *flag);
}

bool ENGNrfgetsync() {
    return rfgetsync() != 0;
}

void ENGNrfsetsync(int* flag) {
    rfsetsync(*flag);
}

int ENGNgvnponds() {
    return gvnponds();
}

void ENGNgvsendpond(int* pond, std::complex<double>* centre, double* radius, double* rate) {
    gvsendpond(*pond, *centre, *radius, *rate);
}

void ENGNgvsenduniform(int* layer, double* rate, double* angle) {
    gvsenduniform(*layer, *rate, *angle);
}

void ENGNgvsendrain(double* rate, std::complex<double>* centre, double* a, double* b,
                    double* angle) {
    gvsendrain(*rate, *centre, *a, *b, *angle);
}

void ENGNgvdraw(int* layer) {
    gvdraw(*layer);
}

// Setup and initialize exclude each other. Setup alone gives mode 1, initialize alone gives 2, and
// neither gives 0. If both are set in a build without assertions, setup wins and the mode is 1.
void ENGNguisetup(bool setup, bool initialize) {
    if (setup && initialize) {
        aem::StopEventRecording();
        // The condition is the opposite of the one that led into this branch, so with assertions
        // on the program stops whenever it gets here. The call above has to come first, or it
        // would not run at all in that case.
        assert(!(setup && initialize));
    }
    const std::int32_t mode = setup ? 1 : (initialize ? 2 : 0);
    guisetup(mode);
}

void ENGNmnreset() {
    mnresetall();
}

void ENGNguiend() {
    guiend();
}

// The engine takes these three values as floats, so they are narrowed, passed and widened again.
// The caller's numbers can therefore change even where the engine leaves them alone: an increment
// of 0.1 comes back as about 0.1000000015. The count and the two integer flags need no such detour
// and are passed directly.
void ENGNmncontourwork(int* useDefaults, int* count, double* start, double* increment, double* end,
                       int* noGrid, int* given) {
    float startF = static_cast<float>(*start);
    float incrementF = static_cast<float>(*increment);
    float endF = static_cast<float>(*end);
    mncontourwork(logical(*useDefaults != 0), *count, startF, incrementF, endF, *noGrid, *given);
    *start = startF;
    *increment = incrementF;
    *end = endF;
}

// Takes values instead of pointers, so nothing of the caller's can change. The levels are narrowed
// to float just as in ENGNmncontourwork; with doubles, rounding could make the two disagree on the
// same input.
int ENGNmncontourcount(int useDefaults, int count, double start, double increment, double end,
                       int given) {
    return mncontourcount(logical(useDefaults != 0), count, static_cast<float>(start),
                          static_cast<float>(increment), static_cast<float>(end), given);
}

void ENGNmnresumenone() {
    mnresumenone();
}

void ENGNmntracework() {
    trinput();
}

void ENGNmntraceresumework() {
    trinputresume();
}

void ENGNmntracesectionwork() {
    trsectioninput();
}

void ENGNmngridinitdefault() {
    mngridinitdefault();
}

// Only the starting number comes from the caller. The limit is the engine's own constant, the same
// one that ENGNmnvarelwork hands on.
void ENGNmnaquitardwork(int* first) {
    atsolve(*first, kMaxEquations);
}

void ENGNmngridreaddefault() {
    mngridreaddefault();
}

// The engine takes a name as integer codes and a count, not as a string. The vector must stay
// alive until the call returns, because only a pointer to its data is passed, and taking the count
// from the vector keeps it in step with what the conversion produced.
void ENGNmngridreadfile(std::string name) {
    const std::vector<std::int32_t> codes = frontend::stringToIntString(name, kGridNameLength);
    mngridreadfile(codes.data(), static_cast<std::int32_t>(codes.size()));
}

void ENGNmngridwritefile(std::string name) {
    const std::vector<std::int32_t> codes = frontend::stringToIntString(name, kGridNameLength);
    mngridwritefile(codes.data(), static_cast<std::int32_t>(codes.size()));
}

void ENGNmatchsetfile(int* codes, int* count) {
    matchsetfile(codes, *count);
}

// The span claims kFileNameLength ints however short the directory is, so the caller's array must
// be that long. A buffer sized to the expected text is not enough.
void ENGNlugetdirectory(int* codes, int* which, int* length) {
    lugetdirectory(std::span<std::int32_t>(codes, kFileNameLength), *which, *length);
}

bool ENGNlfluoverwrite() {
    return lfluoverwrite() != 0;
}

void ENGNlusetoverwrite(bool on) {
    lusetoverwrite(logical(on));
}

bool ENGNlftrcursoron() {
    return lftrcursoron() != 0;
}

void ENGNlubeep() {
    lubeep();
}

void ENGNsoreset() {
    soreset();
}

void ENGNDRAWIN() {
    DRAWIN();
}

void ENGNdwresetpens() {
    dwresetpens();
}

bool ENGNlfdwmouse() {
    return lfdwmouse() != 0;
}

void ENGNdwsetmouse(bool* on) {
    dwsetmouse(logical(*on));
}

// A point is narrowed to single precision before it is plotted: x = 123456.789 becomes
// 123456.7890625, as floats of that size lie 1/128 apart. The caller's own point is only read and
// keeps its digits.
void ENGNdwplot(std::complex<double>* point, int* pen) {
    dwplot(ComplexF(static_cast<float>(point->real()), static_cast<float>(point->imag())), *pen);
}

void ENGNgrworldtodevice(std::complex<double>* point, int* ix, int* iy) {
    grworldtodevice(ComplexF(static_cast<float>(point->real()), static_cast<float>(point->imag())),
                    *ix, *iy);
}

// The engine fills a single-precision point, which cannot refer to the caller's double one, so a
// local takes the result. Widening it adds no digits: what comes back is still only as exact as a
// float.
void ENGNgrdevicetoworld(int* ix, int* iy, std::complex<double>* point) {
    ComplexF world;
    grdevicetoworld(*ix, *iy, world);
    *point = {world.real(), world.imag()};
}

// Reads device[0] as ix and device[1] as iy and gives the point as the return value. It goes
// through the wrapper above, so both give the same point for the same device position. A
// std::complex<double> is laid out as two doubles, the real part first.
std::complex<double> ENGNgrdevicetoworldpair(int* device) {
    std::complex<double> point;
    ENGNgrdevicetoworld(&device[0], &device[1], &point);
    return point;
}

void ENGNgrputwindow(float* x1, float* y1, float* x2, float* y2) {
    grputwindow(*x1, *y1, *x2, *y2);
}

void ENGNgrgetwindow(float* x1, float* y1, float* x2, float* y2) {
    grgetwindow(*x1, *y1, *x2, *y2);
}

bool ENGNlfgrfitcanvas() {
    return lfgrfitcanvas() != 0;
}

// The engine's range is in floats, so two locals stand between it and the caller's doubles. They
// start at zero, which keeps the outputs defined if the engine sets nothing.
void ENGNgrgetrange(double* minimum, double* maximum) {
    float low = 0.0f;
    float high = 0.0f;
    grgetrange(low, high);
    *minimum = low;
    *maximum = high;
}

bool ENGNlfgrnogrid() {
    return lfgrnogrid() != 0;
}

void ENGNgrcleargrid() {
    grcleargrid();
}

void ENGNgrsetkind(int* code) {
    grsetkind(*code);
}

// The length goes in as the longest name allowed and is read again after the call, since the
// engine can change it. The text is copied into a string of its own, so the caller does not depend
// on the storage that the view points to.
std::string ENGNgetgridstring() {
    std::string_view text;
    std::int32_t length = kGridStringLength;
    getgridstring(text, length);
    // A negative length counts as 0. Without that, -1 would turn into a huge unsigned number and
    // substr would give the whole text instead of nothing. A length beyond the end does no harm:
    // 200 on a text of 12 characters gives those 12.
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(length, 0))));
}

void ENGNmapdraw() {
    mapdraw();
}

void ENGNfiplothold() {
    fiplothold();
}

void ENGNfiplotrelease() {
    fiplotrelease();
}

void ENGNmndrawall(int* layer) {
    mndrawall(*layer);
}

void ENGNlsdraw(int* layer) {
    lsdraw(*layer);
}

void ENGNdrdraw(int* layer) {
    drdraw(*layer);
}

// Both spans take their size from the caller's counts, so nodes and key must hold at least that
// many entries. The counts must not be negative: the cast to an unsigned size would turn -1 into
// an enormous length.
void ENGNbnputpolygon(std::complex<double>* nodes, int* count, int* key, int* keyLength) {
    bnputpolygon(std::span<const Complex>(nodes, static_cast<std::size_t>(*count)), *count,
                 std::span<const std::int32_t>(key, static_cast<std::size_t>(*keyLength)),
                 *keyLength);
}

// The arrays must be sized for the largest polygon and not for the one expected: nodes for
// ENGNbnmaxnodes entries and key for 32 codes. The count and the key length tell how much of them
// is in use.
void ENGNbngetpolygon(std::complex<double>* nodes, int* count, int* key, int* keyLength,
                      int* polygon) {
    bngetpolygon(std::span<Complex>(nodes, static_cast<std::size_t>(bnmaxnodes())), *count,
                 std::span<std::int32_t>(key, kKeyCodes), *keyLength, *polygon);
}

int ENGNbnnpolygons() {
    return bnnpolygons();
}

int ENGNbncountpolygons() {
    return bncountpolygons();
}

int ENGNbnmaxpolygons() {
    return bnmaxpolygons();
}

int ENGNbnmaxnodes() {
    return bnmaxnodes();
}

int ENGNqvmaxnodes() {
    return qvmaxnodes();
}

void ENGNqvclear() {
    qvclear();
}

int ENGNqvputpolygon(int* layer, int* polygon, int* side, int* type) {
    return qvputpolygon(*layer, *polygon, *side, *type);
}

// One structure serves every kind, so all arguments must point to something, even those a kind has
// no use for. Some change their name on the way: side becomes boundary, bed becomes separating,
// resistance becomes resistivity and strength becomes given. The label must hold 16 codes.
bool ENGNqvput(int* type, int* layer, int* side, int* bed, int* useAquitard, int* polygon,
               std::complex<double>* position, int* overspecification, double* porosity,
               double* thickness, double* resistance, double* resistance2, double* sepHead,
               double* head, double* head2, double* strength, int* label) {
    VarelPut in;
    in.kind = *type;
    in.layer = *layer;
    in.boundary = *side;
    in.separating = *bed;
    in.useAquitard = *useAquitard;
    in.polygon = *polygon;
    in.position = *position;
    // Only the truth of the number is kept: an overspecification of 5 goes in as kTrue, and the
    // read-back gives a true flag as 1.
    in.extra = *overspecification != 0 ? kTrue : kFalse;
    in.porosity = *porosity;
    in.thickness = *thickness;
    in.resistivity = *resistance;
    in.resistivity2 = *resistance2;
    in.sepHead = *sepHead;
    in.head = *head;
    in.head2 = *head2;
    in.given = *strength;
    std::copy(label, label + kLabelCodes, in.label.begin());
    const bool stored = qvput(in);
    // The put can change the record it is given. For kinds 2 and 4 with an aquitard in use, the
    // resistivity left in the record goes back to the caller, whether or not the element was
    // stored. In other cases the caller's resistance stays as entered.
    if ((in.kind == 2 || in.kind == 4) && *useAquitard != 0) *resistance = in.resistivity;
    return stored;
}

// If the engine has no such element to give, the function returns before it writes anything, and
// the caller's variables keep their old values. As there is no result to test, a caller who must
// notice this should preset one of them, for instance the label length, to a value that cannot
// occur.
void ENGNqvsendres(int* layer, int* top, int* n, std::complex<double>* position, int* useAquitard,
                   int* overspecification, double* resistance, double* head, double* thickness,
                   int* polygon, int* label, int* labelLength) {
    VarelSent out;
    out.n = *n;
    if (!qvsendres(out)) return;
    varelSentCommon(out, layer, top, position, overspecification, polygon, label, labelLength);
    *useAquitard = out.useAquitard;
    *resistance = out.resistivity;
    *head = out.head;
    *thickness = out.thickness;
}

void ENGNqvsendleaky(int* layer, int* bed, int* n, std::complex<double>* position, int* useAquitard,
                     int* overspecification, double* resistance, double* porosity, int* polygon,
                     int* label, int* labelLength) {
    VarelSent out;
    out.n = *n;
    if (!qvsendleaky(out)) return;
    // The bed goes in the place where the other kinds hand out top: both are filled from the same
    // field of the record.
    varelSentCommon(out, layer, bed, position, overspecification, polygon, label, labelLength);
    *useAquitard = out.useAquitard;
    *resistance = out.resistivity;
    *porosity = out.porosity;
}

// The strength comes back from the record's value field, although ENGNqvput stores it under given.
// As with the other kinds, a failed read leaves every output untouched.
void ENGNqvsendgiven(int* layer, int* top, int* n, std::complex<double>* position,
                     int* overspecification, double* strength, int* polygon, int* label,
                     int* labelLength) {
    VarelSent out;
    out.n = *n;
    if (!qvsendgiven(out)) return;
    varelSentCommon(out, layer, top, position, overspecification, polygon, label, labelLength);
    *strength = out.value;
}

// The five unnamed pointers only hold their places in the argument list. They are neither read nor
// written, so their targets keep what they had; of the numeric properties only the thickness is
// handed out.
void ENGNqvsendmres(int* layer, int* top, int* n, std::complex<double>* position,
                    int* overspecification, double*, double*, double*, double*, double*,
                    double* thickness, int* polygon, int* label, int* labelLength) {
    VarelSent out;
    out.n = *n;
    if (!qvsendmres(out)) return;
    varelSentCommon(out, layer, top, position, overspecification, polygon, label, labelLength);
    *thickness = out.thickness;
}

int ENGNqvcountres() {
    return qvcountres();
}

int ENGNqvcountleaky() {
    return qvcountleaky();
}

int ENGNqvcountgiven() {
    return qvcountgiven();
}

int ENGNqvcountconst() {
    return qvcountconst();
}

int ENGNqvcountmres() {
    return qvcountmres();
}

int ENGNqvmaxpoints() {
    return qvmaxpoints();
}

int ENGNqvmaxpolygons() {
    return qvmaxpolygons();
}

int ENGNqvmaxsides() {
    return qvmaxsides();
}

int ENGNqvmaxctrlsides() {
    return qvmaxctrlsides();
}

bool ENGNqvgetsync() {
    return isTrue(qvgetsync());
}

// Any nonzero flag is stored as kTrue, so 1 and 5 have the same effect. The aquifer and reference
// setters differ in this: they pass the integer on as it is.
void ENGNqvsetsync(int* flag) {
    qvsetsync(*flag != 0 ? kTrue : kFalse);
}

// The work space is taken by reference, so the setup works in the engine's own arrays; a copy
// would leave them without the result. The arrays are shared, so nothing that must last should be
// kept in them across this call.
void ENGNmnvarelwork() {
    Workspace& space = mnworkspace();
    qvsetupwork(space.elimination, kMaxEquations, space.work);
}

// The coefficients go on as a bare pointer next to n, without a check of the array's length, so
// the caller has to size the array to suit n.
void ENGNqvphreatic(std::complex<double>* node1, std::complex<double>* node2,
                    std::complex<double>* position, double* value,
                    std::complex<double>* coefficients, int* n) {
    qvphreatic(*node1, *node2, *position, *value, coefficients, *n);
}

void ENGNbnclear() {
    bnclear();
}

void ENGNbnrecompute() {
    bnrecompute();
}

void ENGNbnremovelast() {
    bnremovelast();
}

bool ENGNbngetsync() {
    return bngetsync() != 0;
}

void ENGNbnsetsync(int* flag) {
    bnsetsync(*flag);
}

// The count serves both as an argument and as the size of the span, which keeps the two equal. It
// must not be negative or exceed the nodes really present.
bool ENGNlfbninsidelist(std::complex<double>* point, int* count, std::complex<double>* nodes) {
    return lfbninsidelist(*point, *count,
                          std::span<const Complex>(nodes, static_cast<std::size_t>(*count))) != 0;
}

bool ENGNlfnearsegment(std::complex<double>* point, std::complex<double>* start,
                       std::complex<double>* end, std::complex<double>* nearest, double* distance,
                       double* tolerance) {
    return lfnearsegment(*point, *start, *end, *nearest, *distance, *tolerance) != 0;
}

bool ENGNvqaddpoint(int* layer, std::complex<double>* point, double* density, double* z,
                    int* lost) {
    return vqaddpoint(*layer, *point, *density, *z, *lost);
}

void ENGNvqgetpoint(int* i, int* layer, std::complex<double>* point, double* density, double* z,
                    int* lost) {
    vqgetpoint(*i, *layer, *point, *density, *z, *lost);
}

int ENGNvqnpoints() {
    return vqnpoints();
}

int ENGNvqmaxpoints() {
    return vqmaxpoints();
}

void ENGNvqclear() {
    vqclear();
}

void ENGNmnvardenswork() {
    mnvardenswork();
}

bool ENGNvqgetsync() {
    return vqgetsync() != 0;
}

// Unlike the other sync setters here, this one gives the engine's integer result back, so a caller
// can act on it.
int ENGNvqsetsync(int* flag) {
    return vqsetsync(*flag);
}

double ENGNvqdbletol() {
    return vqdbletol();
}

void ENGNvqwritescript() {
    vqwritescript();
}

void ENGNmnwritesettings() {
    mnwritesettings();
}

void ENGNdbwritesettings() {
    dbwritesettings();
}

// The settings come back as a copy, so a later clear of the density data does not alter them. Read
// before ENGNvqclear and put back after it, they carry a layer's settings across the clear. The
// braces fill the struct by position, so their order must follow that of its members.
DensityLayerSettings ENGNvqgetlayersettings(int* layer) {
    const auto l = static_cast<std::size_t>(*layer);
    return {QvVq.hscale[l], QvVq.hscale2[l], QvVq.delta[l], QvVq.delta2[l], QvVq.refdensity[l]};
}

// The squared values are stored as given and not worked out from the others, so the caller must
// hand over pairs that match: a delta of 3 needs a delta2 of 9. The struct's defaults, -1 and 1,
// fit this rule.
void ENGNvqputlayersettings(int* layer, const DensityLayerSettings* settings) {
    const auto l = static_cast<std::size_t>(*layer);
    QvVq.hscale[l] = settings->hscale;
    QvVq.hscale2[l] = settings->hscale2;
    QvVq.delta[l] = settings->delta;
    QvVq.delta2[l] = settings->delta2;
    QvVq.refdensity[l] = settings->refdensity;
}

int ENGNwlngiven() {
    return wlngiven();
}

int ENGNwlnhead() {
    return wlnhead();
}

int ENGNwlntransient() {
    return wlntransient();
}

int ENGNwlnmulti() {
    return wlnmulti();
}

int ENGNwlmaxcount() {
    return wlmaxcount();
}

void ENGNwlclear() {
    wlclear();
}

// Turns the codes into a label and back again, so the result holds what survives the engine's own
// conversion. Comparing it with the input shows whether a label would be changed. Both arrays must
// hold 16 ints.
void ENGNlabelfromcodes(const int* codes, int* label) {
    labeltocodes(labelfromcodes(std::span<const std::int32_t, kLabelCodes>(codes, kLabelCodes)),
                 std::span<std::int32_t, kLabelCodes>(label, kLabelCodes));
}

// The span has a fixed size of 16, which cannot adapt to a shorter array, so the label must be
// filled to its full length before the call. The same holds for the transient well below.
bool ENGNlfwlput(int* layer, int* n, int* kind, std::complex<double>* position, double* radius,
                 double* value, int* label) {
    return lfwlput(*layer, *n, *kind, *position, *radius, *value,
                   std::span<const std::int32_t, kLabelCodes>(label, kLabelCodes)) != 0;
}

bool ENGNlfwlputtransient(int* layer, std::complex<double>* position, double* radius,
                          double* discharge, double* startTime, double* storage, int* label) {
    return lfwlputtransient(*layer, *position, *radius, *discharge, *startTime, *storage,
                            std::span<const std::int32_t, kLabelCodes>(label, kLabelCodes)) != 0;
}

// The label array must have room for 16 codes whatever the text, as it is handed over at full
// length. The number of codes that count comes back separately, and the other well read-backs work
// in the same way.
void ENGNwlsendgiven(int* layer, int* n, std::complex<double>* position, double* radius,
                     double* value, int* label, int* labelLength) {
    wlsendgiven(*layer, *n, *position, *radius, *value, LabelCodes(label, kLabelCodes),
                *labelLength);
}

void ENGNwlsendhead(int* layer, int* n, std::complex<double>* position, double* radius,
                    double* value, int* label, int* labelLength) {
    wlsendhead(*layer, *n, *position, *radius, *value, LabelCodes(label, kLabelCodes),
               *labelLength);
}

void ENGNwlsendtransient(int* layer, int* n, std::complex<double>* position, double* radius,
                         double* discharge, double* startTime, double* storage, int* label,
                         int* labelLength) {
    wlsendtransient(*layer, *n, *position, *radius, *discharge, *startTime, *storage,
                    LabelCodes(label, kLabelCodes), *labelLength);
}

void ENGNwlsendmulti(int* layer, int* layers, int* n, std::complex<double>* position,
                     double* radius, double* discharge, int* label, int* labelLength) {
    wlsendmulti(*layer, *layers, *n, *position, *radius, *discharge, LabelCodes(label, kLabelCodes),
                *labelLength);
}

bool ENGNwlgetsync() {
    return wlgetsync() != 0;
}

void ENGNwlsetsync(int* flag) {
    wlsetsync(*flag);
}

int ENGNlscount() {
    return lscount();
}

// Reads the engine's record directly instead of calling a routine, so the number is the one the
// record holds at this moment. ENGNbwcount and ENGNaqnmeasuredheads do the same with their own
// records.
int ENGNdrcount() {
    return QvDr.count;
}

int ENGNbwcount() {
    return QvBw.nbw;
}

int ENGNaqnmeasuredheads() {
    return QvAqMh.count;
}

int ENGNsbnboxes() {
    return sbnboxes();
}

void ENGNlsscript() {
    lsscript();
}

// The result is returned by value and not through a pointer, so it can be used directly in an
// expression. The three points are only read here, and ENGNzglobalpair takes the same start and
// end for a local point.
std::complex<double> ENGNzlocalpair(std::complex<double>* point, std::complex<double>* start,
                                    std::complex<double>* end) {
    return zlocal(*point, *start, *end);
}

std::complex<double> ENGNzglobalpair(std::complex<double>* local, std::complex<double>* start,
                                     std::complex<double>* end) {
    return zglobal(*local, *start, *end);
}

// The order tells the engine how far to read and nothing here checks it against the array, so a
// caller who raises the order must also lengthen the coefficients.
std::complex<double> ENGNcpolyvalpair(int* order, std::complex<double>* coefficients,
                                      std::complex<double>* point) {
    return cpolyval(*order, coefficients, *point);
}

std::complex<double> ENGNcpolyderivinvpair(int* order, std::complex<double>* coefficients,
                                           std::complex<double>* point) {
    return cpolyderivinv(*order, coefficients, *point);
}

std::complex<double> ENGNdilogpair(std::complex<double>* argument, int* p) {
    return dilog(*argument, *p);
}

void ENGNdilogtable() {
    dilogtable();
}

// Only alpha, n and m are dereferenced. The pointers a and b go on as they are, since they stand
// for whole series, and their lengths must suit n and m.
void ENGNseriespower(double* alpha, int* n, int* m, double* a, double* b) {
    seriespower(*alpha, *n, *m, a, b);
}

void ENGNserieslog(int* n, double* a, double* c) {
    serieslog(*n, a, c);
}

// Three of the pointers, a, out and work, are passed on as arrays; the others stand for single
// values and are dereferenced. The work array comes from the caller, so it must be large enough
// and should not overlap the other two.
void ENGNseriessegint(int* n, int* m, std::complex<double>* a, std::complex<double>* c,
                      std::complex<double>* r, std::complex<double>* s, std::complex<double>* e,
                      std::complex<double>* out, double* radius, std::complex<double>* work) {
    seriessegint(*n, *m, a, *c, *r, *s, *e, out, *radius, work);
}

// Area sinks and doublets.

int ENGNarnresistance() {
    return arnresistance();
}

int ENGNarnleaky() {
    return arnleaky();
}

int ENGNarngiven() {
    return arngiven();
}

int ENGNarnmres() {
    return arnmres();
}

int ENGNarmaxcount() {
    return armaxcount();
}

void ENGNarclear() {
    arclear();
}

void ENGNarsetup(int* first) {
    arsetup(*first);
}

// The ordinal goes both ways: it picks the area sink on the way in and is overwritten with the
// record's value on success. A loop should therefore keep its own counter and pass a copy.
bool ENGNarsend(int* kind, int* layer, int* top, int* boundary, int* ordinal,
                std::complex<double>* centre, std::complex<double>* z1, std::complex<double>* z2,
                std::complex<double>* z3, std::complex<double>* z4, double* porosity,
                double* thickness, double* resistance1, double* resistance2, double* sepHead,
                double* head1, double* head2, double* strength, int* label, int* labelLength) {
    AreaSinkSent sent;
    sent.ordinal = *ordinal;
    // On failure nothing has been written yet, so all the caller's variables, the ordinal
    // included, keep their old values and only the result tells of the miss.
    if (!arsend(*kind, sent)) return false;
    *layer = sent.layer;
    *top = sent.top;
    *boundary = sent.boundary;
    *ordinal = sent.ordinal;
    *centre = sent.centre;
    *z1 = sent.corners[0];
    *z2 = sent.corners[1];
    *z3 = sent.corners[2];
    *z4 = sent.corners[3];
    *porosity = sent.porosity;
    *thickness = sent.thickness;
    *resistance1 = sent.resistance1;
    *resistance2 = sent.resistance2;
    *sepHead = sent.sepHead;
    *head1 = sent.head1;
    *head2 = sent.head2;
    *strength = sent.strength;
    // The label is copied in full and the length reported next is the fixed 16, not the length of
    // the text. The aquitard read-back, in contrast, hands on the length held in its record.
    std::copy(sent.label.begin(), sent.label.end(), label);
    *labelLength = kLabelCodes;
    return true;
}

// The test is made on the values as floats, so what counts is what is left after narrowing. A
// resistance of 1e-50 is above zero as a double but becomes 0 as a float and is judged as 0.
bool ENGNarusableresistances(int kind, double resistance1, double resistance2) {
    return arusableresistances(kind, static_cast<float>(resistance1),
                               static_cast<float>(resistance2));
}

bool ENGNlfarput(int* kind, int* layer, int* side, int* boundary, std::complex<double>* centre,
                 std::complex<double>* z1, std::complex<double>* z2, std::complex<double>* z3,
                 std::complex<double>* z4, double* porosity, double* thickness, double* resistance1,
                 double* resistance2, double* sepHead, double* head1, double* head2,
                 double* strength, int* label) {
    return lfarput(*kind, *layer, *side, *boundary, *centre, {*z1, *z2, *z3, *z4}, *porosity,
                   *thickness, *resistance1, *resistance2, *sepHead, *head1, *head2, *strength,
                   std::span<const std::int32_t, kLabelCodes>(label, kLabelCodes));
}

// Works in place on four corners, which the engine handles as floats. All of them are written
// back, so even a corner that the engine leaves alone is rounded to single precision: 0.1 returns
// as about 0.1000000015.
void ENGNarcorners(std::complex<double>* corners) {
    std::array<ComplexF, 4> z;
    for (std::size_t i = 0; i < z.size(); ++i) z[i] = ComplexF(corners[i]);
    arcorners(z);
    for (std::size_t i = 0; i < z.size(); ++i) corners[i] = std::complex<double>(z[i]);
}

// The corners are copied first and stay in double precision, so the caller's array is not changed.
// The centre is handed over directly, so whatever the engine does with it reaches the caller.
bool ENGNlfarconvex(std::complex<double>* corners, std::complex<double>* centre) {
    std::array<Complex, 4> z{corners[0], corners[1], corners[2], corners[3]};
    return lfarconvex(z, *centre);
}

// Turns the engine's enumeration into fixed numbers: 0 for a simple shape, 1 for no area and 2 for
// crossing sides. Callers rely on these numbers and not on the enumerators, so the enumeration may
// be reordered but the numbers must stay.
int ENGNarcornersshape(std::complex<double>* corners) {
    switch (arcornersshape({corners[0], corners[1], corners[2], corners[3]})) {
        case PolygonShape::kSimple:
            return 0;
        case PolygonShape::kNoArea:
            return 1;
        case PolygonShape::kCrossing:
            return 2;
    }
    // Reached only for a value that is none of the cases above, which then counts as simple. A new
    // enumerator therefore needs a case of its own, or it would be reported as 0.
    return 0;
}

bool ENGNdbput(int* layer, std::complex<double>* z1, std::complex<double>* z2, int* order,
               int* overspecification) {
    return dbput(*layer, *z1, *z2, *order, *overspecification);
}

void ENGNdbsend(int* n, int* layer, std::complex<double>* z1, std::complex<double>* z2, int* order,
                int* overspecification) {
    dbsend(*n, *layer, *z1, *z2, *order, *overspecification);
}

int ENGNdbcount() {
    return dbcount();
}

int ENGNdbmaxcount() {
    return dbmaxcount();
}

int ENGNdbmaxlayers() {
    return dbmaxlayers();
}

int ENGNdbconst4() {
    return dbconst4();
}

void ENGNdbclear() {
    dbclear();
}

void ENGNdbcountlayers() {
    dbcountlayers();
}

bool ENGNdbgetsync() {
    return dbgetsync() != 0;
}

void ENGNdbsetsync(int* flag) {
    dbsetsync(*flag);
}

// Well areas.

void ENGNwaclear() {
    waclear();
}

// Only the lowest bit of head decides: 1 and 3 give true, 0 and 2 give false. This differs from
// the usual test for nonzero, so a caller must not pass an arbitrary nonzero number to mean true.
bool ENGNwaput(int* head, int* boundary, int* polygon, double* resistance) {
    return waput(logical((*head & 1) != 0), *boundary, *polygon, *resistance);
}

bool ENGNwaputwell(int* layer, int* boundary, int* confined, std::complex<double>* position,
                   double* discharge, double* radius, int* label) {
    std::array<std::int32_t, kLabelCodes> codes{};
    std::copy(label, label + kLabelCodes, codes.begin());
    // A local of the engine's own type is needed because the engine can change this flag. Its
    // state is written back as 1 or 0 even if the well is not stored, so a 5 passed in never comes
    // back as 5.
    Logical engineConfined = logical(*confined != 0);
    const bool stored =
        waputwell(*layer, *boundary, engineConfined, *position, *discharge, *radius, codes);
    *confined = isTrue(engineConfined) ? 1 : 0;
    return stored;
}

// The indices and outputs are all passed as the caller's variables, so the engine can write to any
// it takes by reference. Test the result before using the others.
bool ENGNwasend(int* i, int* j, int* boundary, int* layer, std::complex<double>* position,
                double* discharge, double* radius, int* polygon) {
    return isTrue(wasend(*i, *j, *boundary, *layer, *position, *discharge, *radius, *polygon));
}

int ENGNwanelements() {
    return wanelements();
}

int ENGNwamaxsystem() {
    return wamaxsystem();
}

bool ENGNwagetsync() {
    return isTrue(wagetsync());
}

// The number is reduced to a Logical, so any nonzero flag has the same effect.
void ENGNwasetsync(int* flag) {
    wasetsync(logical(*flag != 0));
}

void ENGNmnwarelwork() {
    wasetupwork();
}

// Aquitards.

int ENGNatnresistance() {
    return atnresistance();
}

int ENGNatnhead() {
    return atnhead();
}

int ENGNatnleaky() {
    return atnleaky();
}

int ENGNatnmres() {
    return atnmres();
}

int ENGNatnmhead() {
    return atnmhead();
}

int ENGNatputpolygon(int* side, int* polygon) {
    return atputpolygon(*side, *polygon);
}

// Each column must hold as many doubles as rows says, and the label 16 codes. The two columns
// share one count, so they are always passed with equal lengths.
bool ENGNatput(int* kind, int* layer, int* side, int* boundary, int* polygon,
               std::complex<double>* position, double* delta, double* value, double* column1,
               double* column2, int* rows, int* label) {
    // A negative number of rows gives empty columns; cast directly, -1 would become an enormous
    // length. The engine still receives the number as entered and can judge it for itself.
    const auto count = static_cast<std::size_t>(std::max(*rows, 0));
    return atput(*kind, *layer, *side, *boundary, *polygon, *position, *delta, *value,
                 std::span<const double>(column1, count), std::span<const double>(column2, count),
                 *rows, std::span<const std::int32_t, kLabelCodes>(label, kLabelCodes));
}

// The number n picks the element on the way in and is replaced by the record's value on success,
// so a loop should pass a copy of its counter. If the engine has nothing to give, no output is
// written.
void ENGNatsend(int* kind, int* layer, int* upper, int* n, std::complex<double>* position,
                double* delta, double* value, double* column1, double* column2, int* rows,
                int* polygon, int* label, int* labelLength) {
    AquitardSent sent;
    sent.n = *n;
    if (!atsend(*kind, sent)) return;
    *layer = sent.layer;
    *upper = sent.upper;
    *n = sent.n;
    *polygon = sent.polygon;
    *position = sent.z;
    *delta = sent.delta;
    *value = sent.value;
    *rows = sent.rows;
    // Both columns are copied at the full length of the record's arrays and not just for the rows
    // in use. The caller's arrays must be that long even for an element with one row or none.
    std::copy(sent.column1.begin(), sent.column1.end(), column1);
    std::copy(sent.column2.begin(), sent.column2.end(), column2);
    std::copy(sent.label.begin(), sent.label.end(), label);
    *labelLength = sent.labelLength;
}

int ENGNatmrespairs(int* n) {
    return atmrespairs(*n);
}

int ENGNatmheadpairs(int* n) {
    return atmheadpairs(*n);
}

// Point and value are narrowed to float before the engine sees them, and the result is widened to
// double. Two points that differ only beyond about seven digits can therefore give the same
// answer. The next two wrappers do likewise.
double ENGNatleakyresistivitys(int* layer, int* side, std::complex<double>* point, double* value) {
    return atleakyresistivitys(*layer, *side, ComplexF(*point), static_cast<float>(*value));
}

double ENGNatresistivitys(int* layer, int* side, std::complex<double>* point, double* value) {
    return atresistivitys(*layer, *side, ComplexF(*point), static_cast<float>(*value));
}

double ENGNatfixedheads(int* layer, int* side, std::complex<double>* point, double* value) {
    return atfixedheads(*layer, *side, ComplexF(*point), static_cast<float>(*value));
}

int ENGNatmaxpoints() {
    return atmaxpoints();
}

int ENGNatmaxpolygons() {
    return atmaxpolygons();
}

int ENGNatmaxnodes() {
    return atmaxnodes();
}

void ENGNatclear() {
    atclear();
}

bool ENGNatgetsync() {
    return atgetsync() != 0;
}

void ENGNatsetsync(int* flag) {
    atsetsync(*flag);
}

// Strings and curvilinear elements.

void ENGNstsendnumstr(int* count) {
    stsendnumstr(*count);
}

// The span is kept between 0 and 32 codes: a key length of 40 gives 32 codes and -1 gives none.
// The length itself is passed on as entered, so the engine sees the number the caller gave.
bool ENGNlfstsetstring(int* key, int* keyLength, int* open) {
    const auto n = static_cast<std::size_t>(std::clamp(*keyLength, 0, kKeyCodes));
    return lfstsetstring(std::span<const std::int32_t>(key, n), *keyLength, *open) != 0;
}

// The key comes back at its full size, so the array needs room for 32 codes even though a key set
// by the caller may be shorter. Its length in use comes separately.
void ENGNstsendstring(int* s, int* key, int* keyLength, int* open, double* tolerance,
                      int* segments) {
    stsendstring(*s, std::span<std::int32_t, kKeyCodes>(key, kKeyCodes), *keyLength, *open,
                 *tolerance, *segments);
}

// The anchor is dereferenced for a straight segment too, so its pointer must be valid even then.
// It comes last here, after both ends.
bool ENGNlfstaddsegment(int* straight, std::complex<double>* start, std::complex<double>* end,
                        std::complex<double>* anchor) {
    return lfstaddsegment(*straight, *start, *end, *anchor) != 0;
}

void ENGNstsendsegment(int* s, int* j, int* straight, std::complex<double>* start,
                       std::complex<double>* end, std::complex<double>* anchor) {
    stsendsegment(*s, *j, *straight, *start, *end, *anchor);
}

void ENGNstclear() {
    stclear();
}

int ENGNstmaxstrings() {
    return stmaxstrings();
}

int ENGNstmaxpoints() {
    return stmaxpoints();
}

bool ENGNstgetsync() {
    return stgetsync() != 0;
}

void ENGNstsetsync(int* flag) {
    stsetsync(*flag);
}

// The anchor stands between the two ends here, as in ENGNcuarcthrough, but after them in the
// segment calls. All three have the same type, so a wrong order compiles without a warning.
bool ENGNlfstwithintol(std::complex<double>* z1, std::complex<double>* anchor,
                       std::complex<double>* z2) {
    return lfstwithintol(*z1, *anchor, *z2) != 0;
}

double ENGNstgettol() {
    return stgettol();
}

void ENGNcureset() {
    cureset();
}

int ENGNcustmaxdatapoints() {
    return custmaxdatapoints();
}

int ENGNcustmaxstrings() {
    return custmaxstrings();
}

int ENGNcustmaxnodes() {
    return custmaxnodes();
}

bool ENGNcugetsync() {
    return cugetsync() != 0;
}

void ENGNcusetsync(int* flag) {
    cusetsync(*flag);
}

bool ENGNlfcupastend(std::complex<double>* point, std::complex<double>* start,
                     std::complex<double>* end, std::complex<double>* projection) {
    return lfcupastend(*point, *start, *end, *projection) != 0;
}

bool ENGNlfcuangleok(std::complex<double>* point, std::complex<double>* z1,
                     std::complex<double>* z2, double* angle) {
    return lfcuangleok(*point, *z1, *z2, *angle) != 0;
}

int ENGNcusector(std::complex<double>* z1, std::complex<double>* z2, std::complex<double>* za,
                 std::complex<double>* zb) {
    return cusector(*z1, *z2, *za, *zb);
}

// The values bigG and dymima are also arguments of ENGNlfcunearelement and ENGNcuarcpointpair.
// Keep them together with the end points they belong to: mixed with the ends of another arc they
// would describe no real element.
void ENGNcuarcthrough(std::complex<double>* z1, std::complex<double>* anchor,
                      std::complex<double>* z2, std::complex<double>* bigG, double* dymima,
                      double* alpha1, double* alpha2) {
    cuarcthrough(*z1, *anchor, *z2, *bigG, *dymima, *alpha1, *alpha2);
}

bool ENGNlfcunearelement(std::complex<double>* point, std::complex<double>* z1,
                         std::complex<double>* z2, std::complex<double>* bigG, double* dymima,
                         std::complex<double>* nearest, double* distance, double* tolerance) {
    return lfcunearelement(*point, *z1, *z2, *bigG, *dymima, *nearest, *distance, *tolerance) != 0;
}

std::complex<double> ENGNcuonsegment(std::complex<double>* point, std::complex<double>* found,
                                     std::complex<double>* z1, std::complex<double>* z2) {
    return cuonsegment(*point, *found, *z1, *z2);
}

std::complex<double> ENGNcuarcpointpair(std::complex<double>* lambda, std::complex<double>* bigG,
                                        double* dymima, std::complex<double>* z1,
                                        std::complex<double>* z2) {
    return cuarcpoint(*lambda, *bigG, *dymima, *z1, *z2);
}

bool ENGNLFCUSETSTR(int* geometry, int* kind, int* layer, double* value) {
    return LFCUSETSTR(*geometry, *kind, *layer, *value) != 0;
}

// The overspecification is a double here, whereas the doublet and ENGNqvput calls take an int. C
// linkage records no argument types, so a caller with its own declarations gets no link error for
// a wrong one.
bool ENGNLFCUSETELEMENT(int* order, double* overspecification) {
    return LFCUSETELEMENT(*order, *overspecification) != 0;
}

bool ENGNlfcusetelementdof(int* element, int* order, double* overspecification) {
    return lfcusetelementdof(*element, *order, *overspecification) != 0;
}

bool ENGNLFCUSETSTRENGTHFLAGS() {
    return LFCUSETSTRENGTHFLAGS() != 0;
}

bool ENGNlfcusetbc(std::complex<double>* position, double* resistance1, double* resistance2,
                   double* width, double* porosity, double* transmissivity, double* discharge,
                   double* head, double* sepHead) {
    // The braces fill the values by position and all eight are doubles, so the order must match
    // the members of the struct; a swap would compile. Note that head comes before sepHead, the
    // other way round from ENGNqvput.
    const CuBoundaryValues values{*resistance1,    *resistance2, *width, *porosity,
                                  *transmissivity, *discharge,   *head,  *sepHead};
    return lfcusetbc(*position, values) != 0;
}

// Takes the eight values as one array, in the same order as ENGNlfcusetbc lists them: resistance1,
// resistance2, width, porosity, transmissivity, discharge, head and sepHead. An array with fewer
// entries would be read past its end, so unused values need a place too.
bool ENGNlfcuusablevalues(int kind, const double* values) {
    const CuBoundaryValues v{values[0], values[1], values[2], values[3],
                             values[4], values[5], values[6], values[7]};
    return isTrue(lfcuusablevalues(kind, v));
}

void ENGNlfcusetgivenstrength() {
    lfcusetgivenstrength();
}

bool ENGNLFCUGENERATECON() {
    return LFCUGENERATECON() != 0;
}

void ENGNCUSENDNUMSTR(int* count) {
    CUSENDNUMSTR(*count);
}

int ENGNcustgetstrgeom(int* string) {
    return custgetstrgeom(*string);
}

void ENGNCUSENDSTR(int* string, int* geometry, int* kind, int* layer, double* value,
                   int* dataPoints, int* controlPoints) {
    CUSENDSTR(*string, *geometry, *kind, *layer, *value, *dataPoints, *controlPoints);
}

void ENGNCUSENDELEMENT(int* string, int* element, int* order, double* overspecification) {
    CUSENDELEMENT(*string, *element, *order, *overspecification);
}

// The values are taken out by member name, so this read-back does not depend on their order in the
// struct as the two functions that fill it do. There is no result to test, and all eight outputs
// are overwritten, so the caller must pass a valid string and point.
void ENGNcusendbc(int* string, int* point, std::complex<double>* position, double* resistance1,
                  double* resistance2, double* width, double* porosity, double* transmissivity,
                  double* discharge, double* head, double* sepHead) {
    CuBoundaryValues values;
    cusendbc(*string, *point, *position, values);
    *resistance1 = values.resistance1;
    *resistance2 = values.resistance2;
    *width = values.width;
    *porosity = values.porosity;
    *transmissivity = values.transmissivity;
    *discharge = values.discharge;
    *head = values.head;
    *sepHead = values.sepHead;
}

}  // extern "C"
