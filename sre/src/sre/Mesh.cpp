/*
 * Keeps mesh data both in memory and in OpenGL buffers, and connects it to shader inputs for
 * drawing. An update takes over the attribute tables, interleaves them into one vertex buffer,
 * packs the index sets into one element buffer, and recomputes bounds and byte counts. Binding
 * then matches the attributes to a shader by name and, where vertex array objects exist, caches
 * that setup per shader program. The order inside an update matters, because the index format
 * depends on the vertex count found while interleaving, and cached setups must be dropped when the
 * layout changes.
 */
#include "sre/Mesh.h"

#include <algorithm>
#include <cstring>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/transform.hpp>
#include <limits>

#include "sre/Log.h"
#include "sre/Material.h"
#include "sre/RenderPass.h"
#include "sre/Renderer.h"
#include "sre/Shader.h"

namespace sre {

// A 16-bit counter that wraps to 0 after 65535, so ids can repeat in a long run.
uint16_t Mesh::meshIdCount = 0;

namespace {

constexpr int kVertexStrideAlignment = 16;
// The highest index that fits in two bytes. An index set with a higher value is stored with four
// bytes per index.
constexpr uint32_t kLargest16BitIndex = 65535;

// Vertex array objects are part of core OpenGL and OpenGL ES from version 3.0. Below that, bind
// sets the attributes up again on each call.
bool usesVertexArrayObjects() {
    return rendererCapabilities.glMajorVersion >= 3;
}

bool isFloatVector(int type) {
    return type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4;
}

bool isIntVector(int type) {
    return type == GL_INT_VEC2 || type == GL_INT_VEC3 || type == GL_INT_VEC4;
}

// Returns a copy, so changing the result does not touch the mesh. A missing name gives an empty
// vector.
template <typename T>
std::vector<T> attributeCopy(const std::map<std::string, std::vector<T>>& table,
                             const std::string& name) {
    auto found = table.find(name);
    return found == table.end() ? std::vector<T>() : found->second;
}

}  // namespace

Mesh::MeshBuilder Mesh::create() {
    return MeshBuilder();
}

// Starts a builder holding copies of the present attributes and indices, so a caller can replace
// some and keep the rest. The raw pointer to this mesh means that the mesh must outlive the
// builder's use.
Mesh::MeshBuilder Mesh::update() {
    MeshBuilder builder;
    builder.attributesFloat = attributesFloat;
    builder.attributesVec2 = attributesVec2;
    builder.attributesVec3 = attributesVec3;
    builder.attributesVec4 = attributesVec4;
    builder.attributesIVec4 = attributesIVec4;
    builder.indices = indices;
    builder.meshTopology = meshTopology;
    builder.updateMesh = this;
    return builder;
}

Mesh::Mesh(MeshData data, RenderStats& renderStats) {
    // The update call below takes another number, so constructing a mesh uses two: the very first
    // mesh ends with id 1.
    meshId = meshIdCount++;
    if (Renderer::instance == nullptr) {
        SRE_LOG_FATAL("Cannot instantiate sre::Mesh before sre::Renderer is created.");
    }
    glGenBuffers(1, &vertexBufferId);
    update(std::move(data), renderStats);
    // The renderer holds a plain pointer, which the destructor takes out again.
    Renderer::instance->meshes.push_back(this);
}

Mesh::~Mesh() {
    Renderer* renderer = Renderer::instance;
    // Without a renderer there are no statistics to correct, and no OpenGL calls are made.
    if (renderer == nullptr) return;
    RenderStats& stats = renderer->renderStats;
    stats.meshBytes -= dataSize;
    stats.meshBytesDeallocated += dataSize;
    stats.meshCount--;
    auto& live = renderer->meshes;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (usesVertexArrayObjects()) deleteVertexArrayObjects();
    glDeleteBuffers(1, &vertexBufferId);
    if (elementBufferId != 0) glDeleteBuffers(1, &elementBufferId);
}

void Mesh::deleteVertexArrayObjects() {
    for (auto& entry : shaderToVertexArrayObject) {
        // The map value is a pair of shader unique id and vertex array object; the second part is
        // the OpenGL name.
        glDeleteVertexArrays(1, &entry.second.second);
    }
    shaderToVertexArrayObject.clear();
}

// Replaces the whole content of the mesh. It adds the new size to meshBytes but does not subtract
// the old one; MeshBuilder::build does that beforehand, while dataSize still has the old value.
void Mesh::update(MeshData data, RenderStats& renderStats) {
    meshTopology = std::move(data.meshTopology);
    name = std::move(data.name);
    meshId = meshIdCount++;
    // Reset to zero because getInterleavedData only ever raises it to the longest attribute.
    vertexCount = 0;
    dataSize = 0;
    // The cached objects hold offsets and a stride from the previous layout, so they cannot be
    // used with the new one.
    if (usesVertexArrayObjects()) deleteVertexArrayObjects();
    attributeByName.clear();
    indices = std::move(data.indices);
    attributesFloat = std::move(data.attributesFloat);
    attributesVec2 = std::move(data.attributesVec2);
    attributesVec3 = std::move(data.attributesVec3);
    attributesVec4 = std::move(data.attributesVec4);
    attributesIVec4 = std::move(data.attributesIVec4);

    const std::vector<float> interleaved = getInterleavedData();
    // The element buffer binding belongs to the bound vertex array object. Unbinding first keeps
    // updateIndexBuffers from altering an object that belongs to another mesh.
    if (usesVertexArrayObjects()) glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBufferId);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // Has to follow getInterleavedData, which sets the vertexCount used to choose between 16-bit
    // and 32-bit indices.
    const int elementBufferSize = updateIndexBuffers();

