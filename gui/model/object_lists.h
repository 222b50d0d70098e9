// The lists a family's part keeps its objects in. Every model object has one owner: the list of
// all objects of its kind in its part (OwnedList, OwnedArray), which deletes it when it leaves the
// list or the list goes; the other lists (the current layer's, the selected ones, a polygon's
// elements) only point at objects. An object made outside a list is its maker's until a list
// adopts it, and an object a list hands out (Release) is the caller's.
#pragma once

#include <algorithm>
#include <array>
#include <complex>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "gui/bridge/external.h"

namespace aem {

class FamilyHost;

// A fixed list of objects it does not own: the slots from the count on are null.
template <typename T, int Slots>
struct ObjectList {
    int count = 0;
    std::array<T*, Slots> slots{};

    T* operator[](int i) const { return slots[i]; }
    void Append(T* object) { slots[count++] = object; }
    // The first listed object within the tolerance of the point, or null.
    T* FirstNear(std::complex<double> point, double tolerance) const {
        for (int i = 0; i < count; ++i) {
            if (slots[i]->IsNear(point, tolerance) != 0) return slots[i];
        }
        return nullptr;
    }
    int Find(const T* object) const {
        for (int i = 0; i < count; ++i) {
            if (slots[i] == object) return i;
        }
        return -1;
    }
    // Removes the entry, shifting the later ones down; false when the object is not listed.
    bool Remove(const T* object) {
        const int i = Find(object);
        if (i < 0) return false;
        for (int j = i; j < count - 1; ++j) slots[j] = slots[j + 1];
        slots[--count] = nullptr;
        return true;
    }
    void Clear() {
        slots.fill(nullptr);
        count = 0;
    }
};

// A fixed list that owns its objects. The slots from the count on are empty, or hold objects made
// ahead for the next entries (Fill), which the list owns as well.
template <typename T, int Slots>
struct OwnedList {
    int count = 0;
    std::array<std::unique_ptr<T>, Slots> slots{};

    OwnedList() = default;
    // The objects go last first.
    ~OwnedList() {
        for (int i = Slots - 1; i >= 0; --i) slots[i].reset();
    }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    T* operator[](int i) const { return slots[i].get(); }
    // Adopts the object as the next entry.
    void Append(T* object) { slots[count++].reset(object); }
    // A new object in each empty slot first .. last, not yet counted, made for the part's host
    // (Element_c::TakeHost); running out of memory is fatal.
    void Fill(int first, int last, FamilyHost* host) {
        for (int i = first; i <= last; ++i) {
            if (slots[i] != nullptr) continue;
            slots[i].reset(new (std::nothrow) T());
            if (slots[i] == nullptr) eDumpModelAndStop("No memory available to complete action.");
            slots[i]->TakeHost(host);
        }
    }
    T* FirstNear(std::complex<double> point, double tolerance) const {
        for (int i = 0; i < count; ++i) {
            if (slots[i]->IsNear(point, tolerance) != 0) return slots[i].get();
        }
        return nullptr;
    }
    int Find(const T* object) const {
        for (int i = 0; i < count; ++i) {
            if (slots[i].get() == object) return i;
        }
        return -1;
    }
    // Takes the entry out, shifting the later ones down, and hands the object over; null when the
    // object is not listed.
    std::unique_ptr<T> Release(const T* object) {
        const int i = Find(object);
        if (i < 0) return nullptr;
        std::unique_ptr<T> released = std::move(slots[i]);
        for (int j = i; j < count - 1; ++j) slots[j] = std::move(slots[j + 1]);
        --count;
        return released;
    }
    // Adopts the object at entry i (at most the count), shifting the later ones up.
    void InsertAt(std::unique_ptr<T> object, int i) {
        for (int j = count; j > i; --j) slots[j] = std::move(slots[j - 1]);
        slots[i] = std::move(object);
        ++count;
    }
    // The count becomes n: the objects of the entries from n on are deleted, last first, once
    // the list no longer counts them; a larger n counts the objects made ahead.
    void SetCount(int n) {
        std::vector<std::unique_ptr<T>> surplus;
        for (int i = n; i < count; ++i) surplus.push_back(std::move(slots[i]));
        count = n;
        while (!surplus.empty()) surplus.pop_back();
    }
};

// One kind's lists: all of them, which owns the objects, those of the current layer and the
// selected ones.
template <typename T, int Slots>
struct KindLists {
    OwnedList<T, Slots> all;
    ObjectList<T, Slots> layer;     // of the current layer
    ObjectList<T, Slots> selected;  // in the order of selection

