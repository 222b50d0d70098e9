/*
 * Holds the refusals that the block transfers share, with two pieces of global state that steer
 * them: whether the model's own snapshot is being read back, and the note added when a real cannot
 * be written. A count or index is compared with the limit in force, and one outside it goes
 * through refuseNumber to iorefuse, which writes the lines and sets the error code. Both scope
 * classes save the state they find and put it back on destruction, so nested scopes must end in
 * reverse order.
 */
#include "engine/command/block_io.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/text.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"

namespace zyfon {

namespace {

// IoLimit::applied reads this through iorestoring, so the one flag both switches the limits to the
// records' own and silences iorefusemodel.
bool restoringModel = false;
// The lines a refused write adds (CheckingReals).
std::vector<std::string> realWriteNote;

constexpr auto kLineWidth = static_cast<std::size_t>(kWrittenColumns);

bool refuseNumber(std::int32_t number, std::int32_t maximum, const std::string& what,
                  std::int32_t& error, int width = 5) {
    std::vector<std::string> lines =
        luwordlines("+++NUMBER OF " + what + " READ FROM RESTART FILE IS");
    const std::string field = format::integer(number, width);
    std::string last = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, width) +
                       "); I/O ABORTED+++";
    // The 1 stands for the blank before the number. A field of 5 characters therefore joins the
    // last line only when that line has at most kLineWidth - 6 characters; otherwise it opens the
    // closing line.
    if (lines.back().size() + 1 + field.size() <= kLineWidth) {
        lines.back() += " " + field;
    } else {
        last = field + " " + last;
    }
    lines.push_back(last);
    // The bound applied is the records' own while the model's snapshot is read back.
    return iorefuse(lines, error);
}

// A real that is no finite number: a file read is refused as what it says against the model; a
// file that would hold one is not written, since it would not read back.
void refuseReal(double value, std::int64_t byte, std::int32_t mode, std::int32_t& error) {
    const std::string shown = format::e13(value);
    const std::string number = shown.substr(shown.find_first_not_of(' '));
    // A refused read goes through iorefusemodel and is dropped while the snapshot is read back; a
    // refused write goes through iorefuse and holds even then.
    if (mode == kIoRead) {
        iorefusemodel({"+++NUMBER READ FROM RESTART FILE AT BYTE " + std::to_string(byte) + " IS " +
                           number + ",",
                       "NOT A FINITE NUMBER; I/O ABORTED+++"},
                      error);
    } else {
        std::vector<std::string> lines{"+++NUMBER TO BE WRITTEN AT BYTE " + std::to_string(byte) +
                                           " IS " + number + ", NOT A FINITE NUMBER;",
                                       "A FILE THAT HOLDS IT WOULD NOT READ BACK: I/O ABORTED+++"};
        lines.insert(lines.end(), realWriteNote.begin(), realWriteNote.end());
        iorefuse(lines, error);
    }
}

}  // namespace

bool iorestoring() {
    return restoringModel;
}

RestoringModel::RestoringModel() : before_(restoringModel) {
    restoringModel = true;
}

// Puts back the earlier value rather than false, so the end of an inner scope leaves an outer one
// in force.
RestoringModel::~RestoringModel() {
    restoringModel = before_;
}

bool iorefuse(std::initializer_list<std::string_view> lines, std::int32_t& error,
              std::int32_t code) {
    // The span overload needs strings, so the views are copied; passing the vector selects that
    // overload instead of calling this one again.
    const std::vector<std::string> copy(lines.begin(), lines.end());
    return iorefuse(copy, error, code);
}

bool iorefuse(std::span<const std::string> lines, std::int32_t& error, std::int32_t code) {
    luwrite(kErrors, lines);
    error = code;
    return true;
}

bool iorefusemodel(std::initializer_list<std::string_view> lines, std::int32_t& error,
                   std::int32_t code) {
    const std::vector<std::string> copy(lines.begin(), lines.end());
    return iorefusemodel(copy, error, code);
}

bool iorefusemodel(std::span<const std::string> lines, std::int32_t& error, std::int32_t code) {
    // The test comes first, so during a restore iorefuse is not called and error keeps its value.
    return !restoringModel && iorefuse(lines, error, code);
}

// Installing refuseReal hands back the checker it replaces, kept in before_. The outer note is
// moved out before the body stores the new one, which would otherwise overwrite it.
CheckingReals::CheckingReals(std::vector<std::string> writeNote)
    : before_(iosetrealchecker(refuseReal)), noteBefore_(std::move(realWriteNote)) {
    realWriteNote = std::move(writeNote);
}

CheckingReals::~CheckingReals() {
    iosetrealchecker(before_);
    realWriteNote = std::move(noteBefore_);
}

bool iocountrefused(std::int32_t count, IoLimit maximum, const std::string& what,
                    std::int32_t& error, int width) {
    // The limit is evaluated at the time of the call: with IoLimit(10, 50) a count of 12 is
    // refused in an ordinary read and accepted while the snapshot is read back. Zero is a valid
    // count.
    if (count >= 0 && count <= maximum.applied()) return false;
    return refuseNumber(count, maximum.applied(), what, error, width);
}

bool ioindexrefused(std::int32_t index, IoLimit maximum, const std::string& what,
                    std::int32_t& error, std::int32_t lowest) {
    if (index >= lowest && index <= maximum.applied()) return false;
    return refuseNumber(index, maximum.applied(), what, error);
}

bool ioindicesrefused(const std::int32_t* indices, std::int32_t count, IoLimit maximum,
                      const std::string& what, std::int32_t& error, std::int32_t lowest) {
    // Stops at the first entry refused, so error and the message belong to that one. Entries are
    // named from 1, so indices[0] is entry 1; a count of zero or less refuses nothing.
    for (std::int32_t i = 0; i < count; ++i) {
        if (ioindexrefused(indices[i], maximum, what + ", ENTRY" + format::integer(i + 1, 5), error,
                           lowest)) {
            return true;
        }
    }
    return false;
}

bool iotransfercount(std::int32_t& count, IoLimit maximum, const std::string& what,
                     std::int32_t unit, std::int32_t mode, std::int32_t& error, int width) {
    // The count travels as a list of one, and a refused read leaves the caller's value unchanged.
    // The true asks for the check on a write as well, where it follows the transfer.
    return iotransferchecked(&count, 1, unit, mode, error, true,
                             [&](std::int32_t, std::int32_t value) {
                                 return iocountrefused(value, maximum, what, error, width);
                             });
}

bool iotransferindices(std::int32_t* to, std::int32_t count, IoLimit maximum,
                       const std::string& what, std::int32_t unit, std::int32_t mode,
                       std::int32_t& error, std::int32_t lowest) {
    // The false leaves written indices unchecked. Here k already counts from 1, so it enters the
    // name without the shift that ioindicesrefused needs.
    return iotransferchecked(
        to, count, unit, mode, error, false, [&](std::int32_t k, std::int32_t value) {
            return ioindexrefused(value, maximum, what + ", ENTRY" + format::integer(k, 5), error,
                                  lowest);
        });
}

}  // namespace zyfon
