#include "engine/command/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/pool.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"

namespace zyfon {

namespace {

// The temporaries held, by name.
std::vector<std::string>& heldTemporaries() {
    static std::vector<std::string> held;
    return held;
}

constexpr std::int32_t kAborted = -10;
constexpr std::int32_t kKept = -11;
constexpr std::int32_t kRefused = -12;
constexpr std::int32_t kAllocationError = 1;
// A name up to this length is quoted on one line of a two-line message.
constexpr std::int32_t kShortName = 70;

unitio::Form formOf(std::int32_t type) {
    return type == 1 ? unitio::Form::Unformatted : unitio::Form::Formatted;
}

bool validType(std::int32_t type) {
    return type == 1 || type == 2;
}

// The reply R or RET (any letter case) abandons a name prompt.
bool abortWord() {
    std::string_view word = matchword(1);
    if (word.size() == 1) return word[0] == 'R' || word[0] == 'r';
    return word.size() == 3 && matchupchar(word[0]) == 'R' && matchupchar(word[1]) == 'E' &&
           matchupchar(word[2]) == 'T';
}

// Reports the flags a refused reply to a name prompt left, naming the routine, and clears them.
void reportRefusedName(std::string_view routine) {
    if (isTrue(Match.LMISSING) || isTrue(Match.LERROR)) {
        luwrite(kErrors, {"+++ ILLEGAL OR MISSING PARAMETERS IN " + std::string(routine) + " +++"});
    }
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
}

enum class NameReply {
    kName,   // AFILE holds the reply's first word (the flags tell whether it is refused)
    kAbort,  // R or RET: the flags are clear
    kEnded,  // a command file's refused reply ends the command (reported, as R does)
};

// One round of a name prompt: reports the flags the previous reply left (naming the routine),
// asks, and reads the reply's first word into AFILE. The first reply is a line owed to the
// prompt; a reply after a refused one (again) is asked for only at the console (lureadretry).
NameReply askForName(std::string_view routine, std::string_view prompt, std::string_view due,
                     bool again) {
    reportRefusedName(routine);
    if (again && !luasksagain(kSiteFileNameAskedAgain)) return NameReply::kEnded;
    luwrite(kMessages, {prompt});
    if (again) {
        lureadretry(kSiteFileNameAgain, due);
    } else {
        lureaddue(kSiteFileName, due);
    }
    matchsplit();
    matchstring(1);
    if (!abortWord()) return NameReply::kName;
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    return NameReply::kAbort;
}

std::int32_t openFile(std::int32_t unit, std::int32_t type, unitio::Status status) {
    return unitio::open(unit, Match.AFILE.view(), status, formOf(type));
}

void allocationError(std::int32_t& error) {
    luwrite(kErrors, {"+++ ERROR DETECTED WHILE ALLOCATING FILE. PLEASE REMEDY +++"});
    error = kAllocationError;
}

void typeNotSupported(std::int32_t& error) {
    luwrite(kErrors, {"+++ TYPE NOT SUPPORTED FOR CREATING A FILE +++"});
    error = kAllocationError;
}

// Replaces (or creates) the file named in AFILE: the common end of lucreatefile and the whole of
// luopenunknown.
void replaceFile(std::int32_t unit, std::int32_t type, std::int32_t& error, std::int32_t selector) {
    bool console = isTrue(lfluconname(Match.AFILE.view(), kFileNameLength));
    luprefix(selector);
    if (!validType(type)) {
        typeNotSupported(error);
        return;
    }
    if (type == 2 && console) {
        luopenconsole(unit, error);
        if (error != 0) allocationError(error);
        return;
    }
    ludeletefile(type, unit, Match.AFILE.view(), error);
    if (openFile(unit, type, unitio::Status::Unknown) != unitio::kOk) allocationError(error);
}

enum class DeleteAnswer { kYes, kNo, kKept };

// Asks whether the existing file named in AFILE may be deleted. In a command file the line after
// the question is its answer only when it is one (lureadanswer): another line (a command the
// file goes on with) leaves the file as it is, with the reason on the error stream, and is read
// again as the next command (kKept).
DeleteAnswer confirmDelete() {
    constexpr std::string_view kQuestion = "DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO";
    std::vector<std::string> lines =
        lufilelines(Match.AFILE.view(), kShortName, "", "ALREADY EXISTS;");
    lines.push_back(lines.size() == 1 ? "ALREADY EXISTS; " + std::string(kQuestion)
                                      : std::string(kQuestion));
    luwrite(kMessages, lines);
    Logical blankLine = kFalse;
    bool answered = true;
    const bool yes = isTrue(lfmatchreadletter(kSiteReplaceFile, 'Y', blankLine,
                                              "THE ANSWER WHETHER TO REPLACE THE FILE",
                                              lukeptfilereport, answered));
    if (!answered) return DeleteAnswer::kKept;
    return yes ? DeleteAnswer::kYes : DeleteAnswer::kNo;
}

// The file a name stands for: a symbolic link is followed (link by link, so that one pointing
// at a file not made yet names that file), so that a replacement keeps the link.
std::filesystem::path linkTarget(std::filesystem::path name) {
    constexpr int kMaxLinks = 40;
    std::error_code failed;
    for (int link = 0; link < kMaxLinks && std::filesystem::is_symlink(name, failed); ++link) {
        std::filesystem::path next = std::filesystem::read_symlink(name, failed);
        if (failed) break;
        name = next.is_absolute() ? next : name.parent_path() / next;
    }
    return name;
}

// Creates a temporary of a name no other file has, in the folder of the target, with the
// permissions the target has (or a new file would get); the empty name when that fails.
std::string createTemporary(const std::filesystem::path& target) {
    std::string pattern =
        (target.parent_path() / (target.filename().string() + ".zyf~XXXXXX")).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) return {};
    struct stat existing {};
    mode_t permissions = 0;
    if (::stat(target.c_str(), &existing) == 0) {
        permissions = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        permissions = 0666 & ~mask;
    }
    const bool ready = ::fchmod(descriptor, permissions) == 0;
    ::close(descriptor);
    if (ready) {
        luholdtemporary(pattern);
        return pattern;
    }
    std::error_code ignored;
    std::filesystem::remove(pattern, ignored);
    return {};
}

// The file named in AFILE, written by way of a temporary beside it.
void openTemporary(std::int32_t unit, std::int32_t type, std::int32_t& error, ReplacingFile& file) {
    if (!validType(type)) {
        file = {};
        typeNotSupported(error);
        return;
    }
    const std::int32_t status = luopenbeside(unit, type, file);
    if (status == unitio::kIsDirectory) {
        lufilemessage(" IN OPENING FILE ", status, Match.AFILE.view());
        error = kAllocationError;
    } else if (status != unitio::kOk) {
        allocationError(error);
    }
}

// The name dialogue of lucreatefile; then the file, or its temporary when one is asked for, is
// opened.
void createFile(std::int32_t unit, std::int32_t type, std::int32_t& error, std::int32_t selector,
                ReplacingFile* temporary, Logical (*mayWrite)() = nullptr) {
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    error = 0;
    if (temporary != nullptr) *temporary = {};
    bool again = false;  // the reply before was refused
    for (;;) {
        const NameReply reply =
            askForName("CRFILE", "<FILENAME><R>{to abort}", "THE NAME OF THE FILE TO WRITE", again);
        if (reply != NameReply::kName) {
            error = kAborted;
            return;
        }
        if (matchhasword(2)) {
            std::int32_t unused = 256;
            matchsetint(unused, 2);
        }
        again = isTrue(Match.LMISSING) || isTrue(Match.LERROR);
        if (again) continue;
        // The name is read, so that the next line is the next command; the file is not touched.
        if (mayWrite != nullptr && !isTrue(mayWrite())) {
            error = kRefused;
            return;
        }

        luprefix(selector);
        const bool exists = unitio::exists(Match.AFILE.view());
        // An existing file stays unless it may be replaced; else another name is asked for, or,
        // in a command file that goes on with its next command, nothing is created.
        if (exists && !isTrue(LuSys.LOVERWRITE)) {
            const DeleteAnswer answer = confirmDelete();
            if (answer == DeleteAnswer::kKept) {
                error = kKept;
                return;
            }
            if (answer == DeleteAnswer::kNo) continue;
        }
        if (temporary != nullptr) {
            openTemporary(unit, type, error, *temporary);
        } else if (exists) {
            replaceFile(unit, type, error, kPrefixNone);
        } else if (!validType(type)) {
            typeNotSupported(error);
        } else if (openFile(unit, type, unitio::Status::New) != unitio::kOk) {
            allocationError(error);
        }
        return;
    }
}

}  // namespace

