// Every kind of line the window writes into a model script, walked as the families list them
// (lines::kAll): a model that holds every element kind of every family the window saves, each
// field that a line may leave out set away from what the engine then takes (its fixed value, and
// the value of the element before, which its menu carries), is read by "switch FILE" in the
// window and saved through the Project menu. The driver gives the saved model the CHECK listings
// of every element, and the heads and accuracies of its solve, of the model read directly, to
// every printed digit; the saved model reads without a message, and opened through the menu and
// saved again it is the same file, byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "engine/bridge/numbers.h"
#include "gui/families/container_families.h"
#include "gui/model/line_kind.h"
#include "tests/gui/families/every_kind_model.h"
#include "tests/gui/families/model_file_fixture.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

struct Written {
    const LineKind* kind = nullptr;
    std::vector<double> values;
};
std::vector<Written> s_written;

void noteLine(const LineKind& kind, std::span<const double> values) {
    s_written.push_back({&kind, {values.begin(), values.end()}});
}

class LineKindsTest : public ModelFileTest {
  protected:
    void TearDown() override {
        SetLineObserver(nullptr);
        ModelFileTest::TearDown();
    }
};

// The driver's lines from its command file on.
std::vector<std::string> fromCommands(const DriverRun& run) {
    const auto start = std::find(run.lines.begin(), run.lines.end(), "switch driver.dat");
    return {start, run.lines.end()};
}

// The labels of the model's elements that CHECK lists: all but those of String Data points.
std::vector<std::string> listedLabels(const std::string& model) {
    std::vector<std::string> labels;
    const std::regex label(R"(\[[A-Z0-9]+\])");
    for (auto it = std::sregex_iterator(model.begin(), model.end(), label);
         it != std::sregex_iterator(); ++it) {
        if (it->str().rfind("[SD", 0) != 0) labels.push_back(it->str());
    }
    return labels;
}

// Whether the value, as the engine keeps it, is the other.
bool sameKept(double a, double b, zyfon::KeptAs kept) {
    return zyfon::keptValue(a, kept) == zyfon::keptValue(b, kept);
}

TEST_F(LineKindsTest, EveryFieldOfEveryElementSurvivesSaveAndOpen) {
    clearModel();
    const std::string model = boundingPolygon() + kEveryKind;
    TempDir::write("every.dat", model);
    typeLine("switch every.dat");
    frames(2);
    ASSERT_THAT(gui().view->PendingMessageTexts(), ::testing::IsEmpty());
    s_written.clear();
    SetLineObserver(noteLine);
    saveAsThroughMenu("saved.dat");
    SetLineObserver(nullptr);

    // Every kind was written, each line with its kind's fields; each field that a line may leave
    // out differs from what the engine would take in its place.
    for (const LineKind* kind : lines::kAll) {
        EXPECT_TRUE(std::any_of(s_written.begin(), s_written.end(), [kind](const Written& w) {
            return w.kind == kind;
        })) << kind->name;
    }
    for (std::size_t i = 0; i < s_written.size(); ++i) {
        const Written& line = s_written[i];
        const LineKind& kind = *line.kind;
        ASSERT_EQ(line.values.size(), kind.FieldCount()) << kind.name;
        const auto before =
            std::find_if(s_written.rbegin() + static_cast<std::ptrdiff_t>(s_written.size() - i),
                         s_written.rend(), [&](const Written& w) { return w.kind == line.kind; });
        for (std::size_t f = 0; f < kind.FieldCount(); ++f) {
            const LineField& field = kind.fields[f];
            if (field.leftOut == LeftOut::Refused) continue;
            EXPECT_FALSE(sameKept(line.values[f], field.fixed, field.kept))
                << kind.name << " " << field.name << " " << line.values[f];
            if (field.leftOut == LeftOut::Carried && before != s_written.rend()) {
                EXPECT_FALSE(sameKept(line.values[f], before->values[f], field.kept))
                    << kind.name << " " << field.name << " " << line.values[f];
            }
        }
    }
    // The thickness of a multi-resistance area element, which the element before does not carry.
    EXPECT_THAT(fileLines("saved.dat"),
                ::testing::Contains(
                    "  100.000000 200.000000 30.000000 44.000000 43.000000 30.000000 [AM1]"));

    const DriverRun original = runDriver("every.dat", kListings);
    const DriverRun read = runDriver("saved.dat", kListings);
    ASSERT_GT(fromCommands(original).size(), 1000u) << TempDir::read("driver.txt");
    EXPECT_EQ(fromCommands(read), fromCommands(original));
    for (const std::string& label : listedLabels(model)) {
        EXPECT_TRUE(std::any_of(
            original.lines.begin() +
                static_cast<std::ptrdiff_t>(original.lines.size() - fromCommands(original).size()),
            original.lines.end(), [&](const std::string& l) { return l.find(label) != l.npos; }))
            << label;
    }
    const DriverRun alone = runDriver("saved.dat", "switch\n  end\n");
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_THAT(messageLines(alone.lines), ::testing::IsEmpty());

    expectOpenAndSaveGiveTheSameFile();
}

}  // namespace
}  // namespace aem::test
