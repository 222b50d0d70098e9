#include "gui/model/engine_answer.h"

#include <string>
#include <vector>

#include "gui/model/family_host.h"
#include "gui/widgets/console_port.h"

namespace aem {

namespace {

// The lines the engine wrote on its error stream, as the console keeps them; none without a
// console.
const std::vector<std::string>* engineErrorLines(const FamilyHost* host) {
    ConsolePort* console = host != nullptr ? host->GetConsole() : nullptr;
    if (console == nullptr) return nullptr;
    return &console->Protocol().errorLines();
}

}  // namespace

EngineAnswer::EngineAnswer(FamilyHost* host) : m_host(host) {
    const std::vector<std::string>* lines = engineErrorLines(m_host);
    m_before = lines != nullptr ? lines->size() : 0;
}

std::vector<std::string> EngineAnswer::Lines() const {
    const std::vector<std::string>* lines = engineErrorLines(m_host);
    // The console's lines may have been cleared since the answer was made.
    if (lines == nullptr || lines->size() <= m_before) return {};
    return {lines->begin() + static_cast<std::ptrdiff_t>(m_before), lines->end()};
}

bool EngineAnswer::Take(AEMObject_c* object, bool stored) const {
    if (m_host == nullptr || object == nullptr) return stored;
    if (stored) {
        m_host->AcceptedByEngine(object);
    } else {
        m_host->RefusedByEngine(object, Lines());
    }
    return stored;
}

}  // namespace aem
