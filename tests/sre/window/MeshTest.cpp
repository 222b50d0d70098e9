/*
 * Checks what the mesh builder produces: byte layout of vertices and indices, bounds, primitive
 * shapes, recomputed normals and tangents, and what a later update may change. Each test gets its
 * own window from the fixture, builds meshes through Mesh::create(), a chain of with-calls and
 * build(), and reads the result back through the mesh's getters. Where a refusal shows up in the
 * log, a LogCapture has to exist before the call that causes it. The last test looks at the
 * renderer's statistics instead, and draws a frame before each group of readings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "KitWindow.h"
#include "LogCapture.h"
#include "sre/Mesh.h"
#include "sre/Renderer.h"

namespace {

using sre::Mesh;
using sre::MeshTopology;

// GoogleTest constructs the fixture anew for each test and destroys it after the body has
// returned, so meshes held in a body's local variables are released while the window still exists.
class MeshTest : public testing::Test {
  protected:
    KitWindow window;
};

TEST_F(MeshTest, AFreshBuilderGivesAnEmptyUnnamedTriangleMesh) {
    std::shared_ptr<Mesh> mesh = Mesh::create().build();
    EXPECT_EQ(mesh->getName(), "Unnamed Mesh");
    EXPECT_EQ(mesh->getVertexCount(), 0);
    EXPECT_EQ(mesh->getIndexSets(), 0);
    EXPECT_EQ(mesh->getMeshTopology(), MeshTopology::Triangles);
    // With no positions the bounds are inverted: the minimum is the largest float and the maximum
    // the most negative one, so that the first real point would replace both.
    EXPECT_EQ(mesh->getBoundsMinMax()[0], glm::vec3(3.4028235e38f));
    EXPECT_EQ(mesh->getBoundsMinMax()[1], glm::vec3(-3.4028235e38f));
}

TEST_F(MeshTest, AttributesAreInterleavedInSixteenByteVertices) {
    // dataSize is the vertex count times a stride rounded up to 16 bytes. A vec3 position (12
    // bytes) or a lone vec2 (8 bytes) takes 16, which gives 4 * 16 = 64 and 2 * 16 = 32. In the
    // third case a vec2 and a float share one 16-byte vertex, and the longest attribute sets the
    // count: 3 * 16 = 48 although only one offset is given. The fourth has four attributes of 16
    // bytes each.
    const struct {
        std::shared_ptr<Mesh> mesh;
        int vertexCount;
        int dataSize;
    } cases[] = {
        {Mesh::create().withPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}).build(), 4, 64},
        {Mesh::create().withAttribute("offset", std::vector<glm::vec2>{{1, 2}, {3, 4}}).build(), 2,
         32},
        {Mesh::create()
             .withAttribute("offset", std::vector<glm::vec2>{{1, 2}})
             .withParticleSizes({1, 2, 3})
             .build(),
         3, 48},
        {Mesh::create()
             .withPositions({{0, 0, 0}})
             .withNormals({{0, 0, 1}})
             .withUVs({{0, 0, 0, 0}})
             .withTangents({{1, 0, 0, 1}})
             .build(),
         1, 64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mesh->getVertexCount(), c.vertexCount);
        EXPECT_EQ(c.mesh->getDataSize(), c.dataSize);
    }
    EXPECT_EQ(cases[0].mesh->getType("position"), std::make_pair(static_cast<int>(GL_FLOAT), 3));
    // An unknown attribute name is answered with the pair (-1, -1) and not with an exception.
    EXPECT_EQ(cases[0].mesh->getType("missing"), std::make_pair(-1, -1));
    // The names come back in alphabetical order, not in the order of the with-calls.
    EXPECT_EQ(cases[3].mesh->getAttributeNames(),
              (std::vector<std::string>{"normal", "position", "tangent", "uv"}));
    EXPECT_EQ(cases[0].mesh->getBoundsMinMax()[1], glm::vec3(1, 1, 0));
}

TEST_F(MeshTest, IndexSetsUseSixteenBitsWhereTheyCan) {
    // More than 65536 vertices are needed so that an index such as 69000, which does not fit in 16
    // bits, still refers to an existing vertex.
    std::vector<glm::vec3> positions(70000, glm::vec3(0));
    std::shared_ptr<Mesh> mesh =
        Mesh::create()
            .withPositions(positions)
            .withIndices(std::vector<uint32_t>{0, 1, 2})
            .withIndices(std::vector<uint32_t>{69000, 1, 2}, MeshTopology::Lines, 1)
            .build();
    // 6 bytes of 16-bit indices, padding to 8, then 12 bytes of 32-bit indices.
    EXPECT_EQ(mesh->getDataSize(), 70000 * 16 + 20);
    EXPECT_EQ(mesh->getMeshTopology(1), MeshTopology::Lines);
    std::shared_ptr<Mesh> small = Mesh::create()
                                      .withPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
                                      .withIndices(std::vector<uint16_t>{0, 1, 2, 2, 1})
                                      .build();
    // Five 16-bit indices take 10 bytes, and nothing is padded after the last set. Reading them
    // back widens them to 32 bits.
    EXPECT_EQ(small->getDataSize(), 3 * 16 + 10);
    EXPECT_EQ(small->getIndices(0), (std::vector<uint32_t>{0, 1, 2, 2, 1}));
}

TEST_F(MeshTest, IndexSetsAndTopologiesFillUpToTheSetNumber) {
    // Set 1 is skipped on purpose. Set 0 also shows that the topology given with the indices
    // replaces the Lines chosen before it.
    std::shared_ptr<Mesh> mesh =
        Mesh::create()
            .withPositions({{0, 0, 0}})
            .withMeshTopology(MeshTopology::Lines)
            .withIndices(std::vector<uint32_t>{0}, MeshTopology::Triangles, 0)
            .withIndices(std::vector<uint32_t>{0, 0}, MeshTopology::Lines, 2)
            .build();
    ASSERT_EQ(mesh->getIndexSets(), 3);
    EXPECT_EQ(mesh->getMeshTopology(0), MeshTopology::Triangles);
    // The gap is filled with an empty index set whose topology is Points.
    EXPECT_EQ(mesh->getMeshTopology(1), MeshTopology::Points);
    EXPECT_EQ(mesh->getMeshTopology(2), MeshTopology::Lines);
    EXPECT_EQ(mesh->getIndicesSize(1), 0);
    // The two getters treat a bad set number differently: getIndicesSize logs an error and returns
    // -1, while getIndices throws. The numbers tried lie just outside the valid range 0 to 2.
    LogCapture capture;
    EXPECT_EQ(mesh->getIndicesSize(-1), -1);
    EXPECT_EQ(mesh->getIndicesSize(3), -1);
    EXPECT_TRUE(capture.contains(sre::LogType::Error, "Indexset -1 out of bounds."));
    EXPECT_TRUE(capture.contains(sre::LogType::Error, "Indexset 3 out of bounds."));
    EXPECT_THROW(mesh->getIndices(3), std::out_of_range);
}

TEST_F(MeshTest, PrimitivesHaveTheirShapeAndName) {
    // A cube has 6 faces of 4 vertices and 6 indices, so 24 and 36; its wire form has 8 corners
    // and 12 edges of 2 indices. A wire plane with 2 intervals has 3 * 3 = 9 points and 6 lines of
    // 2 segments, so 24 indices. Names show numbers with two significant digits, hence 1e+02 for
    // 100. The last row sets a name before the primitive, which must not overwrite it.
    const struct {
        std::shared_ptr<Mesh> mesh;
        const char* name;
        int vertices;
        int indices;  // -1: no index set
    } cases[] = {
        {Mesh::create().withQuad(1).build(), "SRE Quad 1", 4, 6},
        {Mesh::create().withCube(1).build(), "SRE Cube 1", 24, 36},
        {Mesh::create().withCube(100).build(), "SRE Cube 1e+02", 24, 36},
        {Mesh::create().withWireCube(1).build(), "SRE WireCube 1", 8, 24},
        {Mesh::create().withWirePlane(2, 1).build(), "SRE Wire Plane, with 2 intervals", 9, 24},
        {Mesh::create().withSphere(2, 4, 1).build(), "SRE Sphere 2-4-1", 60, -1},
        {Mesh::create().withTorus(3, 4, 1, 0.25f).build(), "SRE Torus 3-4-1-0.25", 90, -1},
        {Mesh::create().withName("named").withCube(1).build(), "named", 24, 36},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mesh->getName(), c.name);
        EXPECT_EQ(c.mesh->getVertexCount(), c.vertices) << c.name;
        if (c.indices < 0) {
            EXPECT_EQ(c.mesh->getIndexSets(), 0) << c.name;
        } else {
            EXPECT_EQ(c.mesh->getIndicesSize(0), c.indices) << c.name;
        }
    }
    EXPECT_EQ(cases[3].mesh->getMeshTopology(), MeshTopology::Lines);
    // Every wire-cube edge joins two corners 2 units apart.
    const std::vector<glm::vec3> corners = cases[3].mesh->getPositions();
    const std::vector<uint32_t>& edges = cases[3].mesh->getIndices(0);
    // The topology is Lines, so each consecutive pair of indices is one edge.
    for (std::size_t i = 0; i < edges.size(); i += 2) {
        EXPECT_FLOAT_EQ(glm::distance(corners[edges[i]], corners[edges[i + 1]]), 2.0f);
    }
    // Sphere points lie on the sphere, with outward unit normals.
    const std::vector<glm::vec3> spherePoints = cases[5].mesh->getPositions();
    const std::vector<glm::vec3> sphereNormals = cases[5].mesh->getNormals();
    for (std::size_t i = 0; i < spherePoints.size(); ++i) {
        EXPECT_NEAR(glm::length(spherePoints[i]), 1.0f, 1e-5f);
        // The point has length 1, so a unit normal gives a dot product of 1 only when it points
        // the same way; an inward normal would give -1.
        EXPECT_NEAR(glm::dot(sphereNormals[i], spherePoints[i]), 1.0f, 1e-5f);
    }
}

TEST_F(MeshTest, RecomputedNormalsAndTangentsFollowTheTriangles) {
    std::shared_ptr<Mesh> quad =
        Mesh::create().withQuad(2).withRecomputeNormals(true).withRecomputeTangents(true).build();
    for (const glm::vec3& normal : quad->getNormals()) {
        EXPECT_NEAR(normal.z, 1.0f, 1e-6f);
    }
    for (const glm::vec4& tangent : quad->getTangents()) {
        EXPECT_NEAR(tangent.x, 1.0f, 1e-6f);
        EXPECT_EQ(tangent.w, 1.0f);
    }
    // Vertex 0 is shared by a right angle of a face with normal +z and a 45-degree angle of a
    // face with normal +x, so the weights are 2:1.
    std::shared_ptr<Mesh> bent = Mesh::create()
                                     .withPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}})
                                     .withIndices(std::vector<uint32_t>{0, 1, 2, 0, 2, 3})
                                     .withRecomputeNormals(true)
                                     .build();
    const glm::vec3 shared = bent->getNormals()[0];
    // The angle-weighted sum is 90 * (0, 0, 1) + 45 * (1, 0, 0), so x / z is 0.5. The two
    // triangles have equal areas, so weighting by area, or not at all, would give 1 and fail here.
    EXPECT_NEAR(shared.x / shared.z, 0.5f, 1e-5f);
    EXPECT_NEAR(shared.y, 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(shared), 1.0f, 1e-6f);

    LogCapture capture;
    std::shared_ptr<Mesh> noUV = Mesh::create()
                                     .withPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
                                     .withTangents({{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}})
                                     .withRecomputeTangents(true)
                                     .build();
    EXPECT_TRUE(
        capture.contains(sre::LogType::Warning,
                         "Cannot find vertex attribute uv (vec4) required for recomputeNormals()"));
    // Without UVs the recomputation is given up with a warning, and the tangents passed to the
    // builder stay as they were.
    EXPECT_EQ(noUV->getTangents()[0], glm::vec4(0, 1, 0, 1));
    // The mesh itself is dropped at once; only the warning that building it logs is of interest.
    Mesh::create()
        .withPositions({{0, 0, 0}, {1, 0, 0}})
        .withMeshTopology(MeshTopology::Lines)
        .withRecomputeNormals(true)
        .build();
    EXPECT_TRUE(capture.contains(sre::LogType::Warning,
                                 "Cannot only triangles supported for recomputeNormals()"));
}

TEST_F(MeshTest, AnUpdateMayChangeValuesButNotTheStructure) {
    std::shared_ptr<Mesh> mesh = Mesh::create().withPositions({{0, 0, 0}, {1, 1, 1}}).build();
    LogCapture capture;
    // The update mixes a permitted change with a forbidden one. Positions exist in the original,
    // so they may be replaced, even by a longer list; colors do not, so they are refused with an
    // error while the rest of the update still takes effect.
    std::shared_ptr<Mesh> updated = mesh->update()
                                        .withPositions({{2, 2, 2}, {3, 3, 3}, {4, 4, 4}})
                                        .withColors({{1, 0, 0, 1}})
                                        .build();
    // build() on an update returns the same mesh object, so other holders of the pointer see the
    // new data.
    EXPECT_EQ(updated, mesh);
    EXPECT_TRUE(capture.contains(sre::LogType::Error,
                                 "Cannot change mesh structure. vertex_color dis not exist in the "
                                 "original mesh as a vec4."));
    EXPECT_EQ(mesh->getVertexCount(), 3);
    EXPECT_TRUE(mesh->getColors().empty());
    EXPECT_EQ(mesh->getBoundsMinMax()[1], glm::vec3(4, 4, 4));
    EXPECT_EQ(mesh->getName(), "Unnamed Mesh");
}

TEST_F(MeshTest, LiveMeshesAreCounted) {
    // The baseline is measured and not assumed to be zero, so meshes that exist before this test
    // do not matter.
    window->drawFrame();
    const uint32_t count = sre::Renderer::instance->getRenderStats().meshCount;
    const uint32_t bytes = sre::Renderer::instance->getRenderStats().meshBytes;
    {
        std::shared_ptr<Mesh> mesh = Mesh::create().withCube(1).build();
        window->drawFrame();
        EXPECT_EQ(sre::Renderer::instance->getRenderStats().meshCount, count + 1);
        EXPECT_EQ(sre::Renderer::instance->getRenderStats().meshBytes,
                  bytes + static_cast<uint32_t>(mesh->getDataSize()));
    }
    // The inner scope has released the test's only pointer to the cube, so both figures must fall
    // back to the baseline.
    window->drawFrame();
    EXPECT_EQ(sre::Renderer::instance->getRenderStats().meshCount, count);
    EXPECT_EQ(sre::Renderer::instance->getRenderStats().meshBytes, bytes);
}

}  // namespace
