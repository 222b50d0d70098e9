// Shared set-up of the aquifer-model tests: an engine with the headless front end, a fresh model
// before every test, polygons pushed as the front end pushes them, and a stand-in for the
// solver's reference equations.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "batch/headless.h"
#include "batch/session.h"
#include "engine/command/match.h"
#include "engine/command/redirect.h"
#include "engine/commands/model_modules.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/inhomogeneity.h"
#include "engine/model/mainstate.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_store.h"
#include "engine/model/reference.h"
#include "engine/model/superblock.h"
#include "engine_session.h"
#include "tests/command/scratch_dir.h"

namespace zyfon::test {

using Nodes = std::vector<Complex>;

inline Nodes rectangle(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

// Pushes a polygon as the front end does and refreshes the stored areas; its number.
inline int pushPolygon(const Nodes& nodes, const std::string& key) {
    const std::vector<std::int32_t> codes(key.begin(), key.end());
    EXPECT_TRUE(isTrue(
        bnputpolygon(nodes, static_cast<int>(nodes.size()), codes, static_cast<int>(codes.size()))))
        << "polygon " << key << " refused";
    bnrecompute();
    return bnnpolygons();
}

// Test stand-in for the solver's preliminary solution with only reference points: each layer's
// constant makes the potential at its reference point that of the given head there, then the
// inhomogeneity constants follow from the reference heads, then the layer constants again (as the
// full solution does, with the inhomogeneity constants among the known potentials).
inline void solveReferenceConstants() {
    auto layerConstants = [] {
        for (int layer = 1; layer <= aqnlayers(); ++layer) {
            const auto l = static_cast<std::size_t>(layer);
            const Complex z(QvRf.point[l]);
            QvRf.constant[l] = static_cast<float>(aqphifromhead(layer, rfhead(layer), z) -
                                                  mnpotentiallayer(layer, z).real());
        }
    };
    QvRf.constant.fill(0.0f);
    aqresetstrengths();
    layerConstants();
    aqsetconstants();
    layerConstants();
}

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session();
        batch::headless().setFatalStopThrows(true);
        resetModel();
        // The front end brings each run back into the menu the engine was last in: a test begins
        // at the main menu whatever menu the test before it ended in.
        batch::headless().setEntryPath("");
        batch::headless().clearTranscript();
    }
    void TearDown() override {
        resetModel();
        batch::headless().setEntryPath("");
    }

    static void resetModel() {
        Match.LERROR = kFalse;
        Match.LMISSING = kFalse;
        mnresetall();
        aqreset();
        QvAq.solve = kTrue;
        rfreset();
        sbreset();
        bnreset();
        QvMn = QvMnRecord{};
    }

    // The engine with the headless front end; its set-up runs once per process.
    static batch::HeadlessSession& session() { return engineSession(); }
    // Lines typed at the engine's current menu; the return path then walks it back to MAIN.
    static batch::RunResult run(std::vector<std::string> lines) {
        return session().runLines(std::move(lines));
    }

    // Everything the front end's console showed since the test began.
    static std::string text() { return batch::headless().transcriptText(); }
    static void clearText() { batch::headless().clearTranscript(); }

    // Layer properties as the AQUIFER menu leaves them after a consistent RETURN.
    static void setLayer(int layer, double k, double base, double thickness,
                         double porosity = 0.3) {
        aqputlayer(layer, base, k, thickness, porosity, kTrue);
    }
    static void setReference(int layer, Complex point, double head) {
        rfput(layer, head, point, kTrue);
    }
};

}  // namespace zyfon::test
