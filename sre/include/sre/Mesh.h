#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sre/Color.h"
#include "sre/MeshTopology.h"
#include "sre/RenderStats.h"

namespace sre {

class Material;
class RenderPass;
class Shader;

// Geometry: named vertex attributes interleaved into one vertex buffer and index sets packed
// into one element buffer, each set with its own primitive kind. Made and changed only through
// MeshBuilder. A copy of the attribute data stays on the CPU side.
class Mesh : public std::enable_shared_from_this<Mesh> {
  public:
    class MeshBuilder {
      public:
        MeshBuilder& withPositions(const std::vector<glm::vec3>& vertexPositions);
        MeshBuilder& withNormals(const std::vector<glm::vec3>& normals);
        MeshBuilder& withUVs(const std::vector<glm::vec4>& uvs);
        MeshBuilder& withColors(const std::vector<glm::vec4>& colors);
        // xyz the tangent, w the handedness (plus or minus 1).
        MeshBuilder& withTangents(const std::vector<glm::vec4>& tangents);
        MeshBuilder& withParticleSizes(const std::vector<float>& particleSizes);
        MeshBuilder& withAttribute(std::string name, const std::vector<float>& values);
        MeshBuilder& withAttribute(std::string name, const std::vector<glm::vec2>& values);
        MeshBuilder& withAttribute(std::string name, const std::vector<glm::vec3>& values);
        MeshBuilder& withAttribute(std::string name, const std::vector<glm::vec4>& values);
        MeshBuilder& withAttribute(std::string name, const std::vector<glm::ivec4>& values);
        MeshBuilder& withIndices(const std::vector<uint32_t>& indices,
                                 MeshTopology meshTopology = MeshTopology::Triangles,
                                 int indexSet = 0);
        MeshBuilder& withIndices(const std::vector<uint16_t>& indices,
                                 MeshTopology meshTopology = MeshTopology::Triangles,
                                 int indexSet = 0);
        MeshBuilder& withMeshTopology(MeshTopology meshTopology);
        MeshBuilder& withName(const std::string& name);
        MeshBuilder& withRecomputeNormals(bool enabled);
        MeshBuilder& withRecomputeTangents(bool enabled);
        MeshBuilder& withLineWidth(float width);
        MeshBuilder& withLocation(glm::vec3 location);
        // Euler angles in degrees.
        MeshBuilder& withRotation(glm::vec3 rotation);
        MeshBuilder& withScaling(glm::vec3 scaling);
        MeshBuilder& withScaling(float scaling);
        MeshBuilder& withMaterial(std::shared_ptr<Material> material);

        // Primitives.
        MeshBuilder& withQuad(float size = 1);
        MeshBuilder& withCube(float length = 1);
        MeshBuilder& withWireCube(float length = 1);
        MeshBuilder& withWirePlane(int intervals = 10, float size = 1);
        MeshBuilder& withSphere(int stacks = 16, int slices = 32, float radius = 1);
        MeshBuilder& withTorus(int segmentsC = 24, int segmentsA = 24, float radiusC = 1,
                               float radiusA = .25);

        // A new mesh, or the update builder's mesh with the new data.
        std::shared_ptr<Mesh> build();

      private:
        MeshBuilder() = default;
        MeshBuilder(const MeshBuilder&) = default;

        std::vector<glm::vec3> computeNormals();
        std::vector<glm::vec4> computeTangents(const std::vector<glm::vec3>& normals);
        // The triangles of the index sets (or of the plain vertex list); false when a set is
        // not made of triangles.
        bool collectTriangles(std::vector<uint32_t>& corners);
        template <typename T>
        MeshBuilder& withTypedAttribute(std::map<std::string, std::vector<T>>& table,
                                        const char* typeName, std::string name,
                                        const std::vector<T>& values);
        void withSweptSurface(int rows, int columns, const std::vector<glm::vec3>& positions,
                              const std::vector<glm::vec3>& normals,
                              const std::vector<glm::vec4>& tangents,
                              const std::vector<glm::vec4>& uvs);

        std::map<std::string, std::vector<float>> attributesFloat;
        std::map<std::string, std::vector<glm::vec2>> attributesVec2;
        std::map<std::string, std::vector<glm::vec3>> attributesVec3;
        std::map<std::string, std::vector<glm::vec4>> attributesVec4;
        std::map<std::string, std::vector<glm::ivec4>> attributesIVec4;
        std::vector<MeshTopology> meshTopology{MeshTopology::Triangles};
        std::vector<std::vector<uint32_t>> indices;
        Mesh* updateMesh = nullptr;
        bool recomputeNormals = false;
        bool recomputeTangents = false;
        std::string name;
        float lineWidth = 1.0f;
        glm::vec3 location{0, 0, 0};
        glm::vec3 rotation{0, 0, 0};
        glm::vec3 scaling{1, 1, 1};
        std::shared_ptr<Material> material;

        friend class Mesh;
    };

    static MeshBuilder create();
    // A builder that gives this mesh new data; it may not add attributes or change their types.
    MeshBuilder update();

    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Queues the mesh with its model matrix and material.
    void draw(RenderPass& renderPass);

