/*
 * Turns the stored nodes of the bounding polygon into pairs of a node and its image, as script
 * text and as arrays for the engine. Both outputs compute the image through ImagePoint as they go,
 * so a pair cannot fall out of step.
 */
#include "gui/polygon/bounding_polygon.h"

#include <cmath>

#include "gui/model/line_kind.h"

namespace aem {

BoundingPolygon_c::BoundingPolygon_c(const std::complex<double>* nodes, int count, const int* key,
                                     int keyLength)
    : Kind(nodes, count, key, keyLength) {}

std::complex<double> BoundingPolygon_c::ImagePoint(std::complex<double> node) {
    // For the node (0, 1) the logarithm is (0, pi/2) and its square about (-2.47, 0). A node at
    // the origin has no finite logarithm.
    const std::complex<double> logarithm{std::log(std::abs(node)),
                                         std::atan2(node.imag(), node.real())};
    return logarithm * logarithm;
}

void BoundingPolygon_c::WriteInput(std::FILE* file) {
    std::fprintf(file, "polygon\n");
    std::fprintf(file, "  input %s\n", m_key);
    for (int i = 0; i < m_numNodes; ++i) {
        const std::complex<double> node = m_nodes[i];
        const std::complex<double> image = ImagePoint(node);
        // Its node and its image, each on a polygon's node line.
        WriteLine(file, lines::kPolygonNode, {node.real(), node.imag()});
        WriteLine(file, lines::kPolygonNode, {image.real(), image.imag()});
    }
    std::fprintf(file, "  return\n");
}

void BoundingPolygon_c::GetEngineData(std::complex<double>* points, int* count, int* key,
                                      int* keyLength) const {
    *count = 2 * m_numNodes;
    for (int i = 0; i < m_numNodes; ++i) {
        // The caller's array needs room for twice the node count: three nodes fill entries 0 to 5.
        points[2 * i] = m_nodes.At(i);
        points[2 * i + 1] = ImagePoint(m_nodes.At(i));
    }
    for (int i = 0; i < m_keyLength; ++i) key[i] = m_zyfonKey[i];
    *keyLength = m_keyLength;
}

}  // namespace aem
