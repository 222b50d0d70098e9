// Kinds numbered once. An element family names its kinds in an enumeration whose values are the
// numbers its record, its files, the command language and the window carry: 1 .. N without a
// gap. KindNumbers holds the family's kinds in that order (the order of its drawing, its menus'
// keywords and its listings), checked against their numbers when it is built; ByKind holds one
// value per kind, each entry written beside its kind and found by it, so that no table depends on
// the order of the kinds. A list out of order, or a table that gives a kind twice or leaves one
// out, fails the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace zyfon {

// Named so that the compiler's message says what is wrong: calling them where the numbers or a
// table are built fails the build.
void kindsNotNumberedOneToNInTheirOrder();
void kindGivenTwiceOrLeftOut();

template <class Kind, std::size_t N>
class KindNumbers {
  public:
    consteval explicit KindNumbers(const std::array<Kind, N>& kinds) : m_kinds(kinds) {
        for (std::size_t k = 0; k < N; ++k) {
            if (number(kinds[k]) != static_cast<std::int32_t>(k) + 1) {
                kindsNotNumberedOneToNInTheirOrder();
            }
        }
    }

    // A kind's number, and the kind a number stands for (a number outside 1 .. N stands for none).
    static constexpr std::int32_t number(Kind kind) { return static_cast<std::int32_t>(kind); }
    static constexpr Kind of(std::int32_t number) { return static_cast<Kind>(number); }
    static constexpr std::int32_t first() { return 1; }
    static constexpr std::int32_t last() { return static_cast<std::int32_t>(N); }
    static constexpr std::size_t count() { return N; }
    // Whether the number is that of a kind.
    static constexpr bool holds(std::int32_t number) {
        return number >= first() && number <= last();
    }
    // The place of a kind in a table that holds one entry per kind, in kind order.
    static constexpr std::size_t index(Kind kind) {
        return static_cast<std::size_t>(number(kind) - first());
    }
    // Every kind, in kind order.
    constexpr const std::array<Kind, N>& kinds() const { return m_kinds; }

  private:
    std::array<Kind, N> m_kinds;
};

// One value of type T for each kind of the numbering `numbers` (a KindNumbers).
template <const auto& numbers, class T>
class ByKind {
  public:
    using Kind = typename std::remove_cvref_t<decltype(numbers.kinds())>::value_type;
    struct Entry {
        Kind kind;
        T value;
    };

    consteval ByKind(std::initializer_list<Entry> entries) {
        std::array<bool, numbers.count()> given{};
        for (const Entry& entry : entries) {
            if (!numbers.holds(numbers.number(entry.kind)) || given[numbers.index(entry.kind)]) {
                kindGivenTwiceOrLeftOut();
            }
            given[numbers.index(entry.kind)] = true;
            m_values[numbers.index(entry.kind)] = entry.value;
        }
        for (const bool g : given) {
            if (!g) kindGivenTwiceOrLeftOut();
        }
    }

    constexpr const T& operator[](Kind kind) const { return m_values[numbers.index(kind)]; }

  private:
    std::array<T, numbers.count()> m_values{};
};

}  // namespace zyfon
