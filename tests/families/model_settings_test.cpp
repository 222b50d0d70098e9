// The modules' settings a model script carries: every setting changed by its menu comes back as
// a line that, read by an engine whose settings are those of a new session, gives the same value
// again; settings as a new session has them give no lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_menu.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/families/family_table.h"
#include "engine/families/model_settings.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/solver/solver_state.h"
#include "engine/trace/trace_record.h"
#include "model/fake_families.h"
#include "tests/model/model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::IsEmpty;

// The settings of a new session, as a test's process starts with them.
void newSessionSettings() {
    freshRecordFrom(QvWl);
    freshRecordFrom(QvDb);
    freshRecordFrom(QvAr);
    freshRecordFrom(QvQv);
    QvSt = QvStRecord{};
    freshRecordFrom(QvWa);
    qvbnstate().tolerance = QvBnState::kToleranceAtStart;
    qvbnstate().nodeTolerance[0] = QvBnState::kNodeFractionAtStart;
    qvbnstate().sideTolerance[0] = QvBnState::kSideFractionAtStart;
    QvMnTm = QvMnTmRecord{};
    QvSo.lCoinCheck = kTrue;
    QvSo.rCoinTol = kCoinTolUnset;
    QvTr.settings = TraceSettings{};
}

// The tracing settings that change a pathline or its travel time.
std::vector<double> traceValues() {
    const TraceSettings& s = QvTr.settings;
    return {s.increasefactor,
            s.decreasefactor,
            s.maxstep,
            s.minstep,
            s.neighborhood,
            double(s.loopsteps),
            s.loopdistance,
            double(s.maxstepgiven),
            double(s.minstepgiven),
            double(s.neighborhoodgiven),
            double(s.loopgiven),
            double(s.forward),
            double(s.stopdistance),
            s.maxdistance,
            double(s.stoptime),
            s.maxtime,
            double(s.stophead),
            s.minhead,
            double(s.stopvelocity),
            s.minvelocity,
            s.layerretardation[1],
            double(s.decay),
            s.concentration0,
            s.decayrate};
}

// Every settings line of a model script: those before its objects, then the doublets'.
std::vector<std::string> allSettingsLines() {
    std::vector<std::string> lines = modelsettingslines();
    const std::vector<std::string> doublets = dbsettings();
    lines.insert(lines.end(), doublets.begin(), doublets.end());
    return lines;
}

struct SettingsCase {
    const char* module;
    std::vector<std::string> typed;  // menu lines that change the module's settings
    std::function<std::vector<double>()> values;
};

class ModelSettingsTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        newSessionSettings();
    }
    void TearDown() override {
        newSessionSettings();
        ModelTest::TearDown();
    }
};

std::vector<SettingsCase> settingsCases() {
    return {
        {"main menu",
         {"time 12.5", "coincide off", "coincide 0.37"},
         [] {
             return std::vector<double>{tmgettime(), double(QvSo.lCoinCheck), QvSo.rCoinTol};
         }},
        {"polygon",
         {"polygon", "tol 3e-8", "tnode 2.5e-7", "tside 1e-6", "return"},
         [] {
             const QvBnState& s = qvbnstate();
             return std::vector<double>{s.tolerance, s.nodeTolerance[0], s.sideTolerance[0]};
         }},
        {"well", {"well", "fact 0.3", "return"}, [] { return std::vector<double>{QvWl.wlfactor}; }},
        {"arel",
         {"arel", "rart 0.0025", "rarf 1.7", "return"},
         [] {
             return std::vector<double>{QvAr.artol, QvAr.arfarfac};
         }},
        {"varel",
         {"varel", "rmlt 0.002", "fter 30", "far 1.4", "term 400", "root 1.5 6.25", "fcte 12",
          "cfar 2.5", "zmfa 1.3", "fzmt 40", "node 3e-5", "exac", "apte 8", "return"},
         [] {
             const QvQvRecord& r = QvQv;
             return std::vector<double>{r.qvtolerance,       double(r.qvfterms),
                                        r.qvfarfactor,       double(r.qvmaxseriesterms),
                                        r.qvrooty1,          r.qvrooty2,
                                        double(r.qvfcterms), r.qvcfarfactor,
                                        r.qvfarfactor2,      double(r.qvfzmterms),
                                        r.qvseriestol,       double(r.lqvapprox),
                                        double(r.qvapterms)};
         }},
        {"string",
         {"string", "stol 0.00035", "return"},
         [] { return std::vector<double>{QvSt.stol}; }},
        {"doublet",
         {"doublet", "elem", "0 0", "100 0", "tole 3e-7", "far 1.8", "term 120", "mint 7",
          "return"},
         [] {
             return std::vector<double>{QvDb.tolerance, QvDb.farDistance, double(QvDb.terms),
                                        double(QvDb.minTerms)};
         }},
        {"trace",
         {"trace", "set", "incr 1.5", "decr 0.6", "maxs 12.3", "mins 0.7", "neig 3.1",
          "term loop 30 2.5", "back on", "term dist 900.5", "term time 50.25", "term head 3.3",
          "term velo 1e-5", "return", "transport", "reta 2.2", "deca 100 0.015", "return",
          "return"},
         traceValues},
        {"warel",
         {"warel", "term 8", "fter 12", "far 3.5", "over 2.5", "exac", "r0 3.25", "powe 4 3",
          "return"},
         [] {
             const QvWaRecord& w = QvWa;
             return std::vector<double>{double(w.waorder),  double(w.wanfar),   w.warfar,
                                        w.waoverspec,       double(w.lwaexact), w.war0,
                                        double(w.wampower), double(w.wanpower)};
         }},
    };
}

