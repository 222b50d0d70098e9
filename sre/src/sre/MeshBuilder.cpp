/*
 * Collects vertex attributes, index sets and placement through chained calls and turns them into a
 * new mesh or an update of an existing one. The primitive methods generate positions, normals,
 * tangents and texture coordinates and feed them through the same setters that callers use. The
 * final step can derive normals and tangents from the triangles, after which it moves the
 * collected data into the mesh and adjusts the renderer's statistics. A builder made from an
 * existing mesh may replace its attributes but not add new ones. Setters called later override
 * earlier ones, which the wire primitives depend on.
 */
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <sstream>

#include "sre/Log.h"
#include "sre/Mesh.h"
#include "sre/Renderer.h"

namespace sre {

namespace {

constexpr float kPi = 3.1415927f;

// Primitive names: integers in decimal, floats with two significant digits.
template <typename... Parts>
std::string primitiveName(const Parts&... parts) {
    std::ostringstream name;
    // Two digits also apply before the decimal point: 0.333 becomes "0.33" and a float of 100
    // becomes "1e+02". Two primitives of nearly equal size can therefore share a name.
    name.precision(2);
    (name << ... << parts);
    return name.str();
}

}  // namespace

template <typename T>
Mesh::MeshBuilder& Mesh::MeshBuilder::withTypedAttribute(
    std::map<std::string, std::vector<T>>& table, const char* typeName, std::string attributeName,
    const std::vector<T>& values) {
    // When updating, the name has to exist in the table of the same type. Otherwise an error is
    // logged and the call has no other effect, so the chain goes on with the old data.
    if (updateMesh != nullptr && table.count(attributeName) == 0) {
        SRE_LOG_ERROR(
            "Cannot change mesh structure. %s dis not exist in the original mesh as a %s.",
            attributeName.c_str(), typeName);
        return *this;
    }
    table[attributeName] = values;
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name,
                                                    const std::vector<float>& values) {
    return withTypedAttribute(attributesFloat, "float", std::move(name), values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name,
                                                    const std::vector<glm::vec2>& values) {
    return withTypedAttribute(attributesVec2, "vec2", std::move(name), values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name,
                                                    const std::vector<glm::vec3>& values) {
    return withTypedAttribute(attributesVec3, "vec3", std::move(name), values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name,
                                                    const std::vector<glm::vec4>& values) {
    return withTypedAttribute(attributesVec4, "vec4", std::move(name), values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name,
                                                    const std::vector<glm::ivec4>& values) {
    // Updates take the same path, so the name is looked up in the vec4 table, where the first
    // build put it.
    if (rendererCapabilities.usesGles && rendererCapabilities.glMajorVersion <= 2) {
        // OpenGL ES 2 has no integer attributes.
        SRE_LOG_INFO("Converting attribute %s to vec4. ES %i Version %i", name.c_str(),
                     rendererCapabilities.usesGles ? 1 : 0, rendererCapabilities.glMajorVersion);
        std::vector<glm::vec4> converted(values.begin(), values.end());
        return withAttribute(std::move(name), converted);
    }
    return withTypedAttribute(attributesIVec4, "ivec4", std::move(name), values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withPositions(const std::vector<glm::vec3>& values) {
    return withAttribute("position", values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withNormals(const std::vector<glm::vec3>& values) {
    return withAttribute("normal", values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withUVs(const std::vector<glm::vec4>& values) {
    return withAttribute("uv", values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withColors(const std::vector<glm::vec4>& values) {
    return withAttribute("vertex_color", values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withTangents(const std::vector<glm::vec4>& values) {
    return withAttribute("tangent", values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withParticleSizes(const std::vector<float>& values) {
    return withAttribute("particleSize", values);
}

// Sets are numbered from 0. Naming a later set first creates the ones before it as empty Points
// sets: set 2 on a fresh builder adds empty sets 0 and 1. Both lists grow together, so each index
// set has a topology.
Mesh::MeshBuilder& Mesh::MeshBuilder::withIndices(const std::vector<uint32_t>& indexSetValues,
                                                  MeshTopology topology, int indexSet) {
    const std::size_t set = static_cast<std::size_t>(indexSet);
    while (indices.size() <= set) indices.emplace_back();
    while (meshTopology.size() <= set) meshTopology.push_back(MeshTopology::Points);
    indices[set] = indexSetValues;
    meshTopology[set] = topology;
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withIndices(const std::vector<uint16_t>& indexSetValues,
                                                  MeshTopology topology, int indexSet) {
    // Widened to 32 bits here; the mesh chooses the stored width again when it packs its buffer.
    return withIndices(std::vector<uint32_t>(indexSetValues.begin(), indexSetValues.end()),
                       topology, indexSet);
}

// Changes set 0 and leaves other sets alone. For a mesh without indices, this entry describes how
// the plain vertex list is read.
Mesh::MeshBuilder& Mesh::MeshBuilder::withMeshTopology(MeshTopology topology) {
    if (meshTopology.empty()) meshTopology.push_back(MeshTopology::Points);
    meshTopology[0] = topology;
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withName(const std::string& meshName) {
    name = meshName;
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withRecomputeNormals(bool enabled) {
    recomputeNormals = enabled;
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withRecomputeTangents(bool enabled) {
    recomputeTangents = enabled;
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withLineWidth(float width) {
    lineWidth = width;
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withLocation(glm::vec3 newLocation) {
    location = newLocation;
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withRotation(glm::vec3 degrees) {
    // Takes degrees like Mesh::setRotation and stores radians.
    rotation = glm::radians(degrees);
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withScaling(glm::vec3 newScaling) {
    scaling = newScaling;
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withScaling(float newScaling) {
    scaling = glm::vec3(newScaling);
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withMaterial(std::shared_ptr<Material> newMaterial) {
    material = std::move(newMaterial);
    return *this;
}

// Derives the requested normals before the tangents, so that tangents are built on the new
// normals. The attribute and index tables are moved out at the end, so the builder has to be
// filled again before another build.
std::shared_ptr<Mesh> Mesh::MeshBuilder::build() {
    if (name.empty()) name = "Unnamed Mesh";
    if (recomputeNormals) {
        std::vector<glm::vec3> normals = computeNormals();
        // An empty result means that computeNormals gave up after logging a warning; normals given
        // earlier then stay in place.
        if (!normals.empty()) withNormals(normals);
    }
    if (recomputeTangents) {
        auto existing = attributesVec3.find("normal");
        // Without a normal attribute, normals are computed for this step alone and are not added
        // to the mesh.
        const std::vector<glm::vec3> normals =
            existing != attributesVec3.end() ? existing->second : computeNormals();
        std::vector<glm::vec4> tangents = computeTangents(normals);
        if (!tangents.empty()) withTangents(tangents);
    }
    if (Renderer::instance == nullptr) {
        SRE_LOG_FATAL("Cannot instantiate sre::Mesh before sre::Renderer is created.");
        // Reached when the log handler returns from the fatal message instead of throwing as the
        // default one does.
        return nullptr;
    }
    RenderStats& stats = Renderer::instance->renderStats;
    MeshData data{std::move(attributesFloat),
                  std::move(attributesVec2),
                  std::move(attributesVec3),
                  std::move(attributesVec4),
                  std::move(attributesIVec4),
                  std::move(indices),
                  meshTopology,
                  name,
                  lineWidth,
                  location,
                  rotation,
                  scaling,
                  material};
    if (updateMesh != nullptr) {
        // Must come before the update, which resets the size and then adds the new one. If a mesh
        // goes from 480 to 960 bytes, meshBytes drops by 480 and rises by 960.
        stats.meshBytes -= updateMesh->getDataSize();
        updateMesh->update(std::move(data), stats);
        return updateMesh->shared_from_this();
    }
    std::shared_ptr<Mesh> mesh(new Mesh(std::move(data), stats));
    // Only new meshes are counted; an update returns earlier.
    stats.meshCount++;
    return mesh;
}

// Lists the corners of all triangles, three entries each, from the index sets or from the vertex
// order when there are none. It returns false as soon as one set is not made of triangles, and the
// list may then be partly filled and should be dropped.
bool Mesh::MeshBuilder::collectTriangles(std::vector<uint32_t>& corners) {
    corners.clear();
    if (indices.empty()) {
        if (meshTopology.empty() || meshTopology[0] != MeshTopology::Triangles) return false;
        // The position attribute must exist, or at() throws. Both callers check for it first.
        const std::size_t count = attributesVec3.at("position").size();
        // Adding 2 to i, rather than subtracting from count, avoids unsigned wraparound for fewer
        // than two vertices. Leftover vertices are ignored: 7 vertices give two triangles.
        for (std::size_t i = 0; i + 2 < count; i += 3) {
            corners.insert(corners.end(), {static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1),
                                           static_cast<uint32_t>(i + 2)});
        }
        return true;
    }
    for (std::size_t set = 0; set < indices.size(); ++set) {
        // An empty set created to fill a gap has the topology Points, so it also makes the result
        // false.
        if (meshTopology[set] != MeshTopology::Triangles) return false;
        const std::vector<uint32_t>& setIndices = indices[set];
        for (std::size_t i = 0; i + 2 < setIndices.size(); i += 3) {
            corners.insert(corners.end(), {setIndices[i], setIndices[i + 1], setIndices[i + 2]});
        }
    }
    return true;
}

std::vector<glm::vec3> Mesh::MeshBuilder::computeNormals() {
    auto positionEntry = attributesVec3.find("position");
    if (positionEntry == attributesVec3.end()) {
        SRE_LOG_WARNING("Cannot find vertex attribute position (vec3) for recomputeNormals()");
        return {};
    }
    const std::vector<glm::vec3>& positions = positionEntry->second;
    std::vector<uint32_t> corners;
    if (!collectTriangles(corners)) {
        SRE_LOG_WARNING("Cannot only triangles supported for recomputeNormals()");
        return {};
    }
    // Sums start at zero and have one entry per position. Vertices shared by several triangles
    // therefore get a smooth normal, while separate vertices at the same place stay flat.
    std::vector<glm::vec3> normals(positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const uint32_t i = corners[t];
        const uint32_t j = corners[t + 1];
        const uint32_t k = corners[t + 2];
        // Edges are normalised so that their dot product is the cosine of the angle between them.
        const glm::vec3 ab = glm::normalize(positions[j] - positions[i]);
        const glm::vec3 ac = glm::normalize(positions[k] - positions[i]);
        const glm::vec3 normal = glm::normalize(glm::cross(ab, ac));
        // Each vertex normal is the angle-weighted average of its triangles' normals.
        const float angleA = std::acos(glm::clamp(glm::dot(ab, ac), -1.0f, 1.0f));
        const glm::vec3 bc = glm::normalize(positions[k] - positions[j]);
        // ab points into corner B and bc points out of it, so the angle between them is the outer
        // one and is subtracted from pi. For A (0,0,0), B (1,0,0), C (0,1,0) the angle between
        // them is 135 degrees, which leaves 45 at B; A has 90 and C gets the remaining 45.
        const float angleB = kPi - std::acos(glm::clamp(glm::dot(ab, bc), -1.0f, 1.0f));
        const float angleC = kPi - angleA - angleB;
        normals[i] += normal * angleA;
        normals[j] += normal * angleB;
        normals[k] += normal * angleC;
    }
    // The sums are weighted by angle and are not of unit length until this step. Their direction
    // already is the average.
    for (glm::vec3& normal : normals) normal = glm::normalize(normal);
    return normals;
}

// Finds for each vertex the direction in which the first texture coordinate grows, and the sign
// that tells whether the second one runs along cross(normal, tangent). Contributions are summed
// per triangle, then made perpendicular to the normal. Only x and y of the uv attribute are used.
std::vector<glm::vec4> Mesh::MeshBuilder::computeTangents(const std::vector<glm::vec3>& normals) {
    auto positionEntry = attributesVec3.find("position");
    if (positionEntry == attributesVec3.end()) {
        SRE_LOG_WARNING(
            "Cannot find vertex attribute position (vec3) required for recomputeNormals()");
        return {};
    }
    auto uvEntry = attributesVec4.find("uv");
    if (uvEntry == attributesVec4.end()) {
        SRE_LOG_WARNING("Cannot find vertex attribute uv (vec4) required for recomputeNormals()");
        return {};
    }
    const std::vector<glm::vec3>& positions = positionEntry->second;
    const std::vector<glm::vec4>& uvs = uvEntry->second;
    std::vector<uint32_t> corners;
    if (!collectTriangles(corners)) {
        SRE_LOG_WARNING("Cannot only triangles supported for recomputeTangents()");
        return {};
    }
    std::vector<glm::vec3> tan1(positions.size(), glm::vec3(0.0f));
    std::vector<glm::vec3> tan2(positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const uint32_t i = corners[t];
        const uint32_t j = corners[t + 1];
        const uint32_t k = corners[t + 2];
        const glm::vec3& a = positions[i];
        const glm::vec3& b = positions[j];
        const glm::vec3& c = positions[k];
        // Building a vec2 from a vec4 keeps x and y.
        const glm::vec2 ua(uvs[i]);
        const glm::vec2 ub(uvs[j]);
        const glm::vec2 uc(uvs[k]);
        const float x1 = b.x - a.x;
        const float x2 = c.x - a.x;
        const float y1 = b.y - a.y;
        const float y2 = c.y - a.y;
        const float z1 = b.z - a.z;
        const float z2 = c.z - a.z;
        const float s1 = ub.x - ua.x;
        const float s2 = uc.x - ua.x;
        const float t1 = ub.y - ua.y;
        const float t2 = uc.y - ua.y;
        // Each edge equals its change in u times sdir plus its change in v times tdir. These are
        // two equations in two unknowns, and r is one divided by their determinant.
        const float r = 1.0f / (s1 * t2 - s2 * t1);
        // For the first triangle of withQuad with size 1, s1 = 0, t1 = 1, s2 = -1 and t2 = 0, so r
        // is 1. The edges are (0,2,0) and (-2,0,0), which gives sdir = (2,0,0) and tdir = (0,2,0).
        const glm::vec3 sdir((t2 * x1 - t1 * x2) * r, (t2 * y1 - t1 * y2) * r,
                             (t2 * z1 - t1 * z2) * r);
        const glm::vec3 tdir((s1 * x2 - s2 * x1) * r, (s1 * y2 - s2 * y1) * r,
                             (s1 * z2 - s2 * z1) * r);
        // Not normalised before adding, so the length of each triangle's sdir acts as its weight
        // in the sum.
        tan1[i] += sdir;
        tan1[j] += sdir;
        tan1[k] += sdir;
        tan2[i] += tdir;
        tan2[j] += tdir;
        tan2[k] += tdir;
    }
    std::vector<glm::vec4> tangents(positions.size());
    for (std::size_t v = 0; v < positions.size(); ++v) {
        // A normal list shorter than the positions counts as zero for the rest; the tangent is
        // then not adjusted and the sign comes out as 1.
        const glm::vec3 n = v < normals.size() ? normals[v] : glm::vec3(0.0f);
        const glm::vec3& t = tan1[v];
        // Removes the part of t that lies along the normal, so the tangent lies in the surface
        // even where triangles with different slopes were summed.
        const glm::vec3 tangent = glm::normalize(t - n * glm::dot(n, t));
        // For the quad above, n = (0,0,1) and t points along x, so the cross product points along
        // y. That agrees with tdir, and w becomes 1. Mirrored texture coordinates give -1.
        const float handedness = glm::dot(glm::cross(n, t), tan2[v]) < 0.0f ? -1.0f : 1.0f;
        tangents[v] = glm::vec4(tangent, handedness);
    }
    return tangents;
}

// Builds a square in the xy plane that faces +z. The size is half the side length, so size 1
// reaches from -1 to 1.
Mesh::MeshBuilder& Mesh::MeshBuilder::withQuad(float size) {
    // The primitives set a name only when none exists, so a withName call made earlier is kept.
    if (name.empty()) name = primitiveName("SRE Quad ", size);
    const float s = size;
    withPositions({{s, -s, 0}, {s, s, 0}, {-s, -s, 0}, {-s, s, 0}});
    withNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, 1)));
    withTangents(std::vector<glm::vec4>(4, glm::vec4(1, 0, 0, 1)));
    withUVs({{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}});
    // The triangles share vertices 1 and 2, and both run counter-clockwise when seen from +z.
    withIndices(std::vector<uint32_t>{0, 1, 2, 2, 1, 3}, MeshTopology::Triangles, 0);
    withMeshTopology(MeshTopology::Triangles);
    return *this;
}

namespace {

// Corners 0 to 3 go round the side at +s in z, and 4 to 7 are the same corners at -s. The face
// table in withCube refers to these numbers.
std::array<glm::vec3, 8> cubeCorners(float s) {
    return {glm::vec3(s, s, s),  glm::vec3(-s, s, s),  glm::vec3(-s, -s, s),  glm::vec3(s, -s, s),
            glm::vec3(s, s, -s), glm::vec3(-s, s, -s), glm::vec3(-s, -s, -s), glm::vec3(s, -s, -s)};
}

// Pairs of vertices no further apart than the limit, each pair once (later vertex first).
std::vector<uint32_t> edgesWithin(const std::vector<glm::vec3>& positions, float limit) {
    // Compares every pair, so the work grows with the square of the vertex count: 1000 positions
    // need 499500 distance checks.
    std::vector<uint32_t> edges;
    for (uint32_t i = 0; i < positions.size(); ++i) {
        for (uint32_t j = 0; j < i; ++j) {
            if (glm::distance(positions[i], positions[j]) <= limit) {
                edges.push_back(i);
                edges.push_back(j);
            }
        }
    }
    return edges;
}

}  // namespace

// The length is half an edge, as the corners lie at plus and minus that value. Each face has its
// own four vertices because normals and texture coordinates differ between faces that meet at a
// corner, giving 24 vertices and 36 indices.
Mesh::MeshBuilder& Mesh::MeshBuilder::withCube(float length) {
    if (name.empty()) name = primitiveName("SRE Cube ", length);
    const auto p = cubeCorners(length);
    struct Face {
        // Corner numbers from cubeCorners, listed counter-clockwise when seen from outside the
        // cube.
        std::array<int, 4> corners;
        glm::vec3 normal;
        glm::vec4 tangent;
    };
    const std::array<Face, 6> faces = {{
        {{0, 1, 2, 3}, {0, 0, 1}, {1, 0, 0, 1}},
        {{4, 0, 3, 7}, {1, 0, 0}, {0, 0, -1, 1}},
        {{5, 4, 7, 6}, {0, 0, -1}, {-1, 0, 0, 1}},
        {{1, 5, 6, 2}, {-1, 0, 0}, {0, 0, 1, 1}},
        {{4, 5, 1, 0}, {0, 1, 0}, {1, 0, 0, 1}},
        {{3, 2, 6, 7}, {0, -1, 0}, {-1, 0, 0, 1}},
    }};
    // Matched to the face's corners by position in the list, so reordering a face's corners also
    // turns its texture.
    const std::array<glm::vec4, 4> faceUVs = {glm::vec4(1, 1, 0, 0), glm::vec4(0, 1, 0, 0),
                                              glm::vec4(0, 0, 0, 0), glm::vec4(1, 0, 0, 0)};
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> uvs;
    std::vector<glm::vec4> tangents;
    std::vector<uint32_t> cubeIndices;
    for (uint32_t f = 0; f < faces.size(); ++f) {
        for (int c = 0; c < 4; ++c) {
            positions.push_back(p[faces[f].corners[c]]);
            normals.push_back(faces[f].normal);
            uvs.push_back(faceUVs[c]);
            tangents.push_back(faces[f].tangent);
        }
        const uint32_t b = 4 * f;
        // Splits the four corners into two triangles along the diagonal from the first to the
        // third. For face 1, b is 4 and the indices are 4, 5, 6, 4, 6, 7.
        cubeIndices.insert(cubeIndices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    withPositions(positions);
    withNormals(normals);
    withUVs(uvs);
    withTangents(tangents);
    withIndices(cubeIndices, MeshTopology::Triangles, 0);
    withMeshTopology(MeshTopology::Triangles);
    return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withWireCube(float length) {
    if (name.empty()) name = primitiveName("SRE WireCube ", length);
    const auto corners = cubeCorners(length);
    const std::vector<glm::vec3> positions(corners.begin(), corners.end());
    withPositions(positions);
    // Cube edges are 2 * length long and face diagonals about 2.83 * length, so a limit of 2.1 *
    // length picks the 12 edges and no diagonals.
    withIndices(edgesWithin(positions, 2.1f * length), MeshTopology::Triangles, 0);
    // Must follow withIndices, which has just set the topology of set 0 to Triangles. With the
    // calls swapped, the index pairs would be read as triangles.
    withMeshTopology(MeshTopology::Lines);
    return *this;
}

// Builds a square line grid at y = 0 from -size to size with intervals + 1 points on each side.
// There must be at least one interval, since the step is a division by that number.
Mesh::MeshBuilder& Mesh::MeshBuilder::withWirePlane(int intervals, float size) {
    if (name.empty()) name = primitiveName("SRE Wire Plane, with ", intervals, " intervals");
    // For example, size 1 and 2 intervals give a step of 1, with points at -1, 0 and 1: 9 points
    // joined by 12 lines.
    const float step = 2.0f * size / static_cast<float>(intervals);
    std::vector<glm::vec3> positions;
    float x = -size;
    for (int i = 0; i <= intervals; ++i) {
        float z = -size;
        for (int j = 0; j <= intervals; ++j) {
            positions.emplace_back(x, 0.0f, z);
            z += step;
        }
        x += step;
    }
    withPositions(positions);
    // Neighbours are one step apart and diagonals about 1.41 steps, so 1.1 separates them and
    // leaves room for rounding in the added-up coordinates. The pair search makes fine grids slow:
    // 100 intervals mean 10201 points and about 52 million checks.
    withIndices(edgesWithin(positions, 1.1f * step), MeshTopology::Triangles, 0);
    // As in withWireCube, this replaces the topology that withIndices set.
    withMeshTopology(MeshTopology::Lines);
    return *this;
}

// Writes the triangles of a rows x columns grid (grid vertex row * (columns + 1) + column) as a
// plain vertex list. The corner coordinates are held in 8 bits, which limits rows and columns to
// 255.
void Mesh::MeshBuilder::withSweptSurface(int rows, int columns,
                                         const std::vector<glm::vec3>& gridPositions,
                                         const std::vector<glm::vec3>& gridNormals,
                                         const std::vector<glm::vec4>& gridTangents,
                                         const std::vector<glm::vec4>& gridUVs) {
    // The grid vectors need (rows + 1) * (columns + 1) entries each. Grid vertices are repeated
    // for each triangle that uses them, so no index set is written.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec4> uvs;
    const auto corner = [&](uint8_t x, uint8_t y) {
        // With 4 columns, a grid row has 5 vertices, so row 1, column 2 is entry 7.
        const std::size_t index = static_cast<std::size_t>(y) * (columns + 1) + x;
        positions.push_back(gridPositions[index]);
        normals.push_back(gridNormals[index]);
        tangents.push_back(gridTangents[index]);
        uvs.push_back(gridUVs[index]);
    };
    for (int k = 0; k < rows; ++k) {
        for (int l = 0; l <= columns; ++l) {
            const uint8_t x = static_cast<uint8_t>(l);
            // Wraps from the last grid column to column 0, so the index stays within its row: with
            // 4 columns, l = 4 gives 0.
            const uint8_t xNext = static_cast<uint8_t>((l + 1) % (columns + 1));
            const uint8_t y = static_cast<uint8_t>(k);
            const uint8_t yNext = static_cast<uint8_t>(k + 1);
            // Six corners make the two triangles of a cell, which share the diagonal from (x, y)
            // to (xNext, yNext). With 2 rows and 4 columns the output has 2 * 5 * 6 = 60 vertices.
            corner(x, y);
            corner(xNext, yNext);
            corner(xNext, y);
            corner(x, y);
            corner(x, yNext);
            corner(xNext, yNext);
        }
    }
    withPositions(positions);
    withNormals(normals);
    withTangents(tangents);
    withUVs(uvs);
    withMeshTopology(MeshTopology::Triangles);
}

// Lays a grid of stacks by slices over the sphere, row by row from the bottom pole to the top, and
// lets withSweptSurface turn it into triangles. Both counts divide the angles, so they must not be
// zero, and the 8-bit limit of withSweptSurface applies.
Mesh::MeshBuilder& Mesh::MeshBuilder::withSphere(int stacks, int slices, float radius) {
    if (name.empty()) name = primitiveName("SRE Sphere ", stacks, "-", slices, "-", radius);
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec4> uvs;
    const double pi = glm::pi<double>();
    for (int i = 0; i <= stacks; ++i) {
        // Runs one past the last slice: the first and last columns lie at the same place but have
        // u = 1 and u = 0, so the texture ends at the seam instead of running back across a slice.
        for (int j = 0; j <= slices; ++j) {
            // Goes from -pi/2 to pi/2. With 2 stacks the rows lie at -90, 0 and 90 degrees.
            const double latitude = pi / stacks * i - pi / 2;
            const double longitude = 2 * pi / slices * j;
            const glm::vec3 normal = glm::normalize(
                glm::vec3(static_cast<float>(std::cos(longitude) * std::cos(latitude)),
                          static_cast<float>(std::sin(latitude)),
                          static_cast<float>(std::sin(longitude) * std::cos(latitude))));
            normals.push_back(normal);
            // The sphere is centred on the origin, so a position is its unit normal times the
            // radius.
            positions.push_back(normal * radius);
            // The horizontal direction a quarter turn further in longitude. It does not depend on
            // latitude, so it is defined at the poles as well.
            const glm::vec3 tangent =
                glm::normalize(glm::vec3(static_cast<float>(std::cos(longitude + pi / 2)), 0.0f,
                                         static_cast<float>(std::sin(longitude + pi / 2))));
            tangents.emplace_back(tangent, 1.0f);
            uvs.emplace_back(1.0f - static_cast<float>(j) / slices, static_cast<float>(i) / stacks,
                             0.0f, 0.0f);
        }
    }
    withSweptSurface(stacks, slices, positions, normals, tangents, uvs);
    return *this;
}

// Sweeps a tube of radius radiusA along a circle of radius radiusC in the xy plane, with the z
// axis through the hole. Grid rows follow the large circle and columns go round the tube. As with
// the sphere, neither segment count may be zero.
Mesh::MeshBuilder& Mesh::MeshBuilder::withTorus(int segmentsC, int segmentsA, float radiusC,
                                                float radiusA) {
    if (name.empty()) {
        name = primitiveName("SRE Torus ", segmentsC, "-", segmentsA, "-", radiusC, "-", radiusA);
    }
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec4> uvs;
    const float pi = glm::pi<float>();
    for (int i = 0; i <= segmentsC; ++i) {
        const float u = 2 * pi * static_cast<float>(i) / segmentsC;
        // Depends on u alone, so all points of one tube ring share it.
        const glm::vec4 ringTangent(
            glm::normalize(glm::vec3(std::cos(u + pi / 2), std::sin(u + pi / 2), 0.0f)), 1.0f);
        for (int j = 0; j <= segmentsA; ++j) {
            const float v = 2 * pi * static_cast<float>(j) / segmentsA;
            const glm::vec3 position((radiusC + radiusA * std::cos(v)) * std::cos(u),
                                     (radiusC + radiusA * std::cos(v)) * std::sin(u),
                                     radiusA * std::sin(v));
            // The point at twice the tube radius in the same direction. Subtracting the position
            // leaves the outward direction from the tube's centre line: with radii 2 and 0.5 at u
            // = v = 0, (3,0,0) - (2.5,0,0) normalises to (1,0,0).
            const glm::vec3 outer((radiusC + 2 * radiusA * std::cos(v)) * std::cos(u),
                                  (radiusC + 2 * radiusA * std::cos(v)) * std::sin(u),
                                  2 * radiusA * std::sin(v));
            positions.push_back(position);
            normals.push_back(glm::normalize(outer - position));
            tangents.push_back(ringTangent);
            // u follows the large circle from 1 down to 0, and v goes once round the tube from 0
            // to 1.
            uvs.emplace_back(1.0f - static_cast<float>(i) / segmentsC,
                             static_cast<float>(j) / segmentsA, 0.0f, 0.0f);
        }
    }
    // segmentsC is passed as rows and segmentsA as columns, matching the outer and inner loops
    // above; swapping them would misread the grid.
    withSweptSurface(segmentsC, segmentsA, positions, normals, tangents, uvs);
    return *this;
}

}  // namespace sre
