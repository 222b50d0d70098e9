// The trace check menu of CHECK: the tracing functions at points in a layer, in a separating
// bed and above the model, the element lists, and bad lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using TraceCheck = TraceTest;

// One session probes three elevations on the vertical x = y = 0. HasSubstr matches anywhere in the
// output, so a block is tied to its point by the values it holds, not by its position.
TEST_F(TraceCheck, FunctionsInALayerInABedAndAboveTheModel) {
    // Layer 1 from 30 to 50, layer 2 from 0 to 25: the bed between them is boundary 1.
    const auto r = run(twoLayerAquifer(60.0, 55.0) +
                       std::vector<std::string>{"solve", "check", "trace", "func 0 0 40",
                                                "func 0 0 27", "func 0 0 70", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=CHECK; Layer=   1   Level=2    Routine=TRACE "
                                  "CHECK     ///\n"
                                  "<FUNCTIONS>(X,Y,Z)<CURVILINEAR>(X,Y,Z)<ELEMENTS><RETURN>"));
    EXPECT_THAT(r.text, HasSubstr("TRACING FUNCTIONS AT (X,Y,Z) =   0.00000E+00  0.00000E+00  "
                                  "4.00000E+01\n"
                                  "LAYER NUMBER:                  1\n"));
    // Both lengths follow from the layer: RX3 = 40 - 30 = 10 above its base and RH = 50 - 30 = 20
    // for its thickness. The head of 60 lies above the layer top at 50.
    EXPECT_THAT(r.text, HasSubstr("HEAD:                         6.00000E+01\n"
                                  "RDISCHX,RDISCHY:              0.00000E+00  0.00000E+00\n"
                                  "RX3,RH:                       1.00000E+01  2.00000E+01\n"
                                  "RK:                           1.00000E+01\n"));
    // The match stops after RQY, so the vertical discharge in the bed is left unchecked.
    EXPECT_THAT(r.text, HasSubstr("LAYER NUMBER:                 -1\n"
                                  "RQX,RQY,RQZ:                  0.00000E+00  0.00000E+00"));
    EXPECT_THAT(r.text, HasSubstr("SEPERATING BOUNDARY NUMBER:    1\n"));
    // Layer 0 stands for a point in no layer and no bed, unlike the -1 of the bed, and here all
    // three discharge components must be zero.
    EXPECT_THAT(r.text, HasSubstr("LAYER NUMBER:                  0\n"
                                  "RQX,RQY,RQZ:                  0.00000E+00  0.00000E+00  "
                                  "0.00000E+00\n"
                                  "THIS POINT IS ABOVE THE TOP AQUIFER, OR BELOW THE BOTTOM "
                                  "AQUIFER\n"
                                  "(X,Y,Z) IS NOT AT ANY POINT ELEMENT\n"));
    EXPECT_THAT(r.text, HasSubstr("PATHLINE MAY NOT BE CREATED AT THIS STARTING POINT\n"
                                  "PATHLINE TERMINATES OUTSIDE THE SATURATED AQUIFER"));
    EXPECT_THAT(r.text, Not(HasSubstr("RETARDATION:")));
}

// The order matters: the first run asks for the lists before fillLists() and gets the message, the
// second run finds the well in them.
TEST_F(TraceCheck, ElementListsAsTracingLastFilledThem) {
    buildModel(true);
    auto r = run({"check", "trace", "elem", "return", "return"});
    EXPECT_THAT(r.text, HasSubstr("THE TRACING ROUTINES MUST BE CALLED FOR ELEMENT BUFFERS TO BE "
                                  "FILLED"));
    fillLists();
    r = run({"check", "trace", "elem", "func 0.1 0 10", "func 100 0 10", "curv 1 2 3", "return",
             "return"});
    // The refusal reads MAY NOT BE CREATED and does not contain this text, so only the start at
    // (100, 0, 10), far from the well, can satisfy it.
    EXPECT_THAT(r.text, HasSubstr("PATHLINE MAY BE CREATED AT THIS STARTING POINT"));
    // 0.01 times the minimum step, 0.0015 of the diagonal of the window -500..500.
    EXPECT_THAT(r.text, HasSubstr("TOLERANCE FOR ELEMENT WIDTH =   2.12132E-02"));
    EXPECT_THAT(r.text, HasSubstr("POINT #   1 X,Y,Z:         0.00000E+00  0.00000E+00  "
                                  "2.00000E+01\n"
                                  "POINT #   1 TYP,LAY,RAD:             2            1  "
                                  "3.00000E-01\n"
                                  "NO LINE ELEMENTS HAVE BEEN SPECIFIED\n"
                                  "NO CURVILINEAR ELEMENTS HAVE BEEN SPECIFIED"));
    // The point (0.1, 0) lies 0.1 from the well's centre, inside the listed radius of 0.3, so
    // point element 1 is named and a start there is refused.
    EXPECT_THAT(r.text, HasSubstr("(X,Y,Z) IS AT IPOINT =    1 , LTERM =     T"));
    EXPECT_THAT(r.text, HasSubstr("PATHLINE NOT CREATED DUE TO INCORRECT CONDITIONS AT INITIAL "
                                  "POINT\nCODE =    102\n"
                                  "PATHLINE MAY NOT BE CREATED AT THIS STARTING POINT"));
    EXPECT_THAT(r.text, HasSubstr("TRACING CU FUNCTIONS AT (X,Y,Z) =   1.00000E+00  2.00000E+00  "
                                  "3.00000E+00\n(X,Y,Z) IS NOT AT ANY CU ELEMENT\n"));
}

TEST_F(TraceCheck, BadLinesGetTheMenuMessages) {
    const auto r = run({"check", "trace", "func 1 2", "func a 2 3", "nonsense", "return", "ret"});
    // ElementsAre fixes the number, order and exact spelling of the messages: the command message
    // ends in two plus signs, the parameter message in three.
    EXPECT_THAT(traceErrors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN TRACE CHECK+++",
                                            "+++ILLEGAL COMMAND IN TRACE CHECK++",
                                            "+++ILLEGAL COMMAND IN TRACE CHECK++"));
    // A func line with bad parameters must be dropped before evaluation, so not even the heading
    // may appear.
    EXPECT_THAT(r.text, Not(HasSubstr("TRACING FUNCTIONS")));
}

}  // namespace
}  // namespace zyfon::test
