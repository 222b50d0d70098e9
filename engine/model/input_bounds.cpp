#include "engine/model/input_bounds.h"

#include <cmath>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"

namespace zyfon {

namespace {

// A limit as the message gives it: 0, or a power of ten as 1E9, 1E-30 or 1.
std::string limitText(double limit) {
    if (limit == 0.0) return "0";
    const double magnitude = std::abs(limit);
    const std::string sign = limit < 0.0 ? "-" : "";
    if (magnitude > 0.0) {
        const int exponent = static_cast<int>(std::lround(std::log10(magnitude)));
        if (std::abs(magnitude / std::pow(10.0, exponent) - 1.0) < 1e-12) {
            return sign + (exponent == 0 ? "1" : "1E" + std::to_string(exponent));
        }
    }
    const std::string text = format::e13(limit);
    return text.substr(text.find_first_not_of(' '));
}

std::string article(std::string_view name) {
    return std::string_view("AEIOU").find(name.front()) == std::string_view::npos ? "A " : "AN ";
}

// A bound typed into a field the engine keeps in single precision is held as the nearest single
// value, which may lie just beyond it (1e30 becomes 1.0000000150e30): that value is the bound the
// message names, and is taken as it.
bool atMost(double value, double limit) {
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
            range = " MUST LIE BETWEEN " + limitText(-bound.highest) + " AND " +
                    limitText(bound.highest) + ";";
            break;
        case InputBound::Kind::kCoefficient:
            range = " MUST BE 0 OR LIE BETWEEN " + limitText(bound.lowest) + " AND " +
                    limitText(bound.highest);
            break;
        case InputBound::Kind::kRange:
            range = " MUST LIE BETWEEN " + limitText(bound.lowest) + " AND " +
                    limitText(bound.highest) + ";";
            break;
    }
    const std::string_view next =
        bound.kind == InputBound::Kind::kCoefficient ? "   IN MAGNITUDE; IT IS" : "   IT IS";
    return {std::string(kBoundMessageStart) + article(bound.name) + std::string(bound.name) + range,
            std::string(next) + format::e13(value) + "; NOTHING IS STORED+++"};
}

bool lfseriescoefficient(double value) {
    return lfwithinbound(kStrengthBound, value);
}

bool lfseriescoefficient(Complex value) {
    return lfseriescoefficient(value.real()) && lfseriescoefficient(value.imag());
}

ReadBounds::ReadBounds(std::int32_t& error) : error_(error) {}

ReadBounds& ReadBounds::value(const InputBound& bound, double v, std::string_view what,
                              int number) {
    if (error_ != 0 || iorestoring() || lfwithinbound(bound, v)) return *this;
    const std::string owner =
        std::string(what) + (number > 0 ? " NR" + format::integer(number, 5) : "");
    iorefusemodel({boundmessage(bound, v).front(),
                   "   IT IS" + format::e13(v) + ", READ FROM RESTART FILE FOR",
                   "   " + owner + "; I/O ABORTED+++"},
                  error_);
    return *this;
}

ReadBounds& ReadBounds::point(Complex z, std::string_view what, int number) {
    return value(kCoordinateBound, z.real(), what, number)
        .value(kCoordinateBound, z.imag(), what, number);
}

ReadBounds& ReadBounds::point(ComplexF z, std::string_view what, int number) {
    return point(Complex(z), what, number);
}

BoundsCheck& BoundsCheck::value(const InputBound& bound, double v) {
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
