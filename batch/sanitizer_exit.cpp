// The leak check at the end of a run of the driver built with the sanitizers (ZYFON_SANITIZE;
// batch/CMakeLists.txt links this file into that driver only).
//
// The check does not take the program's global data as roots: the engine's records are tens of
// megabytes of it, and reading them cost every run of the driver about a seventh of a second,
// more than most runs take. The check is the stricter for it: memory that at the end only a
// global still points to counts as a leak, so the program releases what it holds (its open
// units close with their table). The C and C++ runtimes keep a few buffers to the end that only
// their own globals point to (the standard streams' buffers, the reserve for exceptions): they
// are released after every static object of the program is gone, just before the check.
#include <cstdlib>

extern "C" void __libc_freeres();
namespace __gnu_cxx {
void __freeres();
}

extern "C" const char* __lsan_default_options() {
    return "use_globals=0";
}

namespace {

void releaseRuntimeBuffers() {
    __gnu_cxx::__freeres();
    __libc_freeres();
}

// At-exit handlers run in the reverse order of their registration. This one is registered before
// any static object of the program is made (the sanitizer registered its check earlier still),
// so it runs after they are destroyed and before the check.
__attribute__((constructor(101))) void registerReleaseRuntimeBuffers() {
    std::atexit(releaseRuntimeBuffers);
}

}  // namespace
