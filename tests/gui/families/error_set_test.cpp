// Objects in the error set that a push left out are not in the engine: when the engine's data of
// their family changes (a command typed in the console), the family's read-back rebuilds its
// lists from the engine and keeps them, in their lists, in the error set, with their data, and
// the engine takes them once their error is mended. An object the engine still holds when it
// goes into error is read back as the engine holds it, not twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/density_routines.h"
#include "gui/bridge/doublet_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/bridge/wellarea_routines.h"
#include "gui/density/density_objects.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/elements/doublet/doublet_objects.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/wellarea/wellarea_container.h"
#include "gui/elements/wellarea/wellarea_objects.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using Z = std::complex<double>;

int errorSetGeometryCount() {
    int n = 0;
    ENGNstsendnumstr(&n);
    return n;
}

std::vector<std::complex<double>> errorSetDoubletStarts() {
    std::vector<std::complex<double>> starts;
    for (int n = 1; n <= ENGNdbcount(); ++n) {
        int i = n, layer = 0, order = 0, over = 0;
        std::complex<double> start, end;
        ENGNdbsend(&i, &layer, &start, &end, &order, &over);
        starts.push_back(start);
    }
    return starts;
}

class ErrorSetReadBackTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        ENGNwlclear();
        ENGNwaclear();
        ENGNdbclear();
        ENGNvqclear();
        ENGNatclear();
        ENGNcureset();
        ENGNstclear();
        int off = 0;
        ENGNcusetsync(&off);
        ENGNstsetsync(&off);
        startOverWorld(-3500, -2000, 3500, 2000);
        gui().view->CloseAllWindows();
        frames(2);
    }
    void TearDown() override {
        const bool automatic = true;
        SetAutoDoublets(gui().values, &automatic);
        ViewTest::TearDown();
    }
    static void type(std::initializer_list<const char*> lines) {
        type(std::vector<std::string>(lines.begin(), lines.end()));
    }
    static void type(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        text += "switch\n  end\n";
        TempDir::write("typed.dat", text);
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
    }
    static Polygon_c* square(const char* key, std::complex<double> corner, double side) {
        const std::complex<double> nodes[] = {corner, corner + side,
                                              corner + std::complex<double>(side, side),
                                              corner + std::complex<double>(0, side)};
        Polygon_c* polygon = gui().arrays->Polygons().NewPolygon(nodes, 4, key);
        polygon->SetChanged();
        return polygon;
    }
    // The square P1 (-300, -300)-(300, 300) with an inhomogeneity of layer 1 and three typed
    // doublets: two on its sides, the last on nothing.
    // An inhomogeneity of layer 1 on the polygon, pushed.
    void inhomogeneity(Polygon_c* polygon, Z inside) {
        PolyAquifer_c* aquifer = gui().arrays->Aquifers().NewPolyAquifer();
        aquifer->PutPolygon(polygon);
        aquifer->Move(inside);
        aquifer->SetPermeabilityGiven(1);
        aquifer->SetPermeability(5.0);
        aquifer->SetChanged();
        frames(2);
    }
    // The square P1 (-300, -300)-(300, 300) carrying an inhomogeneity and three doublets typed
    // with the inhomogeneities' own generation off: two on its sides, the last on nothing.
    void typeDoubletModel() {
        const bool automatic = false;
        SetAutoDoublets(gui().values, &automatic);
        Polygon_c* polygon = square("P1", {-300, -300}, 600);
        frames(2);
        inhomogeneity(polygon, {10.0, 20.0});
        type({"doublet", "layer 1", "order 6", "controlpoints 24", "element", "-300 -300",
              "300 -300", "element", "300 -300", "300 300", "element", "1000.5 1000.25",
              "1200 1000", "return"});
        frames(1);
    }
    // A resistance VAREL typed on the square P1 (-1000, -1000)-(1000, 1000) at (100, 0), then set
    // to use aquitard data where there is none: the check puts it in the error set and the push
    // leaves it out. Null when it did not come so far.
    QVRes_c* varelInError() {
        square("P1", {-1000, -1000}, 2000);
        frames(2);
        type({"varel", "  layer 1", "  top", "  polygon P1", "  resistance",
              "  100 0 150 7.5 3 [first]", "  return"});
        frames(2);
        if (gui().arrays->Varels().ResistanceVAs().all.count != 1) return nullptr;
        QVRes_c* element = gui().arrays->Varels().ResistanceVAs().all[0];
        element->SetUseAquitardData(1);
        element->SetChanged();
        frames(2);
        return gui().arrays->IsInErrorSet(element) != 0 && ENGNqvcountres() == 0 ? element
                                                                                 : nullptr;
    }
    static bool holds(const WellKind<GivenWell_c>& kind, const GivenWell_c* well) {
        return kind.all.Find(well) >= 0;
    }
};

