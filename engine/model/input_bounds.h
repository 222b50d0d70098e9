// The magnitudes the model takes as input. A value may be finite when typed and still overflow
// where it is used: an area sink's corners at 1e30 square to 1e60 in single precision, a
// strength of 1e38 times an area is no number, a varel strength of 1e300 gives infinite leakage.
// Every family's store path checks what it is handed against these bounds, from the menus and
// from the front end's entries alike, and so does every block of a solution file read
// (ReadBounds below) for the values the menus take.
//
//   coordinates, and the lengths taken from them (radii, widths, semi-axes, thicknesses):
//       at most 1e9 in magnitude: differences and products of a few of them stay finite and
//       keep their digits in single precision;
//   heads and elevations, rates, strengths, discharges and densities: at most 1e15 in magnitude;
//   resistances, leakage factors, conductivities and transmissivities: 0, or 1e-30 to 1e30 in
//       magnitude, so that their inverses and their products with the values above stay finite
//       and normal;
//   porosities: 0 to 1, a share of the volume (0 is taken by elements that hold no pore water).
//
// The bounds are of magnitude only: whether a value may be 0 or negative is each family's own
// rule (a line sink's resistance must be above 0, a well area's of 0 or less closes its top),
// tested before the bound. A bound counts as the single-precision value nearest to it too: 1e30
// typed into a field kept in single precision is held as 1.0000000150e30, and is the bound the
// message names (one rule for every bound, in lfwithinbound). A value outside its range is
// refused with one message that names its kind and gives the range (kBoundMessageStart begins
// it), on the error stream, and nothing is stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"
#include "engine/draw/window.h"

