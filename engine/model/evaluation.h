// Point evaluation: every flow quantity at a point is a sum over the element families.
//
// Omega = Phi + i Psi (complex potential), W = Qx - i Qy (complex discharge), leakage through a
// layer boundary. The sums walk the registry's term lists (registry.h), which fix for each sum the
// families, their order and which terms are added in single precision first. The per-layer part
// holds the elements of given strength (what the solver takes as known), the direct part those it
// solves for; with superblocks on the near elements of the point's box are summed directly and
// the box's series stands for the rest.
//
// Head: the potential converted with the local aquifer properties, plus the measured-head
// correction where measured heads apply (mnheaduncorrected leaves it out).
//
// Leakage names the layer L and the layer B whose upper boundary carries the flow: B = L is the
// top of L, B = L + 1 its bottom (7 below layer 6). Positive: water leaving the aquifer.
//
// Functions ending in sp take and return float values; they widen the point, evaluate in double
// and narrow the result. Every function may be called from several threads at once, as long as
// the model does not change meanwhile: what they remember (the aquifer's point caches, the
// polygon marks, the elements' prepared constants) is kept per thread or only read inside the
// parallel loops, and the evaluation counter counts atomically.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

Complex mnpotential(int layer, Complex z);
ComplexF mnpotentialsp(int layer, ComplexF z);
double mnphi(int layer, Complex z);
float mnphisp(int layer, ComplexF z);
float mnpsisp(int layer, ComplexF z);
Complex mndischarge(int layer, Complex z);
ComplexF mndischargesp(int layer, ComplexF z);
Complex mnpotentiallayer(int layer, Complex z);
ComplexF mnpotentiallayersp(int layer, ComplexF z);
Complex mndischargelayer(int layer, Complex z);

double mnhead(int layer, Complex z);
float mnheadsp(int layer, ComplexF z);

// Reported values (the point checks, the grids and their exports): off the sides and nodes of the
// aquifer's polygon entries the values above; on a side or node the limits from the zone the
// point belongs to, whose properties hold there (zone_points.h). The solver's conditions keep the
// values above.
Complex mnzonepotential(int layer, Complex z);
ComplexF mnzonepotentialsp(int layer, ComplexF z);
double mnzonehead(int layer, Complex z);
float mnzoneheadsp(int layer, ComplexF z);
// The discharge likewise. Empty at a node where it has no single limit: where it changes between
// the two points of the path into the zone by more than a thousandth of its size near the node (a
// doublet end whose jump the next doublet does not take up makes it grow like 1/r).
std::optional<Complex> mnzonedischarge(int layer, Complex z);
std::optional<ComplexF> mnzonedischargesp(int layer, ComplexF z);
// The note the discharge reports write in place of a discharge without a single limit.
inline constexpr std::string_view kNoDischargeLimitNote =
    "+++NO SINGLE LIMIT OF THE DISCHARGE AT THIS NODE OF AN AQUIFER ZONE+++";
// The top of the saturated zone from that head: the head, or the aquifer top where it is above.
float mnzonesurfacesp(int layer, ComplexF z);
// Head for an elevation (the variable-density form; the plain head while density is off).
double mnheadatz(int layer, Complex z, double elevation);
// Top of the saturated zone: the head, or the aquifer top where the head is above it.
double mnsurface(int layer, Complex z);
float mnsurfacesp(int layer, ComplexF z);
double mnheadcorrection(int layer, Complex z);
double mnheaduncorrected(int layer, Complex z);

// Leakage through the upper boundary of `boundary` from the known-strength hooks, and in all.
// The value is passed through to the hooks (the head-dependent varel hook may overwrite it).
double mnleakagesum(int layer, int boundary, Complex z, double& value);
float mnleakagesumsp(int layer, int boundary, ComplexF z, float value);
double mnleakage(int layer, int boundary, Complex z, double& value);
float mnleakagesp(int layer, int boundary, ComplexF z, float value);
// Leakage minus the flow across the resistance of the boundary; 0 where none is defined.
double mnleakageerror(int layer, int boundary, Complex z, double& value);

// Resistivity, leaky resistivity and fixed head of the boundary at the point (0 where the model
// has none).
double mnrresistance(int layer, int boundary, Complex z);
double mnlresistance(int layer, int boundary, Complex z);
double mnfixedhead(int layer, int boundary, Complex z);
// Multi-resistance of the boundary at the point (0 where the model has none).
double mnmresistance(int layer, int boundary, Complex z);
// Multi-resistance head of the boundary at the point (0 where the model has none).
double mnmhead(int layer, int boundary, Complex z);
float mnrresistancesp(int layer, int boundary, ComplexF z, float value);
float mnlresistancesp(int layer, int boundary, ComplexF z, float value);
float mnfixedheadsp(int layer, int boundary, ComplexF z, float value);

