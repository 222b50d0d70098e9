// Strings drawn on the map of a fresh window by mouse events through SDL: "+AQ" and "+RF" with
// their dialogs, "+S" by clicks on the canvas, a head point put on the string with "+SD" and its
// dialog, "solve" typed in the console, the model saved through Project/Save As. The engine holds
// the string the map shows: its control points (CHECK CONTROL) lie on the drawn elements, against
// the closed form of the element's arc; the window solves the model as the headless driver solves
// the saved file, to every printed digit; the head point stays where it was clicked; Project/Open
// of the saved file in a new window gives the same strings and saves the same script. A String
// Data point's label, typed in its dialog or given in the console, survives Save and Open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/callbacks.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/families/array_container.h"
#include "gui/shell/zyfon_console.h"
#include "tests/gui/played_session.h"

namespace aem::test {
namespace {

using Z = std::complex<double>;

// The three points of a drawn element.
struct ElementPoints {
    Z node1, anchor, node2;
    bool straight = false;
};

// Closed forms of an element: local coordinate Z = (2z - z1 - z2)/(z2 - z1); the arc map
// Lambda = Z + G(Z^2 - 1), whose tangents at the nodes meet at the anchor X + iY (in local
// coordinates): G = ((t1 - t2)/2 + i t1 t2)/(t1 + t2) with t1 = Y/(X+1) and t2 = -Y/(X-1) the
// tangents of the end angles. The element is the branch of the points with real Lambda in [-1, 1]
// that joins its nodes (the other branch lies beyond |Z| = 1/|G| - 1).
struct ElementForm {
    explicit ElementForm(const ElementPoints& e) : points(e) {
        const Z a = local(e.anchor);
        const double t1 = a.imag() / (a.real() + 1.0);
        const double t2 = -a.imag() / (a.real() - 1.0);
        bigG = e.straight ? Z(0.0, 0.0) : Z(0.5 * (t1 - t2), t1 * t2) / (t1 + t2);
    }
    Z local(Z z) const {
        return (2.0 * z - points.node1 - points.node2) / (points.node2 - points.node1);
    }
    Z global(Z local) const {
        return ((points.node2 - points.node1) * local + points.node1 + points.node2) / 2.0;
    }
    double halfChord() const { return std::abs(points.node2 - points.node1) / 2.0; }
    // The distance of z from the element, to first order in its distance from the arc.
    double distance(Z z) const {
        const Z zl = local(z);
        if (bigG == 0.0) {
            const double x = std::clamp(zl.real(), -1.0, 1.0);
            return std::abs(z - global({x, 0.0}));
        }
        const Z lambda = zl + bigG * (zl * zl - 1.0);
        if (std::abs(zl) > 2.0 || lambda.real() < -1.0 || lambda.real() > 1.0) {
            return std::min(std::abs(z - points.node1), std::abs(z - points.node2));
        }
        return std::abs(lambda.imag()) * halfChord() / std::abs(1.0 + 2.0 * bigG * zl);
    }
    // The point of the element at the arc parameter: the root of G Z^2 + Z - (G + lambda) = 0
    // on the element's branch.
    Z at(double lambda) const {
        if (bigG == 0.0) return global({lambda, 0.0});
        const Z root = std::sqrt(1.0 + 4.0 * bigG * (bigG + lambda));
        const Z near = (-1.0 + root) / (2.0 * bigG);
        const Z far = (-1.0 - root) / (2.0 * bigG);
        return global(std::abs(near) < std::abs(far) ? near : far);
    }

