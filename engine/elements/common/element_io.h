// What the element families' solution-file blocks share: the label as four packed words, a
// per-element field that is not stored contiguously, the refusal of a count read outside its
// range, and the superblock near lists of the boxes and the outside pseudo-box.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "engine/command/format.h"
#include "engine/command/readers.h"
#include "engine/command/records.h"
#include "engine/elements/common/box_lists.h"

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

// A count outside 0..maximum: the two lines "+++NUMBER OF <what> READ FROM RESTART FILE IS n" /
// "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (max); I/O ABORTED+++" (`width` columns each, 5 unless
// the block says otherwise) on the error unit and error -2; true when refused.
bool iocountrefused(std::int32_t count, std::int32_t maximum, const std::string& what,
                    std::int32_t& error, int width = 5);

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
    } else {
        iotransfer8(values.data(), count, unit, mode, error);
    }
    if (mode != kIoRead) return;
    for (std::int32_t i = 1; i <= count; ++i) field(i) = values[static_cast<std::size_t>(i - 1)];
}

// The near lists for boxes 1..outside (outside = the pseudo-box, sboutside()): the count of each
// box (at most kMaxNearPerBox, the outside one at most Max), each box's list (the outside group
// carries no meaning: zeros), the outside list of `elements` entries, then per layer 1..layers
// the count of each box. `what` names the elements in the refusal ("WELLS"); false when a count
// was refused.
template <int Max, int Layers>
bool ioboxlists(BoxNearLists<Max, Layers>& boxes, std::int32_t outside, std::int32_t elements,
                std::int32_t layers, const std::string& what, std::int32_t unit, std::int32_t mode,
                std::int32_t& error) {
    if (outside < 1 || outside > kMaxBoxSlots) {
        iocountrefused(outside, kMaxBoxSlots, "BOXES FOR " + what, error);
        return false;
    }
    iotransfer4(&boxes.nboxall[1], outside, unit, mode, error);
    for (std::int32_t b = 1; b <= outside; ++b) {
        if (iocountrefused(boxes.nboxall[static_cast<std::size_t>(b)],
                           b == outside ? Max : kMaxNearPerBox,
                           what + " IN BOX" + format::integer(b, 4), error)) {
            return false;
        }
    }
    for (std::int32_t b = 1; b < outside; ++b) {
        const auto box = static_cast<std::size_t>(b);
        iotransfer4(&boxes.boxlist[box][1], boxes.nboxall[box], unit, mode, error);
    }
    std::vector<std::int32_t> meaningless(
        static_cast<std::size_t>(boxes.nboxall[static_cast<std::size_t>(outside)]), 0);
    iotransfer4(meaningless.data(), static_cast<std::int32_t>(meaningless.size()), unit, mode,
                error);
    iotransfer4(&boxes.outsidelist[1], elements, unit, mode, error);
    for (std::int32_t layer = 1; layer <= layers; ++layer) {
        iotransferfield(outside, unit, mode, error, [&](std::int32_t b) -> std::int32_t& {
            return boxes.nbox[static_cast<std::size_t>(b)][static_cast<std::size_t>(layer)];
        });
    }
    // The lists read are those of a build that took the last box as the outside one.
    if (mode == kIoRead) boxes.outsidebox = outside;
    return true;
}

}  // namespace zyfon
