// The element dialogs, edited as a user does: the fields typed, "OK" pressed and a refusal
// dismissed by clicks. A refused "OK" keeps the dialog open with everything typed, and the message
// names the refused fields; a label is what the engine holds, what a saved model gives back to the
// driver and to the window. The engine's state is read through typed check commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/app/zyfon_view.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/model/element_classes.h"
#include "gui/shell/zyfon_console.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::ElementsAre;

// Elements far enough apart for the edit tool to pick each alone: a given and a head well, a head
// aquitard point, a resistance area element, a resistance varel, a given varel, and a leaky-wall
// and a multi-resistance String Data point.
constexpr const char* kModel =
    "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n"
    "reference\n3000 1500 30\nreturn\n"
    "polygon\ninput P1\n-1000 -1000\n1000 -1000\n1000 1000\n-1000 1000\nreturn\n"
    "polygon\ninput P2\n1500 -1000\n2500 -1000\n2500 0\n1500 0\nreturn\n"
    "polygon\ninput P3\n1500 500\n2500 500\n2500 1500\n1500 1500\nreturn\n"
    "varel\nlayer 1\ntop\npolygon P2\nresi\n2000 -500 100 25 1 [vr]\nreturn\n"
    "varel\nlayer 1\ntop\npolygon P3\ngiven const\n2000 1000 -0.0005 [vg]\nreturn\n"
    "well\ngiven\n  500 500 5 0.5 [gw]\nhead\n  -500 500 12 0.5 [hw]\nreturn\n"
    "atard\nlayer 1\ntop\npolygon P1\nfhead\ndelta 0.5\n10 20 20 [at]\nreturn\n"
    "arel\nresistance\n-2500 -250\n-2000 -250\n-2000 250\n-2500 250\n100 20 1 [ar]\nreturn\n"
    "string\nopen\ninput LW\ncu\n-2000 -1500\n-1500 -1500\n-1000 -1500\nreturn\n"
    "open\ninput MR\ncu\n1000 -1500\n1500 -1500\n2000 -1500\nreturn\nreturn\n"
    "curel\nlayer 1\nstring LW\nleaky\nboundary condition\n-1800 -1500 500 2 0.3\nreturn\n"
    "string MR\nmres\nboundary condition\n1200 -1500 10 20 25 30 2\nreturn\nreturn\n"
    "switch\n  end\n";

using Fields = std::vector<std::pair<const char*, std::string>>;

struct Case {
    const char* dialog;
    std::complex<double> at;              // the element, where the edit tool is clicked
    Fields typed;                         // the fields typed before the first "OK", in their order
    std::string message;                  // the refusal
    Fields mended;                        // the refused fields typed again
    std::vector<const char*> check;       // console lines that list the element
    std::vector<std::string> held;        // what they list before the edit
    std::vector<std::string> afterwards;  // and after the mended "OK"
};

std::string refusal(const std::string& reason, const std::string& fields, bool several = false) {
    return reason + "\n\nThe field" + (several ? "s " : " ") + fields +
           (several ? " hold the refused values" : " holds the refused value") +
           "; the dialog keeps what was typed.";
}

class ElementDialogTest : public ToolCanvasTest {
  protected:
    void SetUp() override {
        ToolCanvasTest::SetUp();
        clearTheEngine();
        TempDir::write("model.dat", kModel);
        gui().view->Console()->LoadFileIntoZYFON("model.dat");
        frames(3);
        select("E");
        frames(2);
    }
    // The engine outlives the views of the tests before: its model is cleared, and the engine
    // is given the window the canvas shows, which a saved model keeps.
    void clearTheEngine() {
        TempDir::write("clear.dat", "reset\nyes\nwindow -3500 -2000 3500 2000\n");
        gui().view->Console()->LoadFileIntoZYFON("clear.dat");
        frames(2);
        gui().view->Values()->PutILayer(1);
        gui().view->Values()->PutBoundary(1);
        frames(2);
        g_graphicsWindow->Coordinates().GetWindow(wx1_, wy1_, wx2_, wy2_);
        upp_ = (double(wy2_) - wy1_) / gui().view->WindowSize().y;
    }
    // Whether every text is part of some line.
    static ::testing::AssertionResult holdsAll(const std::vector<std::string>& lines,
                                               const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            bool found = false;
            for (const std::string& line : lines) found = found || line.find(text) != line.npos;
            if (!found) return ::testing::AssertionFailure() << "no line with \"" << text << "\"";
        }
        return ::testing::AssertionSuccess();
    }
    // Whether every text is part of some line the engine gives for the check commands.
    ::testing::AssertionResult lists(const std::vector<const char*>& check,
                                     const std::vector<std::string>& texts) {
        std::vector<std::string> lines(check.begin(), check.end());
        lines.insert(lines.end(), {"return", "return"});
        return holdsAll(engineReplies(lines), texts);
    }
    // The headless driver's output for the saved model followed by the check commands.
    static std::vector<std::string> driverChecks(
        const std::string& model, const std::vector<std::vector<const char*>>& checks) {
        std::string commands;
        for (const std::vector<const char*>& check : checks) {
            for (const char* line : check) commands += std::string(line) + "\n";
            commands += "return\nreturn\n";
        }
        TempDir::write("driver.dat", commands);
        const std::string driver = std::string(ZYFON_BINARY_DIR) + "/zyfon-batch";
        const int status = std::system(
            (driver + " " + model + " driver.dat < /dev/null > driver.txt 2>&1").c_str());
        EXPECT_EQ(status, 0);
        return fileLines("driver.txt");
    }
};