    const float largest = std::numeric_limits<float>::max();
    // Starts inverted so that the first position replaces both ends. A mesh without positions
    // keeps the inverted box, with its minimum above its maximum.
    boundsMinMax = {glm::vec3(largest), glm::vec3(-largest)};
    auto positions = attributesVec3.find("position");
    if (positions != attributesVec3.end()) {
        for (const glm::vec3& p : positions->second) {
            boundsMinMax[0] = glm::min(boundsMinMax[0], p);
            boundsMinMax[1] = glm::max(boundsMinMax[1], p);
        }
    }
    // Counts the padded vertex size, not the bare attribute data. The destructor and the builder
    // subtract this same number later.
    dataSize = vertexCount * totalBytesPerVertex + elementBufferSize;
    renderStats.meshBytes += dataSize;
    renderStats.meshBytesAllocated += dataSize;

    lineWidth = data.lineWidth;
    location = data.location;
    rotation = data.rotation;
    scaling = data.scaling;
    material = std::move(data.material);
}

// Works in two passes: the first gives each attribute an offset and finds the longest one, the
// second copies the values. Attributes shorter than vertexCount are left as zeros in the remaining
// vertices.
std::vector<float> Mesh::getInterleavedData() {
    totalBytesPerVertex = 0;
    const auto layout = [this](const std::string& attributeName, std::size_t length,
                               int elementCount, int dataType, int attributeType, int slotBytes) {
        vertexCount = std::max(vertexCount, static_cast<int32_t>(length));
        attributeByName[attributeName] = {totalBytesPerVertex, elementCount, dataType,
                                          attributeType};
        totalBytesPerVertex += slotBytes;
    };
    for (const auto& [attributeName, values] : attributesVec3) {
        // A vec3 takes a 16-byte slot although 12 bytes are written, which leaves 4 bytes of zero
        // padding.
        layout(attributeName, values.size(), 3, GL_FLOAT, GL_FLOAT_VEC3, 16);
    }
    for (const auto& [attributeName, values] : attributesVec4) {
        layout(attributeName, values.size(), 4, GL_FLOAT, GL_FLOAT_VEC4, 16);
    }
    for (const auto& [attributeName, values] : attributesIVec4) {
        layout(attributeName, values.size(), 4, GL_INT, GL_INT_VEC4, 16);
    }
    for (const auto& [attributeName, values] : attributesVec2) {
        layout(attributeName, values.size(), 2, GL_FLOAT, GL_FLOAT_VEC2, 8);
    }
    for (const auto& [attributeName, values] : attributesFloat) {
        layout(attributeName, values.size(), 1, GL_FLOAT, GL_FLOAT, 4);
    }
    // Rounds the stride up to a multiple of 16. With a position (16), a uv (16) and one float (4)
    // the sum is 36; 36 % 16 is 4, so 12 is added and the stride becomes 48.
    if (totalBytesPerVertex % kVertexStrideAlignment != 0) {
        totalBytesPerVertex +=
            kVertexStrideAlignment - totalBytesPerVertex % kVertexStrideAlignment;
    }

    std::vector<float> interleaved(
        static_cast<std::size_t>(vertexCount) * totalBytesPerVertex / sizeof(float), 0.0f);
    char* bytes = reinterpret_cast<char*>(interleaved.data());
    const auto write = [&](const std::string& attributeName, const auto& values,
                           std::size_t elementBytes) {
        const int32_t offset = attributeByName[attributeName].offset;
        for (std::size_t k = 0; k < values.size(); ++k) {
            // memcpy moves raw bytes, so integer attributes keep their bit pattern inside the
            // float vector.
            std::memcpy(bytes + totalBytesPerVertex * k + offset, &values[k], elementBytes);
        }
    };
    for (const auto& [attributeName, values] : attributesVec3) write(attributeName, values, 12);
    for (const auto& [attributeName, values] : attributesVec4) write(attributeName, values, 16);
    for (const auto& [attributeName, values] : attributesIVec4) write(attributeName, values, 16);
    for (const auto& [attributeName, values] : attributesVec2) write(attributeName, values, 8);
    for (const auto& [attributeName, values] : attributesFloat) write(attributeName, values, 4);
    return interleaved;
}

