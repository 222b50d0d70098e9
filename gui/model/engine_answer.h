// The engine's answer to the push of one model object: whether its entry stored the object,
// with the lines the engine wrote on its error stream meanwhile (its reason). A refusal puts the
// object into the model's error set (ErrorSet::RefusedByEngine), so that the
// window's model keeps agreeing with the engine's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace aem {

class AEMObject_c;
class FamilyHost;

class EngineAnswer {
  public:
    // Made just before the engine's entry is called, for the object's host (its error set and
    // the console that keeps the engine's lines); none answers every push as its result.
    explicit EngineAnswer(FamilyHost* host);
    // The entry's result: a refusal goes to the container with the engine's lines, a success
    // takes an earlier refusal back. Returns stored.
    bool Take(AEMObject_c* object, bool stored) const;
    // For an entry that answers nothing: it refused when it wrote on its error stream.
    bool Take(AEMObject_c* object) const { return Take(object, !EngineWrote()); }
    bool EngineWrote() const { return !Lines().empty(); }
    // The lines the engine wrote on its error stream since the answer was made.
    std::vector<std::string> Lines() const;

  private:
    FamilyHost* m_host;
    std::size_t m_before;
};

}  // namespace aem
