/*
 * Checks that a line container groups lines by style, uploads them sparingly and reuses its
 * storage. Lines go in through `add`, `draw` queues one draw call for each style on a render pass,
 * and the tests look at the result from outside: the frame's statistics, pixels read back, the
 * printed sizes and the list of vertices. A style is a colour, a width and a topology, and its
 * entry keeps its place from its first `add` until `clear`.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Drawing.h"
#include "KitWindow.h"
#include "sre/Mesh.h"

namespace {

using sre::Color;
using sre::LineContainer;
using sre::MeshTopology;

class LineContainerTest : public testing::Test {
  protected:
    // The GUI is left out so that the statistics count the lines alone. The handler stays
    // installed after the call and refers to `lines`, so a later frame has to go through a call
    // that replaces it.
    sre::RenderStats drawLines(LineContainer& lines) {
        return drawOneFrame(window, [&lines]() {
            sre::RenderPass pass =
                sre::RenderPass::create().withCamera(pixelCamera()).withGUI(false).build();
            lines.draw(pass);
        });
    }

    KitWindow window;
};

TEST_F(LineContainerTest, OneDrawPerDistinctColourWidthAndTopology) {
    LineContainer lines;
    EXPECT_EQ(drawLines(lines).drawCalls, 0u) << "an empty container queues nothing";
    const Color red(1, 0, 0, 1);
    lines.add({{0, 0, 0}, {10, 0, 0}}, red, 1, MeshTopology::Lines);
    lines.add({{0, 5, 0}, {10, 5, 0}}, red, 1, MeshTopology::Lines);
    lines.add({{0, 9, 0}, {10, 9, 0}}, red, 1, MeshTopology::Lines);
    EXPECT_EQ(drawLines(lines).drawCalls, 1u);
    // Alpha, width and topology each differ in turn from the red entry, so three entries join it
    // and make four.
    lines.add({{0, 0, 0}, {1, 1, 0}}, Color(1, 0, 0, 0.5f), 1, MeshTopology::Lines);
    lines.add({{0, 0, 0}, {1, 1, 0}}, red, 2, MeshTopology::Lines);
    lines.add({{0, 0, 0}, {1, 1, 0}}, red, 1, MeshTopology::Points);
    EXPECT_EQ(drawLines(lines).drawCalls, 4u);
    lines.add({}, Color(0, 0, 1, 1), 1, MeshTopology::Lines);
    EXPECT_EQ(drawLines(lines).drawCalls, 5u) << "a new style with no vertices is an entry too";
}

// NaN compares unequal even to itself, so the search for a matching style fails and each of the
// three calls adds an entry.
TEST_F(LineContainerTest, AWidthThatIsNotANumberNeverMatches) {
    LineContainer lines;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 3; ++i)
        lines.add({{0, 0, 0}, {1, 0, 0}}, Color(0, 1, 0, 1), nan, MeshTopology::Lines);
    EXPECT_EQ(drawLines(lines).drawCalls, 3u);
}

TEST_F(LineContainerTest, OnlyEntriesThatReceivedLinesAreRebuilt) {
    LineContainer lines;
    lines.add({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, Color(1, 0, 0, 1), 1,
              MeshTopology::Lines);
    lines.add({{0, 0, 0}, {1, 0, 0}}, Color(0, 1, 0, 1), 1, MeshTopology::Lines);
    EXPECT_EQ(drawLines(lines).meshBytesAllocated, 6u * 16);
    EXPECT_EQ(drawLines(lines).meshBytesAllocated, 0u) << "everything up to date";
    // Rebuilding both entries would take eight vertices, 128 bytes; the 64 expected show that the
    // red one is drawn from the mesh it already has.
    lines.add({{5, 5, 0}, {6, 6, 0}}, Color(0, 1, 0, 1), 1, MeshTopology::Lines);
    const sre::RenderStats stats = drawLines(lines);
    EXPECT_EQ(stats.meshBytesAllocated, 4u * 16) << "the green entry with its four vertices";
    EXPECT_EQ(stats.drawCalls, 2u);
}

TEST_F(LineContainerTest, SegmentsStaySeparateUnlessTheTopologyJoinsThem) {
    for (const MeshTopology topology :
         {MeshTopology::Lines, static_cast<MeshTopology>(GL_LINE_STRIP)}) {
        LineContainer lines;
        // (10, 20.5)-(50, 20.5) and (50, 60.5)-(90, 60.5); a strip adds (50, 20.5)-(50, 60.5).
        lines.add({{10, 20.5f, 0}, {50, 20.5f, 0}}, Color(1, 1, 1, 1), 1, topology);
        lines.add({{50.5f, 60.5f, 0}, {90, 60.5f, 0}}, Color(1, 1, 1, 1), 1, topology);
        glm::ivec4 onFirst;
        glm::ivec4 between;
        drawOneFrame(window, [&]() {
            sre::RenderPass pass =
                sre::RenderPass::create().withCamera(pixelCamera()).withGUI(false).build();
            lines.draw(pass);
            // The draws are queued on the pass, so it is finished before pixels are read.
            pass.finish();
            // Row 20 has its centre at y = 20.5, on the first segment. Pixel (50, 40) lies between
            // the two segments, where just the strip draws, from the last vertex of the first call
            // to the first of the second.
            onFirst = screenPixel(pass, 30, 20);
            between = screenPixel(pass, 50, 40);
        });
        EXPECT_EQ(onFirst, glm::ivec4(255, 255, 255, 255));
        if (topology == MeshTopology::Lines) {
            EXPECT_EQ(between, glm::ivec4(0, 0, 0, 255)) << describe(between);
        } else {
            EXPECT_EQ(between, glm::ivec4(255, 255, 255, 255)) << describe(between);
        }
    }
}

TEST_F(LineContainerTest, ClearKeepsTheVertexStorageForReuse) {
    LineContainer lines;
    lines.add(std::vector<glm::vec3>(6, glm::vec3(0)), Color(1, 0, 0, 1), 1, MeshTopology::Lines);
    lines.add(std::vector<glm::vec3>(2, glm::vec3(0)), Color(0, 1, 0, 1), 1, MeshTopology::Lines);
    lines.clear();
    testing::internal::CaptureStdout();
    lines.print();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("m_colors.size() = 0  .capacity() = "), std::string::npos) << printed;
    EXPECT_NE(printed.find("  m_vertices.size() = 2  .capcity() = "), std::string::npos);
    EXPECT_NE(printed.find("m_vertices[0].size() = 0  .capacity() = 6\n"), std::string::npos);
    EXPECT_NE(printed.find("m_vertices[1].size() = 0  .capacity() = 2\n"), std::string::npos);
    EXPECT_EQ(drawLines(lines).drawCalls, 0u);
    // Blue takes the first slot, where red left room for six, so its four vertices fit without a
    // new allocation.
    lines.add(std::vector<glm::vec3>(4, glm::vec3(0)), Color(0, 0, 1, 1), 1, MeshTopology::Lines);
    testing::internal::CaptureStdout();
    lines.print();
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("m_vertices[0].size() = 4  .capacity() = 6\n"),
        std::string::npos);
}

TEST_F(LineContainerTest, VerticesComeStyleAfterStyleAndNoneFromBeforeAClear) {
    LineContainer lines;
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1);
    lines.add({{0, 0, 0}, {1, 0, 0}}, red, 1, MeshTopology::Lines);
    lines.add({{2, 0, 0}, {3, 0, 0}}, green, 1, MeshTopology::Lines);
    lines.add({{4, 0, 0}, {5, 0, 0}}, red, 1, MeshTopology::Lines);
    std::vector<float> xs;
    for (const glm::vec3& v : lines.vertices()) xs.push_back(v.x);
    // The second red pair, 4 and 5, joins the first and comes before green, although green was
    // added earlier.
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 4, 5, 2, 3}));
    lines.clear();
    EXPECT_TRUE(lines.vertices().empty());
    // Green now gets the first slot; the second one still exists but is empty, so it adds nothing
    // to the list.
    lines.add({{7, 0, 0}, {8, 0, 0}}, green, 1, MeshTopology::Lines);
    EXPECT_EQ(lines.vertices().size(), 2u) << "the second style's old storage holds nothing";
}

}  // namespace
