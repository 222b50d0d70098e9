// Numbered logical units: the engine's file layer on this platform.
//
// Engine routines name files by small integer units. A unit is bound to a file by open(), used
// for sequential text records (formatted) or length-framed binary records (unformatted), and
// released by close(), which keeps or deletes the file. Every operation reports a status instead
// of stopping: 0 is success, kEndOfFile the end of a sequential read, any positive value a
// failure (see the constants below).
//
// Three kinds of units are virtual and never touch the disk:
// - the console: a text unit opened on a console name ("CON", "CONtmp", "CONtmp" + one
//   character, a path ending in such a name) is served by the front end's console; the line writer
//   and the line reader route it there, and no placeholder file is created or deleted;
// - devices: "NUL", "AUX", "PRN", "COM1", "COM2", "LPT1", "LPT2", "LPT3" (exact upper-case
//   names) have no counterpart on this platform; what is written to them is discarded and a read
//   finds the end of the file at once;
// - records in memory (openRecords): binary records that a caller keeps, with no file named,
//   created or left behind, so that nothing outside the process can prepare, follow or change
//   them.
//
// Other names are plain files on disk: a path that names a directory, a device or a pipe is
// refused (kIsDirectory, kNotAFile), since reading it might never end a record or never return.
// Status OLD opens a file for reading: one that may only be read is bound read-only. NEW and
// UNKNOWN open a file to be written, and one that cannot be written is refused (kCannotOpen).
//
// A file (or a virtual name) can be open on one unit only; opening it on a second unit fails with
// kAlreadyConnected, so a caller can try the next placeholder name. Opening a unit that is
// already open closes its previous file first (keeping it).
//
// Text records: a read returns the next line cut or blank-padded to the record's size, without
// its line end (a carriage return before the line feed is dropped too, so files with CR LF line
// ends read like any other). A write writes the text and a line feed; it ends the file there, as
// sequential files do, so writing after reading part of a file replaces the rest.
//
// Binary records: each record is written as a 32-bit little-endian length L, L payload bytes and
// L again; a read returns the next record's payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyfon::unitio {

enum class Status { New, Old, Unknown };
enum class Form { Formatted, Unformatted };

inline constexpr std::int32_t kOk = 0;
inline constexpr std::int32_t kEndOfFile = -1;
inline constexpr std::int32_t kNotFound = 2;            // status OLD: no such file
inline constexpr std::int32_t kIoFailure = 5;           // the system refused a read or write
inline constexpr std::int32_t kExists = 17;             // status NEW: the file exists
inline constexpr std::int32_t kIsDirectory = 21;        // the name is a directory
inline constexpr std::int32_t kCannotOpen = 100;        // the system refused to open the file
inline constexpr std::int32_t kAlreadyConnected = 101;  // the file is open on another unit
inline constexpr std::int32_t kNotConnected = 102;      // the unit is not open
inline constexpr std::int32_t kWrongForm = 103;         // text access to a binary unit or back
inline constexpr std::int32_t kBadRecord = 104;         // a binary record's frame is broken
inline constexpr std::int32_t kNoFile = 105;            // a console unit has no file to access
inline constexpr std::int32_t kBadName = 106;           // empty name, or one holding a NUL
inline constexpr std::int32_t kNotAFile = 107;          // the name is a device or a pipe

// Binds the unit to the named file (trailing blanks are not part of the name).
std::int32_t open(std::int32_t unit, std::string_view name, Status status, Form form);
// Binary records kept in memory, each one's payload.
using Records = std::vector<std::vector<std::byte>>;
// Binds the unit to the records, which stay with the caller when the unit is closed and must
// outlive the binding: Status::Old reads them from the first, any other status empties them to be
// written. Text access to such a unit is kWrongForm.
std::int32_t openRecords(std::int32_t unit, Records& records, Status status);
// Releases the unit, deleting its file when asked; closing a unit that is not open succeeds.
std::int32_t close(std::int32_t unit, bool deleteFile = false);

bool isOpen(std::int32_t unit);
// The name the unit was opened with, empty when it is not open.
std::string nameOf(std::int32_t unit);
// The unit the named file (or virtual name) is open on.
std::optional<std::int32_t> unitOf(std::string_view name);
// What the named file is known by, whatever path names it: its absolute path with links
// resolved. Two names of one file give the same text.
std::string identityOf(std::string_view name);
// A plain file of that name exists on disk (not a directory, a device or a pipe); the device
// names never do.
bool exists(std::string_view name);
// The name stands for the console (a text unit) or a device: no file on disk is bound to it.
bool isVirtual(std::string_view name, Form form);
bool isConsoleUnit(std::int32_t unit);
bool isDeviceUnit(std::int32_t unit);

// Sequential text records. A read that cuts its line sets *cutText (when given) to whether
// the characters beyond the record's size held anything but blanks.
std::int32_t readLine(std::int32_t unit, std::span<char> record, bool* cutText = nullptr);
std::int32_t writeLine(std::int32_t unit, std::string_view text);
std::int32_t rewind(std::int32_t unit);

// The first failed text or binary write since the unit was opened, kOk when none failed: for
// writers that hand many lines to the unit and report once at the end.
std::int32_t writeError(std::int32_t unit);
// The text and binary records written since the unit was opened (to a device too, where they are
// discarded): what a writer would put in a file, counted without one.
std::int64_t recordsWritten(std::int32_t unit);

// Sequential binary records.
std::int32_t writeRecord(std::int32_t unit, std::span<const std::byte> payload);
std::int32_t readRecord(std::int32_t unit, std::vector<std::byte>& payload);
// No record follows the one read last (nothing is read); false when the unit cannot tell.
bool atEnd(std::int32_t unit);

// Positions a text unit after its last record, so that what is written next is appended. A last
// record without its line end gets one, so the next record starts a line of its own.
std::int32_t seekEnd(std::int32_t unit);

// Closes every unit, keeping the files (the engine's state reset for tests).
void closeAll();

}  // namespace zyfon::unitio