// Each module alone: its settings changed give lines; read by a new session's settings, the lines
// give the same values back; with the settings as a new session has them there are no lines.
TEST_F(ModelSettingsTest, EverySettingChangedComesBackFromItsLines) {
    for (const SettingsCase& c : settingsCases()) {
        SCOPED_TRACE(c.module);
        newSessionSettings();
        const std::vector<double> atStart = c.values();
        ASSERT_THAT(allSettingsLines(), IsEmpty());
        run(c.typed);
        const std::vector<double> changed = c.values();
        for (std::size_t i = 0; i < changed.size(); ++i) {
            EXPECT_NE(changed[i], atStart[i]) << "setting " << i << " was not changed";
        }
        std::vector<std::string> lines = allSettingsLines();
        ASSERT_FALSE(lines.empty());
        // A new session: the doublet the settings apply to is gone as well.
        newSessionSettings();
        run(lines);
        EXPECT_EQ(c.values(), changed) << ::testing::PrintToString(lines);
        EXPECT_THAT(text(), ::testing::Not(::testing::HasSubstr("+++"))) << text();
        clearText();
    }
}

// A new session and a reset of the model give the doublets the same tolerance and far-field
// distance; the lines of a model with doublets give both, whatever their values, as stored
// scripts rely on.
TEST_F(ModelSettingsTest, DoubletsAlwaysCarryTheirToleranceAndFarFieldDistance) {
    run({"doublet", "tole 1e-7", "far 3", "elem", "0 0", "100 0", "return"});
    const std::vector<std::string> lines = dbsettings();
    dbreset();
    ASSERT_EQ(QvDb.tolerance, QvDbRecord::kToleranceAtStart);
    ASSERT_EQ(QvDb.farDistance, QvDbRecord::kFarDistanceAtStart);
    run(lines);
    EXPECT_EQ(QvDb.tolerance, 1e-7);
    EXPECT_EQ(QvDb.farDistance, 3.0);
}

// The two-letter code of a built family.
std::string codeOf(FamilyId id) {
    for (const FamilyEntry* entry : kBuiltFamilies) {
        if (entry->id == id) return std::string(entry->code);
    }
    return "?";
}

// A family of the test's own whose settings are one line, its code.
template <FamilyId Id>
constexpr FamilyEntry settingFamily() {
    FamilyEntry e = emptyFamily(Id);
    e.files.scriptSettings = [] { return std::vector<std::string>{codeOf(Id)}; };
    return e;
}

constexpr auto kSetting = everyFamily([](auto id) { return settingFamily<decltype(id)::value>(); });

// Every family has settings here; the script gets the main menu's first, then those of the
// modules it carries, in their order, and the doublets' where the doublets are written.
TEST_F(ModelSettingsTest, TheScriptAsksTheModulesWithSettingsInTheirOrder) {
    const FamilyTable table = allOf(kSetting);
    const ScopedFamilyTable scope(table);
    run({"time 12.5"});
    const std::size_t before = batch::headless().modelLines().size();
    mnwritesettings();
    dbwritesettings();
    std::vector<std::string> written(
        batch::headless().modelLines().begin() + static_cast<std::ptrdiff_t>(before),
        batch::headless().modelLines().end());
    for (std::string& line : written) line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_THAT(written, ::testing::ElementsAre(::testing::StartsWith("time "), "bn", "wl", "ar",
                                                "qv", "st", "wa", "tr", "db"));
}

}  // namespace
}  // namespace zyfon::test
