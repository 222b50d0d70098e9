// What the solution-file blocks share: texts as packed words, a field that is not
// stored contiguously, the refusal of a count or index read outside its range (what the records
// can hold, always; what the file's own counts allow, but for the model's own copy), and the check
// that every real read is a finite number.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/text.h"
#include "engine/command/readers.h"
#include "engine/command/records.h"

namespace zyfon {

// A text of whole four-character words (a label of 16 characters, a key of 32) as its words,
// characters 1-4 in the first word's lowest byte.
template <std::size_t N>
requires(N % 4 == 0) void iotransfertext(FixedText<N>& text, std::int32_t unit, std::int32_t mode,
                                         std::int32_t& error) {
    std::array<std::int32_t, N / 4> words{};
    for (std::size_t w = 0; w < words.size(); ++w) {
        words[w] = matchpack4(text.view().substr(4 * w, 4));
    }
    iotransfer4(words.data(), static_cast<std::int32_t>(words.size()), unit, mode, error);
    if (mode != kIoRead || error != 0) return;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::array<char, 4> chars = matchunpack4(words[w]);
        for (std::size_t c = 0; c < 4; ++c) text[4 * w + c] = chars[c];
    }
}
inline void iotransferlabel(LabelText& label, std::int32_t unit, std::int32_t mode,
                            std::int32_t& error) {
    iotransfertext(label, unit, mode, error);
}

// True while a transfer reads back the model's own snapshot (the copy the IO command keeps while
// it reads a file, to put the model back when the file is refused). Its numbers are the engine's
// own: what they say against the model (iorefusemodel, and a count or index held to the file's
// own counts) is not refused, and what a block forgets after reading a file that does not carry
// it is still the model's own. What the records can hold (iorefuse) is held to all the same.
bool iorestoring();

// From its construction to its destruction, transfers read back the model's own snapshot.
class RestoringModel {
  public:
    RestoringModel();
    RestoringModel(const RestoringModel&) = delete;
    RestoringModel& operator=(const RestoringModel&) = delete;
    ~RestoringModel();

  private:
    bool before_;
};

// The two ways a block refuses what it read: the lines on the error unit and error := code; true.
// iorefuse refuses what the records cannot hold (a count or index beyond their arrays), always:
// nothing is read past what they hold, the model's own snapshot included. iorefusemodel refuses
// what the file says against the model (a number the file's own counts or the menus do not allow,
// a real that is no finite number); while the snapshot is read back it refuses nothing: no line,
// error as it was, false.
bool iorefuse(std::initializer_list<std::string_view> lines, std::int32_t& error,
              std::int32_t code = -2);
bool iorefuse(std::span<const std::string> lines, std::int32_t& error, std::int32_t code = -2);
bool iorefusemodel(std::initializer_list<std::string_view> lines, std::int32_t& error,
                   std::int32_t code = -2);
bool iorefusemodel(std::span<const std::string> lines, std::int32_t& error, std::int32_t code = -2);

// From its construction to its destruction, every real the typed transfers move (records.h) is a
// finite number. One read that is not is refused as what the file says against the model
// ("+++NUMBER READ FROM RESTART FILE AT BYTE n IS NaN," (or Infinity, -Infinity) / "NOT A FINITE
// NUMBER; I/O ABORTED+++"); one to be written ends the write, since the file would not read back
// ("+++NUMBER TO BE WRITTEN AT BYTE n IS NaN, NOT A FINITE NUMBER;" / "A FILE THAT HOLDS IT WOULD
// NOT READ BACK: I/O ABORTED+++"), followed by the lines of `writeNote` (what the writer knows of
// where such a number comes from).
class CheckingReals {
  public:
    explicit CheckingReals(std::vector<std::string> writeNote = {});
    CheckingReals(const CheckingReals&) = delete;
    CheckingReals& operator=(const CheckingReals&) = delete;
    ~CheckingReals();

  private:
    IoRealChecker before_;
    std::vector<std::string> noteBefore_;
};

// The largest a count or index read may be: what the records can hold, and, where the file's own
// numbers decide it (a count read before, the entries a list holds), the tighter bound the model
// read so far allows. The model's own snapshot is held to what the records can hold alone.
struct IoLimit {
    // A bound of the records alone.
    constexpr IoLimit(std::int32_t records) : model(records), records(records) {}
    constexpr IoLimit(std::int32_t model, std::int32_t records)
        : model(std::min(model, records)), records(records) {}
    // The bound that holds now.
    std::int32_t applied() const { return iorestoring() ? records : model; }

