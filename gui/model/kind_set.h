// The kinds of a family, walked as one: each family's part names the members that hold its kinds'
// lists once, in the order its pushes, read-backs and scripts take them, and every walk over the
// kinds, and the count of a report line, goes through that one list.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

namespace aem {

template <auto... Members>
struct KindSet {
    static constexpr std::size_t kSize = sizeof...(Members);

    // Visits each kind of the owner in the order of the set; a const owner gives const kinds.
    template <class Owner, class Visit>
    static void ForEach(Owner& owner, Visit&& visit) {
        (visit(owner.*Members), ...);
    }

    // The measure of the kind that the line counts, the lines given in the order of the set; 0
    // for a line of no kind of the set.
    template <class Owner, class Line, class Measure>
    static int Count(const Owner& owner, Line line,
                     std::type_identity_t<std::span<const Line, kSize>> lines, Measure&& measure) {
        int n = 0;
        std::size_t k = 0;
        ForEach(owner, [&](const auto& kind) {
            if (lines[k++] == line) n = measure(kind);
        });
        return n;
    }

    // Whether a kind of the owner has a selected object.
    template <class Owner>
    static bool AnySelected(Owner& owner) {
        bool any = false;
        ForEach(owner, [&any](const auto& kind) { any = any || kind.selected.count > 0; });
        return any;
    }
};

// The count of the kind's objects: all of them, or the selected ones.
inline constexpr auto kListed = [](bool selectedOnly) {
    return [selectedOnly](const auto& kind) {
        return selectedOnly ? kind.selected.count : kind.all.count;
    };
};

}  // namespace aem
