// The model-script writer's seam for tests: the function that opens the new file a script is
// written into. Tests hand in one whose writes or close fail.
#pragma once

#include <cstdio>

namespace aem {

using ScriptFileOpener = std::FILE* (*)(const char* path);

// Null restores the ordinary fopen(path, "w").
void SetScriptFileOpener(ScriptFileOpener opener);

}  // namespace aem
