// Storing wells in QvWl: slots, per-layer lists, the discharge factor and the limits.
#include <gtest/gtest.h>

#include "engine/elements/well/well_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon {
namespace {

class WellRecord : public test::ElementTest {
  protected:
    // The position, radius and label are the same for each well, so a test varies only what it
    // checks. The value goes in unscaled and its meaning follows the kind: a discharge for a given
    // or multi-aquifer well, a head for a head well.
    static WellStoreResult store(WellKind kind, int layer, float value, int nlayers = 1) {
        WellInput in;
        in.kind = kind;
        in.layer = layer;
        in.nlayers = nlayers;
        in.z = ComplexF(3.0f, 4.0f);
        in.radius = 0.25f;
        in.value = value;
        return wlstore(in, LabelText("[W]"));
    }
};

TEST_F(WellRecord, GivenDischargeIsMultipliedByTheFactor) {
    // The factor is applied while storing, so it has to be set first: 10 times 2 is held as 20.
    QvWl.wlfactor = 2.0f;
    const WellStoreResult r = store(WellKind::kGiven, 3, 10.0f);
    ASSERT_EQ(r.status, WellStoreStatus::kStored);
    EXPECT_EQ(r.slot, 1);
    EXPECT_EQ(QvWl.qw[1], 20.0f);
    EXPECT_EQ(QvWl.ngiven[3], 1);
    // The per-layer lists count from 1 and hold slot numbers: the first given well of layer 3 sits
    // in slot 1.
    EXPECT_EQ(QvWl.lstgiven[3][1], 1);
    EXPECT_EQ(QvWl.wllayer[1], 3);
    EXPECT_EQ(QvWl.rw[1], 0.25f);
    EXPECT_EQ(QvWl.wllabel[1].view(), "[W]             ");
}

TEST_F(WellRecord, HeadWellKeepsItsDischargeUntilSolved) {
    const WellStoreResult r = store(WellKind::kHead, 1, 12.5f);
    EXPECT_EQ(QvWl.hw[r.slot], 12.5f);
    EXPECT_EQ(QvWl.qw[r.slot], 0.0f);
    EXPECT_EQ(QvWl.nhead[1], 1);
}

TEST_F(WellRecord, MultiAquiferWellFillsConsecutiveSlots) {
    // This well takes slot 1, so the multi-aquifer well has to start at slot 2 and its back
    // reference iwfirst cannot pass by being 1.
    store(WellKind::kGiven, 1, 1.0f);
    QvWl.wlfactor = 0.5f;
    const WellStoreResult r = store(WellKind::kMultiAquifer, 2, 300.0f, 3);
    ASSERT_EQ(r.slot, 2);
    EXPECT_EQ(QvWl.nwl, 4);
    // The well counts once in nmulti, under its top layer, while nmpart counts an entry in each
    // layer it crosses and nmpartall sums those entries.
    EXPECT_EQ(QvWl.nmulti[2], 1);
    EXPECT_EQ(QvWl.lstmulti[2][1], 2);
    EXPECT_EQ(QvWl.nmpartall, 3);
    for (int k = 0; k < 3; ++k) {
        const int slot = 2 + k;
        EXPECT_EQ(QvWl.wllayer[slot], 2 + k);
        EXPECT_EQ(QvWl.nmpart[2 + k], 1);
        EXPECT_EQ(QvWl.lstmpart[2 + k][1], slot);
        EXPECT_EQ(QvWl.iwfirst[slot], 2);
        EXPECT_EQ(QvWl.nlmulti[slot], 3);
        // Each entry carries the discharge of the whole well, 300 times 0.5, not a third of it.
        EXPECT_EQ(QvWl.qmulti[slot], 150.0f);
        EXPECT_EQ(QvWl.zw[slot], ComplexF(3.0f, 4.0f));
    }
    // Only the first slot carries the label; the later entries stay blank.
    EXPECT_EQ(QvWl.wllabel[2].view(), "[W]             ");
    EXPECT_EQ(QvWl.wllabel[3].view(), "                ");
}

TEST_F(WellRecord, TransientWellTakesItsStorageFactorFromTheAquifer) {
    // Layer 1 differs on purpose: its values would give 0.2 / (4 * 10 * 5) = 0.001, where layer 2
    // gives 0.00025.
    setLayer(1, 5.0, 0.0, 10.0);
    setLayer(2, 10.0, -30.0, 20.0);
    WellInput in;
    in.kind = WellKind::kTransient;
    in.layer = 2;
    in.value = 40.0f;
    in.startTime = 7.0f;
    in.storage = 0.2;
    const WellStoreResult r = wlstore(in);
    EXPECT_EQ(QvWl.ntrans[2], 1);
    // For a transient well hw holds the starting time, not a head.
    EXPECT_EQ(QvWl.hw[r.slot], 7.0f);
    EXPECT_EQ(QvWl.sw[r.slot], 0.2);
    EXPECT_DOUBLE_EQ(QvWl.s4t[r.slot], 0.2 / (4.0 * 20.0 * 10.0));
}

TEST_F(WellRecord, StorageFactorFallsBackWhenTheLayerHasNoThickness) {
    EXPECT_DOUBLE_EQ(wlstoragefactor(0.1, 0.0, 8.0, 5.0), 0.1 / (4.0 * 8.0 * 5.0));
    // With no thickness the third argument stands in for it, and when that is negative too, 1
    // does, which keeps the divisor above 0.
    EXPECT_DOUBLE_EQ(wlstoragefactor(0.1, 0.0, -3.0, 5.0), 0.1 / (4.0 * 1.0 * 5.0));
}

TEST_F(WellRecord, LimitsRefuseTheWholeWell) {
    for (int i = 0; i < QvWlRecord::kMaxSlots - 2; ++i) store(WellKind::kGiven, 1, 1.0f);
    // Three slots do not fit in the two that are left: refused whole.
    EXPECT_EQ(store(WellKind::kMultiAquifer, 1, 1.0f, 3).status, WellStoreStatus::kTooManySlots);
    // The refusal comes before anything is written, so neither the slot count nor the entry count
    // has moved.
    EXPECT_EQ(QvWl.nwl, QvWlRecord::kMaxSlots - 2);
    EXPECT_EQ(QvWl.nmpartall, 0);
    EXPECT_EQ(store(WellKind::kMultiAquifer, 1, 1.0f, 2).status, WellStoreStatus::kStored);
    EXPECT_EQ(store(WellKind::kGiven, 1, 1.0f).status, WellStoreStatus::kTooManySlots);
    EXPECT_EQ(QvWl.nwl, QvWlRecord::kMaxSlots);
}

TEST_F(WellRecord, MultiAquiferWellMustStayWithinTheLayers) {
    // Layers 5 to 7 run past the last one, 6; the two-layer well at the end covers 5 and 6 and
    // just fits.
    EXPECT_EQ(store(WellKind::kMultiAquifer, 5, 1.0f, 3).status, WellStoreStatus::kBadLayers);
    EXPECT_EQ(store(WellKind::kMultiAquifer, 2, 1.0f, 0).status, WellStoreStatus::kBadLayers);
    EXPECT_EQ(store(WellKind::kGiven, 0, 1.0f).status, WellStoreStatus::kBadLayers);
    EXPECT_EQ(QvWl.nwl, 0);
    EXPECT_EQ(store(WellKind::kMultiAquifer, 5, 1.0f, 2).status, WellStoreStatus::kStored);
}

}  // namespace
}  // namespace zyfon
