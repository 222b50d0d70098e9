/*
 * Tests input values against their ranges and words the refusals. lfwithinbound decides for both
 * kinds of chain: BoundsCheck writes the message itself and remembers the failure, while
 * ReadBounds hands its message to iorefusemodel along with the caller's error code. After a
 * failure the later links of a chain do nothing. For settings, refusesetting writes a refusal its
 * caller has already decided on.
 */
#include "engine/model/input_bounds.h"

#include <cmath>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"

namespace zyfon {

namespace {

// The name must not be empty, as its first letter is read unchecked. ELEVATION gets AN, HEAD gets
// A.
std::string article(std::string_view name) {
    return std::string_view("AEIOU").find(name.front()) == std::string_view::npos ? "A " : "AN ";
}

// A bound typed into a field the engine keeps in single precision is held as the nearest single
// value, which may lie just beyond it (1e30 becomes 1.0000000150e30): that value is the bound the
// message names, and is taken as it.
bool atMost(double value, double limit) {
    // Only the exact single value is let through beyond the limit: for 1e30, a double of
    // 1.00000001e30 is still refused. NaN fails both comparisons.
    return value <= limit || value == static_cast<double>(static_cast<float>(limit));
}
bool atLeast(double value, double limit) {
    return value >= limit || value == static_cast<double>(static_cast<float>(limit));
}

}  // namespace

bool lfwithinbound(const InputBound& bound, double value) {
    switch (bound.kind) {
        case InputBound::Kind::kMagnitude:
            return atMost(std::abs(value), bound.highest);
        case InputBound::Kind::kCoefficient:
            // Zero is accepted before the lower limit is applied, and the sign is ignored: with
            // limits 1e-30 and 1e30, 0 and -5 pass while 1e-40 does not.
            return value == 0.0 || (atLeast(std::abs(value), bound.lowest) &&
                                    atMost(std::abs(value), bound.highest));
        case InputBound::Kind::kRange:
            break;
    }
    return atLeast(value, bound.lowest) && atMost(value, bound.highest);
}

std::vector<std::string> boundmessage(const InputBound& bound, double value) {
    std::string range;
    switch (bound.kind) {
        case InputBound::Kind::kMagnitude:
            range = " MUST LIE BETWEEN " + format::bound(-bound.highest) + " AND " +
                    format::bound(bound.highest) + ";";
            break;
        case InputBound::Kind::kCoefficient:
            range = " MUST BE 0 OR LIE BETWEEN " + format::bound(bound.lowest) + " AND " +
                    format::bound(bound.highest);
            break;
        case InputBound::Kind::kRange:
            range = " MUST LIE BETWEEN " + format::bound(bound.lowest) + " AND " +
                    format::bound(bound.highest) + ";";
            break;
    }
    // For a coefficient the sentence runs on into the second line, so the semicolon follows IN
    // MAGNITUDE there and is left off the first line.
    const std::string_view next =
        bound.kind == InputBound::Kind::kCoefficient ? "   IN MAGNITUDE; IT IS" : "   IT IS";
    return {std::string(kBoundMessageStart) + article(bound.name) + std::string(bound.name) + range,
            std::string(next) + format::e13(value) + "; NOTHING IS STORED+++"};
}

void refusesetting(std::string_view name, std::string_view range, std::string_view then) {
    const std::string rule = "+++" + std::string(name) + " MUST " + std::string(range) + ";";
    const std::string rest = std::string(then) + "+++";
    std::vector<std::string> lines = luwordlines(rule + " " + rest);
    // Too long for a line: what stays goes on a line of its own.
    if (lines.size() > 1) {
        // The rule is wrapped again without the rest, which is then added whole and not wrapped
        // itself.
        lines = luwordlines(rule, "   ");
        lines.push_back("   " + rest);
    }
    luwrite(kErrors, lines);
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
}

std::string magnituderange(double limit) {
    return "LIE BETWEEN " + format::bound(-limit) + " AND " + format::bound(limit);
}

bool fractionrefused(std::string_view name, double value, double kept) {
    // Values of 0 and above are lengths and are not limited here.
    if (!(value < -kDiagonalFractionLimit)) return false;
    refusesetting(name,
                  "BE AT LEAST " + format::bound(-kDiagonalFractionLimit) +
                      " (BELOW 0, A FRACTION OF THE WINDOW'S DIAGONAL)",
                  std::string(name) + " STAYS" + format::e13(kept));
    return true;
}

bool lfseriescoefficient(double value) {
    return lfwithinbound(kStrengthBound, value);
}

bool lfseriescoefficient(Complex value) {
    // The two parts are bounded separately, not the modulus.
    return lfseriescoefficient(value.real()) && lfseriescoefficient(value.imag());
}

// Keeps a reference to the caller's error code, which must outlive the chain. A code already set
// makes all checks pass by.
ReadBounds::ReadBounds(std::int32_t& error) : error_(error) {}

ReadBounds& ReadBounds::value(const InputBound& bound, double v, std::string_view what,
                              int number) {
    if (error_ != 0 || iorestoring() || lfwithinbound(bound, v)) return *this;
    const std::string owner =
        std::string(what) + (number > 0 ? " NR" + format::integer(number, 5) : "");
    // Only the line with the range is used; the second line speaks of storing, and the file's own
    // wording takes its place.
    iorefusemodel({boundmessage(bound, v).front(),
                   "   IT IS" + format::e13(v) + ", READ FROM RESTART FILE FOR",
                   "   " + owner + "; I/O ABORTED+++"},
                  error_);
    return *this;
}

ReadBounds& ReadBounds::point(Complex z, std::string_view what, int number) {
    // If the first coordinate is refused, the error code is set and the second is not tested, so a
    // point gives at most one message.
    return value(kCoordinateBound, z.real(), what, number)
        .value(kCoordinateBound, z.imag(), what, number);
}

ReadBounds& ReadBounds::point(ComplexF z, std::string_view what, int number) {
    return point(Complex(z), what, number);
}

BoundsCheck& BoundsCheck::value(const InputBound& bound, double v) {
    // Once false, passed_ stays false, so one entry writes at most one message however many values
    // follow.
    if (passed_ && !lfwithinbound(bound, v)) {
        luwrite(kErrors, boundmessage(bound, v));
        passed_ = false;
    }
    return *this;
}

BoundsCheck& BoundsCheck::point(Complex z) {
    return value(kCoordinateBound, z.real()).value(kCoordinateBound, z.imag());
}

BoundsCheck& BoundsCheck::point(ComplexF z) {
    return point(Complex(z));
}

}  // namespace zyfon
