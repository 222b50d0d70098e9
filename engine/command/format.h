// Fixed-format fields for engine text.
//
// Engine messages show numbers in fixed-width fields: an integer right-aligned in w columns,
// a fixed-point number with d decimals, or an exponent form such as "  0.25000D+02". Every menu
// builds its lines from these functions instead of writing its own printf patterns, so a field
// looks the same wherever it appears. A value that does not fit its field is shown as w
// asterisks, as users of such listings expect.
//
//   integer(2500, 6)                      "  2500"            (I6)
//   integer(12345, 4)                     "****"
//   fixed(3.14159, 8, 3)                  "   3.142"          (F8.3)
//   exponent(25.0, 13, 5, {'D'})          "  0.25000D+02"     (D13.5)
//   exponent(1e-8, 13, 5, {'D', 1})       "  1.00000D-08"     (1PD13.5)
//   exponent(-0.5, 13, 5)                 " -0.50000E+00"     (E13.5)
//   text("AB", 4)                         "AB  "              (A4)
//
// Exponents of three digits drop the letter ("0.10000+100"); larger ones do not fit. A leading
// "0" before the point is dropped when the field is one column short of room for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/numbers.h"

namespace zyfon::format {

// How an exponent field looks: its exponent letter ('E' or 'D') and its scale factor, the
// number of digits before the point (0 gives "0.ddddd", 1 gives "d.ddddd" as with 1P).
struct ExponentStyle {
    char letter = 'E';
    int scale = 0;
};

// Integer right-aligned in width columns.
std::string integer(std::int64_t value, int width);

// Fixed point with the given number of decimals, right-aligned in width columns.
std::string fixed(double value, int width, int decimals);

// Exponent form with the given number of decimals, right-aligned in width columns. With scale
// k > 0 the mantissa shows k digits before the point and decimals - k + 1 after it; with k = 0
// it shows "0." and decimals digits.
std::string exponent(double value, int width, int decimals, ExponentStyle style = {});

// The field most listings and files use (1PE13.5): "  1.00000E-08".
std::string e13(double value);

// A limit as a refusal names it: 0, a power of ten as 1E9, 1E-30 or 1, else the 1PE13.5 field
// without its leading blanks ("1.70141E+38", "-1.84467E+19").
std::string bound(double limit);

// Text left-aligned in width columns, cut or padded with blanks.
std::string text(std::string_view value, int width);

// A number as a module's setting is given in a model script: in as few digits as read back to
// the value the engine keeps (zyfon::scriptNumber).
std::string setting(double value, KeptAs kept);

// A module's block of settings in a model script: the module's keyword, "  WORD VALUE..." per
// setting, "  return"; no lines when no setting is given.
struct Setting {
    std::string_view word;
    std::vector<std::string> values;
};
std::vector<std::string> settingsblock(std::string_view module, const std::vector<Setting>& given);

}  // namespace zyfon::format
