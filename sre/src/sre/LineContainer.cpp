/*
 * Collects line vertices and draws them with as few meshes as possible, one for each combination
 * of colour, topology and line width. The member vectors run in parallel, with index i describing
 * one group in each. add() only stores vertices and marks the group outdated; draw() builds the
 * missing meshes and draws them all. Only m_vertices may be longer than the rest, as clear() keeps
 * its lists for reuse.
 */
#include <iostream>

#include "sre/Log.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/Shader.h"

namespace sre {

namespace {

constexpr int32_t kMeshOutdated = 1;
constexpr int32_t kMeshUpToDate = 0;

}  // namespace

// Adding 2 points and then 2 more in the same style gives one group of 4; another width starts a
// second group. Widths are compared exactly, so even a tiny difference separates groups.
void LineContainer::add(const std::vector<glm::vec3>& vertices, Color color, float lineWidth,
                        MeshTopology topology) {
    SRE_LOG_ASSERT(m_colors.size() == m_topologies.size());
    SRE_LOG_ASSERT(m_colors.size() == m_lineWidths.size());
    SRE_LOG_ASSERT(m_colors.size() == m_status.size());
    SRE_LOG_ASSERT(m_colors.size() <= m_vertices.size());
    bool matched = false;
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        if (m_colors[i] == color && m_topologies[i] == topology && m_lineWidths[i] == lineWidth) {
            m_status[i] = kMeshOutdated;
            m_vertices[i].insert(m_vertices[i].end(), vertices.begin(), vertices.end());
            matched = true;
        }
    }
    if (matched) return;

    m_colors.push_back(color);
    // Made once per group and reused each time draw() rebuilds the mesh.
    std::shared_ptr<Material> material = Shader::getUnlit()->createMaterial({});
    material->setColor(color);
    m_materials.push_back(material);
    m_lineWidths.push_back(lineWidth);
    m_topologies.push_back(topology);
    m_status.push_back(kMeshOutdated);
    // An empty place that keeps the indices aligned; the outdated mark ensures that draw() fills
    // it before use.
    m_meshes.emplace_back();
    const std::size_t i = m_colors.size() - 1;
    // After a clear() that left 3 empty lists, the first new group has i = 0 and takes list 0; a
    // list is appended only once all the old ones are in use.
    if (m_vertices.size() == i) m_vertices.emplace_back();
    SRE_LOG_ASSERT(i < m_vertices.size());
    // Copy-assignment reuses the storage kept from before the last clear.
    m_vertices[i] = vertices;
}

// Groups are drawn in the order in which their styles were first added. Unchanged groups reuse
// their mesh; a changed one is rebuilt from all its vertices, not just the new ones.
void LineContainer::draw(RenderPass& renderPass) {
    SRE_LOG_ASSERT(m_colors.size() == m_status.size());
    SRE_LOG_ASSERT(m_colors.size() == m_meshes.size());
    SRE_LOG_ASSERT(m_colors.size() == m_materials.size());
    SRE_LOG_ASSERT(m_colors.size() == m_lineWidths.size());
    SRE_LOG_ASSERT(m_colors.size() == m_topologies.size());
    SRE_LOG_ASSERT(m_colors.size() <= m_vertices.size());
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        if (m_status[i] == kMeshOutdated) {
            m_meshes[i] = Mesh::create()
                              .withMaterial(m_materials[i])
                              .withLineWidth(m_lineWidths[i])
                              .withMeshTopology(m_topologies[i])
                              .withPositions(m_vertices[i])
                              .build();
            m_status[i] = kMeshUpToDate;
        }
        m_meshes[i]->draw(renderPass);
    }
}

void LineContainer::clear() {
    m_colors.clear();
    m_materials.clear();
    m_lineWidths.clear();
    m_topologies.clear();
    m_meshes.clear();
    m_status.clear();
    // Emptied but not removed, so each list keeps its memory for the next round of add() calls.
    for (std::vector<glm::vec3>& list : m_vertices) list.clear();
}

std::vector<glm::vec3> LineContainer::vertices() const {
    std::vector<glm::vec3> all;
    // Counts groups, not lists, so lists left over from before a clear() are not visited. The
    // result is ordered by group, not by the order of the add() calls.
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        all.insert(all.end(), m_vertices[i].begin(), m_vertices[i].end());
    }
    return all;
}

void LineContainer::print() {
    std::cout << "m_colors.size() = " << m_colors.size()
              << "  .capacity() = " << m_colors.capacity()
              << "  m_vertices.size() = " << m_vertices.size()
              << "  .capcity() = " << m_vertices.capacity() << std::endl;
    // Goes over all lists, spare ones included, to show the memory they still hold.
    for (std::size_t j = 0; j < m_vertices.size(); ++j) {
        std::cout << "m_vertices[" << j << "].size() = " << m_vertices[j].size()
                  << "  .capacity() = " << m_vertices[j].capacity() << std::endl;
    }
}

}  // namespace sre