TEST_F(ElementDialogTest, ARefusedOkKeepsWhatWasTypedAndNamesTheRefusedFields) {
    const Case cases[] = {
        {"Given-Strength Well",
         {500.0, 500.0},
         {{"Label", "typed"}, {"Radius", "-1"}, {"Strength", "7"}},
         refusal("The radius of a well must be greater than 0.", "\"Radius\""),
         {{"Radius", "0.25"}},
         {"check", "well", "range given 1 1", "input", "discharge"},
         {"5.00000E+02  5.00000E+02  5.00000E-01 [gw]", "0.500000E+01 [gw]"},
         {"5.00000E+02  5.00000E+02  2.50000E-01 [typed]", "0.700000E+01 [typed]"}},
        {"Head-Specified Well",
         {-500.0, 500.0},
         {{"Label", "typed"}, {"Radius", "0"}, {"Head", "14"}},
         refusal("The radius of a well must be greater than 0.", "\"Radius\""),
         {{"Radius", "0.25"}},
         {"check", "well", "range head 1 1", "input"},
         {"-5.00000E+02  5.00000E+02  1.20000E+01  5.00000E-01 [hw]"},
         {"-5.00000E+02  5.00000E+02  1.40000E+01  2.50000E-01 [typed]"}},
        {"Surface Head Aquitard",
         {10.0, 20.0},
         {{"Label", "typed"}, {"Delta", "-1"}, {"Head", "25"}},
         refusal("The delta of an aquitard data point may not be negative.", "\"Delta\""),
         {{"Delta", "2"}},
         {"check", "atard", "layer 1", "top", "range fhead 1", "control", "strengths"},
         {"2.00000E+01  2.00000E+01", "5.00000E-01[at]"},
         {"2.00000E+01  2.50000E+01", "2.00000E+00[typed]"}},
        {"Resistance AREL",
         {-2250.0, 0.0},
         {{"Label", "typed"}, {"Thickness", "3"}, {"Head", "22"}, {"Resistance", "0"}},
         refusal("The resistance of an area element must be greater than 0.", "\"Resistance\""),
         {{"Resistance", "150"}},
         {"check", "arel", "range resi 1", "bvalues"},
         {"1.00000E+02  2.00000E+01  1.00000E+00", "[ar]"},
         {"1.50000E+02  2.20000E+01  3.00000E+00", "[typed]"}},
        {"Leaky Wall String Data",
         {-1800.0, -1500.0},
         {{"Label", "typed"}, {"Width", "3"}, {"Resistance", "0"}, {"Porosity", "0.25"}},
         refusal("The resistance of a leaky wall must be greater than 0.", "\"Resistance\""),
         {{"Resistance", "400"}},
         {"check", "curel", "range leak 1", "bvalues"},
         {"-1.8000E+03 -1.5000E+03   2.0000E+02  5.0000E+02  2.0000E+00  3.0000E-01"},
         {"-1.8000E+03 -1.5000E+03   2.0000E+02  4.0000E+02  3.0000E+00  2.5000E-01"}},
        {"Multi-Resistance String Data",
         {1200.0, -1500.0},
         {{"Label", "typed"},
          {"Width", "0"},
          {"Head", "35"},
          {"Separating Head", "27"},
          {"Reistance1", "15"},
          {"Reistance2", "0"}},
         refusal("The resistances and the width of a multi-resistance string must be greater "
                 "than 0.",
                 "\"Width\" and \"Reistance2\"", true),
         {{"Width", "4"}, {"Reistance2", "40"}},
         {"check", "curel", "range mres 1", "bvalues"},
         {"1.2000E+03 -1.5000E+03   2.0000E+02  1.0000E+01  2.0000E+01  2.5000E+01",
          "3.0000E+01  2.0000E+00"},
         {"1.2000E+03 -1.5000E+03   2.0000E+02  1.5000E+01  4.0000E+01  2.7000E+01",
          "3.5000E+01  4.0000E+00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        ASSERT_TRUE(lists(c.check, c.held));
        clickAt(pixelOf(c.at));
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        frames(3);
        for (const auto& [field, text] : c.typed)
            ASSERT_TRUE(typeInto(c.dialog, field, text)) << field;
        ASSERT_TRUE(clickItem(c.dialog, "OK"));
        EXPECT_THAT(gui().view->PendingMessageTexts(), ElementsAre(c.message));
        EXPECT_EQ(gui().view->ModalDialogs().size(), 1u);
        clickLastRow("Error", 0.1f);
        frames(2);
        EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
        EXPECT_TRUE(popupActive(c.dialog));
        EXPECT_TRUE(lists(c.check, c.held));

        for (const auto& [field, text] : c.mended)
            ASSERT_TRUE(typeInto(c.dialog, field, text)) << field;
        ASSERT_TRUE(clickItem(c.dialog, "OK"));
        frames(3);
        EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
        EXPECT_TRUE(gui().view->ModalDialogs().empty());
        EXPECT_TRUE(lists(c.check, c.afterwards));
    }
    // The saved model gives the driver what the dialogs gave the engine.
    saveAsThroughMenu("edited");
    std::vector<std::vector<const char*>> checks;
    for (const Case& c : cases) checks.push_back(c.check);
    const std::vector<std::string> driven = driverChecks("edited.dat", checks);
    for (const Case& c : cases) EXPECT_TRUE(holdsAll(driven, c.afterwards)) << c.dialog;
}

// A dialog shows the value the model holds to the digits that tell it apart ("%.3f" where that
// is enough): a given varel's strength of -0.0005 shows as "-0.0005", not as "-0.001". The
// strength typed as "-0.001" is the model's -0.001, which the saved model gives in its line's
// format.
TEST_F(ElementDialogTest, ADialogShowsAndKeepsTheValueToTheDigitsThatTellItApart) {
    const char* dialog = "Given-Strength VAREL";
    clickAt(pixelOf({2000.0, 1000.0}));
    frames(3);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    ASSERT_TRUE(clickItem(dialog, "Strength"));
    const ImGuiInputTextState* state =
        ImGui::GetInputTextState(itemId(shownWindow(dialog)->ID, "Strength"));
    ASSERT_NE(state, nullptr);
    EXPECT_STREQ(state->InitialTextA.Data, "-0.0005");
    replaceFocusedText("-0.001");
    ASSERT_TRUE(clickItem(dialog, "OK"));
    frames(3);
    ASSERT_TRUE(gui().view->ModalDialogs().empty());
    ASSERT_TRUE(lists({"check", "varel", "range cons 1", "bvalues"}, {"-1.00000E-03", "[vg]"}));

    saveAsThroughMenu("strength");
    EXPECT_THAT(fileLines("strength.dat"),
                ::testing::Contains("   2.0000000000e+03 1.0000000000e+03 -1.00000e-03 [vg]"));
}

// The coordinate fields of the element dialogs show the whole number in the fewest digits, up to
// 15, that give the value back (-2800, not -2.800000000000000e+03), within the field's width; a
// value that needs more digits shows with as many as it needs.
TEST_F(ElementDialogTest, TheCoordinateFieldsShowTheWholeNumberInItsFewestDigits) {
    TempDir::write("more.dat",
                   "well\nhead\n-2800 -1234.125 12 0.5 [hx]\nreturn\n"
                   "well\ngiven\n-2600 -700.1 5 0.5 [gx]\nreturn\nswitch\n  end\n");
    gui().view->Console()->LoadFileIntoZYFON("more.dat");
    frames(3);
    gui().arrays->Wells().GivenWells().all[1]->Move({-2600.0 + 1.0 / 3.0, -700.1});
    struct Shown {
        const char* dialog;
        std::complex<double> at;
        const char* x;
        const char* y;
    };
    const Shown cases[] = {
        {"Head-Specified Well", {-2800.0, -1234.125}, "-2800", "-1234.125"},
        {"Given-Strength Well", {-2600.0, -700.1}, "-2599.6666666666665", "-700.1"},
        {"Given-Strength VAREL", {2000.0, 1000.0}, "2000", "1000"},
        {"Surface Head Aquitard", {10.0, 20.0}, "10", "20"},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.dialog);
        waitOutDoubleClick();
        clickAt(pixelOf(c.at));
        frames(3);
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        const ImGuiWindow* window = shownWindow(c.dialog);
        ASSERT_NE(window, nullptr);
        for (const auto& [label, text] : {std::pair{"x", c.x}, std::pair{"y", c.y}}) {
            const ImGuiID id = itemId(window->ID, label);
            ASSERT_TRUE(clickItem(c.dialog, label)) << label;
            const ImGuiInputTextState* state = ImGui::GetInputTextState(id);
            ASSERT_NE(state, nullptr) << label;
            EXPECT_STREQ(state->InitialTextA.Data, text) << label;
            // The field, its whole text selected and the cursor at its end, has not scrolled:
            // the whole number shows.
            EXPECT_EQ(state->ScrollX, 0.0f) << label << ": the text is wider than its field";
        }
        ASSERT_TRUE(clickItem(c.dialog, "OK"));
        frames(3);
        ASSERT_TRUE(gui().view->ModalDialogs().empty());
    }
}

// A label typed with "_" in a dialog: after "OK" the element's label, which the dialog shows when
// opened again, has the blank the engine reads for it, as the engine holds it. The saved model
// writes the blank as "_"; the driver reads the file's label as the same label, and a fresh view
// that opens the file shows it in each dialog.
TEST_F(ElementDialogTest, ALabelTypedWithAnUnderscoreIsTheLabelTheSavedModelGivesBack) {
    struct LabelCase {
        const char* dialog;
        std::complex<double> at;
        std::vector<const char*> check;  // console lines that list the element's label
    };
    const LabelCase cases[] = {
        {"Given-Strength Well", {500.0, 500.0}, {"check", "well", "range given 1 1", "discharge"}},
        {"Head-Specified Well", {-500.0, 500.0}, {"check", "well", "range head 1 1", "input"}},
        {"Surface Head Aquitard",
         {10.0, 20.0},
         {"check", "atard", "layer 1", "top", "range fhead 1", "control"}},
        {"Resistance AREL", {-2250.0, 0.0}, {"check", "arel", "range resi 1", "bvalues"}},
        {"Resistance VAREL", {2000.0, -500.0}, {"check", "varel", "range resi 1", "bvalues"}},
    };
    const std::string shown = "[my well x]";
    // The element whose dialog the edit tool opens at the point.
    const auto openDialog = [this](std::complex<double> at) -> Element_c* {
        clickAt(pixelOf(at));
        frames(3);
        if (gui().view->ModalDialogs().size() != 1u) return nullptr;
        return dynamic_cast<Element_c*>(gui().view->ModalDialogs().front());
    };
    std::vector<std::vector<const char*>> checks;
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.dialog);
        Element_c* element = openDialog(c.at);
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(typeInto(c.dialog, "Label", "my_well x"));
        ASSERT_TRUE(clickItem(c.dialog, "OK"));
        frames(3);
        ASSERT_TRUE(gui().view->ModalDialogs().empty());
        EXPECT_STREQ(element->GetLabel(), shown.c_str());
        std::string inDialog;
        element->CopyLabelToBuffer(&inDialog);
        EXPECT_EQ(inDialog, "my well x");
        EXPECT_TRUE(lists(c.check, {shown}));
        checks.push_back(c.check);
    }

    saveAsThroughMenu("labels");
    const std::vector<std::string> saved = fileLines("labels.dat");
    const auto having = [&saved](const std::string& part) {
        return std::count_if(saved.begin(), saved.end(), [&part](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(having("[my_well_x]"), 5);
    EXPECT_EQ(having("my well"), 0);

    const std::vector<std::string> read = driverChecks("labels.dat", checks);
    EXPECT_EQ(std::count_if(read.begin(), read.end(),
                            [&shown](const std::string& line) {
                                return line.find(shown) != std::string::npos;
                            }),
              5);

    delete gui().view;
    gui().view = nullptr;
    startOverWorld(-3500, -2000, 3500, 2000);
    gui().view->CloseAllWindows();
    clearTheEngine();
    gui().view->OpenModelFile("labels.dat");
    frames(3);
    select("E");
    frames(2);
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.dialog);
        Element_c* element = openDialog(c.at);
        ASSERT_NE(element, nullptr);
        EXPECT_STREQ(element->GetLabel(), shown.c_str());
        ASSERT_TRUE(clickItem(c.dialog, "OK"));
        frames(3);
    }
}

}  // namespace
}  // namespace aem::test