// An orphaned doublet left out of the push survives a doublet typed afterwards, keeps its ends
// and stays in the error set; an inhomogeneity whose side carries it adopts it and the next push
// hands it to the engine.
TEST_F(ErrorSetReadBackTest, AnOrphanDoubletSurvivesATypedDoublet) {
    typeDoubletModel();
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 3);
    Doublet_c* orphan = gui().arrays->Doublets().GetDoublet(2);
    gui().arrays->Doublets().GetDoublet(0)->SetChanged();
    frames(1);
    ASSERT_EQ(gui().arrays->IsInErrorSet(orphan), 1);
    ASSERT_EQ(ENGNdbcount(), 2);

    type({"doublet", "layer 1", "element", "-300 300", "-300 -300", "return"});
    frames(1);
    EXPECT_EQ(ENGNdbcount(), 3);
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 4);
    EXPECT_EQ(gui().arrays->Doublets().GetDoublet(2), orphan);
    EXPECT_EQ(orphan->GetStart(), std::complex<double>(1000.5, 1000.25));
    EXPECT_EQ(orphan->GetEnd(), std::complex<double>(1200.0, 1000.0));
    EXPECT_EQ(gui().arrays->IsInErrorSet(orphan), 1);

    const std::complex<double> nodes[] = {
        {1000.5, 1000.25}, {1200, 1000}, {1200, 1200}, {1000.5, 1200}};
    Polygon_c* under = gui().arrays->Polygons().NewPolygon(nodes, 4, "P2");
    under->SetChanged();
    frames(2);
    inhomogeneity(under, {1100.0, 1100.0});
    orphan->SetChanged();
    frames(2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(orphan), 0);
    EXPECT_EQ(gui().arrays->Doublets().NumDoublets(), 4);
    EXPECT_THAT(errorSetDoubletStarts(),
                ::testing::Contains(std::complex<double>(1000.5, 1000.25)));
    EXPECT_EQ(ENGNdbcount(), 4);
}

// A doublet that goes into error while the engine still holds it (the check after a console
// command) is read back in place with the others: the container does not hold it twice.
TEST_F(ErrorSetReadBackTest, ADoubletTheEngineHoldsIsReadBackOnce) {
    typeDoubletModel();
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 3);
    ASSERT_EQ(ENGNdbcount(), 3);
    EXPECT_EQ(gui().arrays->Doublets().CheckOrphanDoublets(0), 1);
    type({"doublet", "layer 1", "element", "-300 300", "-300 -300", "return"});
    frames(1);
    EXPECT_EQ(ENGNdbcount(), 4);
    EXPECT_EQ(gui().arrays->Doublets().NumDoublets(), 4);
}

