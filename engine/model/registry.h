// The family registry: every element family and model module plugs its hooks in here, once, and
// every dispatcher walks its own ordered list of family ids.
//
// Why: the engine calls the same hook of many families in many places (point evaluation, the
// solver's equation passes, drawing, reset, the solution file, the CHECK reports). Each of those
// places has its own fixed order, and some sums are formed in single precision first. Keeping the
// hooks in one entry per family and the orders in one header means no dispatcher lists families
// by hand, and a new family is one folder plus one line in the family table.
//
// Adding a family (the whole recipe, with the file names per role and the conventions, stands in
// engine/families/family_table.h):
//   1. In the family's folder, a header `<family>_family.h` with
//        inline constexpr FamilyEntry kWellFamily{.id = FamilyId::kWell, .code = "wl", ...};
//      naming every hook slot: a function, a captureless lambda, or kNoHook when the family has
//      nothing to do there (groups that are wholly empty may use kNoPointHooks, kNoBoxHooks,
//      kNoEquationHooks, kNoFileHooks, kNoCheckHooks, kNoBoundaryHooks, kNoTraceHooks). Its
//      `menu` and its check `menu` are what the main menu's module table and the CHECK menu's
//      keyword table enter.
//   2. One line in kBuiltFamilies (engine/families/family_table.h).
//   The orders (namespace `orders`), the module table and the CHECK table name every family the
//   engine knows (each FamilyId), so building one of them changes nothing else. A family new to
//   the engine also takes its FamilyId and its place in the orders of the hooks it fills (the
//   walls, the enclosure contents and the script settings among them). A slot left out, a null
//   function, or a hook that no order or table would ever call is a compile error.
//
// Families that are not built are simply absent from the family table: family() answers nullptr,
// the dispatchers skip them, and their menus answer that the module is not available.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"
#include "engine/command/format.h"
#include "engine/command/modules.h"
#include "engine/draw/layout_kinds.h"
#include "engine/model/enclosure_geometry.h"
#include "engine/model/registry_hooks.h"
#include "engine/model/superblock_box.h"
#include "engine/model/trace_elements.h"

