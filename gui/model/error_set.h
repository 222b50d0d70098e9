// The model's error set as the model objects and the families reach it: objects that break a rule
// stay in the model, drawn in the error colour, and are left out of every push until they leave
// the set; the objects the engine refused are in it too. The model container implements it, as
// part of the families' host (FamilyHost) that the objects reach through their part.
#pragma once

#include <string>
#include <vector>

namespace aem {

class AEMObject_c;

class ErrorSet {
  public:
    virtual ~ErrorSet() = default;

    virtual void AddToErrorSet(AEMObject_c* object) = 0;
    virtual void RemoveFromErrorSet(AEMObject_c* object) = 0;
    virtual int IsInErrorSet(const AEMObject_c* object) const = 0;
    // The members now, in the order they were added: a state that an edit which changed nothing
    // goes back to.
    virtual std::vector<AEMObject_c*> ErrorSetMembers() const = 0;
    // Removes the object without drawing anything: for a destructor whose kind is gone
    // already, so that the object can no longer say where it lies.
    virtual void DropFromErrorSet(const AEMObject_c* object) = 0;
    // Whether the last push of the object's family left it out (it was in the error set), so
    // that the engine does not hold it: a read-back keeps it.
    virtual bool IsLeftOut(const AEMObject_c* object) const = 0;
    // The engine refused the object when it was pushed: it goes into the error set and the
    // engine's lines are shown once the push is done.
    virtual void RefusedByEngine(AEMObject_c* object,
                                 const std::vector<std::string>& engineLines) = 0;
    // The engine took the object: it is no longer refused.
    virtual void AcceptedByEngine(AEMObject_c* object) = 0;
    virtual bool IsRefusedByEngine(const AEMObject_c* object) const = 0;
    // Takes the object out of the error set unless the engine refused it: for the checks before a
    // push, which take out what passes them.
    virtual void ReleaseFromCheck(AEMObject_c* object) = 0;
};

}  // namespace aem