// The string past the engine's limit of 250 string geometries is left out of the push; a change
// of the engine's strings rebuilds them: the string stays, with its element, in the error set;
// once another string is deleted it fits and the push hands it over.
TEST_F(ErrorSetReadBackTest, AStringPastTheLimitSurvivesARebuildOfTheStrings) {
    for (int i = 0; i < 251; ++i) {
        const double y = 2.0 * i;
        CurviString_c* s = gui().arrays->Curvilinear().NewCurviString();
        auto* e = new CurviElement_c(Z(0, y), &gui().arrays->Curvilinear().Host());
        e->SetPoints(Z(0, y), Z(0.5, y), Z(1, y), 1.0);
        s->AppendElement(e);
    }
    gui().view->Values()->SetChanged(kind::kCurvilinear);
    CurviString_c* last = gui().arrays->Curvilinear().GetCurviString(250);
    frames(1);
    ASSERT_EQ(gui().arrays->IsInErrorSet(last), 1);
    ASSERT_EQ(errorSetGeometryCount(), 250);

    // The engine's strings changed (as after a command of its STRING menu).
    int on = 1;
    ENGNstsetsync(&on);
    frames(1);
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 251);
    EXPECT_EQ(gui().arrays->Curvilinear().GetCurviString(250), last);
    ASSERT_EQ(last->NumElements(), 1);
    EXPECT_EQ(last->GetElement(0)->GetNode1(), Z(0, 500));
    EXPECT_EQ(gui().arrays->IsInErrorSet(last), 1);

    gui().arrays->Curvilinear().DeleteCurviString(gui().arrays->Curvilinear().GetCurviString(0));
    gui().view->Values()->SetChanged(kind::kCurvilinear);
    frames(1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(last), 0);
    EXPECT_EQ(errorSetGeometryCount(), 250);
    EXPECT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 250);
}

// A well-area sequence without the aquitard data it needs is left out of the push; a well typed
// afterwards makes the wells and well areas read back, and a typed polygon the polygons: the
// sequence stays on its well in the error set, not handed over; with aquitard points typed where
// it needs them the next push hands it to the engine.
TEST_F(ErrorSetReadBackTest, AWellAreaSequenceInErrorSurvivesATypedWell) {
    Polygon_c* polygon = square("P1", {-300, -300}, 600);
    type({"well", "given", "10 20 100 0.5 [W1]", "return"});
    frames(2);
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    GivenWell_c* well = gui().arrays->Wells().GivenWells().all[0];
    WellAreaContainer_c& wellAreas = gui().arrays->WellAreas();
    Warel_c* first = wellAreas.NewWarel();
    first->SetLayer(1);
    first->SetTop(1);
    first->PutPolygon(polygon);
    ASSERT_TRUE(wellAreas.AttachWarel(*well, first, 1));
    gui().view->Values()->SetChanged(kind::kWellArea);
    frames(2);
    ASSERT_TRUE(wellAreas.HasWarelError(*well));
    ASSERT_EQ(ENGNwanelements(), 0);

    type({"well", "given", "300 400 6 0.25 [W2]", "return"});
    frames(2);
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 2);
    ASSERT_TRUE(holds(gui().arrays->Wells().GivenWells(), well));
    EXPECT_EQ(wellAreas.GetWarelSequence(*well), first);
    EXPECT_EQ(first->GetWell(), well);
    EXPECT_EQ(first->GetPolygon(), polygon);
    EXPECT_TRUE(wellAreas.HasWarelError(*well));
    EXPECT_EQ(first->IsModified(), 1);

    // Every polygon object is made anew: the element joins the new polygon of its key.
    type({"polygon", "input P3", "5000 5000", "5100 5000", "5100 5100", "return"});
    frames(2);
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 2);
    EXPECT_EQ(wellAreas.GetWarelSequence(*well), first);
    ASSERT_NE(first->GetPolygon(), nullptr);
    EXPECT_STREQ(first->GetPolygon()->GetKey(), "P1");
    EXPECT_GE(gui().arrays->Polygons().GetPolygonIndex(first->GetPolygon()), 0);
    EXPECT_TRUE(wellAreas.HasWarelError(*well));

    // The aquitard data it needs, typed: the next push hands the sequence to the engine.
    type({"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.5", "50 50 100 [R]",
          "fhead", "60 60 7.5 [H]", "return"});
    frames(2);
    gui().view->Values()->SetChanged(kind::kWellArea);
    frames(2);
    EXPECT_EQ(ENGNwanelements(), 1);
    ASSERT_TRUE(wellAreas.HasWarels(*well));
    EXPECT_FALSE(wellAreas.HasWarelError(*well));
    EXPECT_EQ(wellAreas.GetWarelSequence(*well)->GetBoundary(), 1);
}

