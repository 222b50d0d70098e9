// The number fields of the check reports.
//
// Check listings show reals in scientific notation with one digit before the point ("E13.5":
// 1.23457E+02 behind two blanks), or with the exponent letter D, and integers right-aligned.
// A few columns use the form with "0." before the digits instead; those call format::exponent
// with scale 0 themselves. Everything goes through the engine's format module, so asterisks fill
// a field that a value does not fit and a non-finite value is shown by name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/types.h"
#include "engine/command/format.h"

namespace zyfon {

// Scientific notation with the exponent letter E, one digit before the point.
inline std::string fieldE(double value, int width = 13, int decimals = 5) {
    return format::exponent(value, width, decimals, {'E', 1});
}

// The same with the exponent letter D.
inline std::string fieldD(double value, int width = 13, int decimals = 5) {
    return format::exponent(value, width, decimals, {'D', 1});
}

// A point's x and y in two E fields of 13 characters.
inline std::string fieldXY(ComplexF z) {
    return fieldE(z.real()) + fieldE(z.imag());
}

// A complex value's real and imaginary parts in two fields of one kind (scale 1: "1.2346E+02",
// scale 0: "0.12346E+03").
inline std::string fieldEPair(Complex z, int width, int decimals, int scale = 1) {
    return format::exponent(z.real(), width, decimals, {'E', scale}) +
           format::exponent(z.imag(), width, decimals, {'E', scale});
}

// A logical as three blanks and T or F.
inline std::string fieldL(Logical value) {
    return isTrue(value) ? "   T" : "   F";
}

// n blanks between fields.
inline std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Integer right-aligned in width columns.
inline std::string fieldI(std::int64_t value, int width) {
    return format::integer(value, width);
}

}  // namespace zyfon
