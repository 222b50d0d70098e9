// The near lists a point or line family keeps for the superblock boxes.
//
// A box lists its near elements of all layers in layer order (at most kMaxNearPerBox in all);
// the outside pseudo-box lists any number in its own list. Boxes are numbered 1..kMaxBoxSlots
// and layers 1..kLayers; entry 0 of each array is unused.
#pragma once

#include <array>

#include "engine/elements/common/superblock_box.h"

namespace zyfon {

template <int MaxElements, int Layers>
struct BoxNearLists {
    std::array<std::array<int, kMaxNearPerBox + 1>, kMaxBoxSlots + 1> boxlist{};  // [box][k]
    std::array<int, kMaxBoxSlots + 1> nboxall{};  // entries of a box's list, layers so far
    std::array<std::array<int, Layers + 1>, kMaxBoxSlots + 1> nbox{};  // [box][layer]
    std::array<int, MaxElements + 1> outsidelist{};  // list of the outside pseudo-box
    // The box number the last build took as the outside pseudo-box (not part of the stored
    // record), so that the sums read the list that build filled.
    int outsidebox = 0;

    // Starts the box's list for a layer (layer 1 restarts the whole box); false when the box or
    // layer number lies outside the lists.
    bool start(const SuperblockBox& box, int layer) {
        const int b = box.number;
        if (b < 1 || b > kMaxBoxSlots || layer < 1 || layer > Layers) return false;
        if (layer == 1) nboxall[b] = 0;
        nbox[b][layer] = 0;
        if (box.outside) outsidebox = b;
        return true;
    }

    // Appends a near element; false when a box already holds kMaxNearPerBox. The counts then
    // still describe what the list holds, so the sums stay within it.
    bool add(const SuperblockBox& box, int layer, int element) {
        const int b = box.number;
        if (box.outside) {
            if (nboxall[b] >= MaxElements) return false;
            ++nbox[b][layer];
            outsidelist[++nboxall[b]] = element;
            return true;
        }
        if (nboxall[b] >= kMaxNearPerBox) return false;
        ++nbox[b][layer];
        boxlist[b][++nboxall[b]] = element;
        return true;
    }

    // Calls f(element) for each element listed for the box and layer.
    template <typename F>
    void forEach(int box, int layer, F f) const {
        if (box < 1 || box > kMaxBoxSlots || layer < 1 || layer > Layers) return;
        const int n = nbox[box][layer];
        if (n <= 0) return;
        int first = 1;
        for (int l = 1; l < layer; ++l) first += nbox[box][l];
        const bool outside = box == outsidebox;
        for (int k = first; k < first + n; ++k) f(outside ? outsidelist[k] : boxlist[box][k]);
    }
};

}  // namespace zyfon
