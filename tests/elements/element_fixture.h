// Shared set-up of the element tests: the engine with the headless front end and the aquifer
// model's fresh state (tests/model), and empty well, line-sink and given-flow records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/given/given_record.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/mainstate.h"
#include "engine/solver/solver_state.h"
#include "tests/model/model_fixture.h"

namespace zyfon::test {

// The lines of a and then those of b.
inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two aquifers as the AQUIFER and REFERENCE menus take them: layer 1 k = 10, thickness 20,
// base 30 (top 50, T = 200 when confined), layer 2 k = 25, thickness 25, base 0 (top 25,
// T = 625), 5 apart; both reference points 3000 west of the origin, with the heads head1 in
// layer 1 and head2 in layer 2.
inline std::vector<std::string> twoLayerAquifer(double head1, double head2) {
    return {"aquifer",
            "layer 1",
            "perm 10",
            "thic 20",
            "base 30",
            "layer 2",
            "perm 25",
            "thic 25",
            "base 0",
            "return",
            "reference",
            "layer 1",
            "-3000 0 " + std::to_string(head1),
            "-3000 0 " + std::to_string(head2),
            "return"};
}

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

    // The area-sink menu's thickness and porosity defaults of boundaries 1..5 back to those the
    // program starts with (1 and 0.3), typed at the menu: they are kept for the whole run, and
    // every resistance or multi-resistance element entered with a thickness makes it the default
    // of its boundary. The layers the menu visits come into use; the caller resets the model.
    static void restoreAreaSinkDefaults() {
        std::vector<std::string> lines{"arel", "lkup off"};
        for (int boundary = 1; boundary <= QvArRecord::kBoundaries; ++boundary) {
            lines.insert(lines.end(), {"layer " + std::to_string(boundary), "thic 1", "poro 0.3"});
        }
        lines.push_back("return");
        run(std::move(lines));
    }

    // The records back to their value-initialised state. The large ones go back with
    // freshRecordFrom: a test's process starts with the records' pages still those of the program
    // file, which are left alone, and of the pages a test wrote only the blocks that differ from a
    // fresh image are written (writing a whole record would copy every page of it).
    static void clearElements() {
        freshRecordFrom(QvWl);
        freshRecordFrom(QvLs);
        QvGv = QvGvRecord{};
        QvMnTm = QvMnTmRecord{};
        QvSo = QvSoRecord{};
        freshRecordFrom(QvAr);
    }
};

}  // namespace zyfon::test
