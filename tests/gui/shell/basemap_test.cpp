// The basemap in a started view: the world file's numbers place the image (the canvas window
// becomes the map's extent), every fault of the world file or the image refuses the load and
// keeps an earlier map, the transform starts from the map as loaded, the brightness settings are
// clamped, and a captured frame shows the map dimmed by the Input brightness beneath the model's
// lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bridge/callbacks.h"
#include "gui/dialogs/gui.h"
#include "gui/shell/basemap.h"
#include "gui/shell/graphics_window.h"
#include "sre/Mesh.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The one colour of the test images.
constexpr std::array<unsigned char, 3> kBasemapTestColour = {200, 100, 50};
// The world file of a map of 2 units a pixel whose upper-left pixel centre is (1001, 4999).
const char* kBasemapTestWorld = "2.0\n0\n0\n-2.0\n1001.0\n4999.0\n";

void writeOneColourPng(const std::string& file, int width, int height) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < width * height; ++i) {
        rgb.insert(rgb.end(), kBasemapTestColour.begin(), kBasemapTestColour.end());
    }
    ASSERT_NE(stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3), 0);
}

struct BasemapWindow {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    static BasemapWindow now() {
        BasemapWindow w;
        g_graphicsWindow->Coordinates().GetWindow(w.x1, w.y1, w.x2, w.y2);
        return w;
    }
};

class BasemapTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        start();
        frames(2);
    }
    void TearDown() override {
        baseMapScaleFactor = 1.0f;
        baseMapTranslation = glm::vec3(0.0f);
        ViewTest::TearDown();
    }
    // The 100 x 50 map with its world file, as "<name>.png" and "<name>.pgw".
    static void writeMap(const std::string& name) {
        writeOneColourPng(name + ".png", 100, 50);
        TempDir::write(name + ".pgw", kBasemapTestWorld);
    }
    static std::string load(const std::string& file) {
        std::string error;
        EXPECT_FALSE(gui().view->LoadBasemap(file, error)) << file;
        return error;
    }
};

TEST_F(BasemapTest, TheWorldFilePlacesTheImageAndTheCanvasWindowBecomesItsExtent) {
    writeMap("map");
    std::string error;
    ASSERT_TRUE(gui().view->LoadBasemap("map.png", error)) << error;
    // 100 x 50 pixels of 2 units from the upper-left outer corner (1000, 5000): the quad of half
    // size 1 spans 1000..1200 by 4900..5000.
    const BasemapState& map = gui().view->Basemap();
    EXPECT_TRUE(map.baseMapLoaded);
    EXPECT_EQ(map.baseMapLocation, glm::vec3(1100.0f, 4950.0f, kBasemapDepth));
    EXPECT_EQ(map.baseMapScaling, glm::vec3(100.0f, 50.0f, 1.0f));
    // The canvas window became that extent; the frames of the progress message already fitted
    // it to the 800 x 600 window: the full width, and the height that goes with it.
    const BasemapWindow w = BasemapWindow::now();
    EXPECT_NEAR(w.x1, 1000.0f, 1e-3f);
    EXPECT_NEAR(w.x2, 1200.0f, 1e-3f);
    EXPECT_NEAR((w.y1 + w.y2) / 2.0f, 4950.0f, 1e-3f);
    EXPECT_NEAR(w.y2 - w.y1, 200.0f * 600.0f / 800.0f, 1e-3f);
    EXPECT_EQ(map.baseMapCanvas->getLocation(), map.baseMapLocation);
}