// Packs all index sets into one buffer, each with its own offset and index width, and returns the
// buffer size in bytes with any padding included. Without indices the element buffer is deleted
// and its id set to 0, which other methods read as "none".
int Mesh::updateIndexBuffers() {
    elementBufferOffsetCount.clear();
    if (indices.empty()) {
        if (elementBufferId != 0) {
            glDeleteBuffers(1, &elementBufferId);
            elementBufferId = 0;
        }
        return 0;
    }
    if (elementBufferId == 0) glGenBuffers(1, &elementBufferId);

    int32_t total = 0;
    for (const std::vector<uint32_t>& set : indices) {
        bool wide = false;
        // Scanning for the largest index is skipped for smaller meshes, whose valid indices fit in
        // 16 bits.
        if (vertexCount >= static_cast<int32_t>(kLargest16BitIndex) && !set.empty()) {
            wide = *std::max_element(set.begin(), set.end()) > kLargest16BitIndex;
        }
        // For example, three 16-bit indices end at byte 6, so a following 32-bit set starts at 8.
        // The total is always even, so a remainder of 2 is the one case to correct.
        if (wide && total % 4 == 2) total += 2;  // 32-bit indices start on a 4-byte boundary
        const int32_t count = static_cast<int32_t>(set.size());
        elementBufferOffsetCount.push_back(
            {total, count, static_cast<int32_t>(wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT)});
        total += count * (wide ? 4 : 2);
    }
    // Filled with zeros, so the alignment gaps have a defined content.
    std::vector<char> packed(static_cast<std::size_t>(total), 0);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const IndexSetLayout& layout = elementBufferOffsetCount[i];
        char* destination = packed.data() + layout.byteOffset;
        if (layout.indexType == GL_UNSIGNED_INT) {
            std::memcpy(destination, indices[i].data(), indices[i].size() * sizeof(uint32_t));
        } else {
            for (std::size_t k = 0; k < indices[i].size(); ++k) {
                const uint16_t index = static_cast<uint16_t>(indices[i][k] & 0xFFFF);
                std::memcpy(destination + k * sizeof(uint16_t), &index, sizeof(uint16_t));
            }
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBufferId);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, total, packed.data(), GL_STATIC_DRAW);
    return total;
}

void Mesh::bindIndexSet() {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBufferId);
}

void Mesh::bind(Shader* shader) {
    if (!usesVertexArrayObjects()) {
        setVertexAttributePointers(shader);
        bindIndexSet();
    } else {
        // Looked up by program id, then confirmed by the shader's unique id, because the program
        // id alone does not show that the attribute setup still fits.
        auto found = shaderToVertexArrayObject.find(shader->shaderProgramId);
        if (found != shaderToVertexArrayObject.end() &&
            found->second.first == shader->shaderUniqueId) {
            // The object also remembers its element buffer, so the index binding need not be
            // repeated here.
            glBindVertexArray(found->second.second);
        } else {
            // A rebuilt program, or a program name that OpenGL reused, is set up again.
            GLuint vertexArrayObject = 0;
            if (found != shaderToVertexArrayObject.end()) {
                // Reuses the existing object under the same key instead of generating a second one
                // and losing the first.
                vertexArrayObject = found->second.second;
            } else {
                glGenVertexArrays(1, &vertexArrayObject);
            }
            glBindVertexArray(vertexArrayObject);
            setVertexAttributePointers(shader);
            shaderToVertexArrayObject[shader->shaderProgramId] = {shader->shaderUniqueId,
                                                                  vertexArrayObject};
            // Must run while the new vertex array object is bound, since that is what records the
            // element buffer in it.
            bindIndexSet();
        }
    }
    glLineWidth(lineWidth);
}