namespace zyfon {

inline constexpr double kCoordinateLimit = 1e9;
inline constexpr double kMagnitudeLimit = 1e15;
inline constexpr double kCoefficientLowest = 1e-30;
inline constexpr double kCoefficientHighest = 1e30;
inline constexpr double kPorosityLowest = 0.0;
inline constexpr double kPorosityHighest = 1.0;

// The range of one kind of value.
struct InputBound {
    enum class Kind {
        kMagnitude,    // |v| <= highest
        kCoefficient,  // v == 0, or lowest <= |v| <= highest
        kRange,        // lowest <= v <= highest
    };
    std::string_view name;  // the kind of value, as the message names it
    Kind kind;
    double lowest;
    double highest;
};

constexpr InputBound coordinateBound(std::string_view name) {
    return {name, InputBound::Kind::kMagnitude, 0.0, kCoordinateLimit};
}
constexpr InputBound magnitudeBound(std::string_view name) {
    return {name, InputBound::Kind::kMagnitude, 0.0, kMagnitudeLimit};
}
constexpr InputBound coefficientBound(std::string_view name) {
    return {name, InputBound::Kind::kCoefficient, kCoefficientLowest, kCoefficientHighest};
}

inline constexpr InputBound kCoordinateBound = coordinateBound("COORDINATE");
inline constexpr InputBound kRadiusBound = coordinateBound("RADIUS");
inline constexpr InputBound kWidthBound = coordinateBound("WIDTH");
inline constexpr InputBound kLengthBound = coordinateBound("LENGTH");
inline constexpr InputBound kThicknessBound = coordinateBound("THICKNESS");
inline constexpr InputBound kHeadBound = magnitudeBound("HEAD");
inline constexpr InputBound kElevationBound = magnitudeBound("ELEVATION");
inline constexpr InputBound kRateBound = magnitudeBound("RATE");
inline constexpr InputBound kDischargeBound = magnitudeBound("DISCHARGE");
inline constexpr InputBound kStrengthBound = magnitudeBound("STRENGTH");
inline constexpr InputBound kDensityBound = magnitudeBound("DENSITY");
inline constexpr InputBound kResistanceBound = coefficientBound("RESISTANCE");
inline constexpr InputBound kLeakageFactorBound = coefficientBound("LEAKAGE FACTOR");
inline constexpr InputBound kConductivityBound = coefficientBound("CONDUCTIVITY");
inline constexpr InputBound kTransmissivityBound = coefficientBound("TRANSMISSIVITY");
inline constexpr InputBound kPorosityBound{"POROSITY", InputBound::Kind::kRange, kPorosityLowest,
                                           kPorosityHighest};

// Settings. A setting a menu keeps (a factor, a tolerance, a scale, a cut-off, a time) is refused
// where the value it stores, or a value the model derives from it and keeps, would not be a finite
// number: no solution file holds such a model (SAVE S refuses it), and every result computed from
// it is no number. Derived are the product or square the menu keeps (WELL SBFAR's factor, VDEN's
// HSCALE and DELTA squared), the value in the single precision it is kept in (VDEN's TIME and
// CONVECT), the length a negative fraction of the window's diagonal becomes (SUPERBLOCK TOL, VDEN
// DBLEPOINT), the coefficients a cut-off gives (WARE's and the Bessel-well element's R0), the
// window's own (window.h), and the time a transient run's last step reaches (TIME + NSTE times
// TSTEP: TSOL refuses the run, as none of the three alone gives it). Each limit is the largest
// magnitude (for R0 the smallest value) at which the derived value is finite for every value of the
// settings it meets: every window the WINDOW command takes, every pair of POWERHALF. Values that
// mean nothing and made solves fail are refused the same way: a negative corner tolerance (AREL
// RARTOL), a far-field radius of 0 or less (AREL RARFAR), a default density beyond the densities'
// range (VDEN DENSITY); a value that means something and still makes a solve fail (a horizontal
// scale whose scaled distances overflow) is the solve's to report. The refusal is written at once,
// naming the setting, the range it must lie in and what stays; nothing is stored (refusesetting).
//
// The magnitude of a fraction of the window's diagonal (a negative tolerance): its length is then
// finite in every window taken.
inline constexpr double kDiagonalFractionLimit = kWindowDiagonalLimit;
// The largest magnitude whose square is a finite double, 1.34078E+154.
inline constexpr double kSquareLimit = 0x1.fffffffffffffp511;
// The largest magnitude of single precision, 3.40282E+38.
inline constexpr double kSingleLimit = 0x1.fffffep127;

// A setting refused at once on the ERROR stream: "+++" + name + " MUST " + range + "; " + then +
// "+++", as in "+++TERMS MUST LIE BETWEEN 1 AND 26; TERMS STAYS  11+++" (then: what stays, or what
// is not done); where that is longer than a line, then goes on a line of its own, and each line
// after the first begins with three blanks. The parser's flags are cleared, so that the menu's
// prompt does not report the line again.
void refusesetting(std::string_view name, std::string_view range, std::string_view then);
// The range "LIE BETWEEN -limit AND limit", the limit as format::bound gives it.
std::string magnituderange(double limit);
// A tolerance that is a length, or, negative, a fraction of the window's diagonal (SUPERBLOCK TOL,
// VDEN DBLEPOINT): a value below -kDiagonalFractionLimit is refused (refusesetting: name + " STAYS"
// and the value kept); true when refused.
bool fractionrefused(std::string_view name, double value, double kept);

// A coefficient of an influence series a family stores for its elements (the influence of a unit
// strength, a number of the size of the elements' lengths): a finite number within the bound of
// the strengths, so that the heads the series give with them stay finite. A solve stops at one that
// is not, as at a strength that is no finite number.
bool lfseriescoefficient(double value);
bool lfseriescoefficient(Complex value);

// The text every refusal's first line begins with.
inline constexpr std::string_view kBoundMessageStart = "+++OUT OF RANGE: ";

// Whether the value lies in the range (NaN never does); nothing is written.
bool lfwithinbound(const InputBound& bound, double value);
// The refusal's lines for a value outside the range.
std::vector<std::string> boundmessage(const InputBound& bound, double value);

// The values of one entry, checked in the order given: the first one outside its range is
// reported (boundmessage, on the error stream) and the rest are not looked at.
//     if (!BoundsCheck().point(z).value(kHeadBound, head).passed()) return;
class BoundsCheck {
  public:
    BoundsCheck& value(const InputBound& bound, double v);
    // Both coordinates of a point.
    BoundsCheck& point(Complex z);
    BoundsCheck& point(ComplexF z);
    [[nodiscard]] bool passed() const { return passed_; }

  private:
    bool passed_ = true;
};

// A solution file read: the values its blocks give for what the menus take, checked against the
// same ranges in the order given. The first outside its range refuses the block as what the file
// says against the model (iorefusemodel): the range as the menus give it, then "   IT IS <value>,
// READ FROM RESTART FILE FOR" / "   <what> NR <number>; I/O ABORTED+++", error -2; the rest are not
// looked at, and nothing is while the model's own copy is read back or after a failed transfer.
//     ReadBounds(error).point(w.zw[i], "WELL", i).value(kRadiusBound, w.rw[i], "WELL", i);
class ReadBounds {
  public:
    explicit ReadBounds(std::int32_t& error);
    // number 0: a setting, named by `what` alone.
    ReadBounds& value(const InputBound& bound, double v, std::string_view what, int number = 0);
    ReadBounds& point(Complex z, std::string_view what, int number = 0);
    ReadBounds& point(ComplexF z, std::string_view what, int number = 0);
    // Whether the block was refused (here or before).
    [[nodiscard]] bool refused() const { return error_ != 0; }

  private:
    std::int32_t& error_;
};

}  // namespace zyfon