// Each fault of the world file refuses the load with its message, and nothing changes.
TEST_F(BasemapTest, EveryFaultOfTheWorldFileRefusesTheLoadWithItsMessage) {
    struct Case {
        const char* world;
        const char* message;
    };
    const Case cases[] = {
        {"", "Error getting x pixel dimension from .pgw file"},
        {"two\n0\n0\n-2\n1\n1\n", "Error getting x pixel dimension from .pgw file"},
        {"2.0\n0\n", "Error reading rotations from .pgw file"},
        {"2.0\n0.5\n0.5\n-2\n1\n1\n",
         "A non-zero rotation is specified in the basemap .pgw file, which is not supported by "
         "ZYFON."},
        {"2.0\n0\n0\n", "Error getting y pixel dimension from .pgw file"},
        {"2.0\n0\n0\n-2.0\n", "Error getting x coordinate from .pgw file"},
        {"2.0\n0\n0\n-2.0\n1001.0\nnorth\n", "Error getting y coordinate from .pgw file"},
        // A map of no width, a mirrored one or one of no height has no window to show it in.
        {"0\n0\n0\n-2.0\n1001.0\n4999.0\n",
         "A zero or negative x pixel dimension is specified in the basemap .pgw file, which is "
         "not supported by ZYFON."},
        {"-2.0\n0\n0\n-2.0\n1001.0\n4999.0\n",
         "A zero or negative x pixel dimension is specified in the basemap .pgw file, which is "
         "not supported by ZYFON."},
        {"2.0\n0\n0\n0\n1001.0\n4999.0\n",
         "A zero y pixel dimension is specified in the basemap .pgw file, which is not supported "
         "by ZYFON."},
    };
    writeOneColourPng("map.png", 100, 50);
    const BasemapWindow before = BasemapWindow::now();
    for (const Case& c : cases) {
        TempDir::write("map.pgw", c.world);
        EXPECT_EQ(load("map.png"), c.message) << c.world;
        EXPECT_FALSE(gui().view->Basemap().baseMapLoaded);
        const BasemapWindow after = BasemapWindow::now();
        EXPECT_EQ(after.x1, before.x1);
        EXPECT_EQ(after.y2, before.y2);
    }
    EXPECT_FALSE(gui().view->IsProcessDialogShown());
}

TEST_F(BasemapTest, AMissingWorldFileIsNamedWithItsFolder) {
    fs::create_directory("maps");
    writeOneColourPng("maps/a.png", 100, 50);
    EXPECT_EQ(load("maps/a.png"),
              "The file 'a.pgw' could not be opened from\n\nmaps\n\nA '.pgw' file specifying "
              "pixel dimensions and the upper-left coordinate of the map is required to read in a "
              "basemap.\n");
}

TEST_F(BasemapTest, AnImageThatCannotBeOpenedIsNamedWithItsFolder) {
    EXPECT_EQ(load("maps/none.png"), "The file 'none.png' could not be opened from\n\nmaps\n");
    EXPECT_EQ(load("~/none.png"),
              "The file 'none.png' could not be opened from\n\n~\n\nNote that the character '~' "
              "cannot be used in the path.\n");
}

// A file that opens but holds no image is refused by name; the map loaded before stays.
TEST_F(BasemapTest, AnUndecodableImageIsRefusedAndTheEarlierMapStays) {
    writeMap("map");
    std::string error;
    ASSERT_TRUE(gui().view->LoadBasemap("map.png", error)) << error;
    const BasemapState earlier = gui().view->Basemap();
    const BasemapWindow window = BasemapWindow::now();

    TempDir::write("broken.png", "\x89PNG\r\n\x1a\nnot really an image");
    TempDir::write("broken.pgw", "1.0\n0\n0\n-1.0\n0.5\n99.5\n");
    EXPECT_THAT(load("broken.png"), HasSubstr("'broken.png'"));
    const BasemapState& now = gui().view->Basemap();
    EXPECT_TRUE(now.baseMapLoaded);
    EXPECT_EQ(now.baseMapTexture, earlier.baseMapTexture);
    EXPECT_EQ(now.baseMapCanvas, earlier.baseMapCanvas);
    EXPECT_EQ(now.baseMapLocation, earlier.baseMapLocation);
    EXPECT_EQ(BasemapWindow::now().x1, window.x1);
    EXPECT_EQ(BasemapWindow::now().y2, window.y2);
}