void Mesh::setVertexAttributePointers(Shader* shader) {
    // glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so this has to come before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBufferId);
    for (const auto& shaderAttribute : shader->attributes) {
        const ShaderAttribute& input = shaderAttribute.second;
        auto meshAttribute = attributeByName.find(shaderAttribute.first);
        bool fed = false;
        if (meshAttribute != attributeByName.end()) {
            const int meshType = meshAttribute->second.attributeType;
            // The float vector constants rise with the number of components, so a vec4 input
            // accepts vec3 data. OpenGL fills the missing components with 0 for y and z and 1 for
            // w.
            fed = input.type == meshType || (isFloatVector(input.type) && input.type >= meshType) ||
                  (isIntVector(input.type) && input.type >= meshType);
        }
        const GLuint location = static_cast<GLuint>(input.position);
        if (fed && input.arraySize == 1) {
            const AttributeLayout& layout = meshAttribute->second;
            glEnableVertexAttribArray(location);
            const void* offset =
                reinterpret_cast<const void*>(static_cast<intptr_t>(layout.offset));
            if (isIntVector(input.type)) {
                glVertexAttribIPointer(location, layout.elementCount, layout.dataType,
                                       totalBytesPerVertex, offset);
            } else {
                glVertexAttribPointer(location, layout.elementCount, layout.dataType, GL_FALSE,
                                      totalBytesPerVertex, offset);
            }
            continue;
        }
        SRE_LOG_ASSERT(shaderAttribute.second.arraySize == 1 &&
                       "Constant vertex attributes not supported as arrays");
        // With the array disabled, the input reads one constant for all vertices, and the switch
        // sets that constant to zero.
        glDisableVertexAttribArray(location);
        static const float zeros[4] = {0, 0, 0, 0};
        static const GLint intZeros[4] = {0, 0, 0, 0};
        switch (input.type) {
            case GL_FLOAT:
                glVertexAttrib1fv(location, zeros);
                break;
            case GL_FLOAT_VEC2:
                glVertexAttrib2fv(location, zeros);
                break;
            case GL_FLOAT_VEC3:
                glVertexAttrib3fv(location, zeros);
                break;
            case GL_FLOAT_VEC4:
                glVertexAttrib4fv(location, zeros);
                break;
            case GL_INT_VEC4:
                glVertexAttribI4iv(location, intZeros);
                break;
            default:
                SRE_LOG_ERROR("Unhandled attribute type: %i", input.type);
                break;
        }
    }
}

void Mesh::draw(RenderPass& renderPass) {
    // The matrices apply from right to left: scale, then rotate about z, x and y, then translate.
    // Changing the order would, for example, scale the location too.
    const glm::mat4 model = glm::translate(location) *
                            glm::eulerAngleYXZ(rotation.y, rotation.x, rotation.z) *
                            glm::scale(scaling);
    // shared_from_this needs the mesh to be owned by a shared_ptr, which is how MeshBuilder::build
    // creates it.
    renderPass.draw(shared_from_this(), model, material);
}

std::vector<glm::vec3> Mesh::getPositions() {
    return attributeCopy(attributesVec3, "position");
}

std::vector<glm::vec3> Mesh::getNormals() {
    return attributeCopy(attributesVec3, "normal");
}

std::vector<glm::vec4> Mesh::getUVs() {
    return attributeCopy(attributesVec4, "uv");
}

std::vector<glm::vec4> Mesh::getColors() {
    return attributeCopy(attributesVec4, "vertex_color");
}

std::vector<glm::vec4> Mesh::getTangents() {
    return attributeCopy(attributesVec4, "tangent");
}

std::vector<float> Mesh::getParticleSizes() {
    return attributeCopy(attributesFloat, "particleSize");
}

int Mesh::getIndicesSize(int indexSet) const {
    // A bad set number is logged and gives -1, so callers can tell it from an empty set, which
    // gives 0.
    if (indexSet < 0 || indexSet >= getIndexSets()) {
        SRE_LOG_ERROR("Indexset %i out of bounds.", indexSet);
        return -1;
    }
    return static_cast<int>(indices[static_cast<std::size_t>(indexSet)].size());
}

std::pair<int, int> Mesh::getType(const std::string& attributeName) const {
    auto found = attributeByName.find(attributeName);
    // The pair is the component type and the component count, such as GL_FLOAT and 3; an unknown
    // name gives -1 for both.
    if (found == attributeByName.end()) return {-1, -1};
    return {found->second.dataType, found->second.elementCount};
}

std::vector<std::string> Mesh::getAttributeNames() const {
    std::vector<std::string> names;
    for (const auto& entry : attributeByName) names.push_back(entry.first);
    return names;
}

void Mesh::setRotation(glm::vec3 degrees) {
    // Callers pass degrees while the field holds radians, as draw expects.
    rotation = glm::radians(degrees);
}

}  // namespace sre
