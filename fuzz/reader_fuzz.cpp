// libFuzzer program of one binary reader (fuzz/reader_targets.h), chosen by ZYFON_FUZZ_READER at
// compile time: fuzz/CMakeLists.txt builds one program per reader from this file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/artifact_paths.h"
#include "fuzz/reader_targets.h"

#ifndef ZYFON_FUZZ_READER
#error "ZYFON_FUZZ_READER names the reader of this fuzz program"
#endif

namespace {

int (*readerOf(std::string_view name))(const std::uint8_t*, std::size_t) {
    for (const zyfon::fuzz::ReaderTarget& target : zyfon::fuzz::readerTargets()) {
        if (target.name == name) return target.run;
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zyfon::fuzz::anchoredArtifacts(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto run = readerOf(ZYFON_FUZZ_READER);
    return run(data, size);
}