// World files whose extent is no finite, non-empty window in single precision are refused and
// the earlier map stays.
TEST_F(BasemapTest, AnExtentBeyondSinglePrecisionIsRefused) {
    writeMap("map");
    std::string error;
    ASSERT_TRUE(gui().view->LoadBasemap("map.png", error)) << error;
    const BasemapState earlier = gui().view->Basemap();
    writeOneColourPng("far.png", 100, 50);
    for (const char* world :
         {"1e39\n0\n0\n-1\n0\n0\n", "1e-50\n0\n0\n-1e-50\n0\n0\n", "1\n0\n0\n-1\n1e39\n0\n"}) {
        TempDir::write("far.pgw", world);
        EXPECT_EQ(load("far.png"),
                  "A map extent that cannot be shown is specified in the basemap .pgw file, which "
                  "is not supported by ZYFON.")
            << world;
        EXPECT_EQ(gui().view->Basemap().baseMapCanvas, earlier.baseMapCanvas);
        EXPECT_EQ(gui().view->Basemap().baseMapLocation, earlier.baseMapLocation);
    }
}

// A map point p goes to s·p + t from the map as loaded, however often the transform is applied.
TEST_F(BasemapTest, TheTransformAppliedTwiceEqualsOneApplication) {
    writeMap("map");
    std::string error;
    ASSERT_TRUE(gui().view->LoadBasemap("map.png", error)) << error;
    baseMapScaleFactor = 2.0f;
    baseMapTranslation = glm::vec3(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(TransformBaseMapApply());
    const sre::Mesh& quad = *gui().view->Basemap().baseMapCanvas;
    const glm::vec3 once = quad.getLocation();
    EXPECT_EQ(once, glm::vec3(2210.0f, 9900.0f, kBasemapDepth));
    EXPECT_EQ(quad.getScaling(), glm::vec3(200.0f, 100.0f, 1.0f));
    ASSERT_TRUE(TransformBaseMapApply());
    EXPECT_EQ(quad.getLocation(), once);
    EXPECT_EQ(quad.getScaling(), glm::vec3(200.0f, 100.0f, 1.0f));
}

// A map in kilometres on a model in metres: the factor moves the map's points, never its depth
// beneath the model (which would take it out of the camera's range).
TEST_F(BasemapTest, TheTransformKeepsTheMapsDepth) {
    writeMap("map");
    std::string error;
    ASSERT_TRUE(gui().view->LoadBasemap("map.png", error)) << error;
    for (const float s : {1000.0f, -1.0f}) {
        baseMapScaleFactor = s;
        ASSERT_TRUE(TransformBaseMapApply());
        const glm::vec3 at = gui().view->Basemap().baseMapCanvas->getLocation();
        EXPECT_EQ(at, glm::vec3(1100.0f * s, 4950.0f * s, kBasemapDepth)) << s;
    }
}

// The load leaves the image reader's orientation as it found it, so that later readers (the
// frame captures) see images top row first.
TEST_F(BasemapTest, TheLoadLeavesImagesReadTopRowFirst) {
    writeMap("map");
    std::vector<unsigned char> rgb = {255, 0, 0, 0, 0, 255};
    ASSERT_NE(stbi_write_png("column.png", 1, 2, 3, rgb.data(), 3), 0);
    std::string error;
    ASSERT_TRUE(gui().view->LoadBasemap("map.png", error)) << error;
    const Capture column = Capture::load("column.png");
    ASSERT_EQ(column.height, 2);
    EXPECT_EQ(column.rgba[0], 255);
    EXPECT_EQ(column.rgba[6], 255);
}

// Two point pairs related by p' = 2p + (10, -4) give that transform back; points that share an x
// or a y give none (no factor can be worked out from them).
TEST_F(BasemapTest, TheTransformFromTwoPointsAndNoneFromPointsInLine) {
    const glm::vec2 p1(3.0f, 5.0f);
    const glm::vec2 p2(-1.0f, 2.0f);
    auto moved = [](glm::vec2 p) { return 2.0f * p + glm::vec2(10.0f, -4.0f); };
    const std::optional<BasemapPointTransform> t =
        BasemapTransformFromPoints(p1, moved(p1), p2, moved(p2));
    ASSERT_TRUE(t.has_value());
    EXPECT_FLOAT_EQ(t->scale, 2.0f);
    EXPECT_FLOAT_EQ(t->translationX, 10.0f);
    EXPECT_FLOAT_EQ(t->translationY, -4.0f);

    EXPECT_FALSE(BasemapTransformFromPoints(p1, moved(p1), p1, moved(p1)).has_value());
    const glm::vec2 sameX(3.0f, 9.0f);
    EXPECT_FALSE(BasemapTransformFromPoints(p1, moved(p1), sameX, moved(sameX)).has_value());
    const glm::vec2 sameY(7.0f, 5.0f);
    EXPECT_FALSE(BasemapTransformFromPoints(p1, moved(p1), sameY, moved(sameY)).has_value());
}

// The brightness is clamped to 0..150 percent and dims the map of the current mode at once.
TEST_F(BasemapTest, TheBrightnessIsClampedAndTakesEffectAtOnce) {
    writeMap("map");
    std::string error;
    ASSERT_TRUE(gui().view->LoadBasemap("map.png", error)) << error;
    EXPECT_EQ(gui().view->GetBasemapPart().SetBasemapBrightness(false, 200), 150);
    EXPECT_EQ(BasemapBrightness(false), 150);
    EXPECT_FLOAT_EQ(gui().view->Basemap().inputColor.r, 1.5f);
    EXPECT_EQ(gui().view->GetBasemapPart().SetBasemapBrightness(true, -5), 0);
    EXPECT_EQ(BasemapBrightness(true), 0);
    EXPECT_FLOAT_EQ(gui().view->Basemap().resultsColor.g, 0.0f);
    EXPECT_EQ(gui().view->GetBasemapPart().SetBasemapBrightness(false, 80), 80);
    EXPECT_EQ(gui().view->GetBasemapPart().SetBasemapBrightness(true, 40), 40);
    EXPECT_FLOAT_EQ(gui().view->Basemap().inputColor.b, 0.8f);
    EXPECT_FLOAT_EQ(gui().view->Basemap().inputColor.a, 1.0f);
}

TEST_F(BasemapTest, TransformingWithoutABasemapIsRefused) {
    g_graphicsWindow->SetInRender(true);
    gui().view->GetBasemapPart().SetTransformBasemapOpen(true);
    g_graphicsWindow->SetInRender(false);
    EXPECT_FALSE(TransformBasemapDialogOpen());
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre("Please load a basemap before transforming basemap."));
}

