// A first model built in the window with the tools: the global aquifer from "+AQ" and its
// dialog, a reference point from "+RF", a head well from "+WL", solved, saved with Project/Save
// As; Project/Open of the saved file in a new run gives the engine the same model back, and a
// second save writes the same script.
#include <gtest/gtest.h>

#include <complex>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/reference_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/dialogs/file_dialog.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/solve_dialog.h"
#include "gui/elements/well/well_objects.h"
#include "gui/families/array_container.h"
#include "gui/reference/reference_objects.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

namespace fs = std::filesystem;

// The engine's model as far as this session builds it.
struct FirstModelEngine {
    double base = 0.0;
    double permeability = 0.0;
    double thickness = 0.0;
    double porosity = 0.0;
    std::complex<double> reference;
    double referenceHead = 0.0;
    std::vector<std::complex<double>> wells;
    std::vector<double> wellHeads;

    static FirstModelEngine read() {
        FirstModelEngine m;
        int layer = 1;
        int defined = 0;
        ENGNaqgetlayer(&layer, &m.base, &m.permeability, &m.thickness, &m.porosity, &defined);
        int flag = 0;
        ENGNrfsend(&layer, &m.referenceHead, &m.reference, &flag);
        int label[kLabelLength];
        int labelLength = 0;
        for (int n = 1; n <= ENGNwlnhead(); ++n) {
            int wellLayer = 0;
            int k = n;
            std::complex<double> position;
            double radius = 0.0;
            double head = 0.0;
            ENGNwlsendhead(&wellLayer, &k, &position, &radius, &head, label, &labelLength);
            m.wells.push_back(position);
            m.wellHeads.push_back(head);
        }
        return m;
    }
};

class FirstModelTest : public ToolCanvasTest {
  protected:
    // Project/Save As with the file name typed into the file dialog.
    void saveAs(const std::string& name) {
        gui().view->GetProjectMenu().ChooseProjectItem(ProjectMenu::ProjectItem::SaveAs);
        FileDialog& dialog = gui().view->GetProjectMenu().CurrentFileBrowser();
        dialog.SetFileName(name);
        ASSERT_TRUE(dialog.Accept());
        frames(3);
    }
    // Project/Open with the file clicked in the dialog's listing and "OK".
    void open(const std::string& name) {
        gui().view->GetProjectMenu().ChooseProjectItem(ProjectMenu::ProjectItem::Open);
        FileDialog& dialog = gui().view->GetProjectMenu().CurrentFileBrowser();
        dialog.Click(name);
        ASSERT_TRUE(dialog.Accept());
        frames(3);
        // The engine outlives the views: the model it still holds is discarded.
        if (!gui().view->PendingQuestionNames().empty()) answer("Discard Model?", true);
        frames(3);
    }
};

