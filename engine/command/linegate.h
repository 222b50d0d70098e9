// The line gate: all text the engine reads or writes on its terminal streams passes here.
//
// Callers never write to a unit directly. They format at most eight 80-character lines into the
// message lines of `Match` and call lulineio with the stream and the count (or use luwrite, which
// does both); the gate writes the lines to the stream's unit, adds the echo and log copies the
// SWITCH settings ask for, and blanks the message lines. Reading a line (mode 1) fills ALINE.
//
// While the front end feeds a menu path (GUIFOLLOWSPATH), prompts and headers of the MESSAGES
// stream are not written anywhere and lines read are not echoed; ERROR lines are always written.
// At the end of an input file the reader gets the line "RET", the input drops one nesting level,
// and every menu the file opened is left (lumenuenter below).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"
#include "engine/command/reader_sites.h"

namespace zyfon {

// lulineio modes.
inline constexpr std::int32_t kReadLine = 1;  // read the next line into ALINE
inline constexpr std::int32_t kMessages = 2;  // prompts, menu headers, listings
inline constexpr std::int32_t kErrors = 3;    // error messages
inline constexpr std::int32_t kOutput = 4;    // results and reports

// The columns of a message line that are written: characters 79 and 80 never are.
inline constexpr std::int32_t kWrittenColumns = 78;

// Reads one line (mode 1: as lureadcommand) or writes message lines 1..count (modes 2-4); always
// returns 1. Engine code reads through the reader of its role below, not through mode 1.
std::int32_t lulineio(std::int32_t mode, std::int32_t count);

// Writes count message lines to the OUTPUT stream as mode 4 does (mode is handed to the unit
// writer; callers pass 4).
void luwritemsg(std::int32_t mode, std::int32_t count);

// Reading a line: one reader per role.
//
// Every line the engine reads, it reads in one of five roles, and each role has its own reader,
// with one behaviour when the line comes from a command file (where the author wrote every line in
// order, before any prompt, question or refusal was shown):
//   - a menu's prompt (lureadcommand): the line is the next command, or the next data line of a
//     menu that takes data lines;
//   - a line the reader is owed (lureaddue): a value line, one of a fixed count of lines, a name or
//     a choice; a file that ends there is an error naming what was due; a command refused before
//     it read the lines it owns passes them over in a command file (lupassowed);
//   - a question's answer (lureadanswer): in a file the line answers only when it is an answer;
//     comment lines before it are passed over; any other line is reported with the question, counts
//     as an error and runs as the next command;
//   - a go-ahead or a pause, after a drawing or a page of output (lureadline): in a file nothing is
//     read;
//   - a retry after a refused line (lureadretry, or luasksagain where the retry is a whole prompt
//     again): in a file nothing is read, the command ends, its refusal has counted as an error and
//     the file's next line runs as a command.
// Each reader takes, first, the site that calls it, typed by its role. reader_sites.h lists every
// call of these readers, and of the readers built on them (readers.h), in engine/: the file, what
// it reads and whether a command file reaches it. A reader does the same at every site.
//
// A read the console withdraws. The window's console waits for a typed line while the user may
// work elsewhere; a click on the map (or the console closed, or the program ending) ends that wait
// without a line, and the console then feeds its return path, which walks the engine back to its
// main menu (GUIFOLLOWSPATH), so that what the click changes reaches the engine before its next
// command. Where the engine reads a menu's command, or the next of a loop's whole elements
// (PromptLines::kCommands, kElements), the path's line is that walk: it leaves the menu or loop as
// a typed RETURN does, and the line typed next enters it again (lureadcommand). Anywhere else (a
// line owed, a question's answer, a retry, or the next line of an entry, PromptLines::kEntry) the
// path's line answers nothing: the read is withdrawn. The reader meets the end of the input as at
// the end of a command file (it gets "RET", lulastreadendedfile), so the entry the line was owed
// to is dropped as such a file drops it and a question is not answered; nothing is said of that
// end (no file-end note, no "WAS DUE"), what the engine writes until its next read (its refusal
// of the line that did not come) is neither written nor counted, and the front end is told
// (GUIENTRYDROPPED) so that it shows where the line typed next goes. A go-ahead takes the path's
// line as it takes any (nothing is owed to it), and once the console feeds its path it reads none.

// A menu's prompt: the next command (or data line) of the menu. At the prompt of a loop of whole
// elements the front end is first told, unless it feeds a path, the path that enters the loop
// again: the running menu's own path and the command line that began the loop (lumenucommand).
void lureadcommand(const PromptSite& site);

// A line owed to the reader rather than a menu's next command: one of a fixed count of lines, a
// value line, a file name, a choice. A command file that ends here instead leaves that input cut
// short: the reader gets "RET" as at any end of a file, and the ERROR stream says what was still
// due (an error; due fits 41 characters there).
void lureaddue(const OwedSite& site, std::string_view due);

// The answer to a question, read and split: true when ALINE holds the line the question is to
// judge. At the console that is every line. In a command file comment lines are passed over and
// only an empty line or one whose first word is YES, Y, NO or N (any letter case) answers: any
// other line is the command the file goes on with, so false is returned, the lines unanswered(line)
// gives are written on the ERROR stream as an error and the line is read again as the next
// command. The file's end is no answer either (the gate has said what was due); its "RET" is read
// again, which leaves the menu that asked as at its prompt.
bool lureadanswer(const QuestionSite& site, std::string_view due,
                  const std::function<std::vector<std::string>(std::string_view)>& unanswered);

// The go-ahead after a drawing, or the pause before a page: one line, not looked at, read only at
// the console. A command file's next line is a command its author wrote after this one: it is
// left to the menu.
void lureadline(const GoAheadSite& site);

// Whether a prompt that refused the reply it read asks again: only at the console. A command
// file's lines are the commands its author wrote, in order: one taken as the next name, value or
// choice would be lost and, as a name, could write or read a file nobody meant. So there a refused
// reply ends the command, as R does (the refusal is an error), and the file's next line runs as a
// command.
bool luasksagain(const RetrySite& site);
// The line after a refused one, when the prompt asks again (luasksagain): read as lureaddue reads
// a line owed (due names it), and true; from a command file nothing is read, and false.
bool lureadretry(const RetrySite& site, std::string_view due);

// A command refused before it read the lines it owns (PLOT's levels when there is no grid, ITER's
// accuracy when a layer is not ready, the further lines of an element refused at its first): in a
// command file its author wrote those lines for it, and each would otherwise run as a command in
// a menu the author did not mean, so up to count of them are read and not used. At the console
// nothing is read: nobody typed those lines, and the typist has seen the refusal before writing
// the next one. A line given back to be read again (a line no question took) is the next command
// and is left to the menu; so is the "RET" of a file that ends among the lines, which leaves
// nothing undone: the command that would have used them is refused, and its refusal is the error.
// Returns the number of lines passed over; the last one stands in ALINE as read, not split, so
// that the refusal's flags, and the judgement of the refused line's words, are the refused line's.
// A reader that hands a line beginning with a letter back to its menu as a command (FCHANGE's)
// owes lines only up to a command (kUpToACommand): such a line is given back, to be read again as
// the menu's next command, and ends the passing.
enum class OwedLines { kAll, kUpToACommand };
std::int32_t lupassowed(const OwedSite& site, std::int32_t count = 1,
                        OwedLines owed = OwedLines::kAll);

// The menus being run, and the end of a file.
//
// A command file is read from the menu it was called from (the menu that ran SWITCH, whose CALL
// or direct form opened it); its lines may enter menus, submenus and elements that owe further
// lines. A file ends at its last line, at a read its unit can no longer give, or by SWITCH's BACK
// or END (switch.h), all alike; a file that a `switch FILE` replaces goes on in the file that
// replaces it, whose end is the end of both. When the file ends, whatever it left open is its own
// and is abandoned: the reader that met the end gets "RET" (an element owed a line is dropped, as
// the "WAS DUE" message says), and every read after it gives "RET" again, without reading, until
// the menus the file opened have all been left. The calling file's next line then runs in the
// menu the call was made from, as its author wrote it; that menu itself is not left, the end's
// "RET" being no line of its own. A menu that refuses to be left (its RETURN refused) holds, and
// the input goes on there. lumenuenter and lumenuleave bracket every menu's run (the menu runner
// does), so that the depth of the menus running is known.
void lumenuenter();
void lumenuleave();
std::int32_t lumenudepth();
// The command line the running menu runs now (the line read last) and the path that enters that
// menu again, which the menu has handed the front end; a menu that keeps its parent's path gives
// none. A loop of whole elements that the command begins is entered again by both (lureadcommand).
void lumenucommand(std::optional<std::string_view> entryPath);
// The end of a file called from the menu at the given depth (lumenudepth where its CALL or
// `switch FILE` was made): the menus above that depth are left, however the file ended.
void luleavemenusdownto(std::int32_t depth);
// True while the end of a file is leaving the menus the file opened (the menu running is one of
// them): every read gives "RET" without reading.
bool luleavingmenus();
// A menu that the end's "RET" does not leave holds: the input goes on there.
void lustopleavingmenus();
// True when the line read last is a file's end that the menu running does not leave for: the
// menu the file was called from, which goes on with its next line.
bool luendstayshere();

// True when the line read last came from an input file (a command file, or its end), not from
// the console.
bool lulastreadfromfile();
// True when the line read last is the "RET" that a command file's end gives, or that a read the
// console withdrew gives.
bool lulastreadendedfile();
// True when the line read last is a read the console withdrew: an entry that a command file's end
// would complete (a polygon whose nodes end with the file) is dropped instead.
bool lulastreadwithdrawn();
// The line read last, as read (trailing blanks removed).
std::string_view lulastline();

// Between pages of a listing; the engine always runs under a front end, so there is nothing to
// wait for.
void lupagewait();

// Back to the start state of the gate (the engine reset for tests).
void lulinegatereset();

// The errors the engine has reported since it started (or was reset): each write on the ERROR
// stream that lferrorwrite (warnings.h) takes for an error, whether the stream is written anywhere
// or switched off (SWITCH ERRO NUL), and each refusal written on another stream (lurefuse). The
// front end is told of each (COUNTGUIERROR) and of nothing else, so the errors it reports for a
// loaded file are these; the driver's exit code tells a run that reported any.
std::int64_t luerrorcount();

// Puts the lines (at most eight; each cut or padded to 80 characters) into the message lines and
// writes them on the stream.
void luwrite(std::int32_t mode, std::initializer_list<std::string_view> lines);
void luwrite(std::int32_t mode, std::span<const std::string> lines);
// The text as message lines of at most the written columns, broken at the last blank that allows
// it (a line ends without its blanks, the next begins without them); each line after the first
// begins with `indent`.
std::vector<std::string> luwordlines(std::string text, std::string_view indent = {});

// Writes a refusal as luwrite does: on the ERROR stream it counts as every error there does; on
// another stream (where its text has its place) it counts all the same, once.
void lurefuse(std::int32_t mode, std::initializer_list<std::string_view> lines);
void lurefuse(std::int32_t mode, std::span<const std::string> lines);

// A 256-character name as the pieces long-name messages show it on their lines: characters
// 1-70, 71-150, 151-230 and 231-256.
std::array<std::string, 4> lunamepieces(std::string_view name);

// The lines that quote a file name after "FILE ": one line, "FILE " + the name blank-padded to
// width + tail, when the name (trailing blanks removed) fits width; otherwise four lines, "FILE "
// with the four pieces of the name and longTail after the last. Callers tell the forms apart by
// the number of lines.
std::vector<std::string> lufilelines(std::string_view name, std::int32_t width,
                                     std::string_view tail, std::string_view longTail);

// A message that quotes a file name: one line head + name (blank-padded to width) + tail when the
// name (trailing blanks removed) fits width, else head alone followed by the four pieces of the
// name, the last one with the tail.
std::vector<std::string> lunamemessage(std::string_view head, std::string_view name,
                                       std::int32_t width, std::string_view tail);

}  // namespace zyfon
