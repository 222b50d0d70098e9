// Shared set-up of the solver tests: an engine with the headless front end, a fresh model and
// solver before every test, aquifer layers and reference points given as the front end gives
// them, and test families plugged into the registry in place of the built ones.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "batch/session.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/model/reference.h"
#include "engine/model/registry.h"
#include "engine/model/superblock.h"
#include "engine/solver/solver_state.h"

namespace zyfon::test {

// Relative difference, against 1 where the expected value is small.
inline double relativeError(double value, double expected) {
    return std::abs(value - expected) / std::max(1.0, std::abs(expected));
}

class SolverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static batch::HeadlessSession session;
        session_ = &session;
        batch::headless().setFatalStopThrows(true);
        resetModel();
        batch::headless().clearTranscript();
    }
    void TearDown() override {
        scoped_.reset();
        resetModel();
    }

    static void resetModel() {
        aqreset();
        QvAq.solve = kTrue;
        rfreset();
        sbreset();
        bnreset();
        QvMn = QvMnRecord{};
        QvMnTm = QvMnTmRecord{};
        QvSo = QvSoRecord{};
    }

    // A layer of conductivity k, thickness h and base b, and its reference point.
    static void layer(int n, double k, double h, double b, Complex reference, double head) {
        aqputlayer(n, b, k, h, 0.3, kTrue);
        rfput(n, head, reference, kTrue);
    }

    // The built families, with the given ones in their places, for the rest of the test.
    void useFamilies(std::initializer_list<const FamilyEntry*> families) {
        scoped_.reset();
        for (int i = 0; i < kFamilyCount; ++i) {
            table_[static_cast<std::size_t>(i)] = family(static_cast<FamilyId>(i));
        }
        for (const FamilyEntry* entry : families) table_[familyIndex(entry->id)] = entry;
        scoped_ = std::make_unique<ScopedFamilyTable>(table_);
    }

    batch::RunResult run(std::vector<std::string> lines) { return session_->runLines(lines); }
    batch::HeadlessSession& session() { return *session_; }

    // How many lines of the run contain the text.
    static int count(const batch::RunResult& r, const std::string& text) {
        int n = 0;
        for (const batch::TranscriptLine& line : r.lines) {
            if (line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

  private:
    batch::HeadlessSession* session_ = nullptr;
    FamilyTable table_{};
    std::unique_ptr<ScopedFamilyTable> scoped_;
};

}  // namespace zyfon::test
