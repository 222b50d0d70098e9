// The reference block: one value per layer in use in each of its four rows, read back exactly.
#include "engine/model/reference_io.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/model/aquifer.h"
#include "engine/model/reference.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ReferenceIoTest = test::SolutionFileTest;

TEST_F(ReferenceIoTest, HeadPositionConstantAndFlagOfEachLayerInUse) {
    // Storing layer 2 brings two layers into use, so each row of the record holds two values.
    aqputlayer(2, -30.0, 5.0, 10.0, 0.3, kTrue);
    QvRf.head[1] = 12.5f;
    QvRf.point[1] = {100.0f, -50.0f};
    QvRf.constant[1] = 3.25f;
    QvRf.set[1] = kTrue;
    QvRf.constant[2] = -1.5f;
    QvRf.head[3] = 99.0f;  // beyond the layers in use
    ASSERT_EQ(transfer("rf.sol", kIoWrite, rfio), 0);
    const std::string bytes = readFile("rf.sol");
    // With two layers, a float or flag row takes 8 bytes and the complex row 16, so the rows begin
    // at 0, 8, 24 and 32 and the values end at 40.
    EXPECT_EQ(valueAt<float>(bytes, 0), 12.5f);
    EXPECT_EQ(valueAt<float>(bytes, 4), 0.0f);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 8), ComplexF(100.0f, -50.0f));
    EXPECT_EQ(valueAt<float>(bytes, 24), 3.25f);
    EXPECT_EQ(valueAt<float>(bytes, 28), -1.5f);
    EXPECT_EQ(valueAt<Logical>(bytes, 32), kTrue);
    EXPECT_EQ(valueAt<Logical>(bytes, 36), kFalse);
    // The 99 put in layer 3 must not reach the file.
    EXPECT_TRUE(zeroFrom(bytes, 40));

    const QvRfRecord written = QvRf;
    // Clearing the block first means that the values compared below can have come from the file
    // alone.
    QvRf = QvRfRecord{};
    ASSERT_EQ(transfer("rf.sol", kIoRead, rfio), 0);
    for (std::size_t layer = 1; layer <= 2; ++layer) {
        EXPECT_EQ(QvRf.head[layer], written.head[layer]);
        EXPECT_EQ(QvRf.point[layer], written.point[layer]);
        EXPECT_EQ(QvRf.constant[layer], written.constant[layer]);
        EXPECT_EQ(QvRf.set[layer], written.set[layer]);
    }
    // Reading leaves layer 3 as cleared.
    EXPECT_EQ(QvRf.head[3], 0.0f);
}

}  // namespace
}  // namespace zyfon
