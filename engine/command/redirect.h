// Redirection rules of SWITCH: which unit carries a stream, whether a unit may be closed and
// reused, and how a stream's file is opened (new, replaced after a question, appended, device).
//
// A stream is identified here by its default unit: 1 input, 2 messages, 3 errors, 4 output,
// 11..14 the four echo files, 17 the log.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/types.h"

namespace zyfon {

// Stores the unit numbers (up to the first negative entry, at most 17) in the unit fields from
// LUINPUT on, then binds the four stream units to the console.
void SETLU(std::span<const std::int32_t> units);

// Unit choice. luselectunit: old := field; a given unit becomes the field, else the field is the
// pending unit. luchooseunit: the same, and a stream leaving the console without a unit word goes
// to its default unit. luconsoleunit: a console name means the console output unit.
void luselectunit(Logical unitGiven, std::int32_t& oldUnit, std::int32_t& pendingUnit,
                  std::int32_t& field);
void luchooseunit(Logical& unitGiven, std::int32_t defaultUnit, std::int32_t& oldUnit,
                  std::int32_t& pendingUnit, std::int32_t& field);
void luconsoleunit(std::string_view name, Logical& unitGiven, std::int32_t& pendingUnit);

// The unit carries a stream other than the asking one (console units never count). The units of
// the outer nesting levels count as the input's: their files are read on when the inner one ends.
Logical lfluinuse(std::int32_t defaultUnit, std::int32_t unit);
// The same test with console units counted: binding a file to such a unit would take a stream
// off the console.
Logical lflucarriesstream(std::int32_t defaultUnit, std::int32_t unit);
// A command file is read on the unit: the current input or an outer nesting level (the console
// never counts). Such a unit takes no other stream, since what the stream wrote would replace the
// lines still to be read.
Logical lfluinputfile(std::int32_t unit);
// "+++CANNOT CLOSE UNIT nnn WHICH IS IN USE. PLEASE SPECIFY ALTERNATIVE+++" (ERROR stream).
void luinusemessage(std::int32_t unit);

// The unit is free for reuse: not open, closed now, or a console unit (left alone). False when
// another stream uses it or its close failed (reported).
Logical luclosefree(std::int32_t defaultUnit, std::int32_t unit);

// Opens the file named by word position - 1 of the command on newUnit for a stream, releasing
// oldUnit; asks before replacing an existing file unless OVERWRITEFILES is on. prefixKind: 1 the
// INPUT prefix, 2 the OUTPUT prefix. A unit that carries another stream, the console's included,
// is refused, and so is a command file being read, named by its unit or by its name; a console
// name puts the console back on newUnit.
Logical luswitchopen(Logical append, std::int32_t position, std::int32_t defaultUnit,
                     std::int32_t oldUnit, std::int32_t newUnit, std::int32_t prefixKind);

// The name in AFILE is a device, the null device, an empty name or the console.
Logical lfluspecialname();

// The shorter of the two names (trailing blanks removed) equals the end of the longer one.
Logical lflusamename(std::string_view a, std::string_view b);

// Leaves the unit after the last line of its file, every byte of which stays as it was, so what
// the stream writes next is appended.
Logical luappend(std::int32_t unit);

// OVERWRITEFILES: replace existing files without asking.
Logical lfluoverwrite();
void lusetoverwrite(std::int32_t on);

}  // namespace zyfon
