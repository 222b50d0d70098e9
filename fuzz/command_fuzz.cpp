// libFuzzer target over the command language: each input is a sequence of command lines. Every
// line is first taken apart by the tokenizer, the keyword matcher and the word readers on their
// own, then the whole input runs through the main command loop as console lines, from a fresh
// engine in a scratch directory. A crash, a sanitizer report or a hang is a finding; every engine
// message, the fatal stop (DUMP) and STOP are ordinary outcomes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/commands/mainmenu.h"
#include "engine/model/dispatchers.h"
#include "fuzz/artifact_paths.h"
#include "fuzz/fresh_engine.h"

namespace {

std::vector<std::string> linesOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(data[i]));
        }
    }
    return lines;
}

void takeApart(const std::string& text) {
    using namespace zyfon;
    Match.ALINE.assign(text);
    matchsplit();
    std::int32_t result = 0;
    matchkey(mnmainmenu().keywords(), 1, result);
    matchkey("Y ON OFF $", 2, result);
    matchkeylist(8, 24, "ALPHA BETA A GAMMAXYZ   ", 2, result);
    for (std::int32_t n = 0; n <= 42; ++n) {
        Match.LERROR = kFalse;
        matchint(n);
        Match.LERROR = kFalse;
        matchdouble(n);
        matchchar(n);
        matchstring(n);
    }
    Logical found = kFalse;
    LabelText label;
    PackedLabel packed{};
    matchlabel(found, label, packed);
    std::int32_t word = 0;
    std::int32_t count = 0;
    matchfindkey("ON OFF $", word, result, count);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zyfon::fuzz::anchoredArtifacts(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zyfon::fuzz::FreshEngine engine;
    std::vector<std::string> lines = linesOf(data, size);
    for (const std::string& line : lines) takeApart(line);
    engine.run(std::move(lines));
    return 0;
}
