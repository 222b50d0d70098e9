#include "engine/command/block_io.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"

namespace zyfon {

namespace {

bool restoringModel = false;

constexpr auto kLineWidth = static_cast<std::size_t>(kWrittenColumns);

// The text in lines of at most the columns a message line shows, broken at the last blank that
// allows it (a line then ends without its blanks, and the next begins without them).
std::vector<std::string> wordLines(std::string text) {
    std::vector<std::string> lines;
    while (text.size() > kLineWidth) {
        std::size_t cut = text.rfind(' ', kLineWidth);
        if (cut == std::string::npos || cut == 0) cut = kLineWidth;
        std::string line = text.substr(0, cut);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
        text.erase(0, std::min(text.find_first_not_of(' ', cut), text.size()));
    }
    lines.push_back(text);
    return lines;
}

bool refuseNumber(std::int32_t number, std::int32_t maximum, const std::string& what,
                  std::int32_t& error, int width = 5) {
    std::vector<std::string> lines =
        wordLines("+++NUMBER OF " + what + " READ FROM RESTART FILE IS");
    const std::string field = format::integer(number, width);
    std::string last = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, width) +
                       "); I/O ABORTED+++";
    if (lines.back().size() + 1 + field.size() <= kLineWidth) {
        lines.back() += " " + field;
    } else {
        last = field + " " + last;
    }
    lines.push_back(last);
    return iorefuse(lines, error);
}

}  // namespace

bool iorestoring() {
    return restoringModel;
}

RestoringModel::RestoringModel() : before_(restoringModel) {
    restoringModel = true;
}

RestoringModel::~RestoringModel() {
    restoringModel = before_;
}

bool iorefuse(std::initializer_list<std::string_view> lines, std::int32_t& error,
              std::int32_t code) {
    const std::vector<std::string> copy(lines.begin(), lines.end());
    return iorefuse(copy, error, code);
}

bool iorefuse(std::span<const std::string> lines, std::int32_t& error, std::int32_t code) {
    if (restoringModel) return false;
    luwrite(kErrors, lines);
    error = code;
    return true;
}

bool iocountrefused(std::int32_t count, std::int32_t maximum, const std::string& what,
                    std::int32_t& error, int width) {
    if (count >= 0 && count <= maximum) return false;
    return refuseNumber(count, maximum, what, error, width);
}

bool ioindexrefused(std::int32_t index, std::int32_t maximum, const std::string& what,
                    std::int32_t& error, std::int32_t lowest) {
    if (index >= lowest && index <= maximum) return false;
    return refuseNumber(index, maximum, what, error);
}

bool ioindicesrefused(const std::int32_t* indices, std::int32_t count, std::int32_t maximum,
                      const std::string& what, std::int32_t& error, std::int32_t lowest) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (ioindexrefused(indices[i], maximum, what + ", ENTRY" + format::integer(i + 1, 5), error,
                           lowest)) {
            return true;
        }
    }
    return false;
}

bool iotransfercount(std::int32_t& count, std::int32_t maximum, const std::string& what,
                     std::int32_t unit, std::int32_t mode, std::int32_t& error, int width) {
    return iotransferchecked(&count, 1, unit, mode, error, true,
                             [&](std::int32_t, std::int32_t value) {
                                 return iocountrefused(value, maximum, what, error, width);
                             });
}

bool iotransferindices(std::int32_t* to, std::int32_t count, std::int32_t maximum,
                       const std::string& what, std::int32_t unit, std::int32_t mode,
                       std::int32_t& error, std::int32_t lowest) {
    return iotransferchecked(
        to, count, unit, mode, error, false, [&](std::int32_t k, std::int32_t value) {
            return ioindexrefused(value, maximum, what + ", ENTRY" + format::integer(k, 5), error,
                                  lowest);
        });
}

}  // namespace zyfon