    std::vector<glm::vec3> getPositions();
    std::vector<glm::vec3> getNormals();
    std::vector<glm::vec4> getUVs();
    std::vector<glm::vec4> getColors();
    std::vector<glm::vec4> getTangents();
    std::vector<float> getParticleSizes();

    int getVertexCount() const { return vertexCount; }
    int getDataSize() const { return dataSize; }
    const std::string& getName() const { return name; }
    int getIndexSets() const { return static_cast<int>(indices.size()); }
    MeshTopology getMeshTopology(int indexSet = 0) const { return meshTopology.at(indexSet); }
    const std::vector<uint32_t>& getIndices(int indexSet = 0) const { return indices.at(indexSet); }
    int getIndicesSize(int indexSet = 0) const;
    // (GL component type, element count), or (-1, -1) for a name the mesh lacks.
    std::pair<int, int> getType(const std::string& name) const;
    std::vector<std::string> getAttributeNames() const;
    std::array<glm::vec3, 2> getBoundsMinMax() const { return boundsMinMax; }
    void setBoundsMinMax(const std::array<glm::vec3, 2>& minMax) { boundsMinMax = minMax; }

    glm::vec3 getLocation() const { return location; }
    void setLocation(glm::vec3 newLocation) { location = newLocation; }
    // Euler angles in degrees.
    void setRotation(glm::vec3 degrees);
    glm::vec3 getScaling() const { return scaling; }
    void setScaling(glm::vec3 newScaling) { scaling = newScaling; }
    void setScaling(float newScaling) { scaling = glm::vec3(newScaling); }
    void setMaterial(std::shared_ptr<Material> newMaterial) { material = std::move(newMaterial); }

  private:
    struct AttributeLayout {
        int32_t offset;
        int32_t elementCount;
        int32_t dataType;
        int32_t attributeType;
    };
    struct IndexSetLayout {
        int32_t byteOffset;
        int32_t count;
        int32_t indexType;
    };
    struct MeshData {
        std::map<std::string, std::vector<float>> attributesFloat;
        std::map<std::string, std::vector<glm::vec2>> attributesVec2;
        std::map<std::string, std::vector<glm::vec3>> attributesVec3;
        std::map<std::string, std::vector<glm::vec4>> attributesVec4;
        std::map<std::string, std::vector<glm::ivec4>> attributesIVec4;
        std::vector<std::vector<uint32_t>> indices;
        std::vector<MeshTopology> meshTopology;
        std::string name;
        float lineWidth;
        glm::vec3 location;
        glm::vec3 rotation;
        glm::vec3 scaling;
        std::shared_ptr<Material> material;
    };

    Mesh(MeshData data, RenderStats& renderStats);
    void update(MeshData data, RenderStats& renderStats);
    void bind(Shader* shader);
    std::vector<float> getInterleavedData();
    int updateIndexBuffers();
    void setVertexAttributePointers(Shader* shader);
    void bindIndexSet();
    bool hasAttribute(const std::string& name) const { return attributeByName.count(name) > 0; }
    void deleteVertexArrayObjects();

    static uint16_t meshIdCount;

    int32_t totalBytesPerVertex = 0;
    uint16_t meshId = 0;
    std::vector<MeshTopology> meshTopology;
    GLuint vertexBufferId = 0;
    std::map<GLuint, std::pair<int32_t, GLuint>> shaderToVertexArrayObject;
    GLuint elementBufferId = 0;
    std::vector<IndexSetLayout> elementBufferOffsetCount;
    int32_t vertexCount = 0;
    int32_t dataSize = 0;
    std::string name;
    std::map<std::string, AttributeLayout> attributeByName;
    std::map<std::string, std::vector<float>> attributesFloat;
    std::map<std::string, std::vector<glm::vec2>> attributesVec2;
    std::map<std::string, std::vector<glm::vec3>> attributesVec3;
    std::map<std::string, std::vector<glm::vec4>> attributesVec4;
    std::map<std::string, std::vector<glm::ivec4>> attributesIVec4;
    std::vector<std::vector<uint32_t>> indices;
    std::array<glm::vec3, 2> boundsMinMax;
    float lineWidth = 1.0f;
    glm::vec3 location{0, 0, 0};
    glm::vec3 rotation{0, 0, 0};
    glm::vec3 scaling{1, 1, 1};
    std::shared_ptr<Material> material;

    friend class RenderPass;
};

// Coloured lines batched by style: every distinct colour, line width and topology is one entry,
// drawn as one mesh; an entry's mesh is rebuilt lazily at the next draw after lines were added.
class LineContainer {
  public:
    void add(const std::vector<glm::vec3>& vertices, Color color, float lineWidth,
             MeshTopology topology);
    void draw(RenderPass& renderPass);
    void clear();
    // The vertices of the lines held, style after style in the order the styles arrived.
    std::vector<glm::vec3> vertices() const;
    // Sizes and capacities of the lists, on standard output.
    void print();

  private:
    std::vector<Color> m_colors;
    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<MeshTopology> m_topologies;
    std::vector<float> m_lineWidths;
    std::vector<std::vector<glm::vec3>> m_vertices;
    std::vector<std::shared_ptr<Mesh>> m_meshes;
    std::vector<int32_t> m_status;
};

}  // namespace sre
