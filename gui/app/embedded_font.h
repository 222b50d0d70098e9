// The console's and the dialogs' monospace face (DejaVu Sans Mono), compiled into the program
// from the system's font package at build time.
#pragma once

#include <span>

namespace aem {
extern const std::span<const unsigned char> kEmbeddedFont;
}
