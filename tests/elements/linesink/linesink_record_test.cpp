// Storing line sinks in QvLs: per-kind parameters, lists, geometry and the limit.
#include <gtest/gtest.h>

#include "engine/elements/linesink/linesink_equations.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/model/aquifer.h"
#include "tests/elements/element_fixture.h"

namespace zyfon {
namespace {

// Calls lsstore directly, without the menu, and checks what it puts in QvLs. Each call takes the
// next slot from 1 up, copies the parameters its kind uses, derives centre and length, and enters
// the slot in the list for its layer and kind. The return value is the slot, or 0 when the table
// is full.
class LineSinkRecord : public test::ElementTest {
  protected:
};

TEST_F(LineSinkRecord, EachKindKeepsOnlyItsOwnParameters) {
    LineSinkInput in;
    in.layer = 3;
    in.z1 = ComplexF(0.0f, 0.0f);
    // Ends (0, 0) and (3, 4) give a length of 5 and a centre of (1.5, 2).
    in.z2 = ComplexF(3.0f, 4.0f);
    in.rate = 1.0f;
    in.head = 2.0f;
    in.resistance = 3.0f;
    in.resistance2 = 4.0f;
    in.sepHead = 5.0f;
    in.width = 6.0f;
    for (const LineSinkKind kind : {LineSinkKind::kGiven, LineSinkKind::kHead,
                                    LineSinkKind::kResistance, LineSinkKind::kMultiResistance}) {
        in.kind = kind;
        lsstore(in, LabelText("[river]"));
    }
    EXPECT_EQ(QvLs.nls, 4);
    struct Expected {
        int slot;
        float qls, cls1, cls2, hsep, hls, wls;
    };
    // Parameters a kind doesn't use must be stored as 0 although the input sets them all; the head
    // kind, for one, keeps only its head, 2.
    for (const Expected e : {Expected{1, 1, 0, 0, 0, 0, 0}, Expected{2, 0, 0, 0, 0, 2, 0},
                             Expected{3, 0, 3, 0, 0, 2, 6}, Expected{4, 0, 3, 4, 5, 2, 6}}) {
        SCOPED_TRACE("slot " + std::to_string(e.slot));
        EXPECT_EQ(QvLs.qls[e.slot], e.qls);
        EXPECT_EQ(QvLs.cls1[e.slot], e.cls1);
        EXPECT_EQ(QvLs.cls2[e.slot], e.cls2);
        EXPECT_EQ(QvLs.hsep[e.slot], e.hsep);
        EXPECT_EQ(QvLs.hls[e.slot], e.hls);
        EXPECT_EQ(QvLs.wls[e.slot], e.wls);
        EXPECT_EQ(QvLs.lslayer[e.slot], 3);
        EXPECT_EQ(QvLs.lslength[e.slot], 5.0f);
        EXPECT_EQ(QvLs.zcls[e.slot], ComplexF(1.5f, 2.0f));
        EXPECT_EQ(QvLs.lslabel[e.slot].view(), "[river]         ");
    }
    EXPECT_EQ(QvLs.lstgiven[3][1], 1);
    EXPECT_EQ(QvLs.lsthead[3][1], 2);
    EXPECT_EQ(QvLs.lstres[3][1], 3);
    EXPECT_EQ(QvLs.lstmres[3][1], 4);
    // The solved strengths count over the layers in use.
    EXPECT_EQ(lsnunknowns(), 0);
    // Once layer 3 is in use the count is 3: the head, resistance and multi-resistance line sinks.
    // The given one has a known rate and adds nothing.
    aqchecklayer(3);
    EXPECT_EQ(lsnunknowns(), 3);
}

TEST_F(LineSinkRecord, TheLimitRefusesTheNextLineSink) {
    LineSinkInput in;
    in.z2 = ComplexF(1.0f, 0.0f);
    // Identical line sinks each take a slot of their own, so the same input can fill the table.
    for (int i = 0; i < QvLsRecord::kMaxSlots; ++i) ASSERT_EQ(lsstore(in), i + 1);
    EXPECT_EQ(lsstore(in), 0);
    // The refused call must leave both counts unchanged.
    EXPECT_EQ(QvLs.nls, QvLsRecord::kMaxSlots);
    EXPECT_EQ(QvLs.ngiven[1], QvLsRecord::kMaxSlots);
}

}  // namespace
}  // namespace zyfon