std::vector<std::string> lukeptfilereport(std::string_view) {
    std::vector<std::string> kept = lunamemessage("+++FILE ", Match.AFILE.view(), kShortName, "");
    kept.emplace_back("ALREADY EXISTS AND IS KEPT: THE COMMAND FILE'S NEXT LINE IS NOT YES OR NO;");
    kept.emplace_back("SWITCH OVERWRITEFILES ON REPLACES FILES WITHOUT ASKING+++");
    return kept;
}

void lucreatefile(std::int32_t unit, std::int32_t type, std::int32_t& error,
                  std::int32_t selector) {
    createFile(unit, type, error, selector, nullptr);
}

void lucreatereplacing(std::int32_t unit, std::int32_t type, std::int32_t& error,
                       std::int32_t selector, ReplacingFile& file, Logical (*mayWrite)()) {
    createFile(unit, type, error, selector, &file, mayWrite);
}

void luopenunknown(std::int32_t unit, std::int32_t type, std::int32_t& error,
                   std::int32_t selector) {
    error = 0;
    replaceFile(unit, type, error, selector);
}

void luopenreplacing(std::int32_t unit, std::int32_t type, std::int32_t& error,
                     std::int32_t selector, ReplacingFile& file) {
    error = 0;
    luprefix(selector);
    openTemporary(unit, type, error, file);
}