    ElementPoints points;
    Z bigG;
};

// A shape drawn with "+S": its clicks in groups of three (node 1, anchor, node 2) in the create
// mode given, and the point on its first element where "+SD" is clicked, as an arc parameter.
struct Shape {
    const char* name;
    int createMode;
    std::vector<Z> clicks;
    double dataAt;
    std::vector<bool> straight;  // per element, as the tool leaves it
    bool closed;
    bool resetFirst;  // the model reset from the console before it is built
};

// The world window of the sessions, typed in the console; a window of 1600 by 1200 pixels shows
// it at 3.75 units a pixel.
constexpr const char* kWindowLine = "window -3000 -2000 3000 2000";

class DrawnStringTest : public ViewTest {
  protected:
    // A played session's window, larger, and without a grid after a solve: a captured frame shows
    // the objects without contours.
    static Settings sessionSettings() {
        Settings settings = playedSettings();
        settings.width = 1600;
        settings.height = 1200;
        settings.autoGridAfterSolve = false;
        return settings;
    }
    // A fresh window: the engine outlives the views, so the model of a test before is reset and
    // the window started anew, which sets the engine up as at program start.
    void startFresh() {
        start(sessionSettings());
        frames(2);
        TempDir::write("clear.dat", "reset\nyes\nswitch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("clear.dat");
        frames(2);
        delete gui().view;
        gui().view = nullptr;
        start(sessionSettings());
        frames(3);
    }
    // A line typed into the console: a click on its input line, the text and Return.
    static void typeLine(const std::string& line) {
        ASSERT_TRUE(typeInto("Command Console", "##input", line)) << line;
        eventFrames(4);
    }
    void typeWindow() {
        typeLine(kWindowLine);
        g_graphicsWindow->Coordinates().GetWindow(wx1_, wy1_, wx2_, wy2_);
        upp_ = (double(wy2_) - wy1_) / gui().view->WindowSize().y;
    }
    ImVec2 pixelOf(Z z) const {
        return ImVec2(float(std::lround((z.real() - wx1_) / upp_)),
                      float(std::lround((wy2_ - z.imag()) / upp_)));
    }
    Z worldOf(ImVec2 at) const { return {wx1_ + at.x * upp_, wy2_ - at.y * upp_}; }
    // A click on the canvas at the world point's pixel, which no window of the UI covers.
    void clickCanvas(Z z) {
        const ImVec2 at = pixelOf(z);
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (!window->Active || window->Hidden) continue;
            ASSERT_FALSE(window->Rect().Contains(at)) << z << " lies on " << window->Name;
        }
        clickAt(at);
    }
    // The palette's button, clicked; the tool's options window, when it opens, closed by its
    // "Close" after a click on the radio button given.
    static void chooseTool(const char* label, const char* options = nullptr,
                           const char* radio = nullptr) {
        const std::string palette = gui().view->InputToolkit()->Name();
        ASSERT_TRUE(clickItem(palette.c_str(), label)) << label;
        eventFrames(3);
        if (options == nullptr) return;
        if (radio != nullptr) {
            ASSERT_TRUE(clickItem(options, radio)) << radio;
        }
        ASSERT_TRUE(clickItem(options, "Close")) << options;
    }
    // The aquifer (thickness 20, hydraulic conductivity 10) and the reference point of head 40 at
    // (-2500, 0), each placed with its tool and given in its dialog.
    void buildAquiferAndReference() {
        chooseTool("+AQ");
        clickCanvas({-2000, -1500});
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        typeFields({"0", "0.3", "20", "10"});
        clickLastRow("Global Aquifer Properties", 0.1f);
        ASSERT_TRUE(gui().view->ModalDialogs().empty());
        chooseTool("+RF");
        clickCanvas({-2500, 0});
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        typeFields({"40"});
        clickLastRow("Reference Point", 0.5f);
        ASSERT_TRUE(gui().view->ModalDialogs().empty());
    }
    // "+S" chosen in the create mode (0 continuous, 1 discontinuous) and the clicks.
    void drawWithNewStringTool(int mode, const std::vector<Z>& clicks) {
        const char* modes[] = {"Create (or add to) continuous strings",
                               "Create (or add to) discontinuous strings"};
        chooseTool("+S", "Add Curvilinear Element Options", modes[mode]);
        for (Z z : clicks) clickCanvas(z);
    }
    // "+SD" chosen and clicked at the point; the head typed into the dialog and "OK" clicked.
    void addHeadPoint(Z at, const char* head) {
        chooseTool("+SD", "Add String Data Points (SDs)");
        clickCanvas(at);
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        ASSERT_TRUE(typeInto("Head-Specified String Data", "Head", head));
        clickLastRow("Head-Specified String Data", 0.5f);
        ASSERT_TRUE(gui().view->ModalDialogs().empty());
        frames(2);
    }
    // Each element of the window's strings, in order.
    template <class Visit>
    static void forEachElement(Visit visit) {
        for (int i = 0; i < gui().arrays->Curvilinear().NumCurviStrings(); ++i) {
            CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(i);
            for (int j = 0; j < s->NumElements(); ++j) visit(*s->GetElement(j));
        }
    }
    static std::vector<ElementPoints> drawnElements() {
        std::vector<ElementPoints> found;
        forEachElement([&](CurviElement_c& e) {
            found.push_back({e.GetNode1(), e.GetAnchor(), e.GetNode2(), e.IsStraight() != 0});
        });
        return found;
    }
    // The head points of the window's strings.
    static std::vector<Z> headPoints() {
        std::vector<Z> found;
        forEachElement([&](CurviElement_c& e) {
            for (int k = 0; k < e.GetStringDataCount(); ++k) {
                found.push_back(e.GetStringData(k)->GetPosition());
            }
        });
        return found;
    }
    // The control points of the engine's strings: the CHECK CONTROL listing of the head strings
    // of layer 1 (element number within the string, x, y to five digits) and, in the same order,
    // the positions the engine keeps.
    std::vector<std::pair<Z, Z>> controlPoints() {
        int strings = 0;
        ENGNCUSENDNUMSTR(&strings);
        const std::string range = "range head 1 " + std::to_string(strings);
        const std::vector<std::string> replies =
            engineReplies({"check", "curel", range.c_str(), "control", "return", "return"});
        std::vector<Z> printed;
        bool listing = false;
        for (const std::string& line : replies) {
            listing = listing || line.find("XCONTROL") != std::string::npos;
            std::istringstream fields(line);
            int element = 0;
            double x = 0.0, y = 0.0;
            if (listing && fields >> element >> x >> y) printed.push_back({x, y});
        }
        std::vector<std::pair<Z, Z>> points;
        for (int c = 1; c <= int(printed.size()); ++c) {
            int index = c;
            points.push_back({printed[std::size_t(c - 1)], CUStorageGet_cpz(&index)});
        }
        return points;
    }
    // Every control point lies on a drawn element: the listed one within its five digits of the
    // kept one, the kept one within single precision of the element's chord.
    void expectControlPointsOnTheElements() {
        const std::vector<ElementPoints> elements = drawnElements();
        const std::vector<std::pair<Z, Z>> points = controlPoints();
        EXPECT_GT(points.size(), 0u);
        EXPECT_EQ(int(points.size()), engineControlPoints());
        for (const auto& [listed, kept] : points) {
            EXPECT_NEAR(listed.real(), kept.real(), 5e-5 * std::abs(kept.real()) + 1e-9);
            EXPECT_NEAR(listed.imag(), kept.imag(), 5e-5 * std::abs(kept.imag()) + 1e-9);
            double nearest = std::numeric_limits<double>::max();
            double chord = 0.0;
            for (const ElementPoints& e : elements) {
                const double d = ElementForm(e).distance(kept);
                if (d < nearest) {
                    nearest = d;
                    chord = std::abs(e.node2 - e.node1);
                }
            }
            EXPECT_LT(nearest, 4.0 * std::numeric_limits<float>::epsilon() * chord) << kept;
        }
    }
    // The engine's heads at the points as the CHECK menu reports them.
    std::vector<std::string> windowHeads(const std::vector<Z>& at) {
        std::string commands = "check\n";
        for (Z z : at) commands += headLine(z) + "\n";
        TempDir::write("heads.dat", commands + "return\nswitch\n  end\n");
        return headRows(consoleAddedBy([this] {
            gui().view->Console()->LoadFileIntoZYFON("heads.dat");
            frames(1);
        }));
    }
    // The headless driver's heads at the points for the saved model, solved.
    static std::vector<std::string> driverHeads(const std::string& model,
                                                const std::vector<Z>& at) {
        std::string commands = "solve\ncheck\n";
        for (Z z : at) commands += headLine(z) + "\n";
        commands += "return\nstop\n";
        TempDir::write("driver.dat", commands);
        const std::string driver = std::string(ZYFON_BINARY_DIR) + "/zyfon-batch";
        std::system((driver + " " + model + " driver.dat < /dev/null > driver.txt 2>&1").c_str());
        return headRows(fileLines("driver.txt"));
    }
    static std::string headLine(Z z) {
        std::ostringstream line;
        line.precision(17);
        line << "head " << z.real() << " " << z.imag();
        return line.str();
    }
    // The rows of the head listing: the layer, x, y and the head, under the listing's title.
    static std::vector<std::string> headRows(const std::vector<std::string>& lines) {
        std::vector<std::string> rows;
        bool listing = false;
        for (const std::string& line : lines) {
            if (line.rfind("LAYER", 0) == 0 && line.find("HEAD") != std::string::npos) {
                listing = true;
                continue;
            }
            std::istringstream fields(line);
            int layer = 0;
            double x = 0.0, y = 0.0, head = 0.0;
            if (listing && fields >> layer >> x >> y >> head) rows.push_back(line);
        }
        return rows;
    }
    static bool solvedWithoutComplaint(const std::vector<std::string>& lines) {
        bool solved = false;
        for (const std::string& line : lines) {
            if (line.find("ILL-CONDITIONED") != std::string::npos) return false;
            solved = solved || line.find("SOLVING") != std::string::npos;
        }
        return solved;
    }
    // Project/Open of the file clicked in the dialog's listing, in a new window over an engine
    // that still holds the model, which is discarded.
    void openInANewWindow(const std::string& file) {
        delete gui().view;
        gui().view = nullptr;
        start(sessionSettings());
        frames(3);
        openThroughMenu(file);
        if (!gui().view->PendingQuestionNames().empty()) answer("Discard Model?", true);
        frames(3);
    }
    // The frame captured once it has settled, with the windows of the UI over it noted; the
    // captures are written as "capture1.png", "capture2.png", ... by writeCaptures().
    void captureNotingWindows() {
        settle();
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (window->Active && !window->Hidden) windowRects_.push_back(window->Rect());
        }
        captureSettledFrame();
    }
    static void writeCaptures() { gui().view->Renderer().writeCapturedImages("capture"); }
    bool onSomeWindow(int x, int y) const {
        const ImVec2 at{float(x), float(y)};
        return std::any_of(windowRects_.begin(), windowRects_.end(),
                           [&](const ImRect& r) { return r.Contains(at); });
    }
    // The number of the engine's control points.
    static int engineControlPoints() {
        int strings = 0;
        ENGNCUSENDNUMSTR(&strings);
        int count = 0;
        for (int c = 1; c <= strings; ++c) {
            int geometry = 0, kind = 0, layer = 0, dataPoints = 0, controlPoints = 0;
            double value = 0.0;
            ENGNCUSENDSTR(&c, &geometry, &kind, &layer, &value, &dataPoints, &controlPoints);
            count += controlPoints;
        }
        return count;
    }
    // The console's lines that the action added.
    std::vector<std::string> consoleAddedBy(const std::function<void()>& action) {
        const std::size_t before = consoleLines().size();
        action();
        const std::vector<std::string> after = consoleLines();
        return {after.begin() + std::ptrdiff_t(std::min(before, after.size())), after.end()};
    }
    // Solved with the Shortcuts window's "Solve" and with "solve" typed, each without complaint;
    // the control points on the drawn elements; the heads at the points, which the driver gives
    // for the model saved with Project/Save As. Project/Open of the file in a new window gives
    // the same elements and head points, solves to the same heads and saves the same script.
    void expectSolvedAsTheDriverSolvesTheSavedFile(const std::vector<Z>& at) {
        EXPECT_TRUE(solvedWithoutComplaint(consoleAddedBy([] {
            ASSERT_TRUE(clickItem("Shortcuts", "Solve"));
            eventFrames(6);
        })));
        EXPECT_TRUE(solvedWithoutComplaint(consoleAddedBy([] { typeLine("solve"); })));
        expectControlPointsOnTheElements();
        const std::vector<std::string> heads = windowHeads(at);
        ASSERT_EQ(heads.size(), at.size());
        const std::vector<ElementPoints> drawn = drawnElements();
        const std::vector<Z> points = headPoints();

        saveAsThroughMenu("drawn");
        const std::vector<std::string> script = fileLines("drawn.dat");
        EXPECT_EQ(driverHeads("drawn.dat", at), heads);

        openInANewWindow("drawn.dat");
        EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- drawn.dat");
        const std::vector<ElementPoints> opened = drawnElements();
        ASSERT_EQ(opened.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(opened[i].node1, drawn[i].node1) << i;
            EXPECT_EQ(opened[i].anchor, drawn[i].anchor) << i;
            EXPECT_EQ(opened[i].node2, drawn[i].node2) << i;
            EXPECT_EQ(opened[i].straight, drawn[i].straight) << i;
        }
        EXPECT_EQ(headPoints(), points);
        EXPECT_TRUE(solvedWithoutComplaint(consoleAddedBy([] { typeLine("solve"); })));
        EXPECT_EQ(windowHeads(at), heads);
        saveAsThroughMenu("again");
        expectSameScript(fileLines("again.dat"), script);
    }
    // The head point put on the first element at the click lies on the element, where the
    // element comes nearest to the click.
    static void expectOnTheElementWhereClicked(const ElementPoints& e, Z point, Z clicked) {
        const ElementForm form(e);
        EXPECT_LT(form.distance(point), 1e-9 * std::abs(e.node2 - e.node1)) << point;
        EXPECT_LT(std::abs(point - clicked), form.distance(clicked) + 0.05) << point;
    }

