// The pool of temporary logical units.
//
// A command that reads or writes a file of its own takes one of five pool units for as long as
// it uses the file, binds the file to it (files.h), and gives it back, which closes the file:
//     std::int32_t error = 0;
//     std::int32_t unit = lugetunit(1, error);
//     if (error == 0) { ...lucreatefile(unit, 2, error, kPrefixOutput)...; lufreeunit(unit, 1,
//     error); }
// The lowest free unit is always the one taken.
#pragma once

#include <cstdint>

namespace zyfon {

// Takes a pool unit; 0 with error -10 (and "+++TOO MANY TEMPORARY LOGICAL UNITS OPENED+++") when
// all five are in use. The type is not used (callers pass 1).
std::int32_t lugetunit(std::int32_t type, std::int32_t& error);

// Gives a pool unit back and closes it: mode 1 keeps the file, mode 2 deletes it. error: 0, -1
// for a number that is not a pool unit, -2 for a unit that was not open, or the close status.
void lufreeunit(std::int32_t unit, std::int32_t mode, std::int32_t& error);

}  // namespace zyfon