TEST_F(FirstModelTest, AModelBuiltWithTheToolsIsSolvedSavedAndOpenedAgain) {
    // The global aquifer of layer 1: "+AQ" on empty ground opens its dialog; the values are typed
    // and "OK" is clicked.
    select("+AQ");
    clickAt(pixelOf({1000.0, 1000.0}));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    typeFields({"-5", "0.25", "20", "7.5"});
    clickLastRow("Global Aquifer Properties", 0.1f);
    ASSERT_TRUE(gui().view->ModalDialogs().empty());

    // The reference point, its head given in its dialog.
    select("+RF");
    const auto referenceAt = pixelOf({-3000.0, 0.0});
    clickAt(referenceAt);
    ASSERT_EQ(gui().arrays->ReferencePoints().NumReferencePoints(), 1);
    ReferencePoint* reference = gui().arrays->ReferencePoints().GetReferencePoint(0);
    reference->EditDialogFields(reference->GetPosition(), 30.0f);
    reference->PressDialogOk();
    frames(2);

    // A head well with the tool's defaults.
    select("+WL");
    const auto wellAt = pixelOf({500.0, 250.0});
    clickAt(wellAt);
    ASSERT_EQ(gui().arrays->Wells().HeadWells().all.count, 1);
    gui().arrays->Wells().HeadWells().all[0]->PressDialogOk();
    frames(2);
    const std::complex<double> clicked = worldAt(wellAt.first, wellAt.second);

    ASSERT_TRUE(gui().view->Dialogs().m_solveDialog->StartSolve());
    frames(6);
    EXPECT_TRUE(consoleHas("ITERATION"));

    saveAs("first.dat");
    ASSERT_TRUE(fs::exists("first.dat"));
    const std::vector<std::string> first = fileLines("first.dat");
    // The "well" block holds the head well at the clicked point.
    bool wellWritten = false;
    for (std::size_t i = 0; i + 3 < first.size(); ++i) {
        if (first[i] != "well" || first[i + 2] != "  head") continue;
        std::istringstream fields(first[i + 3]);
        double x = 0.0;
        double y = 0.0;
        double head = 0.0;
        fields >> x >> y >> head;
        EXPECT_NEAR(x, clicked.real(), upp_);
        EXPECT_NEAR(y, clicked.imag(), upp_);
        EXPECT_EQ(head, 10.0);
        wellWritten = true;
    }
    EXPECT_TRUE(wellWritten);
    const FirstModelEngine built = FirstModelEngine::read();
    ASSERT_EQ(built.wells.size(), 1u);

    // A new run: the engine forgets the model and its reference point lies elsewhere.
    TempDir::write("reset.dat",
                   "aquifer\nlayer 1\nreset\nyes\nreturn\nreference\n100 200 10\nreturn\n");
    gui().view->OpenModelFile("reset.dat");
    frames(3);
    ENGNwlclear();
    delete gui().view;
    gui().view = nullptr;
    startOverWorld(-3500, -2000, 3500, 2000);
    ASSERT_EQ(FirstModelEngine::read().wells.size(), 0u);
    ASSERT_NE(FirstModelEngine::read().reference, built.reference);

    open("first.dat");
    const FirstModelEngine opened = FirstModelEngine::read();
    EXPECT_EQ(opened.base, -5.0);
    EXPECT_EQ(opened.porosity, 0.25);
    EXPECT_EQ(opened.thickness, 20.0);
    EXPECT_EQ(opened.permeability, 7.5);
    EXPECT_EQ(opened.reference, built.reference);
    EXPECT_EQ(opened.referenceHead, 30.0);
    EXPECT_EQ(opened.wells, built.wells);
    EXPECT_EQ(opened.wellHeads, built.wellHeads);

    saveAs("second.dat");
    expectSameScript(fileLines("second.dat"), first);
}

// The global aquifer's dialog refuses what the engine's AQUIFER menu refuses: a thickness of -5
// shows the reason and leaves the dialog open and the engine's layer as it was; 20 is taken.
TEST_F(FirstModelTest, TheGlobalAquiferDialogRefusesANegativeThickness) {
    takeTheTopOfOneLayer();
    auto engineLayer = [] {
        int layer = 1;
        double values[4] = {};
        int defined = 0;
        ENGNaqgetlayer(&layer, &values[0], &values[1], &values[2], &values[3], &defined);
        return std::make_pair(std::vector<double>(values, values + 4), defined);
    };
    const auto before = engineLayer();
    select("+AQ");
    clickAt(pixelOf({1000.0, 1000.0}));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    typeFields({"0", "0.3", "-5", "10"});
    clickLastRow("Global Aquifer Properties", 0.1f);
    EXPECT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_TRUE(popupActive("Global Aquifer Error"));
    EXPECT_EQ(InfAquifer_c::ErrorText(),
              "The thickness must be greater than 0.\n\nThe field \"Thickness\" holds the "
              "refused value; the dialog keeps what was typed.");
    EXPECT_EQ(engineLayer(), before);
    EXPECT_EQ(gui().arrays->Aquifers().GetInfAquifer(0)->GetThickness(), before.first[2]);
    clickLastRow("Global Aquifer Error", 0.1f);
    EXPECT_FALSE(popupActive("Global Aquifer Error"));
    InfAquifer_c::Fields().thickness = 20.0f;
    clickLastRow("Global Aquifer Properties", 0.1f);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    frames(2);
    EXPECT_EQ(engineLayer().first[2], 20.0);
    EXPECT_NE(engineLayer().second, 0);
}

}  // namespace
}  // namespace aem::test
