// The curvilinear storage: items kept in the front end's store come back as stored, the limits
// of the counts and positions end in the fatal report, the vector forms check their capacity,
// and the reset gives a fresh record.
#include "engine/elements/curvilinear/curvilinear_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "engine/base/fresh_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using CurvilinearStorage = ElementTest;

TEST_F(CurvilinearStorage, FrontEndItemsComeBackAsStored) {
    ASSERT_TRUE(isTrue(lfcustputelz(2500, Complex(1.0, -2.0))));
    EXPECT_EQ(custgetelz(2500), Complex(1.0, -2.0));
    lfcustputdpres(9, 1, 3.0);
    lfcustputdpres(9, 2, 4.0);
    EXPECT_EQ(custgetdpres(9, 1), 3.0);
    EXPECT_EQ(custgetdpres(9, 7), 4.0);  // any selector but 1 picks the second resistance
    lfcustputnodestrength(2, 9, 5.0);
    EXPECT_EQ(custgetnodestrength(2, 9), 5.0);
    EXPECT_EQ(custgetnodestrength(1, 9), 0.0);
    lfcustputelcoef(12, 3, 6.0);
    EXPECT_EQ(custgetelcoef(12, 3), 6.0);
    // Orders 7 .. 12 of one element and 1 .. 6 of the next are different slots.
    for (int k = 1; k <= 12; ++k) {
        lfcustputelnearptr(k, 40, 100 + k);
        lfcustputelnearptr(k, 41, 200 + k);
    }
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(custgetelnearptr(k, 40), 100 + k);
        EXPECT_EQ(custgetelnearptr(k, 41), 200 + k);
    }
    FixedText<32> key("KEY WITH BLANKS");
    lfcustputstrkey(250, key);
    FixedText<32> back;
    custgetstrkey(250, back);
    EXPECT_EQ(back.view(), "KEY WITH BLANKS" + std::string(17, ' '));
}

TEST_F(CurvilinearStorage, LimitsEndInTheAllocationReport) {
    struct Limit {
        const char* name;
        std::function<void(std::int32_t)> put;
        std::int32_t maximum;
    };
    const std::vector<Limit> limits{
        {"nstr", [](std::int32_t n) { lfcustputnstr(n); }, 250},
        {"nreal", [](std::int32_t n) { lfcustputnreal(n); }, 500000},
        {"ncomplex", [](std::int32_t n) { lfcustputncomplex(n); }, 1000000},
        {"elz", [](std::int32_t n) { lfcustputelz(n, Complex(1.0, 1.0)); }, 2500},
        {"dpz", [](std::int32_t n) { lfcustputdpz(n, Complex(1.0, 1.0)); }, 5000},
        {"cpz", [](std::int32_t n) { lfcustputcpz(n, Complex(1.0, 1.0)); }, 110000},
        {"strkey", [](std::int32_t n) { lfcustputstrkey(n, FixedText<32>("K")); }, 250},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.name);
        EXPECT_NO_THROW(limit.put(limit.maximum));
        try {
            limit.put(limit.maximum + 1);
            ADD_FAILURE() << "no fatal report";
        } catch (const batch::FatalStop& stop) {
            EXPECT_NE(
                std::string(stop.what())
                    .find("+++ERROR DURING ALLOCATION OF MEMORY FOR 'CURVILINEAR ELEMENTS+++"),
                std::string::npos)
                << stop.what();
        }
    }
    EXPECT_EQ(custgetnstr(), 250);  // the refused count stored nothing
}

TEST_F(CurvilinearStorage, SuperblockTablesHoldValuesUpTo32767) {
    EXPECT_NO_THROW(lfcustputjcusbptrfar(1, 32767));
    EXPECT_NO_THROW(lfcustputmcusb(101, 6, -5));
    EXPECT_EQ(custgetjcusbptrfar(1), 32767);
    EXPECT_EQ(custgetmcusb(101, 6), -5);
    try {
        lfcustputjcusbptr(10, 101, 32768);
        ADD_FAILURE() << "no size report";
    } catch (const batch::FatalStop& stop) {
        EXPECT_NE(
            std::string(stop.what()).find("+++Maximum size for variable \"jcusbptr\" exceeded+++"),
            std::string::npos)
            << stop.what();
    }
}