    std::vector<ImRect> windowRects_;
};

// The labels of String Data points: typed in the point's dialog or given in the console, kept by
// the engine with the point, written by Save after the point's values, and given back by Open.
class StringDataLabelTest : public DrawnStringTest {
  protected:
    // The window's String Data point of its first string's first element, with its dialog opened
    // by the edit tool's click on it.
    CU_c* openFirstPointDialog() {
        CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(0);
        if (s == nullptr || s->GetElement(0)->GetStringDataCount() != 1) return nullptr;
        CU_c* cu = s->GetElement(0)->GetStringData(0);
        chooseTool("E");
        clickCanvas(cu->GetPosition());
        frames(2);
        const auto& dialogs = gui().view->ModalDialogs();
        const bool opened = std::any_of(dialogs.begin(), dialogs.end(),
                                        [cu](const AEMObject_c* o) { return o == cu; });
        return opened ? cu : nullptr;
    }
    // What the dialog's "Label" field shows: the text it holds when a click gives it the
    // keyboard.
    static std::string labelFieldShows(const char* dialog) {
        if (!clickItem(dialog, "Label")) return "(no Label field)";
        const ImGuiInputTextState* state =
            ImGui::GetInputTextState(itemId(shownWindow(dialog)->ID, "Label"));
        return state != nullptr ? std::string(state->InitialTextA.Data) : "(not active)";
    }
    // The label the engine holds with data point d of its curvilinear string c, as its 16
    // characters.
    static std::string engineLabel(int c, int d) {
        Z z;
        double v[8] = {};
        int label[kLabelLength] = {};
        int length = 0;
        ENGNcusendbc(&c, &d, &z, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], label,
                     &length);
        return std::string(label, label + length);
    }
    // The headless driver's output for the model and commands; empty lines left out.
    static std::vector<std::string> driverOutput(const std::string& model,
                                                 const std::string& commands) {
        TempDir::write("commands.dat", commands);
        const std::string driver = std::string(ZYFON_BINARY_DIR) + "/zyfon-batch";
        std::system((driver + " " + model + " commands.dat < /dev/null > output.txt 2>&1").c_str());
        return fileLines("output.txt");
    }
    static bool anyMessage(const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("+++") != std::string::npos || line.find("ERROR") != std::string::npos;
        });
    }
    static const std::string* lineHaving(const std::vector<std::string>& lines,
                                         const std::string& part) {
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
        return found != lines.end() ? &*found : nullptr;
    }
};

