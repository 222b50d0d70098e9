// Shared set-up of the tracing tests: the element tests' engine and fresh model, fresh tracing
// settings, and the test model of tracing: a confined aquifer (k 10, thickness 20, base 0,
// porosity 0.25) with a uniform flow Q0 = 1 along +x and, when asked, a well of discharge
// Q = 100 and radius 0.3 at the origin, in the window -500..500.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "engine/trace/trace_draw.h"
#include "engine/trace/trace_integrator.h"
#include "engine/trace/trace_lists.h"
#include "engine/trace/trace_record.h"
#include "tests/command/scratch_dir.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {

inline constexpr double kTraceQ0 = 1.0;         // uniform flow per unit width
inline constexpr double kTraceQ = 100.0;        // well discharge
inline constexpr double kTraceRw = 0.3;         // well radius
inline constexpr double kTraceK = 10.0;         // conductivity
inline constexpr double kTraceH = 20.0;         // thickness
inline constexpr double kTracePorosity = 0.25;  // porosity
// a = Q/(2 pi): the well's strength in the complex potential.
inline constexpr double kTraceA = kTraceQ / (2.0 * std::numbers::pi);

// One record of a pathline file: a point, a marker, the separator or the end marker.
struct PathRecord {
    std::int32_t code = 0;  // pen code, -100 or -1000
    float x = 0.0f, y = 0.0f, z = 0.0f, s = 0.0f, t = 0.0f, c = 0.0f;
    std::int32_t layer = 0;
};

// Reads a pathline file back through the record layer: the 78 words of the grid settings, then
// the records up to the end marker.
inline std::vector<PathRecord> readPathFile(const std::string& name) {
    constexpr std::int32_t kUnit = 63;
    std::vector<PathRecord> records;
    if (unitio::open(kUnit, name, unitio::Status::Old, unitio::Form::Unformatted) != unitio::kOk) {
        return records;
    }
    std::int32_t error = 0;
    iobegin(kIoRead, kUnit, error);
    std::array<std::int32_t, 78> settings{};
    iotransfer4(settings.data(), 78, kUnit, kIoRead, error);
    while (error == 0 && records.size() < 100000) {
        PathRecord r;
        iotransfer4(&r.code, 1, kUnit, kIoRead, error);
        if (error != 0) break;
        if (r.code != -100 && r.code != -1000) {
            ComplexF xy;
            iotransfer8(&xy, 1, kUnit, kIoRead, error);
            r.x = xy.real();
            r.y = xy.imag();
            float values[4]{};
            iotransfer4(values, 4, kUnit, kIoRead, error);
            r.z = values[0];
            r.s = values[1];
            r.t = values[2];
            r.c = values[3];
            iotransfer4(&r.layer, 1, kUnit, kIoRead, error);
        }
        records.push_back(r);
        if (r.code == -1000) break;
    }
    std::int32_t ended = 0;
    ioend(kIoRead, kUnit, ended);
    unitio::close(kUnit);
    return records;
}

// The lines a run wrote on the error unit.
inline std::vector<std::string> traceErrors(const batch::RunResult& r) {
    return r.linesOf(batch::Channel::Error);
}

class TraceTest : public ElementTest {
  protected:
    ScratchDir scratch;  // TRACE writes its grid and pathline files here

    void SetUp() override {
        ElementTest::SetUp();
        freshRecord(QvTr);
        trreset();
    }
    void TearDown() override {
        freshRecord(QvTr);
        ElementTest::TearDown();
    }

    // The lines that build and solve the test model.
    static std::vector<std::string> modelLines(bool withWell) {
        std::vector<std::string> lines{
            "aquifer", "glob",      "layer 1",    "perm 10", "thic 20", "base 0",   "poro 0.25",
            "return",  "reference", "-2000 0 50", "return",  "given",   "unif 1 0", "return"};
        if (withWell) lines.insert(lines.end(), {"well", "given", "0 0 100 0.3", "return"});
        lines.insert(lines.end(), {"solve", "window -500 -500 500 500"});
        return lines;
    }
    // The lines of a square zone of conductivity 2, (0, 0) to (100, 100), in a layer of
    // conductivity 20, thickness 25 and base 0, with the reference head 40 at (-2000, 0) and a
    // uniform flow 0.5 along +x, solved with the doublets along its sides; moved by shift.
    static std::vector<std::string> squareZoneLines(Complex shift) {
        const auto at = [&](double x, double y) {
            return std::to_string(x + shift.real()) + " " + std::to_string(y + shift.imag());
        };
        return {"polygon",
                "input sq",
                at(0, 0),
                at(100, 0),
                at(100, 100),
                at(0, 100),
                "return",
                "aquifer",
                "perm 20",
                "thic 25",
                "base 0",
                "polygon sq",
                "perm " + at(50, 50) + " 2",
                "global",
                "return",
                "reference",
                at(-2000, 0) + " 40",
                "return",
                "given",
                "unif 0.5 0",
                "return",
                "solve"};
    }
    static void buildModel(bool withWell) {
        const auto r = run(modelLines(withWell));
        ASSERT_THAT(r.text, ::testing::Not(::testing::HasSubstr("+++"))) << r.text;
    }
    // Fills the element lists as the TRACE module does before it traces.
    static void fillLists() {
        std::int32_t ierr = -1;
        TRFILL(ierr);
        ASSERT_EQ(ierr, kTraceListsFilled);
    }
    // Traces one pathline from (x, y, z) at time 0; the end state, and in `code` the code that
    // ended it.
    static PathState trace(float x, float y, float z, std::int32_t* code = nullptr) {
        PathState p{x, y, z, 0.0f, 0.0f, 0.0f, QvTr.settings.concentration0};
        const std::int32_t ended = trstartpathline(p);
        if (code != nullptr) *code = ended;
        return p;
    }
};

}  // namespace zyfon::test