std::int32_t luopenbeside(std::int32_t unit, std::int32_t type, ReplacingFile& file) {
    const std::string name(Match.AFILE.trimmed());
    file.temporary.clear();
    if (unitio::isVirtual(name, formOf(type))) {
        file.target = name;
        return unitio::open(unit, name, unitio::Status::Unknown, formOf(type));
    }
    file.target = linkTarget(name).string();
    // A folder under the file's name could never be replaced: refused now, not at the end.
    std::error_code failed;
    if (std::filesystem::is_directory(file.target, failed)) return unitio::kIsDirectory;
    file.temporary = createTemporary(file.target);
    if (file.temporary.empty()) return unitio::kCannotOpen;
    const std::int32_t status =
        unitio::open(unit, file.temporary, unitio::Status::Old, formOf(type));
    if (status != unitio::kOk) {
        std::filesystem::remove(file.temporary, failed);
        lureleasetemporary(file.temporary);
        file.temporary.clear();
    }
    return status;
}

void lucommitfile(std::int32_t unit, const ReplacingFile& file, std::int32_t& error) {
    std::int32_t status = 0;
    lufreeunit(unit, 1, status);
    if (file.temporary.empty()) {
        error = status;
        return;
    }
    std::error_code failed;
    if (status == 0) {
        std::filesystem::rename(file.temporary, file.target, failed);
        if (failed) status = unitio::kIoFailure;
    }
    if (status != 0) std::filesystem::remove(file.temporary, failed);
    lureleasetemporary(file.temporary);
    error = status;
}

