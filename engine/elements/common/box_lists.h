// The near lists a point or line family keeps for the superblock boxes.
//
// A box lists its near elements of all layers in layer order (at most kMaxNearPerBox in all);
// the outside pseudo-box lists any number in its own list. Boxes are numbered 1..kMaxBoxSlots
// and layers 1..kLayers; entry 0 of each array is unused.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/types.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/model/superblock_box.h"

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

    // Empties every box's list before a build: the boxes a stopped build does not reach then list
    // nothing rather than what an earlier layout put there.
    void clear() {
        nboxall.fill(0);
        for (auto& counts : nbox) counts.fill(0);
    }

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

    // Builds the box's list for the layer from the elements 1..count whose layer (layerOf) it is,
    // in element order: an element that far(element) finds far from the box adds its series,
    // times its strength, to series (series.size() terms); expand(element, coef) writes its unit
    // series into coef and returns its strength. A near element is listed. False when the box
    // number lies outside the lists, or, after the message naming the elements ("WELLS",
    // "LINESINKS"), when a box would hold more than kMaxNearPerBox; its lists are then incomplete.
    template <typename Far, typename Expand>
    bool build(const SuperblockBox& box, int layer, std::span<const int> layerOf, int count,
               std::string_view elements, Far far, Expand expand, std::span<Complex> work,
               std::span<Complex> series) {
        if (!start(box, layer)) return false;
        const std::span<Complex> coef = work.first(std::min(work.size(), series.size()));
        for (int element = 1; element <= count; ++element) {
            if (layerOf[static_cast<std::size_t>(element)] != layer) continue;
            if (far(element)) {
                const double strength = expand(element, coef);
                for (std::size_t k = 0; k < coef.size(); ++k) series[k] += strength * coef[k];
            } else if (!add(box, layer, element)) {
                luwrite(kErrors, {"+++THE NUMBER OF " + std::string(elements) + " IN BOX NR " +
                                  format::integer(box.number, 4) + " EXCEEDS THE MAXIMUMOF " +
                                  format::integer(kMaxNearPerBox, 4) + "+++"});
                return false;
            }
        }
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