// The points at which the window's heads and the driver's are compared.
const std::vector<Z> kHeadPoints = {{0, 0}, {-1200, 300}, {1500, -800}, {-2000, 1500}};

// A session on a fresh window: the world window typed, the aquifer and the reference
// point, a string of two nearly straight elements (each anchor 10 m off the chord as clicked), a
// head point of 32 on the first element, solved. The engine holds the string the map shows, so
// the model solves without complaint as the driver solves its saved file; the head point lies on
// its element where it was clicked; the map draws only what the model holds, no line beside the
// string's elements; Project/Open gives the string and its point back.
TEST_F(DrawnStringTest, ATwoElementStringDrawnOnAFreshMapSolvesAsItsSavedFileDoesInTheDriver) {
    startFresh();
    typeWindow();
    captureNotingWindows();
    buildAquiferAndReference();
    drawWithNewStringTool(0,
                          {{600, -1800}, {610, -900}, {600, 0}, {600, 0}, {610, 900}, {600, 1800}});
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(0);
    ASSERT_EQ(s->NumElements(), 2);
    // The first element's anchor lies within 0.4 of the pick tolerance of its chord: the tool
    // makes it straight, its anchor the chord's midpoint.
    const std::vector<ElementPoints> drawn = drawnElements();
    EXPECT_TRUE(drawn[0].straight);
    EXPECT_NEAR(std::abs(drawn[0].anchor - 0.5 * (drawn[0].node1 + drawn[0].node2)), 0.0, 1e-9);
    const Z clicked = worldOf(pixelOf({605, -1200}));
    addHeadPoint(clicked, "32");
    ASSERT_EQ(s->GetElement(0)->GetStringDataCount(), 1);
    const Z point = s->GetElement(0)->GetStringData(0)->GetPosition();
    expectOnTheElementWhereClicked(drawn[0], point, clicked);

    // Only the string's elements, its nodes, its point and the reference point are drawn.
    chooseTool("E");
    frames(2);
    captureNotingWindows();
    writeCaptures();
    const Capture empty = Capture::load("capture1.png");
    const Capture drawnFrame = Capture::load("capture2.png");
    ASSERT_EQ(empty.width, 1600);
    ASSERT_EQ(drawnFrame.width, 1600);
    std::vector<Z> marks = {{-2500, 0}, point};
    for (const ElementPoints& e : drawn) {
        for (int i = 0; i <= 400; ++i) marks.push_back(ElementForm(e).at(-1.0 + i / 200.0));
    }
    int changed = 0;
    int stray = 0;
    for (int y = 0; y < empty.height; ++y) {
        for (int x = 0; x < empty.width; ++x) {
            const unsigned char* a = &empty.rgba[(std::size_t(y) * empty.width + x) * 4];
            const unsigned char* b = &drawnFrame.rgba[(std::size_t(y) * empty.width + x) * 4];
            if (std::equal(a, a + 3, b) || onSomeWindow(x, y)) continue;
            ++changed;
            const Z at = worldOf(ImVec2(float(x), float(y)));
            // Within the largest marker's reach of the marks.
            if (std::none_of(marks.begin(), marks.end(),
                             [&](Z m) { return std::abs(m - at) < 16.0 * upp_; })) {
                ++stray;
            }
        }
    }
    EXPECT_GT(changed, 200);
    EXPECT_EQ(stray, 0);

    expectSolvedAsTheDriverSolvesTheSavedFile(kHeadPoints);
}