// The most halvings of the flow across a line: the sample points are narrowed to single
// precision, and past 2^24 intervals (the float significand) they stop falling on distinct points
// of the segment, so further halvings cannot refine the sum; the interval count stays far inside
// the int range whatever pass limit is asked for.
inline constexpr int kMaxFlowHalvings = std::numeric_limits<float>::digits;
// The smallest tolerance the flow across a line can be asked to meet: the estimates are sums in
// double precision, and two that differ at all differ by at least its epsilon relative to the
// flux. Below it only two equal sums would meet the tolerance; otherwise every halving up to the
// pass limit is made (2^24 evaluations at the limit) for nothing.
inline constexpr float kMinFlowTolerance = std::numeric_limits<double>::epsilon();

// The tolerance a command gives for mnndischarge, checked: below kMinFlowTolerance (0 and
// negative values included) it is refused on the ERROR stream, "+++" + name + " MUST BE AT LEAST"
// and the bound, then "; NO " + what + " COMPUTED+++", and the result is false.
bool mnndischargetolerance(float tolerance, std::string_view name, std::string_view what);
// The pass limit a command gives for mnndischarge, as mnndischarge keeps it: 1 to
// kMaxFlowHalvings. A limit outside is replaced by the nearest, which the ERROR stream says:
// "+++" + name + " MUST LIE BETWEEN 1 AND 24;" and the value used, " IS USED+++".
int mnndischargepasses(int asked, std::string_view name);

// Flow across the segment z1 -> z2 (positive from its right to its left side) by the trapezoid
// rule with interval halving: at least two halvings, at most passLimit (and kMaxFlowHalvings);
// the interior points are shifted by offset x the segment length to the left. At an end point on
// a side or node of an aquifer zone the discharge is its limit along the segment (zone_points.h).
// The halving stops when the last change lies below the tolerance relative to the flow of the
// absolute normal discharge (the same sum of |Qn|), or within what single precision resolves of
// the discharge along the segment (resolvedratio, numerics/single_precision.h): across a wall the
// flow is about none. error receives that relative change. A discharge that is no finite number
// (at the tip of a wall, or in a model whose solve was refused) ends the sum at once:
// "+++DISCHARGE NOT FINITE AT" x y "; NO FLOW+++" on the ERROR stream, and the flow and error
// are NaN.
float mnndischarge(int layer, ComplexF z1, ComplexF z2, float offset, float tolerance, float& error,
                   int passLimit);
// The notes on why the flow across the segment z1 -> z2, as mnndischarge samples it with `offset`,
// has no value, one per place; none when it has one. The reports write them before the flow and
// then give no relative error, as there is no value for it to measure against:
//   - an end of the segment on a node of an aquifer zone where the discharge has no single limit
//     (mnzonedischarge empty): kNoDischargeLimitNote. The discharge grows without bound towards
//     the node, and the flow from the node is that of wherever the sum starts;
//   - a well of the layer (orders::kWellBores) whose radius reaches the band between the segment
//     and the path its interior samples lie on (the segment moved by offset x its length to the
//     left): "+++THE LINE PASSES WITHIN THE RADIUS OF" + elementsite + "," then
//     "   WHERE THE FLUX IS NOT DEFINED+++". Within the radius the flow counts a share of the
//     well's water that depends on where exactly the line passes; a well between the segment and
//     its samples is passed on its other side, and its water is counted with the wrong sign.
// A segment without length has a flow (none) wherever it lies.
std::vector<std::string> mnndischargenotes(int layer, ComplexF z1, ComplexF z2, float offset);

// Number of mnpotential calls so far.
std::int32_t mnevalcount();
void mncountevaluation();

// The potential of a dry aquifer, the lower limit of Phi.
double mnpotentialdry(int layer, Complex z);
float mnpotentialdrysp(int layer, ComplexF z);

// Grid value functions: the active layer and, for leakage, the leakage boundary layer.
using GridValueFn = float (*)(ComplexF point);
float mngridphi(ComplexF p);
float mngridpsi(ComplexF p);
float mngridhead(ComplexF p);
float mngridsurface(ComplexF p);
float mngridbase(ComplexF p);
float mngridleakage(ComplexF p);
float mngriderleak(ComplexF p);
float mngridrres(ComplexF p);
float mngridlres(ComplexF p);
float mngridfhead(ComplexF p);
float mngridmres(ComplexF p);
float mngridmfhead(ComplexF p);
float mngridmhead(ComplexF p);
float mngriderhead(ComplexF p);
float mngridfwhead(ComplexF p);
// Density at the grid elevation while density is on for the layer (a user level outside the
// aquifer is clipped to its top or base, and the grid's clip flag set); the layer's reference
// density otherwise. The elevation used goes to the grid's ZUSED.
float mngriddensity(ComplexF p);
// The three components of the specific discharge (vqdischarge3d) at the evaluation level.
float mngridqx(ComplexF p);
float mngridqy(ComplexF p);
float mngridqz(ComplexF p);
// The evaluation level of elevation-dependent values: the user level within the aquifer, else
// the aquifer top (or base when the user level asks for it).
float mnevallevel(int layer, ComplexF p);

}  // namespace zyfon
