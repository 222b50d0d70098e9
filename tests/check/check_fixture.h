// Shared set-up of the CHECK tests: the aquifer-model tests' engine and fresh model, with fresh
// elements and a fresh CHECK record before every test, and a closed-form flow field that the
// tests put in the family registry in place of the built families.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "batch/session.h"
#include "engine/check/check_menu.h"
#include "engine/check/check_state.h"
#include "engine/draw/grid.h"
#include "engine/elements/given/given_record.h"
#include "engine/elements/linesink/linesink_exchange.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/families/model_families.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/model/reference.h"
#include "engine/model/registry.h"
#include "tests/model/fake_families.h"
#include "tests/model/model_fixture.h"

namespace zyfon::test {

// The matchers the CHECK tests share.
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Uniform flow Q0 in the +x direction and a well of discharge Q (extraction positive) at zw, in
// layer 1 only:
//   Omega = -Q0 z + Q/(2 pi) ln(z - zw),   W = -dOmega/dz = Q0 - Q/(2 pi (z - zw)).
struct ClosedForm {
    double q0 = 1.0;
    double q = 100.0;
    Complex zw{0.0, 0.0};

    Complex omega(Complex z) const {
        return -q0 * z + q / (2.0 * std::numbers::pi) * std::log(z - zw);
    }
    Complex w(Complex z) const { return q0 - q / (2.0 * std::numbers::pi * (z - zw)); }
};

inline ClosedForm closedForm;

// The field as a family's per-layer hooks.
inline constexpr FamilyEntry kClosedFormFamily = [] {
    FamilyEntry e = emptyFamily(FamilyId::kWell);
    e.point.potentialLayer = [](int layer, Complex z) {
        return layer == 1 ? closedForm.omega(z) : Complex();
    };
    e.point.dischargeLayer = [](int layer, Complex z) {
        return layer == 1 ? closedForm.w(z) : Complex();
    };
    return e;
}();

// Recognisable values at layer boundaries: the leakage through boundary b is b / 2, and the
// resistances of layer L at boundary b are 100 L + b (resistance), 200 L + b (leaky resistance)
// and 300 L + b (multi-resistance).
inline constexpr FamilyEntry kLeakageFamily = [] {
    FamilyEntry e = emptyFamily(FamilyId::kGiven);
    e.point.leakage = [](int, int boundary, ComplexF, float) { return 0.5f * boundary; };
    return e;
}();

inline constexpr FamilyEntry kResistanceFamily = [] {
    FamilyEntry e = emptyFamily(FamilyId::kAquitard);
    e.boundary.resistivitySp = [](int layer, int boundary, ComplexF, float) {
        return 100.0f * layer + boundary;
    };
    e.boundary.leakyResistivitySp = [](int layer, int boundary, ComplexF, float) {
        return 200.0f * layer + boundary;
    };
    e.boundary.multiResistivity = [](int layer, int boundary, Complex, float) {
        return 300.0 * layer + boundary;
    };
    return e;
}();

// The closed-form field with the aquifer, the reference constants and the boundary values.
inline FamilyTable closedFormTable() {
    return tableOf(kAquiferFamily, kReferenceFamily, kClosedFormFamily, kLeakageFamily,
                   kResistanceFamily);
}

// The numbers of a report line, in order (words that are no number are skipped).
inline std::vector<double> numbersOf(const std::string& line) {
    std::vector<double> values;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        for (char& c : word) {
            if (c == 'D') c = 'E';
        }
        try {
            std::size_t used = 0;
            const double v = std::stod(word, &used);
            if (used == word.size()) values.push_back(v);
        } catch (const std::exception&) {
        }
    }
    return values;
}

// A value printed in a field with six significant digits is the exact value rounded to them,
// after the evaluation in single precision (a relative error of at most a few 1e-8).
inline void expectPrinted(double printed, double exact) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::abs(exact))) - 5.0);
    EXPECT_NEAR(printed, exact, 0.5 * unit + 1e-7 * std::abs(exact))
        << "printed " << printed << ", exact " << exact;
}

// The line n lines after the given one (the result of a command is printed right after it).
inline std::string lineAfter(const batch::RunResult& r, const std::string& line, int n = 1) {
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        if (r.lines[i].text == line && i + static_cast<std::size_t>(n) < r.lines.size()) {
            return r.lines[i + static_cast<std::size_t>(n)].text;
        }
    }
    ADD_FAILURE() << "no line \"" << line << "\" with " << n << " after it";
    return {};
}

class CheckTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        resetCheck();
        clearText();
    }
    void TearDown() override {
        resetCheck();
        ModelTest::TearDown();
    }

    // What the CHECK tests change beyond the aquifer model: the given elements, wells and line
    // sinks, the time record, the CHECK record and the closed-form field.
    static void resetCheck() {
        // The model reset blanks the title; every test starts as a run does, with the set-up's.
        grsettitle("UNNAMED");
        gvreset();
        wlreset();
        lsreset();
        QvMnTm = QvMnTmRecord{};
        mncheckreset();
        closedForm = ClosedForm{};
    }

    // Lines typed at the main menu (the front end forgets the menu it was last in); the return
    // path walks the engine back there.
    static batch::RunResult run(std::vector<std::string> lines) {
        batch::headless().setEntryPath("");
        return ModelTest::run(std::move(lines));
    }
    // Lines typed in the CHECK menu.
    static batch::RunResult check(std::vector<std::string> lines) {
        lines.insert(lines.begin(), "check");
        return run(std::move(lines));
    }

    static std::vector<std::string> errors(const batch::RunResult& r) {
        return r.linesOf(batch::Channel::Error);
    }

    // One confined layer k = 10, H = 10, base 0; its reference constant is set directly.
    static void confinedLayer(float constant) {
        setLayer(1, 10.0, 0.0, 10.0);
        setReference(1, {1000.0, 0.0}, 20.0);
        QvRf.constant[1] = constant;
    }
    // Head of the confined layer for a discharge potential: Phi = k H h - k H^2 / 2.
    static double confinedHead(double phi) { return (phi + 500.0) / 100.0; }
};

}  // namespace zyfon::test