// A VAREL whose aquitard settings cannot be met is left out of the push. A VAREL typed afterwards,
// and then a polygon typed (the engine's polygons are read back and every polygon object is made
// anew), keep it with its values in the error set, on the new polygon of its key; mended, the
// push hands it to the engine.
TEST_F(ErrorSetReadBackTest, AVarelInErrorSurvivesTypedVarelsAndPolygons) {
    QVRes_c* element = varelInError();
    ASSERT_NE(element, nullptr);

    type({"varel", "  layer 1", "  top", "  polygon P1", "  resistance",
          "  -100 0 250 8.5 4 [typed]", "  return"});
    frames(2);
    EXPECT_EQ(ENGNqvcountres(), 1);
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 2);
    auto kept = [&] {
        ASSERT_GE(gui().arrays->Varels().ResistanceVAs().all.Find(element), 0);
        EXPECT_EQ(element->GetPosition(), Z(100.0, 0.0));
        EXPECT_EQ(element->GetResistance(), 150.0);
        EXPECT_STREQ(element->GetLabel(), "[first]");
        EXPECT_EQ(gui().arrays->IsInErrorSet(element), 1);
        ASSERT_NE(element->GetPolygon(), nullptr);
        EXPECT_STREQ(element->GetPolygon()->GetKey(), "P1");
        EXPECT_GE(gui().arrays->Polygons().GetPolygonIndex(element->GetPolygon()), 0);
    };
    kept();

    type({"polygon", "input P3", "5000 5000", "5100 5000", "5100 5100", "return"});
    frames(2);
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 2);
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 2);
    kept();
    EXPECT_EQ(ENGNqvcountres(), 1);

    element->SetUseAquitardData(0);
    element->SetChanged();
    frames(2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(element), 0);
    EXPECT_EQ(ENGNqvcountres(), 2);
}

// An AREL in the error set is pushed all the same: a read-back brings it from the engine as it
// brings the others, and the container does not hold it twice.
TEST_F(ErrorSetReadBackTest, AnArelInErrorComesBackFromTheEngineOnce) {
    square("P1", {-1000, -1000}, 2000);
    frames(2);
    type({"arel", "  layer 1", "  top", "  resistance", "  1400 200", "  1900 200", "  1900 700",
          "  1400 700", "  100 2 3 [A]", "  return"});
    frames(2);
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    QVRes_c* arel = gui().arrays->Varels().ResistanceVAs().all[0];
    ASSERT_TRUE(arel->IsAREL());
    // The check before the push puts it in the error set: an AREL takes no aquitard data.
    arel->SetUseAquitardData(1);
    arel->SetChanged();
    frames(2);
    ASSERT_EQ(gui().arrays->IsInErrorSet(arel), 1);
    ASSERT_EQ(ENGNarnresistance(), 1);

    type({"varel", "  layer 1", "  top", "  polygon P1", "  resistance", "  100 0 150 7.5 3 [V]",
          "  return"});
    frames(2);
    EXPECT_EQ(ENGNqvcountres(), 1);
    EXPECT_EQ(ENGNarnresistance(), 1);
    EXPECT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 2);
    EXPECT_EQ(gui().arrays->AreaSinks().NumResistanceArels(), 1);
}

// One kind of point object that a push leaves out while it is in error: held there (as while it
// is dragged, under the edit tool's pressed button or while its dialog is open) after a move.
struct PointCase {
    const char* name;
    std::vector<std::string> first;   // typed: the object that goes into error
    std::vector<std::string> second;  // typed afterwards: the engine's data of the kind change
    std::function<int()> count;
    std::function<Point_c*(int)> at;
    std::function<int()> engineCount;
};

template <typename T, int Slots>
std::function<Point_c*(int)> kindAt(KindLists<T, Slots>& kind) {
    return [&kind](int i) -> Point_c* { return kind.all[i]; };
}