// The basemap of "settings.json" loads on the first frame; the frame captured shows it in its
// colour times the Input brightness of 80 percent, and the canvas's background outside it.
class BasemapCaptureTest : public ViewTest {};

TEST_F(BasemapCaptureTest, TheSettingsBasemapIsCapturedDimmedByTheInputBrightness) {
    writeOneColourPng("map.png", 100, 50);
    TempDir::write("map.pgw", kBasemapTestWorld);
    TempDir::write("settings.json",
                   R"({"testing": true, "initial app size": {"width": 800, "height": 600},
            "basemap file": "map.png"})");
    Settings settings;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_FALSE(ReadSettings("settings.json", settings, out, err).has_value()) << err.str();

    // A pond of radius 20 at the map's centre: its rim is a model line over the map.
    Typing typing;
    typing.wait(5);
    typing.line("given").line("pond").line("1100 4950 20 0.1").line("return").wait(5);
    typing.capture().line("stop").wait(20);
    ASSERT_EQ(play(typing, settings), 0);

    const Capture frame = Capture::load("capture1.png");
    ASSERT_EQ(frame.width, 800);
    const BasemapWindow w = BasemapWindow::now();
    auto pixel = [&](double x, double y) {
        return std::make_pair(int((x - w.x1) / (w.x2 - w.x1) * 800),
                              int((w.y2 - y) / (w.y2 - w.y1) * 600));
    };
    const sre::Color dimmed(0.8f * kBasemapTestColour[0] / 255.0f,
                            0.8f * kBasemapTestColour[1] / 255.0f,
                            0.8f * kBasemapTestColour[2] / 255.0f);
    // The map shows over most of its 800 x 400 pixels (windows cover a part), dimmed: none of it
    // in the image's own colour.
    const sre::Color undimmed(kBasemapTestColour[0] / 255.0f, kBasemapTestColour[1] / 255.0f,
                              kBasemapTestColour[2] / 255.0f);
    EXPECT_GT(frame.pixelsOfColour(0, 0, 800, 600, dimmed), 800 * 400 / 4);
    EXPECT_EQ(frame.pixelsOfColour(0, 0, 800, 600, undimmed), 0);
    // Outside the map the canvas keeps its background.
    const auto [ox, oy] = pixel(1100, 4890);
    EXPECT_EQ(frame.pixelsOfColour(ox - 5, oy - 5, 11, 11, dimmed), 0) << ox << ", " << oy;
    // The pond's rim lies over the map (its top, clear of the console): where it passes, pixels
    // of neither the map nor the background, with the dimmed map just outside and just inside
    // the rim; the map shows inside the pond.
    const sre::Color background = g_graphicsWindow->GetBackgroundRGBA();
    const auto [rx, ry] = pixel(1100, 4970);
    const int line = 49 - frame.pixelsOfColour(rx - 3, ry - 3, 7, 7, dimmed) -
                     frame.pixelsOfColour(rx - 3, ry - 3, 7, 7, background);
    EXPECT_GE(line, 3) << rx << ", " << ry;
    EXPECT_EQ(frame.pixelsOfColour(rx - 3, ry - 12, 7, 7, dimmed), 49) << rx << ", " << ry;
    EXPECT_EQ(frame.pixelsOfColour(rx - 3, ry + 6, 7, 7, dimmed), 49) << rx << ", " << ry;
    const auto [ix, iy] = pixel(1100, 4960);
    EXPECT_EQ(frame.pixelsOfColour(ix - 3, iy - 3, 7, 7, dimmed), 49) << ix << ", " << iy;
}

}  // namespace
}  // namespace aem::test