// A string of one shape drawn with "+S" in a fresh window (or after the model reset from the
// console), a head point of 32 put with "+SD" on its first element: the tool leaves each element
// straight or an arc as its anchor lies within 0.4 of the pick tolerance of the chord or beyond
// it; the head point lies on the element where it was clicked; the model solves in the window as
// its saved file does in the driver, with the control points on the drawn elements, and survives
// Save and Open.
class DrawnShapeTest : public DrawnStringTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(DrawnShapeTest, SolvesInTheWindowAsItsSavedFileDoesInTheDriver) {
    const Shape& shape = GetParam();
    startFresh();
    if (shape.resetFirst) {
        // The reset's question is answered from the file.
        typeLine("switch clear.dat");
    }
    typeWindow();
    buildAquiferAndReference();
    drawWithNewStringTool(shape.createMode, shape.clicks);
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(0);
    EXPECT_EQ(s->IsClosed() != 0, shape.closed);
    const std::vector<ElementPoints> drawn = drawnElements();
    ASSERT_EQ(drawn.size(), shape.straight.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].straight, shape.straight[i]) << i;
        if (drawn[i].straight) {
            EXPECT_NEAR(std::abs(drawn[i].anchor - 0.5 * (drawn[i].node1 + drawn[i].node2)), 0.0,
                        1e-9 * std::abs(drawn[i].anchor))
                << i;
        }
    }
    const Z clicked = worldOf(pixelOf(ElementForm(drawn[0]).at(shape.dataAt)));
    addHeadPoint(clicked, "32");
    ASSERT_EQ(s->GetElement(0)->GetStringDataCount(), 1);
    expectOnTheElementWhereClicked(drawn[0], s->GetElement(0)->GetStringData(0)->GetPosition(),
                                   clicked);
    expectSolvedAsTheDriverSolvesTheSavedFile(kHeadPoints);
}