// For every kind: left out after the move, the object survives the read-back that a typed object
// of its kind brings, in its list, where it was moved, with its label, in the error set, and the
// typed object comes as another object; out of the error set the next push hands both over.
TEST_F(ErrorSetReadBackTest, PointObjectsLeftOutSurviveATypedObjectOfTheirKind) {
    square("P1", {-1000, -1000}, 2000);
    frames(2);
    ArrayContainer_c& a = *gui().arrays;
    const PointCase cases[] = {
        {"given well",
         {"well", "given", "10 20 5 0.5 [A]", "return"},
         {"well", "given", "300 400 6 0.25 [B]", "return"},
         [&] { return a.Wells().GivenWells().all.count; },
         kindAt(a.Wells().GivenWells()),
         [] { return ENGNwlngiven(); }},
        {"head well",
         {"well", "head", "10 20 12 0.5 [A]", "return"},
         {"well", "head", "300 400 13 0.25 [B]", "return"},
         [&] { return a.Wells().HeadWells().all.count; },
         kindAt(a.Wells().HeadWells()),
         [] { return ENGNwlnhead(); }},
        {"Theis well",
         {"well", "twell", "10 20 [A]", "1 0.3 0 0.2", "return"},
         {"well", "twell", "300 400 [B]", "2 0.3 0 0.2", "return"},
         [&] { return a.Wells().TheissWells().all.count; },
         kindAt(a.Wells().TheissWells()),
         [] { return ENGNwlntransient(); }},
        {"density point",
         {"vdens", "layer 1", "input", "100.125 -200.5 -10.25 1025.5", "return"},
         {"vdens", "layer 1", "input", "0.1 0.7 -3.3 1001.1", "return"},
         [&] { return a.DensityPoints().NumDensityPoints(); },
         [&](int i) -> Point_c* { return a.DensityPoints().GetDensityPoint(i); },
         [] { return ENGNvqnpoints(); }},
        {"resistance aquitard point",
         {"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.5", "10 20 1234.5 [A]",
          "return"},
         {"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.5", "-10 -20 99.5 [B]",
          "return"},
         [&] { return a.Aquitards().ResistanceATs().all.count; },
         kindAt(a.Aquitards().ResistanceATs()),
         [] { return ENGNatnresistance(); }},
        {"head aquitard point",
         {"atard", "layer 1", "top", "polygon P1", "fhead", "-500 -400 7.5 [A]", "return"},
         {"atard", "layer 1", "top", "polygon P1", "fhead", "-600 -500 8.5 [B]", "return"},
         [&] { return a.Aquitards().HeadATs().all.count; },
         kindAt(a.Aquitards().HeadATs()),
         [] { return ENGNatnhead(); }},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.first);
        frames(2);
        ASSERT_EQ(c.count(), 1);
        ASSERT_EQ(c.engineCount(), 1);
        Point_c* object = c.at(0);
        const std::string label = object->GetLabel();
        object->MarkError();
        object->Move({30.0, 40.0});
        object->SetChanged();
        frames(2);
        EXPECT_EQ(c.engineCount(), 0);

        type(c.second);
        frames(2);
        EXPECT_EQ(c.engineCount(), 1);
        ASSERT_EQ(c.count(), 2);
        const int kept = c.at(0) == object ? 0 : 1;
        ASSERT_EQ(c.at(kept), object);
        EXPECT_EQ(object->GetPosition(), Z(30.0, 40.0));
        EXPECT_EQ(object->GetLabel(), label);
        EXPECT_EQ(a.IsInErrorSet(object), 1);
        EXPECT_NE(c.at(1 - kept)->GetPosition(), Z(30.0, 40.0));

        object->ClearError();
        object->SetChanged();
        frames(2);
        EXPECT_EQ(c.engineCount(), 2);
        EXPECT_EQ(c.count(), 2);
    }
}

