// The check menus of the aquifer model: reference points, aquifer properties, superblock boxes
// and polygons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/check/aquifer_check.h"
#include "engine/model/superblock.h"
#include "tests/check/check_fixture.h"

namespace zyfon::test {
namespace {

// --- Reference ----------------------------------------------------------------------------------

using ReferenceCheck = CheckTest;

// The constants are written by hand instead of being solved for, so the test covers only the
// conversion from potential to head and the listing.
TEST_F(ReferenceCheck, ComputedHeadMeetsTheGivenHeadAtEachLayer) {
    // Confined layers k = 10, H = 10: Phi = 100 h - 500 at base 0, 100 (h + 20) - 500 at -20.
    aqputlayer(1, 0.0, 10.0, 10.0, 0.3, kTrue);
    aqputlayer(2, -20.0, 10.0, 10.0, 0.3, kTrue);
    // Arguments are the layer, the given head and the reference point; the check prints that head
    // under MEAS.HEAD.
    rfput(1, 20.0, {1000.0, 50.0}, kTrue);
    rfput(2, 15.0, {-30.0, 0.0}, kTrue);
    // These are the potentials that belong to the given heads: 100 * 20 - 500 = 1500 in layer 1
    // and 100 * (15 + 20) - 500 = 3000 in layer 2. No other flow is added, so the computed heads
    // come back as 20 and 15.
    QvRf.constant[1] = 1500.0f;
    QvRf.constant[2] = 3000.0f;
    // The unknown word zz must not end the menu; return then leaves the reference check and ret
    // leaves CHECK.
    const auto r = check({"ref", "cont", "cons", "zz", "return", "ret"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=CHECK               Level=2    Routine=REFERENCE "
                                  "CHECK   ///\n<CONTROL><CONSTANTS><RETURN>\n"));
    EXPECT_THAT(r.text, HasSubstr("cont\nREFERENCE CONTROL:\n"
                                  "LAYER       X           Y         CALC.HEAD    MEAS.HEAD\n"
                                  "   1    1.00000E+03  5.00000E+01  2.00000E+01  2.00000E+01\n"
                                  "   2   -3.00000E+01  0.00000E+00  1.50000E+01  1.50000E+01\n"));
    EXPECT_THAT(r.text, HasSubstr("cons\nLAYER   1      CONSTANT  1.500000E+03\n"
                                  "LAYER   2      CONSTANT  3.000000E+03\n"));
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL COMMAND IN REFERENCE CHECK+++"));
    // The main menu after the echoed ret shows that both levels were left in order.
    EXPECT_THAT(r.text, HasSubstr("ret\n\\\\\\ Main Menu"));
}

// --- Aquifer ------------------------------------------------------------------------------------

using AquiferCheck = CheckTest;

TEST_F(AquiferCheck, GlobalPropertiesOfTheMenuLayer) {
    aqputlayer(1, 0.0, 10.0, 10.0, 0.3, kTrue);
    // The arguments run base, conductivity, thickness, porosity, whereas the listing prints
    // conductivity, thickness, base, porosity. Four different values make a swapped column
    // visible.
    aqputlayer(3, -50.0, 2.5, 20.0, 0.25, kTrue);
    const auto r = check({"aqui", "glob", "layer 1", "glob", "avthick"});
    // No layer command comes before this header, so layer 3, the one written last, is the layer
    // the menu opens with.
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  MODULE=CHECK; LAYER=   3   LEVEL=2    ROUTINE=AQUIFER "
                                  "CHECK     ///\n"
                                  "<SUMMARY><LAYER>(NR)<POLYGON>(KEY)<GLOBAL><AVTHICK><RETURN>\n"));
    EXPECT_THAT(r.text, HasSubstr("glob\nGLOBAL PROPERTIES FOR LAYER    3\n"
                                  "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY\n"
                                  "  2.50000E+00  2.00000E+01 -5.00000E+01  2.50000E-01\n"));
    // The second glob follows the layer command and must report layer 1.
    EXPECT_THAT(r.text, HasSubstr("GLOBAL PROPERTIES FOR LAYER    1\n"));
    EXPECT_THAT(errors(r), ElementsAre("+++illegal command in aquifer-check++"));
}