    std::int32_t model;
    std::int32_t records;
};

// A count outside 0..maximum: the two lines "+++NUMBER OF <what> READ FROM RESTART FILE IS n" /
// "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (max); I/O ABORTED+++" (`width` columns each, 5 unless
// the block says otherwise) on the error unit and error -2; true when refused. A first line that
// would not fit the columns a message line shows is broken between words, and the number then ends
// it or, when it does not fit there either, begins the line after it.
bool iocountrefused(std::int32_t count, IoLimit maximum, const std::string& what,
                    std::int32_t& error, int width = 5);

// The same for a number that picks an entry of a list or array (lowest..maximum, where lowest is
// 1 unless 0 or -1 mean "none"): the lines name it as a count, with the maximum.
bool ioindexrefused(std::int32_t index, IoLimit maximum, const std::string& what,
                    std::int32_t& error, std::int32_t lowest = 1);

// Each of the first `count` numbers of a list read from a file (lowest..maximum), named by
// "<what>" and the entry's place: the refusal of the first outside; true when refused.
bool ioindicesrefused(const std::int32_t* indices, std::int32_t count, IoLimit maximum,
                      const std::string& what, std::int32_t& error, std::int32_t lowest = 1);

// The one way a block takes the numbers it checks (counts, and numbers that pick entries): on a
// read they arrive in a list of their own, refused(k, value) is asked of each (k = 1..count) until
// one is refused, and they reach to[0..count) only when none is and the transfer did not fail, so
// that a file refused leaves none of them behind. On a write they are written from `to`, and
// asked the same when `checkWritten`. True when one was refused.
template <class T, class Refused>
bool iotransferchecked(T* to, std::int32_t count, std::int32_t unit, std::int32_t mode,
                       std::int32_t& error, bool checkWritten, Refused refused) {
    static_assert(sizeof(T) == 4);
    if (count <= 0) return false;
    const auto n = static_cast<std::size_t>(count);
    if (mode != kIoRead) {
        iotransfer4(to, count, unit, mode, error);
        for (std::size_t k = 0; checkWritten && k < n; ++k) {
            if (refused(static_cast<std::int32_t>(k + 1), to[k])) return true;
        }
        return false;
    }
    std::vector<T> read(to, to + n);
    iotransfer4(read.data(), count, unit, mode, error);
    if (error != 0) return false;
    for (std::size_t k = 0; k < n; ++k) {
        if (refused(static_cast<std::int32_t>(k + 1), read[k])) return true;
    }
    std::copy(read.begin(), read.end(), to);
    return false;
}

// A count (0..maximum), refused as iocountrefused refuses it, on a read and on a write.
bool iotransfercount(std::int32_t& count, IoLimit maximum, const std::string& what,
                     std::int32_t unit, std::int32_t mode, std::int32_t& error, int width = 5);

// Numbers that pick entries (lowest..maximum), refused on a read as ioindicesrefused refuses them.
bool iotransferindices(std::int32_t* to, std::int32_t count, IoLimit maximum,
                       const std::string& what, std::int32_t unit, std::int32_t mode,
                       std::int32_t& error, std::int32_t lowest = 1);

// field(i) for i = 1..count as one transfer, for values that do not lie side by side.
template <typename Field>
void iotransferfield(std::int32_t count, std::int32_t unit, std::int32_t mode, std::int32_t& error,
                     Field field) {
    if (count <= 0) return;
    using T = std::remove_reference_t<decltype(field(1))>;
    std::vector<T> values(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i) values[static_cast<std::size_t>(i - 1)] = field(i);
    if constexpr (sizeof(T) == 4) {
        iotransfer4(values.data(), count, unit, mode, error);
    } else if constexpr (sizeof(T) == 8) {
        iotransfer8(values.data(), count, unit, mode, error);
    } else {
        iotransfer16(values.data(), count, unit, mode, error);
    }
    if (mode != kIoRead) return;
    for (std::int32_t i = 1; i <= count; ++i) field(i) = values[static_cast<std::size_t>(i - 1)];
}

}  // namespace zyfon