void luabandonfile(std::int32_t unit, const ReplacingFile& file) {
    std::int32_t status = 0;
    lufreeunit(unit, 1, status);
    if (file.temporary.empty()) return;
    std::error_code failed;
    std::filesystem::remove(file.temporary, failed);
    lureleasetemporary(file.temporary);
}

void luholdtemporary(const std::string& name) {
    heldTemporaries().push_back(name);
}

void lureleasetemporary(const std::string& name) {
    std::erase(heldTemporaries(), name);
}

void luremovetemporaries() {
    for (const std::string& name : heldTemporaries()) {
        std::error_code ignored;
        std::filesystem::remove(name, ignored);
    }
    heldTemporaries().clear();
}

std::string_view lunofilewords(std::string_view name) {
    std::error_code ignored;
    const std::string_view trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
    return std::filesystem::is_directory(std::string(trimmed), ignored) ? "IS A FOLDER, NOT A FILE"
                                                                        : "DOES NOT EXIST";
}

void luopenold(std::int32_t unit, std::int32_t type, std::int32_t& error, std::int32_t selector) {
    error = 0;
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    bool again = false;  // the reply before was refused
    for (;;) {
        const NameReply reply = askForName("OPFILU", "PLEASE ENTER FILENAME; <R> TO ABORT",
                                           "THE NAME OF THE FILE TO READ", again);
        if (reply != NameReply::kName) {
            error = kAborted;
            return;
        }
        again = isTrue(Match.LMISSING) || isTrue(Match.LERROR);
        if (again) continue;

        if (!validType(type)) {
            luwrite(kErrors, {"+++ FILE TYPE NOT SUPPORTED FOR OPENING FILE +++", ""});
            error = kAllocationError;
            return;
        }
        bool opened = false;
        if (type == 1 && isTrue(lfluconname(Match.AFILE.view(), kFileNameLength))) {
            std::int32_t status = 0;
            luopenconsole(unit, status);
            opened = status == 0;
        } else {
            luprefix(selector);
            opened = openFile(unit, type, unitio::Status::Old) == unitio::kOk;
        }
        if (opened) {
            error = 0;
            return;
        }
        const std::string missing =
            std::string(lunofilewords(Match.AFILE.view())) + "; PLEASE ENTER NEW NAME";
        std::vector<std::string> lines = lufilelines(Match.AFILE.view(), kShortName, "", missing);
        again = luasksagain(kSiteMissingFileAskedAgain);
        // A short name is reported on the ERROR stream, a long one on the MESSAGES stream, which
        // is silent while a command file is read: there it goes to the ERROR stream too.
        if (lines.size() == 1) {
            lines.emplace_back(missing);
            lurefuse(kErrors, lines);
        } else {
            lurefuse(again ? kMessages : kErrors, lines);
        }
        if (!again) {
            error = kAborted;
            return;
        }
    }
}

void lufilemessage(std::string_view what, std::int32_t status, std::string_view name) {
    constexpr std::int32_t kNameWidth = 32;
    luwrite(kErrors, lunamemessage("+++ERROR " + format::integer(status, 5) + std::string(what),
                                   name, kNameWidth, ""));
}

void ludeletefile(std::int32_t type, std::int32_t unit, std::string_view name,
                  std::int32_t& error) {
    if (!validType(type)) {
        error = 3;
        return;
    }
    // Deleting takes no write access to the file itself: an existing one is bound as for reading.
    unitio::Status status = unitio::exists(name) ? unitio::Status::Old : unitio::Status::Unknown;
    if (unitio::open(unit, name, status, formOf(type)) != unitio::kOk) {
        luwrite(kErrors, {"+++ERROR OCCURRED IN DELETING FILE; POSSIBLE ERROR IN PATH+++"});
        error = 2;
        return;
    }
    error = unitio::close(unit, true);
}

}  // namespace zyfon
