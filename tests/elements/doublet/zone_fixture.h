// Shared set-up of the tests that solve aquifer zones with their doublets: the element tests'
// engine, the front end's automatic doublets on at order 6 and overspecification 4 (the AQUIFER
// menu's defaults), and the doublet module as a run starts with it, before and after every test.
#pragma once

#include "batch/headless.h"
#include "engine/elements/doublet/doublet_menu.h"
#include "tests/elements/doublet/fresh_doublets.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {

class ZoneTest : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        freshDoubletModule();
    }
    void TearDown() override {
        freshDoubletModule();
        ElementTest::TearDown();
    }

    // ORDER and OVERSPEC typed at the doublet menu are kept for the whole run, and the solves
    // leave the family's rows and the slots' side data in the record: both back to a run's start,
    // with the front end's AUTO, ORDER and OVERSPEC.
    static void freshDoubletModule() {
        dbcontrol() = DoubletControl{};
        freshDoublets();
        batch::headless().aqAuto = true;
        batch::headless().aqOrder = 6;
        batch::headless().aqOverspec = 4;
    }
};

}  // namespace zyfon::test
