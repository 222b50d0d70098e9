// Shared set-up of the double-root tests that run the engine: the element fixture, with the
// DOUBLE-ROOT menu's values for new elements and the check menu's range at their start values.
#pragma once

#include "engine/elements/doubleroot/doubleroot_check.h"
#include "engine/elements/doubleroot/doubleroot_menu.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {

class DoubleRootTest : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        startValues();
    }
    void TearDown() override {
        startValues();
        ElementTest::TearDown();
    }

  private:
    static void startValues() {
        drcontrol() = DoubleRootControl{};
        drcheckreset();
    }
};

}  // namespace zyfon::test