// The shapes, left of the console; a ring is drawn in discontinuous mode, so that each of its
// three arcs bends on its own.
const Shape kShapes[] = {
    {"Straight", 0, {{-1500, -1500}, {-1500, 0}, {-1500, 1500}}, -0.4, {true}, false, false},
    {"NearlyStraight", 0, {{-1500, -1500}, {-1490, 0}, {-1500, 1500}}, -0.4, {true}, false, false},
    {"NearlyStraightAfterAReset",
     0,
     {{-1500, -1500}, {-1490, 0}, {-1500, 1500}},
     -0.4,
     {true},
     false,
     true},
    {"FlatArc", 0, {{-1500, -1500}, {-1475, 0}, {-1500, 1500}}, -0.4, {false}, false, false},
    {"Curved", 0, {{-1800, -1000}, {-1200, 0}, {-1800, 1000}}, 0.3, {false}, false, false},
    {"Closed",
     1,
     {{-1400, -700},
      {-800, -1046},
      {-200, -700},
      {-200, -700},
      {-200, -7.5},
      {-800, 339},
      {-800, 339},
      {-1400, -7.5},
      {-1400, -700}},
     -0.2,
     {false, false, false},
     true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Shapes, DrawnShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

// A head point put with "+SD" on a drawn string, its label typed in its dialog with "_" and a
// blank: the point shows the label the engine reads, the engine holds it, and Save writes it after
// the point's values. The driver reads the saved file without a message and solves it as the
// window solves the model and as it solves the file without the label. Open in a new window gives
// the point its label back, which its dialog shows, and a second Save writes the same file.
TEST_F(StringDataLabelTest, ALabelTypedInItsDialogSurvivesSaveAndOpen) {
    startFresh();
    typeWindow();
    buildAquiferAndReference();
    drawWithNewStringTool(0, {{600, -1800}, {600, 0}, {600, 1800}});
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    chooseTool("+SD", "Add String Data Points (SDs)");
    clickCanvas(worldOf(pixelOf({600, -900})));
    const char* dialog = "Head-Specified String Data";
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    ASSERT_TRUE(typeInto(dialog, "Label", "river_km 3"));
    ASSERT_TRUE(typeInto(dialog, "Head", "32"));
    clickLastRow(dialog, 0.5f);
    ASSERT_TRUE(gui().view->ModalDialogs().empty());
    frames(2);
    CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(0);
    ASSERT_EQ(s->GetElement(0)->GetStringDataCount(), 1);
    EXPECT_STREQ(s->GetElement(0)->GetStringData(0)->GetLabel(), "[river km 3]");
    EXPECT_EQ(engineLabel(1, 1), "[river km 3]    ");

    typeLine("solve");
    const std::vector<std::string> heads = windowHeads(kHeadPoints);
    ASSERT_EQ(heads.size(), kHeadPoints.size());
    saveAsThroughMenu("labelled");
    const std::vector<std::string> saved = fileLines("labelled.dat");
    const std::string* pointLine = lineHaving(saved, "[river_km_3]");
    ASSERT_NE(pointLine, nullptr);
    EXPECT_EQ(pointLine->substr(pointLine->size() - 13), " [river_km_3]");
    EXPECT_EQ(lineHaving(saved, "river km"), nullptr);

    EXPECT_FALSE(anyMessage(driverOutput("labelled.dat", "return\nstop\n")));
    EXPECT_EQ(driverHeads("labelled.dat", kHeadPoints), heads);
    std::string unlabelled = TempDir::read("labelled.dat");
    unlabelled.erase(unlabelled.find(" [river_km_3]"), 13);
    TempDir::write("unlabelled.dat", unlabelled);
    EXPECT_EQ(driverHeads("unlabelled.dat", kHeadPoints), heads);

    openInANewWindow("labelled.dat");
    CU_c* cu = openFirstPointDialog();
    ASSERT_NE(cu, nullptr);
    EXPECT_STREQ(cu->GetLabel(), "[river km 3]");
    EXPECT_EQ(labelFieldShows(dialog), "river km 3");
    clickLastRow(dialog, 0.5f);
    ASSERT_TRUE(gui().view->ModalDialogs().empty());
    frames(2);
    saveAsThroughMenu("again");
    EXPECT_EQ(TempDir::read("again.dat"), TempDir::read("labelled.dat"));
}

// A string and its head point given as command text, read through the console, the point with a
// label: the window's point has the label, its dialog shows it, and Save writes it.
TEST_F(StringDataLabelTest, ALabelGivenAsCommandTextReachesTheWindowAndItsFile) {
    startFresh();
    typeWindow();
    buildAquiferAndReference();
    TempDir::write("river.dat",
                   "string\nopen\ninput RIVER\ncu\n600 -1800\n600 0\n600 1800\nreturn\n"
                   "return\nsd\nstring RIVER\nhead\nboundary\n600 -900 32 1 [from_console]\n"
                   "return\nreturn\nswitch\n  end\n");
    typeLine("switch river.dat");
    frames(2);
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    CU_c* cu = openFirstPointDialog();
    ASSERT_NE(cu, nullptr);
    EXPECT_STREQ(cu->GetLabel(), "[from console]");
    const char* dialog = "Head-Specified String Data";
    EXPECT_EQ(labelFieldShows(dialog), "from console");
    clickLastRow(dialog, 0.5f);
    ASSERT_TRUE(gui().view->ModalDialogs().empty());
    frames(2);
    EXPECT_EQ(engineLabel(1, 1), "[from console]  ");
    saveAsThroughMenu("console");
    const std::vector<std::string> saved = fileLines("console.dat");
    const std::string* pointLine = lineHaving(saved, "[from_console]");
    ASSERT_NE(pointLine, nullptr);
    EXPECT_FALSE(anyMessage(driverOutput("console.dat", "return\nstop\n")));
}

}  // namespace
}  // namespace aem::test
