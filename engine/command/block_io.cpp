#include "engine/command/block_io.h"

#include <array>

#include "engine/base/text.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"

namespace zyfon {

void iotransferlabel(LabelText& label, std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    std::array<std::int32_t, 4> words{};
    for (std::size_t w = 0; w < words.size(); ++w) {
        words[w] = matchpack4(label.view().substr(4 * w, 4));
    }
    iotransfer4(words.data(), 4, unit, mode, error);
    if (mode != kIoRead || error != 0) return;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::array<char, 4> chars = matchunpack4(words[w]);
        for (std::size_t c = 0; c < 4; ++c) label[4 * w + c] = chars[c];
    }
}

namespace {

void refuseNumber(std::int32_t number, std::int32_t maximum, const std::string& what,
                  std::int32_t& error) {
    luwrite(kErrors,
            {"+++NUMBER OF " + what + " READ FROM RESTART FILE IS " + format::integer(number, 5),
             "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, 5) +
                 "); I/O ABORTED+++"});
    error = -2;
}

}  // namespace

bool iocountrefused(std::int32_t count, std::int32_t maximum, const std::string& what,
                    std::int32_t& error) {
    return ioindexrefused(count, maximum, what, error, 0);
}

bool ioindexrefused(std::int32_t index, std::int32_t maximum, const std::string& what,
                    std::int32_t& error, std::int32_t lowest) {
    if (index >= lowest && index <= maximum) return false;
    refuseNumber(index, maximum, what, error);
    return true;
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

}  // namespace zyfon
