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

bool iocountrefused(std::int32_t count, std::int32_t maximum, const std::string& what,
                    std::int32_t& error) {
    if (count >= 0 && count <= maximum) return false;
    luwrite(kErrors,
            {"+++NUMBER OF " + what + " READ FROM RESTART FILE IS " + format::integer(count, 5),
             "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, 5) +
                 "); I/O ABORTED+++"});
    error = -2;
    return true;
}

bool ioindexrefused(std::int32_t index, std::int32_t maximum, const std::string& what,
                    std::int32_t& error) {
    if (index >= 1) return iocountrefused(index, maximum, what, error);
    return iocountrefused(index, -1, what, error);
}

}  // namespace zyfon
