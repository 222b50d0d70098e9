// Shared set-up of the element tests: the engine with the headless front end and the aquifer
// model's fresh state (tests/model), and empty well, line-sink and given-flow records.
#pragma once

#include "engine/elements/given/given_record.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/mainstate.h"
#include "engine/solver/solver_state.h"
#include "tests/model/model_fixture.h"

namespace zyfon::test {

class ElementTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        clearElements();
    }
    void TearDown() override {
        clearElements();
        ModelTest::TearDown();
    }

    static void clearElements() {
        QvWl = QvWlRecord{};
        QvLs = QvLsRecord{};
        QvGv = QvGvRecord{};
        QvMnTm = QvMnTmRecord{};
        QvSo = QvSoRecord{};
    }
};

}  // namespace zyfon::test
