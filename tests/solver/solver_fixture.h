// Shared set-up of the solver tests: the element tests' engine and fresh model (aquifer, reference
// points, wells, line sinks, given flow, time and solver state) before every test, layers given as
// the front end gives them, and test families plugged into the registry in place of the built
// ones.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/model/registry.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {

class SolverTest : public ElementTest {
  protected:
    void TearDown() override {
        scoped_.reset();
        ElementTest::TearDown();
    }

    // A layer of conductivity k, thickness h and base b, and its reference point.
    static void layer(int n, double k, double h, double b, Complex reference, double head) {
        setLayer(n, k, b, h);
        setReference(n, reference, head);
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

    // How many lines of the run contain the text.
    static int count(const batch::RunResult& r, const std::string& text) {
        int n = 0;
        for (const batch::TranscriptLine& line : r.lines) {
            if (line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

  private:
    FamilyTable table_{};
    std::unique_ptr<ScopedFamilyTable> scoped_;
};

}  // namespace zyfon::test
