// A family's kinds numbered once: the numbering answers for the kinds in their order, and a table
// of one value per kind finds each value by its kind whatever the order its entries are written
// in. (A list out of order, or a table that gives a kind twice or leaves one out, does not build.)
#include "engine/base/kind_numbers.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace zyfon {
namespace {

enum class Fruit { kApple = 1, kPear = 2, kPlum = 3 };

inline constexpr KindNumbers kFruits{std::array{Fruit::kApple, Fruit::kPear, Fruit::kPlum}};

// Written in another order than the kinds'.
inline constexpr ByKind<kFruits, std::string_view> kFruitNames{
    {Fruit::kPlum, "plum"}, {Fruit::kApple, "apple"}, {Fruit::kPear, "pear"}};

TEST(KindNumbers, NumbersTheKindsOneToNInTheirOrder) {
    static_assert(kFruits.first() == 1 && kFruits.last() == 3 && kFruits.count() == 3);
    for (std::size_t k = 0; k < kFruits.count(); ++k) {
        const Fruit fruit = kFruits.kinds()[k];
        EXPECT_EQ(kFruits.index(fruit), k);
        EXPECT_EQ(kFruits.of(kFruits.number(fruit)), fruit);
        EXPECT_TRUE(kFruits.holds(kFruits.number(fruit)));
    }
    EXPECT_FALSE(kFruits.holds(0));
    EXPECT_FALSE(kFruits.holds(4));
}

TEST(KindNumbers, ATableFindsEachValueByItsKind) {
    static_assert(kFruitNames[Fruit::kApple] == "apple");
    EXPECT_EQ(kFruitNames[Fruit::kApple], "apple");
    EXPECT_EQ(kFruitNames[Fruit::kPear], "pear");
    EXPECT_EQ(kFruitNames[Fruit::kPlum], "plum");
}

}  // namespace
}  // namespace zyfon
