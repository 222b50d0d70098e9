// A family of the tests' own, entered in a copy of the family table with one line, takes the place
// of a family that is not built: the main menu enters its menu, the CHECK menu its check menu, and
// the model reset and the CHECK reset call its hooks, with no other edit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/check/check_menu.h"
#include "engine/command/linegate.h"
#include "engine/families/family_table.h"
#include "engine/model/registry.h"
#include "model/fake_families.h"
#include "tests/command/engine_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Calls {
    int menu = 0;
    int checkMenu = 0;
    int reset = 0;
    int checkReset = 0;
};
Calls calls;

constexpr FamilyEntry fakeWellAreas() {
    FamilyEntry entry = test::emptyFamily(FamilyId::kWellArea);
    entry.menu = [](MainContext&) {
        ++calls.menu;
        luwrite(kMessages, {"FAKE WELL-AREL MENU"});
        return MenuStep::Stay;
    };
    entry.model.reset = [] { ++calls.reset; };
    entry.check.menu = [] {
        ++calls.checkMenu;
        luwrite(kMessages, {"FAKE WELL-AREL CHECK"});
    };
    entry.check.reset = [] { ++calls.checkReset; };
    return entry;
}
constexpr FamilyEntry kFakeWellAreas = fakeWellAreas();

class FakeFamilyTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        calls = Calls{};
    }
};

TEST_F(FakeFamilyTest, NotBuiltTheFamilyIsNotAvailable) {
    FamilyTable table = builtFamilyTable();
    table[familyIndex(FamilyId::kWellArea)] = nullptr;
    const ScopedFamilyTable scoped(table);
    const batch::RunResult r =
        lines({"WARE", "anything", "RETURN", "CHEC", "WARE", "RETURN", "RETURN"});
    EXPECT_THAT(r.text,
                HasSubstr("+++MODULE WELL-AREL IS NOT AVAILABLE; INPUT SKIPPED TO RETURN+++"));
    EXPECT_THAT(
        r.text,
        HasSubstr(
            "+++MODULE WELL AREA-ELEMENT CHECK IS NOT AVAILABLE; INPUT SKIPPED TO RETURN+++"));
    EXPECT_EQ(calls.menu + calls.checkMenu, 0);
}

TEST_F(FakeFamilyTest, OneTableLineGivesMenuCheckMenuAndResets) {
    FamilyTable table = builtFamilyTable();
    table[familyIndex(FamilyId::kWellArea)] = &kFakeWellAreas;
    const ScopedFamilyTable scoped(table);

    const batch::RunResult r = lines({"WARE", "CHEC", "WARE", "RETURN", "RESE", "Y"});
    EXPECT_THAT(r.text, HasSubstr("FAKE WELL-AREL MENU"));
    EXPECT_THAT(r.text, HasSubstr("FAKE WELL-AREL CHECK"));
    EXPECT_THAT(r.text, Not(HasSubstr("NOT AVAILABLE")));
    EXPECT_EQ(calls.menu, 1);
    EXPECT_EQ(calls.checkMenu, 1);
    EXPECT_EQ(calls.reset, 1);
    // The model reset leaves what the check menus keep for the whole run.
    EXPECT_EQ(calls.checkReset, 0);

    mncheckreset();
    EXPECT_EQ(calls.checkReset, 1);
}

}  // namespace
}  // namespace zyfon