TEST_F(CurvilinearStorage, VectorFormsMoveConsecutiveValuesWithinTheCapacity) {
    const std::array<Complex, 6> corrections{{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}};
    lfcustputelgfcorrvec(6, 2, 17, corrections);
    std::array<Complex, 6> read{};
    custgetelgfcorrvec(6, 2, 17, read);
    EXPECT_EQ(read, corrections);
    EXPECT_EQ(custgetelgfcorr(4, 2, 17), Complex(4, 4));
    EXPECT_EQ(custgetelffcorr(4, 2, 17), Complex(0, 0));
    const std::array<double, 3> pool{0.5, 1.5, 2.5};
    lfcustputrealpoolvec(3, 10, pool);
    EXPECT_EQ(custgetrealpool(11), 1.5);
    std::array<double, 2> small{};
    custgetrealpoolvec(0, 10, small);  // nothing moved
    EXPECT_EQ(small[0], 0.0);
    EXPECT_THROW(custgetrealpoolvec(3, 10, small), batch::FatalStop);
}

// A reset leaves the record as a new session has it, every table included (an element number of
// a control point left behind would be walked by a later model's solve), and the module's record as
// its start values but for the settings its menu keeps.
TEST_F(CurvilinearStorage, ResetGivesAFreshRecordAndKeepsTheMenusSettings) {
    lfcustputnstr(3);
    lfcustputnreal(40);
    lfcustputncomplex(50);
    lfcustputnstrlk(6, 10, 2);
    lfcustputstrkind(1, 9);
    lfcustputcpel(26, 1000000000);
    lfcustputmcusbtot(101, 7);
    FixedText<QvCuStorRecord::kKeyLength> key("RIVER");
    lfcustputstrkey(250, key);
    QvCu.dofDefault = 5;
    QvCu.overspecDefault = 3.0;
    QvCu.drawNodes = kTrue;
    QvCu.solved = kTrue;
    QvCu.sbFar = 0.9f;
    QvCu.sbTr = 20.0f;
    QvCu.checkKind = 4;
    QvCu.checkFirst = 2;
    QvCu.checkLast = 3;
    QvCu.checkLayer = 2;
    cusetsync(kFalse);
    cureset();
    EXPECT_EQ(custgetnstr(), 0);
    EXPECT_EQ(custgetnreal(), 0);
    EXPECT_EQ(custgetncomplex(), 0);
    EXPECT_EQ(custgetnstrlk(6, 10), 0);
    EXPECT_EQ(custgetstrkind(1), 0);
    EXPECT_EQ(custgetcpel(26), 0);
    EXPECT_EQ(std::memcmp(&QvCuStor, &freshImage<QvCuStorRecord>(), sizeof QvCuStor), 0);
    EXPECT_TRUE(isTrue(cugetsync()));
    const QvCuRecord start;
    EXPECT_EQ(QvCu.dofDefault, 5);
    EXPECT_EQ(QvCu.overspecDefault, 3.0);
    EXPECT_TRUE(isTrue(QvCu.drawNodes));
    EXPECT_EQ(QvCu.sbFar, 0.9f);
    EXPECT_EQ(QvCu.sbTr, 20.0f);
    EXPECT_EQ(QvCu.solved, start.solved);
    EXPECT_EQ(QvCu.checkKind, start.checkKind);
    EXPECT_EQ(QvCu.checkFirst, start.checkFirst);
    EXPECT_EQ(QvCu.checkLast, start.checkLast);
    EXPECT_EQ(QvCu.checkLayer, start.checkLayer);
    QvCu = start;
}

}  // namespace
}  // namespace zyfon::test
