// What the element families' solution-file blocks share: the helpers of every block
// (engine/command/block_io.h), the kinds and places of elements, and the superblock near lists of
// the boxes and the outside pseudo-box.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command/block_io.h"
#include "engine/command/format.h"
#include "engine/command/readers.h"
#include "engine/command/records.h"
#include "engine/elements/common/box_lists.h"
#include "engine/model/input_bounds.h"

namespace zyfon {

// The kinds of elements 1..count read (1..kinds) and their places: the side of the layer (1 top,
// 2 bottom), or for an element of the leaky kind its separating boundary (1..boundaries). The
// refusal names "KIND", "SIDE" or "BOUNDARY" of the element (`what` and its number); true when
// refused.
template <class Kinds, class Places>
bool iokindsrefused(const Kinds& kind, const Places& place, int count, int kinds, int leaky,
                    int boundaries, const std::string& what, std::int32_t& error) {
    for (int i = 1; i <= count; ++i) {
        const auto e = static_cast<std::size_t>(i);
        const std::string element = " OF " + what + format::integer(i, 5);
        if (ioindexrefused(kind[e], kinds, "KIND" + element, error)) return true;
        const bool isLeaky = kind[e] == leaky;
        if (ioindexrefused(place[e], isLeaky ? boundaries : 2,
                           (isLeaky ? "BOUNDARY" : "SIDE") + element, error)) {
            return true;
        }
    }
    return false;
}

// bounds.value(bound, values[slot], what, slot) for each slot a kind's per-layer lists hold
// (list[layer][1..counts[layer]]), layer after layer.
template <class Lists, class Counts, class Values>
void iolistedbounds(ReadBounds& bounds, const Lists& list, const Counts& counts,
                    const InputBound& bound, const Values& values, std::string_view what) {
    for (std::size_t layer = 1; layer < counts.size(); ++layer) {
        for (int k = 1; k <= counts[layer] && !bounds.refused(); ++k) {
            const int slot = list[layer][static_cast<std::size_t>(k)];
            bounds.value(bound, values[static_cast<std::size_t>(slot)], what, slot);
        }
    }
}

// The near lists for boxes 1..outside (outside = the pseudo-box, sboutside()): the count of each
// box (at most kMaxNearPerBox, the outside one at most Max), each box's list (the outside group
// carries no meaning: zeros), the outside list of `elements` entries, then per layer 1..layers
// the count of each box (on a read, together at most the box's count). `what` names the elements in
// the refusal ("WELLS"); false when a count was refused.
template <int Max, int Layers>
bool ioboxlists(BoxNearLists<Max, Layers>& boxes, std::int32_t outside, std::int32_t elements,
                std::int32_t layers, const std::string& what, std::int32_t unit, std::int32_t mode,
                std::int32_t& error) {
    if (outside < 1 || outside > kMaxBoxSlots) {
        iocountrefused(outside, kMaxBoxSlots, "BOXES FOR " + what, error);
        return false;
    }
    if (iotransferchecked(&boxes.nboxall[1], outside, unit, mode, error, true,
                          [&](std::int32_t b, std::int32_t count) {
                              return iocountrefused(count, b == outside ? Max : kMaxNearPerBox,
                                                    what + " IN BOX" + format::integer(b, 4),
                                                    error);
                          })) {
        return false;
    }
    for (std::int32_t b = 1; b < outside; ++b) {
        const auto box = static_cast<std::size_t>(b);
        if (iotransferindices(&boxes.boxlist[box][1], boxes.nboxall[box], Max,
                              what + " LISTED IN BOX" + format::integer(b, 4), unit, mode, error)) {
            return false;
        }
    }
    std::vector<std::int32_t> meaningless(
        static_cast<std::size_t>(boxes.nboxall[static_cast<std::size_t>(outside)]), 0);
    iotransfer4(meaningless.data(), static_cast<std::int32_t>(meaningless.size()), unit, mode,
                error);
    // Only the entries the outside box lists are meaningful.
    const std::int32_t outsideListed =
        std::min(elements, boxes.nboxall[static_cast<std::size_t>(outside)]);
    if (iotransferchecked(&boxes.outsidelist[1], elements, unit, mode, error, false,
                          [&](std::int32_t k, std::int32_t element) {
                              return k <= outsideListed &&
                                     ioindexrefused(element, Max,
                                                    what + " LISTED OUTSIDE THE BOXES, ENTRY" +
                                                        format::integer(k, 5),
                                                    error);
                          })) {
        return false;
    }
    auto counts = boxes.nbox;
    for (std::int32_t layer = 1; layer <= layers; ++layer) {
        iotransferfield(outside, unit, mode, error, [&](std::int32_t b) -> std::int32_t& {
            return counts[static_cast<std::size_t>(b)][static_cast<std::size_t>(layer)];
        });
    }
    // A box's list holds its layers one after the other: a layer's count is at most what the
    // earlier layers leave of the box's count. (Only on a read: a build that stopped part-way
    // leaves the counts of the layers after it as they were, and such a model must still save.)
    for (std::int32_t b = 1; mode == kIoRead && b <= outside; ++b) {
        const auto box = static_cast<std::size_t>(b);
        std::int32_t listed = 0;
        for (std::int32_t layer = 1; layer <= layers; ++layer) {
            const std::int32_t count = counts[box][static_cast<std::size_t>(layer)];
            if (iocountrefused(count, boxes.nboxall[box] - listed,
                               what + " OF LAYER" + format::integer(layer, 2) + " IN BOX" +
                                   format::integer(b, 4),
                               error)) {
                return false;
            }
            listed += count;
        }
    }
    if (mode == kIoRead && error == 0) boxes.nbox = counts;
    // The lists read are those of a build that took the last box as the outside one.
    if (mode == kIoRead) boxes.outsidebox = outside;
    return true;
}

}  // namespace zyfon
