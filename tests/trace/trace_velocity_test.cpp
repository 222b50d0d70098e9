// The three-dimensional specific discharge and pore velocity between layer boundaries, with a
// leakage family of the test's own: the leakage through the upper boundary of layer B is
// 0.1 B + 0.01 L when asked for layer L (positive upward).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/model/aquifer.h"
#include "engine/trace/trace_velocity.h"
#include "tests/model/fake_families.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

inline constexpr FamilyEntry kTraceLeakageFamily = [] {
    FamilyEntry e = emptyFamily(FamilyId::kGiven);
    e.point.leakage = [](int layer, int boundary, ComplexF, float) {
        return 0.1f * static_cast<float>(boundary) + 0.01f * static_cast<float>(layer);
    };
    return e;
}();

float leakage(int layer, int boundary) {
    return 0.1f * static_cast<float>(boundary) + 0.01f * static_cast<float>(layer);
}

class LayerVelocity : public TraceTest {
  protected:
    void SetUp() override {
        TraceTest::SetUp();
        table.emplace(families);
        // Layer 1 from 30 to 50, layer 2 from 0 to 25 (the bed between them is boundary 1), both
        // confined (heads 60 and 55, no horizontal flow).
        setLayer(1, 10.0, 30.0, 20.0, 0.25);
        setLayer(2, 25.0, 0.0, 25.0, 0.2);
        setReference(1, {-3000.0, 0.0}, 60.0);
        setReference(2, {-3000.0, 0.0}, 55.0);
        solveReferenceConstants();
    }
    void TearDown() override {
        table.reset();
        TraceTest::TearDown();
    }
    FamilyTable families = tableOf(kAquiferFamily, kReferenceFamily, kTraceLeakageFamily);
    std::optional<ScopedFamilyTable> table;
};

TEST_F(LayerVelocity, InASeparatingBedOnlyTheVerticalPartRemains) {
    float q[3]{};
    trdischarge3d(10.0f, 20.0f, 27.0f, q[0], q[1], q[2]);
    EXPECT_EQ(q[0], 0.0f);
    EXPECT_EQ(q[1], 0.0f);
    // The mean of the leakage through the base of layer 1 and the top of layer 2.
    EXPECT_FLOAT_EQ(q[2], 0.5f * (leakage(1, 2) + leakage(2, 2)));
    float v[3]{};
    trporevelocity(10.0f, 20.0f, 27.0f, q[0], q[1], q[2], v[0], v[1], v[2]);
    EXPECT_FLOAT_EQ(v[2], q[2] / static_cast<float>(aqboundaryporosity()));
    // A retardation factor of boundary 1 acts there, one of layer 1 does not.
    QvTr.settings.retardation = kTrue;
    QvTr.settings.boundaryretardation[1] = 4.0f;
    QvTr.settings.layerretardation[1] = 2.0f;
    float w[3]{};
    trporevelocity(10.0f, 20.0f, 27.0f, q[0], q[1], q[2], w[0], w[1], w[2]);
    EXPECT_FLOAT_EQ(w[2], v[2] / 4.0f);
}

TEST_F(LayerVelocity, InAConfinedLayerTheVerticalPartRunsFromBaseToTopLeakage) {
    // A quarter of the way up layer 1: Nbot + (Ntop - Nbot)/4.
    float q[3]{};
    trdischarge3d(10.0f, 20.0f, 35.0f, q[0], q[1], q[2]);
    const float bottom = leakage(1, 2);
    const float top = leakage(1, 1);
    EXPECT_NEAR(q[2], bottom + 0.25f * (top - bottom), 1e-6f);
    // Above the top of the model and below the lowest base nothing moves.
    for (const float z : {60.0f, -5.0f}) {
        trdischarge3d(10.0f, 20.0f, z, q[0], q[1], q[2]);
        EXPECT_EQ(q[2], 0.0f) << z;
    }
}

}  // namespace
}  // namespace zyfon::test
