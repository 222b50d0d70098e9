// InfArray<T>: the model layer's growable array. It grows by a fixed increment, never shrinks,
// keeps every allocated slot at the array's default value until used, and lets an index beyond
// the end grow the array instead of failing. Element types that are pointers are held, never
// owned. Running out of memory is fatal: it ends the program through eDumpModelAndStop.
#pragma once

#include <memory>
#include <new>
#include <utility>

#include "gui/bridge/external.h"

namespace aem {

template <typename T>
class InfArray {
  public:
    InfArray(int increment, const T& defaultValue)
        : m_default(defaultValue), m_increment(increment) {}
    InfArray() : InfArray(10, T{}) {}
    InfArray(const InfArray& source) : InfArray(source.m_increment, source.m_default) {
        *this = source;
    }
    virtual ~InfArray() = default;

    // Element-wise copy of every allocated slot of the source, its default-valued tail
    // included, so the destination ends with the source's count and capacity.
    InfArray& operator=(const InfArray& source) {
        if (this == &source) return *this;
        m_error = source.m_error;
        m_increment = source.m_increment;
        m_default = source.m_default;
        for (int k = 0; k < source.m_capacity; ++k) {
            (*this)[k] = source.m_data[k];
            if (m_error != 0) eDumpModelAndStop("Memory error in InfArray operator=.");
        }
        m_count = source.m_count;
        m_capacity = source.m_capacity;
        return *this;
    }

    // Slot i, growing the array up to it; the default slot when growing failed.
    T& operator[](int i) {
        if (Extend(i) == 0) return m_default;
        return m_data[i];
    }

    // Makes slot i usable: grows the block past i and fills the slots from the count to i with
    // the default; 1 on success, 0 when growing failed.
    int Extend(int i) {
        while (i >= m_capacity) {
            if (Grow() == 0) return 0;
        }
        while (m_count <= i) m_data[m_count++] = m_default;
        return 1;
    }

    // Enlarges the block by the increment; the new slots hold the default. A failed allocation
    // ends the program, so a growth that returns has succeeded.
    int Grow() {
        std::unique_ptr<T[]> block(new (std::nothrow)
                                       T[static_cast<std::size_t>(m_capacity + m_increment)]);
        if (block == nullptr) eDumpModelAndStop("No memory available to complete action.");
        m_error = 0;
        for (int k = 0; k < m_count; ++k) block[k] = std::move(m_data[k]);
        m_capacity += m_increment;
        for (int k = m_count; k < m_capacity; ++k) block[k] = m_default;
        m_data = std::move(block);
        return 1;
    }

    int Add(const T& value) {
        if (m_count >= m_capacity && Grow() == 0) return 0;
        m_data[m_count++] = value;
        return 1;
    }

    // Inserts before slot i (i >= 0); an index past the end stores the value there, the slots
    // between holding the default.
    int InsertAt(const T& value, int i) {
        if (m_count >= m_capacity && Grow() == 0) return 0;
        if (m_count == 0) {
            m_data[m_count++] = value;
            return 1;
        }
        if (i > m_count - 1) {
            (*this)[i] = value;
            return 1;
        }
        for (int k = m_count; k > i; --k) m_data[k] = std::move(m_data[k - 1]);
        m_data[i] = value;
        ++m_count;
        return 1;
    }

    // Removes slot i; an index outside 0 .. count - 1 does nothing.
    void RemoveAt(int i) {
        if (i < 0 || i >= m_count) return;
        for (int k = i; k < m_count - 1; ++k) m_data[k] = std::move(m_data[k + 1]);
        --m_count;
        m_data[m_count] = m_default;
    }

    // Count back to 0; the block and its capacity stay.
    void RemoveAll() {
        for (int k = 0; k < m_count; ++k) m_data[k] = m_default;
        m_count = 0;
    }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    int GetError() const { return m_error; }
    T* GetData() { return m_data.get(); }
    const T& At(int i) const { return m_data[i]; }

  private:
    std::unique_ptr<T[]> m_data;
    T m_default;
    int m_count = 0;
    int m_capacity = 0;
    int m_error = 0;
    int m_increment = 10;
};

}  // namespace aem
