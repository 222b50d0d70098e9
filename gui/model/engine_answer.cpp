#include "gui/model/engine_answer.h"

#include <string>
#include <vector>

#include "gui/bridge/gui.h"
#include "gui/model/error_set.h"
#include "gui/widgets/console_port.h"

namespace aem {

namespace {

// The lines the engine wrote on its error stream, as the console keeps them; none without a
// console.
const std::vector<std::string>* engineErrorLines() {
    if (gui().console == nullptr) return nullptr;
    return &gui().console->Protocol().errorLines();
}

}  // namespace

EngineAnswer::EngineAnswer() {
    const std::vector<std::string>* lines = engineErrorLines();
    m_before = lines != nullptr ? lines->size() : 0;
}

std::vector<std::string> EngineAnswer::Lines() const {
    const std::vector<std::string>* lines = engineErrorLines();
    // The console's lines may have been cleared since the answer was made.
    if (lines == nullptr || lines->size() <= m_before) return {};
    return {lines->begin() + static_cast<std::ptrdiff_t>(m_before), lines->end()};
}

bool EngineAnswer::Take(AEMObject_c* object, bool stored) const {
    if (gui().errorSet == nullptr || object == nullptr) return stored;
    if (stored) {
        gui().errorSet->AcceptedByEngine(object);
    } else {
        gui().errorSet->RefusedByEngine(object, Lines());
    }
    return stored;
}

}  // namespace aem
