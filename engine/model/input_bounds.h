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