// An inhomogeneity held in error (as while its dialog is open) with a new value is left out of
// the push; a polygon typed afterwards makes every polygon object anew: the inhomogeneity stays,
// with its value, in the error set, on the new polygon of its key; mended, the push hands it over.
TEST_F(ErrorSetReadBackTest, AnInhomogeneityInErrorSurvivesATypedPolygon) {
    Polygon_c* polygon = square("P1", {-300, -300}, 600);
    frames(2);
    inhomogeneity(polygon, {10.0, 20.0});
    ASSERT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 1);
    PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(0);
    ASSERT_GE(ENGNaqnpoints(), 1);
    aquifer->MarkError();
    aquifer->SetPermeability(7.0);
    aquifer->SetChanged();
    frames(2);
    ASSERT_EQ(ENGNaqnpoints(), 0);

    type({"polygon", "input P3", "5000 5000", "5100 5000", "5100 5100", "return"});
    frames(2);
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 2);
    ASSERT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 1);
    EXPECT_EQ(gui().arrays->Aquifers().GetPolyAquifer(0), aquifer);
    EXPECT_EQ(aquifer->GetPermeability(), 7.0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(aquifer), 1);
    ASSERT_NE(aquifer->GetPolygon(), nullptr);
    EXPECT_STREQ(aquifer->GetPolygon()->GetKey(), "P1");
    EXPECT_GE(gui().arrays->Polygons().GetPolygonIndex(aquifer->GetPolygon()), 0);

    aquifer->ClearError();
    aquifer->SetChanged();
    frames(2);
    EXPECT_GE(ENGNaqnpoints(), 1);
    EXPECT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 1);
}

// What the engine no longer holds goes, kept objects included: a VAREL held in error goes with
// its polygon when the engine's polygons are reset, and nothing of it is pushed later.
TEST_F(ErrorSetReadBackTest, AVarelInErrorGoesWithItsPolygon) {
    QVRes_c* element = varelInError();
    ASSERT_NE(element, nullptr);

    type({"polygon", "reset", "yes", "return"});
    frames(2);
    EXPECT_EQ(gui().arrays->Polygons().NumPolygons(), 0);
    EXPECT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 0);
    EXPECT_EQ(gui().arrays->ErrorSetCount(), 0);
    gui().view->Values()->SetChanged(kind::kVarel);
    frames(2);
    EXPECT_EQ(ENGNqvcountres(), 0);
}

// A reset of the whole model in the console takes the objects held in error with the rest.
TEST_F(ErrorSetReadBackTest, AModelResetTakesTheObjectsInErrorWithTheRest) {
    square("P1", {-1000, -1000}, 2000);
    frames(2);
    type({"well", "given", "10 20 5 0.5 [A]", "return"});
    type({"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.5", "10 20 1234.5 [A]",
          "return"});
    type({"vdens", "layer 1", "input", "100.125 -200.5 -10.25 1025.5", "return"});
    frames(2);
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    ASSERT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 1);
    for (Point_c* object :
         std::initializer_list<Point_c*>{gui().arrays->Wells().GivenWells().all[0],
                                         gui().arrays->Aquitards().ResistanceATs().all[0],
                                         gui().arrays->DensityPoints().GetDensityPoint(0)}) {
        object->MarkError();
        object->Move({30.0, 40.0});
        object->SetChanged();
    }
    frames(2);
    ASSERT_EQ(ENGNwlngiven(), 0);

    type({"reset", "yes"});
    frames(3);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all.count, 0);
    EXPECT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 0);
    EXPECT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 0);
    EXPECT_EQ(gui().arrays->ErrorSetCount(), 0);
}

// A VAREL in the error set can be deleted: it leaves the set without being drawn any more.
TEST_F(ErrorSetReadBackTest, AVarelInErrorCanBeDeleted) {
    QVRes_c* element = varelInError();
    ASSERT_NE(element, nullptr);
    gui().arrays->SelectElement(element);
    gui().arrays->DeleteSelected();
    frames(2);
    EXPECT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 0);
    EXPECT_EQ(gui().arrays->ErrorSetCount(), 0);
}

}  // namespace
}  // namespace aem::test
