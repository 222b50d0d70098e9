// What a unit stands for, and putting text on it: console and device units, the unit writer,
// single console characters, the SWITCH file-name prefixes and the terminal bell.
//
// Paths are built with the separator of the operating system the front end reports
// (GETGUIOPSYS): the backslash for code 1, the slash otherwise.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/types.h"
#include "engine/command/names.h"

namespace zyfon {

// The unit is open on a console name.
Logical lfluconsole(std::int32_t unit);
// The OUTPUT unit is a console unit.
Logical lflumsgconsole();
// The unit is open on a device name (its lines get a leading blank).
Logical lfludevice(std::int32_t unit);

// Binds the unit to the console under the first free placeholder name "CONtmp1".."CONtmp9";
// a unit that is already open is left as it is and error is not changed. After nine refusals
// error holds the last status.
void luopenconsole(std::int32_t unit, std::int32_t& error);

// Blanks the first n characters of name and puts the generic console name "CONtmpX" there
// (n must be at least 7).
void getconsolename(std::span<char> name, std::int32_t n);

// Releases the console input and output units (at STOP and DUMP).
void ludeleteconsole();

// Writes the first nmax characters of line, without trailing blanks, to the unit: a console unit
// sends it to the front end's console (ERROR lines through its echo path), a device unit gets a
// leading blank, a blank line is written as one blank.
void luwriteline(std::int32_t mode, std::int32_t unit, std::string_view line, std::int32_t nmax);

// One character, or a line end, appended to the console (the progress display).
void luputchar(char c);
void luputreturn();

// The path separator for this operating system.
char luseparator();

// Puts the selected SWITCH prefix (1 INPUT .. 5 HELP; 0 none) in front of AFILE, inserting a
// separator unless the prefix ends with one or with ":"; a name whose second character is ":"
// keeps no prefix. The result is cut to 256 characters.
void luprefix(std::int32_t selector);

// The selected prefix as character codes ending with the separator (or ":"), for the front
// end's file dialog; count 0 for an empty prefix or another selector.
void lugetdirectory(std::span<std::int32_t> values, std::int32_t selector, std::int32_t& count);

// Rings the terminal bell unless the front end shows its Calculating message.
void lubeep();

}  // namespace zyfon