namespace aem::test {
namespace {

class BasemapStartTest : public ViewTest {};

// In section mode "Load Basemap" of the Project menu refuses with its text and opens no file
// dialog; out of it the dialog for PNG files opens.
TEST_F(BasemapStartTest, LoadBasemapIsRefusedInSectionMode) {
    start();
    frames(3);
    int section = 1;
    ESETGUISECTIONMODE(&section);
    ASSERT_TRUE(chooseMenuItem("Project", {"Load Basemap"}));
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre("A basemap cannot be loaded while in section mode."));
    EXPECT_THAT(gui().view->PendingMessageNames(), ::testing::ElementsAre("Error"));
    EXPECT_FALSE(gui().view->GetProjectMenu().CurrentFileBrowser().IsOpened());
    frames(3);
    ASSERT_TRUE(clickItem("Error", "OK"));
    frames(2);
    EXPECT_TRUE(gui().view->PendingMessageNames().empty());
    section = 0;
    ESETGUISECTIONMODE(&section);
    ASSERT_TRUE(chooseMenuItem("Project", {"Load Basemap"}));
    EXPECT_TRUE(gui().view->GetProjectMenu().CurrentFileBrowser().IsOpened());
    EXPECT_TRUE(gui().view->PendingMessageNames().empty());
}

TEST_F(BasemapStartTest, TheSettingsBasemapLoadsOnTheFirstFrame) {
    writeOneColourPng("map.png", 100, 50);
    TempDir::write("map.pgw", kBasemapTestWorld);
    Settings settings = testSettings();
    settings.basemapFile = "map.png";
    start(settings);
    for (int i = 0; i < 20; ++i) gui().view->Renderer().drawFrame();
    EXPECT_TRUE(gui().view->Basemap().baseMapLoaded);
    EXPECT_THAT(gui().view->PendingMessageNames(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace aem::test
