// SWITCH: where the engine reads its commands and where its text streams go.
//
// The SWITCH menu redirects the INPUT stream and the MESSAGES, ERROR and OUTPUT streams to files,
// devices or back to the console, switches echo copies and the log, holds the five file-name
// prefixes and the OVERWRITEFILES switch, and reads command files nested up to five levels:
//     INPU FN [LU]              read commands from FN instead of the current input
//     MESS|ERRO|OUTP FN [LU]    send a stream to FN ("NUL..." switches it off, "CON" back on)
//     <stream> ECHO ON|OFF|APP FN [LU]   echo copy of a stream
//     LOG ON|OFF|APP [FN] [LU]  log of everything ("log.txt" by default)
//     PREF [INPU|OUTP|READ|SAVE|HELP [prefix]]   list or set the prefixes
//     OVER ON|OFF   CALL FN   BACK   END   LU   HELP   Y   RETU
// "switch FN" typed in a menu (the direct form) reads FN without showing the menu and returns
// to that menu, which then reads its commands from FN; at the end of the file the input goes
// back to where it came from. A FN that cannot be read is refused on the ERROR stream and the
// menu goes on with the line after the command, and so is a FN read already at that level (the
// file itself, or one it replaced, directly or through others: such files would replace each other
// for ever).
//
// A command file ends at its last line, by BACK or by END, all alike: the input goes back one
// level (the calling file's SWITCH lines after its CALL are read, in the SWITCH menu the CALL was
// made from), and every menu the ended file opened is left (linegate.h).
//
// While commands come from a file they are echoed to the console and prompts are not shown.
// Three entries share one working state: SWITCH (the menu and the direct form), lucallfile (the
// start-up file) and luback (the end of an input file, called by the line gate).
#pragma once

#include <string_view>

namespace zyfon {

// The SWITCH command on the current line: the direct form when the line has a second word,
// otherwise the menu.
void SWITCH();

// Reads the named file, when it exists, as the new input and continues in the SWITCH menu
// reading from it, so a file meant for the main menu begins with a RETURN line. A missing file
// does nothing and writes nothing.
void lucallfile(std::string_view name);

// Ends the current input file: one nesting level down, or back to the console at the base
// level; an outer file goes on with SWITCH commands until one of them returns, and the menus the
// file opened are left. The reader whose file ended gets "RET" in ALINE either way, never one of
// those SWITCH commands.
void luback();

// The depth of the menus running (lumenudepth) from which the file read at the current input
// level was called: its end leaves the menus above it (linegate.h).
std::int32_t luinputmenudepth();

// Back to the start state of the SWITCH routine's working values (the engine reset for tests).
void luswitchreset();

}  // namespace zyfon
