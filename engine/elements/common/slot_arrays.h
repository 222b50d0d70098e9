// The array shapes of a point or line family's record: per-element arrays indexed by the element
// (slot) number 1..MaxSlots and per-layer arrays indexed by the layer 1..Layers (entry 0 of each
// unused), so that the numbers the per-layer lists hold are the element numbers that reports and
// files show.
#pragma once

#include <array>

namespace zyfon {

template <int MaxSlots, int Layers>
struct SlotArrays {
    static constexpr int kMaxSlots = MaxSlots;
    static constexpr int kLayers = Layers;

    template <typename T>
    using PerSlot = std::array<T, MaxSlots + 1>;
    template <typename T>
    using PerLayer = std::array<T, Layers + 1>;
    using SlotList = PerLayer<PerSlot<int>>;  // [layer][k]: k-th slot of a kind in the layer

    // Adds f(slot) to sum for every slot of a kind's list in the layer, in list order: the sums
    // of the single-precision families accumulate in that order, kind after kind.
    template <typename T, typename F>
    static void addList(T& sum, const SlotList& list, const PerLayer<int>& count, int layer, F f) {
        for (int k = 1; k <= count[layer]; ++k) sum += f(list[layer][k]);
    }

    // Every slot in layer 1, as a new record and a reset leave them.
    static constexpr PerSlot<int> firstLayer() {
        PerSlot<int> values;
        values.fill(1);
        return values;
    }
};

}  // namespace zyfon