    KindLists() = default;
    KindLists(const KindLists&) = delete;
    KindLists& operator=(const KindLists&) = delete;

    // Flips the object's selection, keeping the selected list with the flags, and redraws it
    // with its status pen.
    void ToggleSelection(T* object) {
        object->ToggleSelected();
        if (object->IsSelected() != 0) {
            selected.Append(object);
        } else {
            selected.Remove(object);
        }
        object->DrawStatus();
    }
    // Deselects every selected object and empties the selected list.
    void Deselect() {
        for (int i = 0; i < selected.count; ++i) selected[i]->ToggleSelected();
        selected.Clear();
    }
    // The object leaves the three lists and is handed over (its selected flag stays); null when
    // it was not listed.
    std::unique_ptr<T> Release(T* object) {
        selected.Remove(object);
        layer.Remove(object);
        return all.Release(object);
    }
    // The object leaves the lists and is deleted; false when it was not listed.
    bool Delete(T* object) { return Release(object) != nullptr; }
    // Deletes the selected objects.
    void DeleteSelected() {
        while (selected.count > 0) Delete(selected[0]);
    }
};

// A growable array that owns its objects, in order; running out of memory is fatal.
template <typename T>
class OwnedArray {
  public:
    OwnedArray() = default;
    // The objects go last first.
    ~OwnedArray() { Clear(); }
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;

    int GetCount() const { return static_cast<int>(m_objects.size()); }
    T* operator[](int i) const { return m_objects[static_cast<std::size_t>(i)].get(); }
    T* At(int i) const { return (*this)[i]; }
    // The object's index, -1 when the array does not hold it.
    int Find(const T* object) const {
        for (int i = 0; i < GetCount(); ++i) {
            if (At(i) == object) return i;
        }
        return -1;
    }

    // Adopts the object at the end, or before entry i (at most the count); returns it.
    T* Add(std::unique_ptr<T> object) { return InsertAt(std::move(object), GetCount()); }
    T* InsertAt(std::unique_ptr<T> object, int i) {
        T* added = object.get();
        try {
            m_objects.insert(m_objects.begin() + i, std::move(object));
        } catch (const std::bad_alloc&) {
            eDumpModelAndStop("No memory available to complete action.");
        }
        return added;
    }
    // A new object at the end, made for the part's host (Element_c::TakeHost).
    T* AddNew(FamilyHost* host) {
        std::unique_ptr<T> object(new (std::nothrow) T());
        if (object == nullptr) eDumpModelAndStop("No memory available to complete action.");
        object->TakeHost(host);
        return Add(std::move(object));
    }
    // Entry i leaves the array, handed over or deleted.
    std::unique_ptr<T> ReleaseAt(int i) {
        std::unique_ptr<T> released = std::move(m_objects[static_cast<std::size_t>(i)]);
        m_objects.erase(m_objects.begin() + i);
        return released;
    }
    void RemoveAt(int i) { ReleaseAt(i); }
    // The object leaves the array, handed over or deleted; null or false when it is not held.
    std::unique_ptr<T> Release(const T* object) {
        const int i = Find(object);
        return i >= 0 ? ReleaseAt(i) : nullptr;
    }
    bool Delete(const T* object) { return Release(object) != nullptr; }
    // Whether an object of the array is selected.
    bool AnySelected() const {
        for (int i = 0; i < GetCount(); ++i) {
            if (At(i)->IsSelected() != 0) return true;
        }
        return false;
    }
    // Every object deleted, last first.
    void Clear() {
        while (!m_objects.empty()) ReleaseAt(GetCount() - 1);
    }
    // Orders the objects by the predicate on two of them, keeping the order of equal ones.
    template <typename Less>
    void StableSort(Less less) {
        std::stable_sort(m_objects.begin(), m_objects.end(),
                         [&less](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
                             return less(*a, *b);
                         });
    }

  private:
    std::vector<std::unique_ptr<T>> m_objects;
};

}  // namespace aem
