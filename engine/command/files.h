// Creating and opening the files of engine commands.
//
// A command takes a pool unit (pool.h), binds a file to it with one of these operations, uses it
// and gives the unit back. The name travels through AFILE: the prompting operations read the
// reply into it, luopenunknown takes it from there, and every operation leaves the final name
// (with its prefix) in it for the caller's messages.
//
// type: 1 binary records (unformatted), 2 text lines (formatted).
// selector: the SWITCH prefix put in front of the name (kPrefixNone .. kPrefixHelp, lusys.h).
// error: 0 the file is open on the unit; -10 the user answered the name prompt with R or RET, or
//        a command file's reply was refused (it is not asked again, lureadretry); -11 the file
//        exists and a command file went on with its next command instead of an answer to the
//        delete question (lucreatefile); 1 the file could not be created or opened (or the type
//        is not 1 or 2).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

// Asks "<FILENAME><R>{to abort}" and creates the file; an existing file is replaced at once when
// OVERWRITEFILES is on, else only when the user answers YES to the delete question (another
// answer asks for another name). In a command file whose line after the question is neither empty
// nor a first word YES, Y, NO or N, that line is no answer: the file is kept, said so on the
// error stream, nothing is created (-11), and the line is read again as the next command. A name
// refused in a command file ends the prompt as R does, with the refusal on the ERROR stream.
void lucreatefile(std::int32_t unit, std::int32_t type, std::int32_t& error, std::int32_t selector);

// Creates or replaces the file named in AFILE without any question; a console name with type 2
// binds the console.
void luopenunknown(std::int32_t unit, std::int32_t type, std::int32_t& error,
                   std::int32_t selector);

// What a command that reads a file says of a name that names none it can read: "IS A FOLDER, NOT A
// FILE" when a folder has the name, else "DOES NOT EXIST".
std::string_view lunofilewords(std::string_view name);

// Asks "PLEASE ENTER FILENAME; <R> TO ABORT" until an existing file is opened or the user aborts.
// A name that names no file to read is answered with "FILE" and the name, then lunofilewords and
// "; PLEASE ENTER NEW NAME". A name refused in a command file (such a name, an empty line) ends
// the prompt as R does, with the refusal on the ERROR stream.
void luopenold(std::int32_t unit, std::int32_t type, std::int32_t& error, std::int32_t selector);

// A file written by way of a temporary in its folder, so that neither the old file nor anything
// else is lost when the writing fails: the file that is replaced (the one a symbolic link points
// to, so the link stays) and the temporary, "<name>.zyf~" and six characters that no other file
// of the folder has at its creation. The console and the devices have no file to keep: they are
// written directly, and the temporary is empty.
struct ReplacingFile {
    std::string target;
    std::string temporary;
};

// As lucreatefile (the same dialogue), but the unit is bound to a temporary beside the file
// chosen; the existing file stays as it is. A folder of the name chosen is refused at once
// ("+++ERROR" 21 " IN OPENING FILE " and the name; error 1). When the caller gives `mayWrite`,
// it is asked once the name has been read: false (it says why) ends the dialogue there, with no
// question about an existing file and nothing opened or created (error -12).
void lucreatereplacing(std::int32_t unit, std::int32_t type, std::int32_t& error,
                       std::int32_t selector, ReplacingFile& file, Logical (*mayWrite)() = nullptr);
// As luopenunknown, by way of a temporary.
void luopenreplacing(std::int32_t unit, std::int32_t type, std::int32_t& error,
                     std::int32_t selector, ReplacingFile& file);
// The file named in AFILE (as it stands, no prefix added) bound to the unit by way of a temporary,
// for callers that report a failure themselves: 0, or the file layer's status (nothing is written
// on the streams; a folder of that name gives unitio::kIsDirectory). A failed open leaves no
// temporary.
std::int32_t luopenbeside(std::int32_t unit, std::int32_t type, ReplacingFile& file);
// After the last record: gives the pool unit back (closing the temporary) and puts the temporary
// in the file's place. error: 0, or the status of the close or the rename, after which the
// temporary is removed and the old file stands.
void lucommitfile(std::int32_t unit, const ReplacingFile& file, std::int32_t& error);
// Gives the pool unit back and removes the temporary.
void luabandonfile(std::int32_t unit, const ReplacingFile& file);

// Temporaries the engine made (those above) are held
// until they are committed or removed; at the end of the run (guiend) those still held belong to
// nothing that will finish them and are removed, so that no temporary is left behind.
void luholdtemporary(const std::string& name);
void lureleasetemporary(const std::string& name);
void luremovetemporaries();

// The report of a command file's line that does not answer the delete question of an existing
// file named in AFILE (the file is kept): "+++FILE" with the name, "ALREADY EXISTS AND IS KEPT"
// and the way round the question. The line itself is not quoted.
std::vector<std::string> lukeptfilereport(std::string_view line);

// "+++ERROR k<what>" and the file's name on the error stream, what being such as " IN WRITING FILE
// ": one line for a name of up to 32 characters, longer names on lines of their own.
void lufilemessage(std::string_view what, std::int32_t status, std::string_view name);

// Deletes the named file through the unit (closed afterwards). error: 0, 2 when the file cannot
// be opened, 3 for a type other than 1 or 2, or the status of the failed deletion.
void ludeletefile(std::int32_t type, std::int32_t unit, std::string_view name, std::int32_t& error);

}  // namespace zyfon