TEST_F(AquiferCheck, PolygonEntriesAndUnknownKeys) {
    const int outer = pushPolygon(rectangle(0, 0, 100, 100), "big");
    pushPolygon(rectangle(10, 10, 20, 20), "small");
    pushPolygon(rectangle(50, -50, 150, 50), "cross");
    // A polygon has no aquifer properties by itself. It gets an entry in a layer, and property
    // points are then attached to that entry.
    const int entry = aqaddpolygon(1, outer);
    aqaddpoint(kPointConductivity, 1, entry, 25.0, {1, 1});
    aqaddpoint(kPointBase, 1, entry, -4.0, {1, 1});
    // Points are counted from 1 in the order they were added, so index 2 is the base point. Its
    // label is printed behind the value, while the unlabelled conductivity line ends at its
    // number.
    QvAq.points[2].label.assign("[B1]");
    const auto r = check({"aqui", "poly big", "poly small", "poly none", "poly", "poly Xinf"});
    // Only the two properties that have a point in the entry are listed; thickness and porosity do
    // not appear.
    EXPECT_THAT(r.text, HasSubstr("poly big\nPOLY NR    1 HYDR. COND.   2.50000D+01\n"
                                  "POLY NR    1 BASE ELEV.   -4.00000D+00" +
                                  std::string(16, ' ') + "[B1]\n"));
    // A polygon without an entry, and the outer domain, show the global properties.
    EXPECT_THAT(r.text, HasSubstr("poly small\nGLOBAL PROPERTIES FOR LAYER    1\n"));
    EXPECT_THAT(r.text, HasSubstr("poly Xinf\nGLOBAL PROPERTIES FOR LAYER    1\n"));
    // A key that is not found gives two messages, first the key and then the parameter error. The
    // key is printed in a field of 32 characters: none plus 28 blanks, or 32 blanks when the key
    // is missing.
    EXPECT_THAT(errors(r),
                ElementsAre("+++POLYGON WITH KEY none" + std::string(28, ' ') + " NOT FOUND+++",
                            "+++illegal or missing parameters in aquifer-check+++",
                            "+++POLYGON WITH KEY " + std::string(32, ' ') + " NOT FOUND+++",
                            "+++illegal or missing parameters in aquifer-check+++"));
}

TEST_F(AquiferCheck, TestTellsHowTwoPolygonsLie) {
    // Polygon numbers follow the order of these calls, 1 to 4, and the answers below use the
    // numbers instead of the keys. Small lies wholly within big, cross overlaps a corner of big,
    // and far is apart from it.
    pushPolygon(rectangle(0, 0, 100, 100), "big");
    pushPolygon(rectangle(10, 10, 20, 20), "small");
    pushPolygon(rectangle(50, -50, 150, 50), "cross");
    pushPolygon(rectangle(500, 500, 600, 600), "far");
    const auto r = check({"aqui", "test small big", "test big cross", "test big far",
                          "test big big", "test big nothing"});
    // The polygon named first is the one reported as inside, so the order of the keys matters.
    EXPECT_THAT(lineAfter(r, "test small big"), "polygon      2 inside polygon      1");
    EXPECT_THAT(lineAfter(r, "test big cross"), "polygon      1 intersects with polygon      3");
    EXPECT_THAT(lineAfter(r, "test big far"), "polygons      1 and      4 have no common points");
    EXPECT_THAT(lineAfter(r, "test big big"), "polygons      1 and      1 have no common points");
    // Only the line with an unknown key is an error; the other four are answered.
    EXPECT_THAT(errors(r), ElementsAre("+++illegal command in aquifer-check++"));
}

TEST_F(AquiferCheck, LayerRaisesTheLayersInUse) {
    // The layer number is cut to the highest allowed, 6, instead of being refused.
    const auto r = check({"aqui", "layer 8"});
    // The message is split over two printed lines, and errors() returns them as two elements.
    EXPECT_THAT(errors(r),
                ElementsAre("+++LAYER NUMBER MUST BE LESS THAN  7", ": IT IS SET TO  6 NOW+++"));
    EXPECT_THAT(r.text, HasSubstr("LAYER=   6   LEVEL=2"));
    // Choosing a layer in the check changes the model: the number of layers in use follows the cut
    // value 6, not the 8 that was typed.
    EXPECT_EQ(aqnlayers(), 6);
}

