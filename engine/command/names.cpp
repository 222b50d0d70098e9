/*
 * Tells from the spelling alone whether a name means the console or a device, ignoring trailing
 * blanks; no file is looked up.
 */
#include "engine/command/names.h"

#include "engine/base/text.h"

namespace zyfon {

Logical lfluconname(std::string_view name, std::int32_t length) {
    std::int32_t n = matchlentrim(length, name);
    if (n < 3) return kFalse;
    auto size = static_cast<std::size_t>(n);
    // A short name must be a prefix of the full console name: with n = 4, "CONt" passes and "CONT"
    // does not.
    if (n <= 6) {
        std::string_view head = name.substr(0, size);
        return toLogical(head == std::string_view("CONtmpX").substr(0, size) ||
                         head == std::string_view("contmpx").substr(0, size));
    }
    // With n = 7 this takes characters 0 to 5, so "CONtmp1" passes too.
    std::string_view tail = name.substr(size - 7, 6);
    return toLogical(tail == "CONtmp" || tail == "contmp");
}

bool isDeviceName(std::string_view name) {
    std::string_view trimmed = name.substr(
        0, static_cast<std::size_t>(matchlentrim(static_cast<std::int32_t>(name.size()), name)));
    for (std::string_view device : {"AUX", "PRN", "COM1", "COM2", "LPT1", "LPT2", "LPT3"}) {
        if (trimmed == device) return true;
    }
    return false;
}

}  // namespace zyfon
