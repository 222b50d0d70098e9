#include "engine/elements/common/element_io.h"

#include <array>

#include "engine/base/text.h"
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
                    std::int32_t& error, int width) {
    if (count >= 0 && count <= maximum) return false;
    luwrite(kErrors,
            {"+++NUMBER OF " + what + " READ FROM RESTART FILE IS " + format::integer(count, width),
             "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, width) +
                 "); I/O ABORTED+++"});
    error = -2;
    return true;
}

}  // namespace zyfon