TEST_F(AquiferCheck, SummaryOfLayersAndEntries) {
    aqputlayer(1, 0.0, 10.0, 10.0, 0.3, kTrue);
    const int big = pushPolygon(rectangle(0, 0, 100, 100), "big");
    const int small = pushPolygon(rectangle(10, 10, 20, 20), "small");
    // Big gets two conductivity points, small gets one conductivity and one porosity point. The
    // summary counts domains, not points, so it must show 2 for conductivity, although there are
    // three points, and 1 for porosity.
    const int e1 = aqaddpolygon(1, big);
    const int e2 = aqaddpolygon(1, small);
    aqaddpoint(kPointConductivity, 1, e1, 25.0, {});
    aqaddpoint(kPointConductivity, 1, e1, 26.0, {});
    aqaddpoint(kPointConductivity, 1, e2, 5.0, {});
    aqaddpoint(kPointPorosity, 1, e2, 0.1, {});
    const auto r = check({"aqui", "summ"});
    EXPECT_THAT(r.text, HasSubstr("summ\nAQUIFER SUMMARY:\nGLOBAL PROPERTIES:\n"
                                  "LAYER BASE ELEV.   THICKNESS    HYDR. COND.  POROSITY\n"
                                  "   1  0.00000D+00  1.00000D+01  1.00000D+01  3.00000D-01\n"
                                  "TOTAL NUMBER OF POLYGONS:      2\n"
                                  "NR OF DOMAINS WITH HYDRAULIC CONDUCTIVITY DEFINED:      2\n"
                                  "NR OF DOMAINS WITH THICKNESS DEFINED:                   0\n"
                                  "NR OF DOMAINS WITH BASE ELEVATION DEFINED:              0\n"
                                  "NR OF DOMAINS WITH POROSITY DEFINED:                    1\n"));
}

// --- Superblocks --------------------------------------------------------------------------------

class SuperblockCheck : public CheckTest {
  protected:
    // Boxes over the window from the origin to (x2, y2), nx of them across; the layout's status.
    static int layOutBoxes(float x2, float y2, int nx) {
        // The window and the number of columns go into the shared QvSb, which sblayout reads, so
        // they must be set before the call. The tests assert a status of 0 before they rely on the
        // boxes.
        QvSb.x1 = 0.0f;
        QvSb.y1 = 0.0f;
        QvSb.x2 = x2;
        QvSb.y2 = y2;
        QvSb.nx = nx;
        int status = 0;
        sblayout(status);
        return status;
    }
};

TEST_F(SuperblockCheck, CentresNeedARangeAndTheRangeIsKept) {
    // The first cent must come before any range is set. The end of rang 1 5 is then cut to the one
    // block there is, and the second cent lists it.
    auto r = check({"supe", "cent", "rang 1 5", "cent"});
    EXPECT_THAT(errors(r), ElementsAre("+++YOU MUST SET THE RANGE FIRST+++",
                                       "+++END ADDRESS OUT OF RANGE, THERE ARE      1 BLOCKS"));
    EXPECT_THAT(lineAfter(r, "cent", 1), HasSubstr("+++YOU MUST SET THE RANGE FIRST+++"));
    // Without boxes only the outside pseudo-box exists.
    EXPECT_THAT(r.text, HasSubstr("BOX NUMBER:    1 CENTER COORDINATES: "));
    // A new check without rang still lists box 1, so the range outlives the check that set it.
    r = check({"supe", "cent"});
    EXPECT_THAT(r.text, HasSubstr("cent\nBOX NUMBER:    1 CENTER COORDINATES: "));
    EXPECT_THAT(errors(r), IsEmpty());
}

