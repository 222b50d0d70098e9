// Words a command does not read.
//
// Menus read their parameters by position and leave alone the words after the last one they
// take: a keyword typed with its element's data on the same line ("give 0 0 800 0.3"), a value
// too many, a word where none belongs. Such words would be lost without a trace, so every split
// line is judged once, when it is done with: the words after the highest one its readers consulted
// (match.h, matchtakeunread) are reported on the ERROR stream as "+++WORDS NOT READ: " with the
// words and "+++", an error. The command itself still does what it does with the words it read.
//
// A line is done with when the next line is read (the line gate judges the line before it reads
// on, so the report follows the line's own output) or, sooner, when the menu runner's handler for
// it is through. A line that already drew an error (its flags are set, or an error was written
// since it was read) is not judged again: its report says what went wrong.
#pragma once

namespace zyfon {

// Judges the line split last, unless it is judged already.
void lureportunread();

}  // namespace zyfon