namespace zyfon {

// Members of the registry: the element families and the model modules that take part in the
// dispatchers, named by the engine's two-letter family codes.
enum class FamilyId : int {
    kAquifer,      // aq
    kPolygon,      // bn
    kReference,    // rf
    kSuperblock,   // sb
    kDensity,      // vq
    kSolver,       // so
    kTrace,        // tr
    kGiven,        // gv
    kWell,         // wl
    kLineSink,     // ls
    kDoublet,      // db
    kDoubleRoot,   // dr
    kAreaSink,     // ar
    kAquitard,     // at
    kVarel,        // qv
    kCurvilinear,  // cu
    kString,       // st
    kBesselWell,   // bw
    kWellArea,     // wa
};
inline constexpr int kFamilyCount = 19;

// --- Equation protocol --------------------------------------------------------------------------
// The solver defines these records (engine/solver): the control-point table with its columns
// zCp, iCpLayer, rCpFactor, zCp2, iCpLayer2, rCpFactor2, iCpKind, rCpAux, rCpAux2, iCpAux,
// lCpFlag, the count nCp and the block tables iBlkCp, iBlkEq, nBlk; and the partial rows rRow1,
// rRow2, the diagonal addend rDiag and the unknown flags lUnkFlag. The registry only passes them.
struct ControlPointTable;
struct PartialRows;
// The views of the engine's work storage for one solution (elimination storage, known vector, row
// and elimination work arrays, overspecified-block array, control-point table, partial rows).
struct SolverStorage;

// Count: appends the family's control points of layers first..last and closes its blocks.
using EquationCountFn = void (*)(int firstLayer, int lastLayer, ControlPointTable& table);
// Known vector: for each control point in count order, ++counter and known[counter - 1] := the
// prescribed value minus the contribution of the elements of given strength.
using EquationKnownFn = void (*)(int layers, const ControlPointTable& table,
                                 std::span<double> known, int& counter);
// Row of control point cp (1-based): for each unknown in store order, ++column and the
// coefficient of a unit value at the point (and at the second point for a negative code); may
// write table.lCpFlag[cp] and add to rows.rDiag.
using EquationRowFn = void (*)(int layers, int cp, int& column, ControlPointTable& table,
                               PartialRows& rows);
// Store: for each unknown, ++counter and the new strength is solution[counter - 1].
using EquationStoreFn = void (*)(int layers, std::span<const double> solution, int& counter);
// Accuracy: prints the family's report; converged := error within the required accuracy. Returns
// the error measure the report gives (0 when there is nothing to check; NaN when undefined).
using AccuracyFn = double (*)(Logical& converged, double accuracy);
using UnknownCountFn = int (*)();
// Before each counting pass, once per layer: the family's own solution of what the system takes as
// given (varel given-extraction surfaces), on the solver's storage.
using EquationPrepassFn = void (*)(int layer, SolverStorage& storage);
// After each solution, per layer and side (1 top, 2 bottom): refit data from the new heads
// (aquitard multi-resistance data), on the solver's storage.
using RefitFn = void (*)(int layer, int side, SolverStorage& storage);
// After each solution: the first of the family's elements with a strength (solved, given or
// derived from them) that is not a finite number, or with a stored series of its influence that
// holds a coefficient lfseriescoefficient (input_bounds.h) does not take, named as elementsite
// names it; nullopt when there is none. Whatever set them (a solve, a menu, a solution file read),
// a solve that leaves one has failed.
using NonFiniteFn = std::optional<std::string> (*)();

// An element as a report names it: the family's word, the element's number and its label when it
// has one ("WELL NR    3 [PW1]").
inline std::string elementsite(std::string_view family, int number, std::string_view label = {}) {
    std::string site = std::string(family) + " NR " + format::integer(number, 4);
    const std::size_t end = label.find_last_not_of(' ');
    if (end != std::string_view::npos) site += " " + std::string(label.substr(0, end + 1));
    return site;
}

// --- Other hook types ---------------------------------------------------------------------------
using ActionFn = void (*)();
using LayerActionFn = void (*)(int layer);
using SyncFn = void (*)(Logical flag);
// Text layout records of a layer on an open formatted unit.
using LayoutWriterFn = void (*)(int layer, int unit);
// A block of the solution file: mode 41 writes, 73 reads; error stays 0 on success.
using SolutionBlockFn = void (*)(int mode, int unit, int& error);
// A block of the binary layout file, for the given layer.
using LayoutBlockFn = void (*)(int mode, int unit, int& error, int layer);
// Lines of a model script.
using ScriptSettingsFn = std::vector<std::string> (*)();
// A check of a solution file read: error -2 (after the message) when a number of the family's
// block picks an entry of a block the file holds after it.
using ReadCheckFn = void (*)(int& error);
using CheckControlFn = void (*)(int selectionMode);
// One doublet along a side of an aquifer polygon entry.
struct BoundaryDoublet {
    Complex first;  // first and second end point
    Complex second;
    int layer;
    int order;
    int overspecification;
    int controlPoints;
};
using BoundaryDoubletFn = void (*)(const BoundaryDoublet& doublet);
// The family holds exactly these doublets (a side listed twice, in either direction, once), in
// this order.
using BoundaryDoubletsHeldFn = bool (*)(std::span<const BoundaryDoublet> doublets);
// Every doublet of the family holds what its preparation gives for the aquifer as it is now (the
// properties and constants on its sides). When one does not, the next solve prepares them again
// and the solution is no longer current.
using BoundaryDoubletsPreparedFn = bool (*)();
// Lists the family's near elements of the layer for the box and adds the series of the far ones
// to `series`; false after the family's own message when a box overflows.
using BoxBuildFn = bool (*)(int layer, const SuperblockBox& box, std::span<Complex> work,
                            std::span<Complex> series);

// An element whose position the family keeps in single precision, with what its rounding is
// measured against: its largest coordinate (the largest |x| or |y| of its points) and its smallest
// size (a well's or pond's radius, a line element's length, an area sink's shortest side).
struct PrecisionSite {
    std::string_view family;    // the family's word in reports, as elementsite takes it
    int number;                 // the element's number
    std::string_view label;     // its label, blank when none
    double coordinate;          // largest |x| or |y| of its points
    double size;                // its smallest size
    std::string_view sizeName;  // what that size is: "RADIUS", "LENGTH", "SIDE", "SEMI-AXIS"
};
using PrecisionSiteVisitor = std::function<void(const PrecisionSite&)>;
// Hands every element of the family to the visitor.
using PrecisionSitesFn = void (*)(const PrecisionSiteVisitor& visit);

// A well as a line across the flow meets it: the element takes its water out at its centre, its
// discharge grows like 1/r towards it and is cut off at the radius (none within it, or the water
// spread over the bore). A line that passes within the radius cuts the bore, and what the flow
// across it counts of the well's water is decided by that cut-off and by where exactly the line
// passes, not by the aquifer.
struct WellBore {
    std::string_view family;  // the family's word in reports, as elementsite takes it
    int number;               // the element's number
    std::string_view label;   // its label, blank when none
    Complex centre;
    double radius;
};
using WellBoreVisitor = std::function<void(const WellBore&)>;
// Hands every well of the family that acts in the layer to the visitor.
using WellBoresFn = void (*)(int layer, const WellBoreVisitor& visit);

// Quantities of a separating boundary at a point (resistivity, leaky resistivity, fixed head):
// the double form, and the single form that takes a float passed through.
using BoundaryValueFn = double (*)(int layer, int boundary, Complex z);
using BoundaryValueFnSp = float (*)(int layer, int boundary, ComplexF z, float value);
// Multi-resistance quantities (double point, a float passed through).
using MultiBoundaryValueFn = double (*)(int layer, int boundary, Complex z, float value);
// Porosity the family gives a separating boundary (code n <= 0: boundary -n); 0 when none.
using BoundaryPorosityFn = float (*)(int boundaryCode, ComplexF z);

// --- Hook groups --------------------------------------------------------------------------------

// Point evaluation. "Layer" hooks carry the elements of given strength, "direct" hooks those
// whose strength the solver computes, "box" hooks the elements listed near a superblock box (or
// the box's own series).
struct PointHooks {
    PointHook potentialLayer;
    PointHook dischargeLayer;
    PointHook potentialDirect;
    PointHook dischargeDirect;
    BoxPointHook potentialBox;
    BoxPointHook dischargeBox;
    LeakageHook leakage;               // known-strength leakage
    LeakageHook leakageHeadDependent;  // leakage of the head-dependent elements
};
inline constexpr PointHooks kNoPointHooks{kNoHook, kNoHook, kNoHook, kNoHook,
                                          kNoHook, kNoHook, kNoHook, kNoHook};

// Particle tracing (trace_elements.h): the elements the family hands the tracer, counted by kind,
// and the gatherers that append them to the tracer's point, line and curvilinear lists.
struct TraceHooks {
    Hook<TraceCountFn> count;
    Hook<TracePointsFn> points;
    Hook<TraceLinesFn> lines;
    Hook<TraceCurvesFn> curves;
};
inline constexpr TraceHooks kNoTraceHooks{kNoHook, kNoHook, kNoHook, kNoHook};

// Superblock building.
struct BoxHooks {
    Hook<ActionFn> prepare;  // before any box is built
    Hook<BoxBuildFn> build;
};
inline constexpr BoxHooks kNoBoxHooks{kNoHook, kNoHook};

// Whole-model dispatchers.
struct ModelHooks {
    Hook<LayerActionFn> draw;      // the layout of the layer on the plot
    Hook<ActionFn> reset;          // back to the state of a new model
    Hook<ActionFn> invalidate;     // the current solution no longer belongs to the model
    Hook<SyncFn> setSync;          // the marker the front end reads to pull changed elements
    Hook<ActionFn> zeroStrengths;  // computed strengths to zero (zero-solution command)
    Hook<PrecisionSitesFn> precisionSites;  // the elements kept in single precision
    Hook<ActionFn> solveAdvice;             // advice on the model before a solve (ERROR stream)
    // The wells whose bores a line across the flow must not cut; only the families that have such
    // wells name it.
    Hook<WellBoresFn> wellBores = kNoHook;
};

// The solver's passes.
struct EquationHooks {
    Hook<EquationCountFn> count;
    Hook<EquationKnownFn> known;
    Hook<EquationRowFn> row;
    Hook<EquationStoreFn> store;
    Hook<AccuracyFn> accuracy;
    Hook<UnknownCountFn> unknowns;
    Hook<EquationPrepassFn> prepass;
    Hook<RefitFn> refit;
    Hook<ActionFn> preliminary;   // after the preliminary solution of the layer constants
    Hook<NonFiniteFn> nonFinite;  // after each solution: a strength that is no finite number
};
inline constexpr EquationHooks kNoEquationHooks{kNoHook, kNoHook, kNoHook, kNoHook, kNoHook,
                                                kNoHook, kNoHook, kNoHook, kNoHook, kNoHook};

// Files: text layout records, the solution-file block, the binary layout block, the work after a
// solution file has been read, the settings a model script carries.
struct FileHooks {
    Hook<LayoutWriterFn> layout;
    Hook<SolutionBlockFn> solution;
    Hook<LayoutBlockFn> layoutBlock;
    // Work after the whole solution file has been read successfully (in the solution-file order).
    Hook<ActionFn> afterRead;
    // The family's settings that change what the model computes and that no object of the front
    // end writes, as lines its menu reads back: at least those that differ from a new session's.
    Hook<ScriptSettingsFn> scriptSettings;
    // After every block has been read and before any work after the read: the numbers of the
    // family's block that pick entries of later blocks (polygons, string geometries) against what
    // the file holds. Only the families whose blocks hold such numbers name it.
    Hook<ReadCheckFn> checkRead = kNoHook;
};
inline constexpr FileHooks kNoFileHooks{kNoHook, kNoHook, kNoHook, kNoHook, kNoHook};

// CHECK module: control-point report and summary, the family's check menu (entered from the
// CHECK menu, returns on its RETURN) and the reset of what that menu keeps for the whole run.
struct CheckHooks {
    Hook<CheckControlFn> control;
    Hook<ActionFn> summary;
    Hook<ActionFn> menu;
    Hook<ActionFn> reset;
};
inline constexpr CheckHooks kNoCheckHooks{kNoHook, kNoHook, kNoHook, kNoHook};

// Walls no water crosses, and what the family's elements do in the areas they close in
// (enclosure_geometry.h).
struct EnclosureHooks {
    Hook<WallsFn> walls;
    Hook<EnclosureContentsFn> contents;
};
inline constexpr EnclosureHooks kNoEnclosureHooks{kNoHook, kNoHook};

// Separating-boundary quantities: resistances and heads (the aquitard family), porosity.
struct BoundaryHooks {
    Hook<BoundaryValueFn> resistivity;
    Hook<BoundaryValueFnSp> resistivitySp;
    Hook<BoundaryValueFn> leakyResistivity;
    Hook<BoundaryValueFnSp> leakyResistivitySp;
    Hook<BoundaryValueFn> fixedHead;
    Hook<BoundaryValueFnSp> fixedHeadSp;
    Hook<MultiBoundaryValueFn> multiResistivity;
    Hook<MultiBoundaryValueFn> multiHead;
    Hook<BoundaryPorosityFn> porosity;
};
inline constexpr BoundaryHooks kNoBoundaryHooks{kNoHook, kNoHook, kNoHook, kNoHook, kNoHook,
                                                kNoHook, kNoHook, kNoHook, kNoHook};

struct FamilyEntry {
    FamilyId id;
    std::string_view code;   // two-letter family code
    Hook<ModuleEntry> menu;  // the family's menu, entered from the main menu's module table
    PointHooks point;
    BoxHooks boxes;
    ModelHooks model;
    EquationHooks equations;
    FileHooks files;
    CheckHooks check;
    BoundaryHooks boundary;
    EnclosureHooks enclosure;
    TraceHooks trace;
    // The family that places the doublets along the sides of the aquifer's polygon entries
    // (AUTO on) stores each of them here, after it was asked whether it holds them already and
    // prepared for the aquifer (which every layer check asks); only that family names these slots.
    Hook<BoundaryDoubletFn> boundaryDoublet = kNoHook;
    Hook<BoundaryDoubletsHeldFn> boundaryDoubletsHeld = kNoHook;
    Hook<BoundaryDoubletsPreparedFn> boundaryDoubletsPrepared = kNoHook;
};

// --- Order records ------------------------------------------------------------------------------

// One step of the drawing: the layout kind handed to the front end, then its families.
struct DrawStep {
    int layoutKind;
    std::array<FamilyId, 2> families;
    int familyCount;
};

// Point evaluation. A term names a family and which of its point hooks. Terms marked single are
// summed in single precision, left to right, and the float total is widened when the next double
// term (or the end) comes; double terms are added one by one to the double total.
enum class PointPart { kLayer, kDirect, kBox, kLeakage, kLeakageHeadDependent };
enum class Summation { kSingle, kDouble };
struct PointTerm {
    FamilyId family;
    PointPart part;
    Summation summation;
};

// --- The orders ---------------------------------------------------------------------------------
// Each dispatcher walks one of these lists; a family absent from the table is skipped.
namespace orders {
using F = FamilyId;
constexpr PointTerm single(FamilyId f, PointPart p) {
    return {f, p, Summation::kSingle};
}
constexpr PointTerm dbl(FamilyId f, PointPart p) {
    return {f, p, Summation::kDouble};
}
inline constexpr PointPart kL = PointPart::kLayer;
inline constexpr PointPart kD = PointPart::kDirect;
inline constexpr PointPart kB = PointPart::kBox;
inline constexpr PointPart kK = PointPart::kLeakage;
inline constexpr PointPart kR = PointPart::kLeakageHeadDependent;

// Whole-model reset.
inline constexpr std::array kReset{F::kAquifer,    F::kAquitard,    F::kPolygon,  F::kGiven,
                                   F::kReference,  F::kWell,        F::kLineSink, F::kAreaSink,
                                   F::kBesselWell, F::kDoubleRoot,  F::kDoublet,  F::kSolver,
                                   F::kTrace,      F::kCurvilinear, F::kString,   F::kVarel,
                                   F::kSuperblock, F::kWellArea,    F::kDensity};

// The current solution no longer belongs to the model (a family or the aquifer was cleared).
inline constexpr std::array kInvalidate{F::kSolver};

// Sync markers.
inline constexpr std::array kSync{F::kAquifer,  F::kReference, F::kWell,        F::kPolygon,
                                  F::kAquitard, F::kVarel,     F::kCurvilinear, F::kString,
                                  F::kDoublet,  F::kDensity,   F::kWellArea};

// Drawing; the pen settings before the first step and after the last carry their own kind.
namespace lk = layout_kind;
inline constexpr std::array kDrawSteps{DrawStep{lk::kGiven, {F::kGiven}, 1},
                                       DrawStep{lk::kWells, {F::kWell}, 1},
                                       DrawStep{lk::kLineSinks, {F::kLineSink}, 1},
                                       DrawStep{lk::kAreaSinks, {F::kAreaSink}, 1},
                                       DrawStep{lk::kWellAreas, {F::kWellArea, F::kBesselWell}, 2},
                                       DrawStep{lk::kDoubleRoots, {F::kDoubleRoot}, 1},
                                       DrawStep{lk::kDoublets, {F::kDoublet}, 1},
                                       DrawStep{lk::kCurvilinear, {F::kCurvilinear, F::kString}, 2},
                                       DrawStep{lk::kVarels, {F::kVarel}, 1},
                                       DrawStep{lk::kCoincidentPoints, {F::kSolver}, 1},
                                       DrawStep{lk::kSuperblocks, {F::kSuperblock}, 1},
                                       DrawStep{lk::kAquifer, {F::kAquifer}, 1},
                                       DrawStep{lk::kAquitards, {F::kAquitard}, 1},
                                       DrawStep{lk::kPolygons, {F::kPolygon}, 1}};
inline constexpr int kDrawPenLayoutKind = lk::kPens;

// Computed strengths to zero before a zero-solution.
inline constexpr std::array kZeroStrengths{F::kDoublet, F::kCurvilinear, F::kVarel};

// The families that keep element positions in single precision, for the advice of a solve.
inline constexpr std::array kPrecisionSites{F::kGiven, F::kWell, F::kLineSink, F::kAreaSink,
                                            F::kDoubleRoot};
// The families with advice of their own on the model before a solve (the solver: on the walls of
// every family).
inline constexpr std::array kSolveAdvice{F::kSolver};
// The families whose wells have bores that the flow across a line must not cut (the notes of
// mnndischargenotes). The Bessel-well elements and the well areas' Bessel wells are not among
// them: they carry the correction to an ordinary well at their point, whose discharge is bounded
// there (K0 with the logarithm that cancels its singularity where the well lies inside its
// polygon; where it lies outside, K0 acts only inside, away from the well). The ordinary well,
// the WELL module's, has the bore.
inline constexpr std::array kWellBores{F::kWell};

// Elements handed to the tracer, gathered in this order: the line list holds the line sinks, then
// the double-root elements, then the sides of the aquifer's polygon entries, and the passage tests
// break ties in list order.
inline constexpr std::array kTraceElements{F::kWell, F::kLineSink, F::kDoubleRoot, F::kAquifer,
                                           F::kCurvilinear};

// Superblocks: preparation, then the box builders for every box and layer.
inline constexpr std::array kBoxPrepare{F::kWell, F::kLineSink, F::kAreaSink, F::kDoublet};
inline constexpr std::array kBoxBuild{F::kWell, F::kLineSink, F::kAreaSink, F::kDoublet,
                                      F::kCurvilinear};

// The solver: count, known, row and store passes; accuracy reports after each solution; the
// unknowns that count against the equation limit (not the varels'); the unknowns of the count
// report, line by line.
inline constexpr std::array kEquations{F::kVarel,    F::kCurvilinear, F::kReference,  F::kWell,
                                       F::kLineSink, F::kAreaSink,    F::kDoubleRoot, F::kDoublet};
inline constexpr std::array kAccuracy{F::kCurvilinear, F::kAreaSink, F::kWell,
                                      F::kLineSink,    F::kDoublet,  F::kVarel};
inline constexpr std::array kUnknownLimit{F::kReference, F::kWell,    F::kLineSink,
                                          F::kAreaSink,  F::kDoublet, F::kCurvilinear,
                                          F::kDoubleRoot};
inline constexpr std::array kUnknownReport{F::kWell,       F::kLineSink, F::kAreaSink,
                                           F::kDoubleRoot, F::kDoublet,  F::kCurvilinear,
                                           F::kVarel,      F::kReference};
// Before each counting pass; after each solution; after the preliminary solution; and the
// families whose count and accuracy hooks run once before the first solution of a re-iteration
// (REIT), for their side effects and a report of the starting state.
inline constexpr std::array kEquationPrepass{F::kVarel};
inline constexpr std::array kRefit{F::kAquitard};
// After each solution and after the refit, the strengths that must be finite numbers: first the
// families whose strengths the solve takes as given (well areas, Bessel wells, the aquitards'
// fits), which make every solved strength no number; then the element families in the solve's
// order; then the layer constants and the aquifer's polygon constants, which a strength that is
// no number makes no number too (so the element is named, not the constant).
inline constexpr std::array kNonFinite{F::kWellArea,    F::kBesselWell, F::kAquitard,  F::kVarel,
                                       F::kCurvilinear, F::kWell,       F::kLineSink,  F::kAreaSink,
                                       F::kDoubleRoot,  F::kDoublet,    F::kReference, F::kAquifer};
inline constexpr std::array kPreliminary{F::kAquifer, F::kDoublet};
inline constexpr std::array kReiterate{F::kDoublet};
// Before a solution: the families whose elements form walls no water crosses, and every family
// whose elements put water into an area or take it out, fix the head there, or may do either.
inline constexpr std::array kWalls{F::kCurvilinear, F::kDoubleRoot};
inline constexpr std::array kEnclosureContents{
    F::kReference,  F::kGiven, F::kWell,        F::kLineSink,   F::kAreaSink, F::kDoublet,
    F::kDoubleRoot, F::kVarel, F::kCurvilinear, F::kBesselWell, F::kWellArea};
// The doublets along the sides of the aquifer's polygon entries (AUTO on): the family that is
// asked whether it holds them prepared, else reset and then given one doublet per side.
inline constexpr std::array kBoundaryDoublets{F::kDoublet};

// Files: the text layout file, the solution file's module blocks, the binary layout file.
inline constexpr std::array kLayout{F::kWell,     F::kLineSink,   F::kAreaSink, F::kDoubleRoot,
                                    F::kAquifer,  F::kDoublet,    F::kAquitard, F::kVarel,
                                    F::kWellArea, F::kCurvilinear};
inline constexpr std::array kSolutionFile{
    F::kAquifer,     F::kAquitard, F::kPolygon,  F::kSuperblock, F::kReference,  F::kGiven,
    F::kWell,        F::kLineSink, F::kAreaSink, F::kBesselWell, F::kDoubleRoot, F::kDoublet,
    F::kCurvilinear, F::kString,   F::kVarel,    F::kWellArea,   F::kDensity};
inline constexpr std::array kLayoutFile{F::kGiven,    F::kWell,        F::kLineSink,
                                        F::kAreaSink, F::kBesselWell,  F::kDoubleRoot,
                                        F::kDoublet,  F::kCurvilinear, F::kVarel};
// The settings of a model script, after the last layer's aquifer block and before any object:
// the tolerances of the polygon relations before any polygon, the element families' settings
// before any element, and tracing's last, whose retardation factors are those of the layers the
// aquifer blocks have brought into use. The main menu's own settings (model time, coinciding
// control points) come first, from the main menu.
inline constexpr std::array kScriptSettings{F::kPolygon, F::kWell,     F::kAreaSink, F::kVarel,
                                            F::kString,  F::kWellArea, F::kTrace};
// The doublets' settings, on their own after every aquifer block: each layer check that makes the
// zones' doublets again resets the doublet family.
inline constexpr std::array kScriptSettingsOfDoublets{F::kDoublet};

// CHECK: the control-point reports and the summaries. The tenth summary place, between the
// Bessel wells and the varels, goes to the well-area elements, which no other sequence prints.
inline constexpr std::array kCheckControl{F::kReference,   F::kWell,       F::kLineSink,
                                          F::kAreaSink,    F::kDoubleRoot, F::kDoublet,
                                          F::kCurvilinear, F::kVarel,      F::kAquitard};
// The start values of what the family check menus keep for the whole run (ranges), in the order
// of the CHECK menu's keywords. A model reset does not touch them.
inline constexpr std::array kCheckReset{
    F::kAquifer,    F::kGiven,   F::kReference,   F::kWell,    F::kLineSink, F::kAreaSink,
    F::kDoubleRoot, F::kDoublet, F::kCurvilinear, F::kTrace,   F::kWellArea, F::kSuperblock,
    F::kVarel,      F::kPolygon, F::kAquitard,    F::kDensity, F::kString,   F::kBesselWell};
inline constexpr std::array kCheckSummary{
    F::kAquitard, F::kGiven,       F::kWell,       F::kLineSink, F::kAreaSink, F::kDoubleRoot,
    F::kDoublet,  F::kCurvilinear, F::kBesselWell, F::kWellArea, F::kVarel};

// Separating-boundary quantities; the porosity is the first nonzero answer.
inline constexpr std::array kBoundary{F::kAquitard};
inline constexpr std::array kBoundaryPorosity{F::kAreaSink, F::kVarel, F::kBesselWell};

// The per-layer part of point evaluation (elements of given strength): Omega term by term in
// double, W with the single-precision families summed first.
inline constexpr std::array kPotentialLayer{
    dbl(F::kAquifer, kL),    dbl(F::kGiven, kL),    dbl(F::kWell, kL),
    dbl(F::kLineSink, kL),   dbl(F::kAreaSink, kL), dbl(F::kCurvilinear, kL),
    dbl(F::kBesselWell, kL), dbl(F::kWellArea, kL), dbl(F::kVarel, kL)};
inline constexpr std::array kDischargeLayer{single(F::kGiven, kL),    single(F::kWell, kL),
                                            single(F::kLineSink, kL), single(F::kAreaSink, kL),
                                            dbl(F::kBesselWell, kL),  dbl(F::kCurvilinear, kL),
                                            dbl(F::kWellArea, kL),    dbl(F::kVarel, kL)};

// Superblocks off: the per-layer part, then these direct terms.
inline constexpr std::array kPotentialDirect{
    dbl(F::kReference, kD),  dbl(F::kWell, kD),    dbl(F::kLineSink, kD),    dbl(F::kAreaSink, kD),
    dbl(F::kDoubleRoot, kD), dbl(F::kDoublet, kD), dbl(F::kCurvilinear, kD), dbl(F::kVarel, kD)};
inline constexpr std::array kDischargeDirect{
    dbl(F::kWell, kD),    dbl(F::kLineSink, kD),    dbl(F::kAreaSink, kD), dbl(F::kDoubleRoot, kD),
    dbl(F::kDoublet, kD), dbl(F::kCurvilinear, kD), dbl(F::kVarel, kD)};

// Superblocks on: the families without box lists in single precision, then the box's near lists,
// the curvilinear strings and the box series. The families that no box series holds come last:
// the aquifer's inhomogeneity constants, the well-area elements and the doublets (directly, as
// their box hooks hold nothing), so the result is the sum with superblocks off within the series'
// approximation.
inline constexpr std::array kPotentialBoxed{
    single(F::kGiven, kL),     single(F::kBesselWell, kL), single(F::kVarel, kL),
    single(F::kReference, kD), single(F::kDoubleRoot, kD), single(F::kVarel, kD),
    dbl(F::kWell, kB),         dbl(F::kLineSink, kB),      dbl(F::kAreaSink, kB),
    dbl(F::kCurvilinear, kB),  dbl(F::kSuperblock, kB),    dbl(F::kDoublet, kD),
    dbl(F::kAquifer, kL),      dbl(F::kWellArea, kL)};
inline constexpr std::array kDischargeBoxed{
    single(F::kGiven, kL),      single(F::kBesselWell, kL), single(F::kVarel, kL),
    single(F::kDoubleRoot, kD), single(F::kVarel, kD),      dbl(F::kLineSink, kB),
    dbl(F::kAreaSink, kB),      dbl(F::kCurvilinear, kB),   dbl(F::kWell, kB),
    dbl(F::kSuperblock, kB),    dbl(F::kDoublet, kD),       dbl(F::kWellArea, kL)};

// Leakage: the known-strength hooks, then the head-dependent ones.
inline constexpr std::array kLeakageKnown{single(F::kGiven, kK), single(F::kAreaSink, kK),
                                          dbl(F::kBesselWell, kK), dbl(F::kWellArea, kK),
                                          dbl(F::kVarel, kK)};
inline constexpr std::array kLeakageHeadDependent{dbl(F::kAreaSink, kR), dbl(F::kVarel, kR)};
}  // namespace orders

// --- Access -------------------------------------------------------------------------------------
using FamilyTable = std::array<const FamilyEntry*, kFamilyCount>;

constexpr std::size_t familyIndex(FamilyId id) {
    return static_cast<std::size_t>(id);
}

// The family's entry, or nullptr when the family is not built.
const FamilyEntry* family(FamilyId id);

// Calls f(entry) for each built family of the order, in order.
template <std::size_t N, class Fn>
void forEachFamily(const std::array<FamilyId, N>& order, Fn&& f) {
    for (FamilyId id : order) {
        if (const FamilyEntry* entry = family(id)) f(*entry);
    }
}

// Replaces the table of built families while it lives, so that tests can run the dispatchers on
// families of their own. Not nestable.
class ScopedFamilyTable {
  public:
    explicit ScopedFamilyTable(const FamilyTable& table);
    ~ScopedFamilyTable();
    ScopedFamilyTable(const ScopedFamilyTable&) = delete;
    ScopedFamilyTable& operator=(const ScopedFamilyTable&) = delete;

  private:
    const FamilyTable* previous_;
};

}  // namespace zyfon