TEST_F(SuperblockCheck, BoxesOfALaidOutWindow) {
    // Four columns over a width of 40 make boxes of 10, and the height of 20 then takes two rows.
    // With the outside pseudo-box the total is 4 * 2 + 1 = 9.
    ASSERT_EQ(layOutBoxes(40.0f, 20.0f, 4), 0);
    const auto r = check({"supe", "summ", "rang 6 7", "cent", "rang 3", "cent", "rang 0", "cent",
                          "rang 12", "cent", "box 25 5", "box 500 5", "box"});
    EXPECT_THAT(r.text,
                HasSubstr("\\\\\\  Module=CHECK; Layer=   1 Level=2 Routine=SUPERBLOCK-CHECK"
                          "       ///\n"
                          "<SUMMARY><RANGE>(START BOX NR)[END BOX NR]<CENTERS><BOX>(X,Y)"
                          "<LAYER>(N)\n<AQUIFER><RETURN>\n"));
    EXPECT_THAT(r.text, HasSubstr("summ\nBOX COORDINATES; LOWER LEFT CORNER :\n"
                                  "X=   0.00000E+00 Y=   0.00000E+00\nUPPER RIGHT CORNER :\n"
                                  "X=   4.00000E+01 Y=   2.00000E+01\n"
                                  "NUMBER OF BOXES IN X-DIRECTION                =        4\n"
                                  "NUMBER OF BOXES IN Y-DIRECTION                =        2\n"
                                  "TOTAL NUMBER OF BOXES (INCLUDING INFINITY BOX)=        9\n"
                                  "BOX WIDTH                                     =   1.00000E+01\n"
                                  "TOLERANCE                                     = "));
    // Box 6 is the second of the upper row: centre (15, 15).
    EXPECT_THAT(lineAfter(r, "cent"),
                "BOX NUMBER:    6 CENTER COORDINATES:   1.50000E+01  1.50000E+01");
    // The range 6 to 7 includes its end. Box 7 is the third of the upper row, centred at (25, 15).
    EXPECT_THAT(lineAfter(r, "cent", 2),
                "BOX NUMBER:    7 CENTER COORDINATES:   2.50000E+01  1.50000E+01");
    EXPECT_THAT(r.text, HasSubstr("rang 3\n"));
    // With a single number the listing starts at that box. Boxes are numbered along the rows from
    // the lower left, so box 3 is centred at (25, 5).
    EXPECT_THAT(r.text,
                HasSubstr("BOX NUMBER:    3 CENTER COORDINATES:   2.50000E+01  5.00000E+00"));
    // The whole menu header is matched so that two headers around a cent command prove that
    // nothing was printed in between.
    const std::string header =
        "\\\\\\  Module=CHECK; Layer=   1 Level=2 Routine=SUPERBLOCK-CHECK       ///\n"
        "<SUMMARY><RANGE>(START BOX NR)[END BOX NR]<CENTERS><BOX>(X,Y)<LAYER>(N)\n"
        "<AQUIFER><RETURN>\n";
    // The start 0 gives no message, but the cent that follows lists nothing.
    EXPECT_THAT(r.text, HasSubstr("rang 0\n" + header + "cent\n" + header)) << "an empty range";
    // A start beyond the last block is reported, and the following cent lists nothing; the earlier
    // range is not used again.
    EXPECT_THAT(r.text,
                HasSubstr("rang 12\n+++START ADDRESS OUT OF RANGE, THERE ARE      9 BLOCKS\n" +
                          header + "cent\n" + header));
    EXPECT_THAT(errors(r), ElementsAre("+++START ADDRESS OUT OF RANGE, THERE ARE      9 BLOCKS",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN SUPERBLOCK-CHECK+++"));
    // x = 25 falls in the third column and y = 5 in the lower row, hence box 3.
    EXPECT_THAT(lineAfter(r, "box 25 5"), "X=   2.50000E+01 Y=   5.00000E+00 BOX NUMBER=      3");
    // A point outside the window belongs to the pseudo-box, which has the last number, 9.
    EXPECT_THAT(lineAfter(r, "box 500 5"), "X=   5.00000E+02 Y=   5.00000E+00 BOX NUMBER=      9");
    // Without coordinates the previous point is used again, besides the parameter error expected
    // above.
    EXPECT_THAT(lineAfter(r, "box"), "X=   5.00000E+02 Y=   5.00000E+00 BOX NUMBER=      9");
}

TEST_F(SuperblockCheck, AKeptRangeListsOnlyTheBoxesThereAre) {
    ASSERT_EQ(layOutBoxes(40.0f, 20.0f, 4), 0);
    // This range is valid for the nine blocks present now, and it stays in force when the layout
    // below is replaced.
    check({"supe", "rang 2 9"});
    // Fewer boxes now: one box and the outside pseudo-box.
    ASSERT_EQ(layOutBoxes(10.0f, 10.0f, 1), 0);
    // Confirms that the outside pseudo-box is now number 2, the highest block there is.
    ASSERT_EQ(sboutside(), 2);
    const auto r = check({"supe", "cent"});
    // The kept range 2 to 9 is cut to 2 to 2 when it is listed. The menu header on the next line
    // shows that no entries of the old layout follow.
    EXPECT_THAT(lineAfter(r, "cent"), HasSubstr("BOX NUMBER:    2 CENTER COORDINATES: "));
    EXPECT_THAT(lineAfter(r, "cent", 2), HasSubstr("\\\\\\  Module=CHECK"));
}

// --- Polygons -----------------------------------------------------------------------------------

using PolygonCheck = CheckTest;

TEST_F(PolygonCheck, RangesOutsideThePolygonsAreRefused) {
    // With no polygons even number 1 is out of range; the message takes two lines, hence two
    // elements.
    auto r = check({"poly", "poly 1"});
    EXPECT_THAT(errors(r), ElementsAre("+++START NUMBER OUT OF RANGE; THERE ARE ONLY",
                                       "        0 POLYGONS+++"));
    pushPolygon(rectangle(0, 0, 10, 10), "a");
    pushPolygon({{0, 0}, {4, 0}, {0, 3}}, "tri");
    // Unlike the superblock range, an end number beyond the last polygon is refused, not cut. The
    // other lines cover a reversed range, a missing number and a word in place of a number.
    r = check({"poly", "poly 1 5", "poly 2 1", "poly", "poly x"});
    EXPECT_THAT(errors(r),
                ElementsAre("+++END NUMBER OUT OF RANGE, THERE ARE ONLY", "        2 POLYGONS+++",
                            "+++NEGATIVE RANGE; THE SECOND NUMBER MUST BE LARGER THAN THE FIRST+++",
                            "+++ILLEGAL OR MISSING PARAMETERS IN POLYGON-CHECK+++",
                            "+++ILLEGAL COMMAND IN POLYGON-CHECK++"));
    // None of the refused lines may print even part of a listing.
    EXPECT_THAT(r.text, Not(HasSubstr("POLYGON NUMBER")));
}

TEST_F(PolygonCheck, NodesLabelsAndAngles) {
    pushPolygon(rectangle(0, 0, 10, 10), "a");
    pushPolygon({{0, 0}, {4, 0}, {0, 3}}, "tri");
    // The pointer table leads from polygon 2, node 1 to that node's place in the label array. The
    // label is 16 characters, filled up with blanks that the listing does not print.
    qvbn().label[qvbn().pointer[2][1]] = {'[', 'N', '1', ']', ' ', ' ', ' ', ' ',
                                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // The triangle is listed before the rectangle, and the search for its angles below depends on
    // that order.
    const auto r = check({"poly", "poly 2", "poly 0 1"});
    EXPECT_THAT(r.text,
                HasSubstr("\\\\\\  Module=CHECK; Layer=   1  Level=    2 Routine=POLYGGON CHECK   "
                          "///\n<SUMMARY><POLYGON>(NR1)[NR2]<HELP><RETURN>\n"));
    // The corner at (0, 0) lies between the two axes, so its angle is pi / 2 = 1.57080, or 90
    // degrees.
    EXPECT_THAT(r.text, HasSubstr("poly 2\nPOLYGON NUMBER:      2 WITH      3 NODES, KEY tri\n"
                                  "NODE      1 X=   0.00000E+00 Y=   0.00000E+00  [N1]\n"
                                  "NODE      1 ALPHA   1.57080E+00 IN DEGREES   9.00000E+01\n"
                                  "NODE      2 X=   4.00000E+00 Y=   0.00000E+00\n"));
    // The triangle's angles add up to 180 degrees.
    double degrees = 0.0;
    // Adds the degrees of the triangle's three nodes, about 90, 36.87 and 53.13.
    for (int j = 1; j <= 3; ++j) {
        const std::string node = "NODE " + std::string(5, ' ') + std::to_string(j) + " ALPHA";
        for (const auto& line : r.lines) {
            // Matches only at the start of the line. The break after the first match keeps out the
            // rectangle's nodes, which carry the same numbers further down.
            if (line.text.rfind(node, 0) == 0) {
                degrees += numbersOf(line.text).back();
                break;
            }
        }
    }
    // Each angle is printed to 1e-4 degrees and so is off by at most 5e-5. Three of them add up to
    // 1.5e-4, half the tolerance.
    EXPECT_NEAR(degrees, 180.0, 3e-4);
    // A first number below 1 starts the listing at polygon 1.
    EXPECT_THAT(lineAfter(r, "poly 0 1"), "POLYGON NUMBER:      1 WITH      4 NODES, KEY a");
}

TEST_F(PolygonCheck, SummaryAndHelp) {
    pushPolygon(rectangle(0, 0, 10, 10), "a");
    pushPolygon({{0, 0}, {4, 0}, {0, 3}}, "tri");
    const auto r = check({"poly", "summ", "help"});
    // The rectangle has 4 sides and the triangle 3, which makes the total of 7. The limits are
    // matched as literal text, so changing a capacity means changing this listing too.
    EXPECT_THAT(r.text, HasSubstr("summ\nNUMBER OF POLYGONS ENTERED             :      2\n"
                                  "TOTAL NUMBER OF SIDES ENTERED          :      7\n"
                                  "MAXIMUM NUMBER OF POLYGONS SUPPORTED   :   2500\n"
                                  "MAXIMUM NUMBER OF SIDES SUPPORTED      : 250000\n"
                                  "MAXIMUM NUMBER OF SIDES PER POLYGON    :    100\n"));
    EXPECT_THAT(errors(r), IsEmpty()) << "the help file is there";
}

}  // namespace
}  // namespace zyfon::test
