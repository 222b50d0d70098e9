// One pass over the objects of a family that a push can leave out, which the container runs and
// each family's entry hands its lists to.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui/model/element_classes.h"
#include "gui/model/error_set.h"
#include "gui/model/object_lists.h"

namespace aem {

class PolygonLookup;

// One pass over the objects of a family that a push can leave out. After a push that ran it
// records which of them the push left out (those in the error set then): the engine does not
// hold them. Before the read-backs it takes those out of their lists, and out of their polygons
// when the engine's polygons are read back (which deletes every polygon with its elements), so
// that each read-back rebuilds its lists from what the engine holds; after the read-backs it puts
// them back where they were, in their polygons of the same key. The objects stay in the error set
// throughout and are pushed once their error is mended.
class LeftOutPass {
  public:
    enum class Step { Record, Take, Return };

    // The objects the pushes left out are recorded in recorded; the polygons give the elements'
    // polygons back by key.
    LeftOutPass(ErrorSet& errorSet, PolygonLookup& polygons,
                std::vector<const AEMObject_c*>& recorded, Step step, bool polygonsRebuilt = false);

    Step GetStep() const { return m_step; }
    void SetStep(Step step) { m_step = step; }

    // A kind's lists; pushedAnyway tells the objects its push hands over in error or not. The
    // pass holds the objects it takes until it puts them back, or deletes them.
    template <typename T, int Slots, typename Pushed = std::nullptr_t>
    void List(KindLists<T, Slots>& kind, Pushed pushedAnyway = nullptr);
    // An owned array of objects.
    template <typename T, typename Pushed = std::nullptr_t>
    void List(OwnedArray<T>& array, Pushed pushedAnyway = nullptr);

    // Record: whether the push left the object out.
    void Note(const AEMObject_c* object, bool leftOut);
    // Take: the element leaves its polygon when the polygons are read back; Return: it joins
    // the polygon of the same key again, false (element deleted) when there is none.
    void TakeFromPolygon(PolyElement_c* element);
    bool ReturnToPolygon(PolyElement_c* element);
    // The objects taken, kept left out after the pass.
    void Held(const AEMObject_c* object) { m_held.push_back(object); }
    void Forget(const AEMObject_c* object) { std::erase(m_held, object); }
    // Return: the kind is full; the user is told that the object goes.
    void NoRoomFor(const AEMObject_c* object);
    const std::vector<const AEMObject_c*>& HeldObjects() const { return m_held; }
    // Take: an object that hangs on another (a well-area sequence on its well) leaves it; the
    // owner's layer and place find it again. Return: those objects, once.
    struct Carried {
        AEMObject_c* object;
        AEMObject_c* owner;
        int layer;
        std::complex<double> position;
    };
    void Carry(const Carried& carried) {
        m_carried.push_back(carried);
        Held(carried.object);
    }
    std::vector<Carried> TakeCarried() { return std::exchange(m_carried, {}); }
    // Return: whether an object put back since the last call is out of the error set by now,
    // so that its family has to be pushed.
    bool TakeMended() { return std::exchange(m_mended, false); }

  private:
    // An object taken out of a list, and its entry there.
    struct Entry {
        const void* list;
        int index;
        std::unique_ptr<AEMObject_c> object;
    };
    // The objects taken out of the list, handed back in ascending order of their entries.
    std::vector<Entry> TakenFrom(const void* list);
    // The object of a taken entry, as the list's class.
    template <typename T>
    static std::unique_ptr<T> ObjectOf(Entry& entry) {
        return std::unique_ptr<T>(static_cast<T*>(entry.object.release()));
    }

  public:
    // Return: notes whether the object put back is out of the error set by now.
    void ReturnElement(const AEMObject_c* object);

  private:
    ErrorSet& m_errorSet;
    PolygonLookup& m_polygons;
    std::vector<const AEMObject_c*>& m_recorded;  // the objects the last pushes left out
    Step m_step;
    bool m_polygonsRebuilt;
    bool m_mended = false;
    std::vector<Entry> m_taken;
    std::vector<Carried> m_carried;
    std::vector<const AEMObject_c*> m_held;
    std::vector<std::pair<const PolyElement_c*, std::string>> m_polygonKeys;
};

namespace leftout {
// Whether a push leaves the object out: it is in the error set and its family's push does not
// hand it over anyway.
template <typename T, typename Pushed>
bool IsLeftOutBy(const ErrorSet& errorSet, const T* object, const Pushed& pushedAnyway) {
    if (errorSet.IsInErrorSet(object) == 0) return false;
    if constexpr (std::is_same_v<Pushed, std::nullptr_t>) {
        return true;
    } else {
        return !pushedAnyway(object);
    }
}
}  // namespace leftout

template <typename T, int Slots, typename Pushed>
void LeftOutPass::List(KindLists<T, Slots>& kind, Pushed pushedAnyway) {
    if (m_step == Step::Record) {
        for (int i = 0; i < kind.all.count; ++i) {
            Note(kind.all[i], leftout::IsLeftOutBy(m_errorSet, kind.all[i], pushedAnyway));
        }
    } else if (m_step == Step::Take) {
        for (int i = kind.all.count - 1; i >= 0; --i) {
            T* object = kind.all[i];
            if (!m_errorSet.IsLeftOut(object)) continue;
            Held(object);
            // The selected list keeps it: the read-back deselects what is selected.
            kind.layer.Remove(object);
            m_taken.push_back({&kind, i, kind.all.Release(object)});
            if constexpr (std::is_base_of_v<PolyElement_c, T>) TakeFromPolygon(object);
        }
    } else {
        for (Entry& entry : TakenFrom(&kind)) {
            std::unique_ptr<T> object = ObjectOf<T>(entry);
            if constexpr (std::is_base_of_v<PolyElement_c, T>) {
                if (!ReturnToPolygon(object.get())) {
                    kind.selected.Remove(object.get());
                    Forget(object.get());
                    continue;
                }
            }
            if (kind.all.count >= Slots) {
                // No slot is left: the read-back filled the kind to its limit.
                kind.selected.Remove(object.get());
                NoRoomFor(object.get());
                continue;
            }
            const AEMObject_c* returned = object.get();
            kind.all.InsertAt(std::move(object), std::min(entry.index, kind.all.count));
            ReturnElement(returned);
        }
    }
}

template <typename T, typename Pushed>
void LeftOutPass::List(OwnedArray<T>& array, Pushed pushedAnyway) {
    if (m_step == Step::Record) {
        for (int i = 0; i < array.GetCount(); ++i) {
            Note(array[i], leftout::IsLeftOutBy(m_errorSet, array[i], pushedAnyway));
        }
    } else if (m_step == Step::Take) {
        for (int i = array.GetCount() - 1; i >= 0; --i) {
            T* object = array[i];
            if (!m_errorSet.IsLeftOut(object)) continue;
            Held(object);
            m_taken.push_back({&array, i, array.ReleaseAt(i)});
            if constexpr (std::is_base_of_v<PolyElement_c, T>) TakeFromPolygon(object);
        }
    } else {
        for (Entry& entry : TakenFrom(&array)) {
            std::unique_ptr<T> object = ObjectOf<T>(entry);
            if constexpr (std::is_base_of_v<PolyElement_c, T>) {
                if (!ReturnToPolygon(object.get())) {
                    Forget(object.get());
                    continue;
                }
            }
            const AEMObject_c* returned = object.get();
            array.InsertAt(std::move(object), std::min(entry.index, array.GetCount()));
            ReturnElement(returned);
        }
    }
}

}  // namespace aem
