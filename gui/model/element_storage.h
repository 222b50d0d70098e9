// Per-side data of area elements: an element whose data depend on the sides of its polygon makes
// a storage prototype (PolyElement_c::NewStorage); its polygon hands every node a clone, and the
// clone on node i keeps the element's data for the side from node i to node i + 1.
#pragma once

#include <complex>

namespace aem {

class PolyElement_c;

class AEMStorage_c {
  public:
    AEMStorage_c() = default;
    AEMStorage_c(const AEMStorage_c&) = default;
    AEMStorage_c& operator=(const AEMStorage_c&) = default;
    virtual ~AEMStorage_c() = default;

    // Recomputes the data for the side from node1 to node2 when they must be.
    virtual void Update(std::complex<double> node1, std::complex<double> node2) = 0;

    void SetNeedsUpdate(const int* flag) { m_needsUpdate = *flag; }
    int NeedsUpdate() const { return m_needsUpdate; }

  protected:
    int m_needsUpdate = 1;  // the data must be recomputed
};

class PolyElementStorage_c : public AEMStorage_c {
  public:
    explicit PolyElementStorage_c(PolyElement_c* element) : m_element(element) {}

    // A new storage equal to this one.
    virtual PolyElementStorage_c* Clone() const = 0;

    PolyElement_c* GetElement() const { return m_element; }

  protected:
    PolyElement_c* m_element;  // the element the data belong to, not owned
};

}  // namespace aem
