// libFuzzer target over the command language: each input is a sequence of command lines. Every
// line is first taken apart by the tokenizer, the keyword matcher and the word readers on their
// own, then the whole input runs through the main command loop as console lines, from a fresh
// engine in a scratch directory. A crash, a sanitizer report or a hang is a finding; every engine
// message, the fatal stop (DUMP) and STOP are ordinary outcomes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/commands/entry.h"
#include "engine/commands/mainmenu.h"
#include "engine/commands/model_modules.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"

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

// The engine works in the current directory; the fuzzer reads its corpus and writes its
// artifacts relative to the directory it was started in. Each input runs in an emptied scratch
// directory, and the fuzzer gets its own directory back afterwards.
class InScratchDirectory {
  public:
    InScratchDirectory() : home_(std::filesystem::current_path()) {
        static const std::filesystem::path scratch = [] {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "zyfon-fuzz-XXXXXX").string();
            return std::filesystem::path(mkdtemp(pattern.data()));
        }();
        for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
        std::filesystem::current_path(scratch);
    }
    InScratchDirectory(const InScratchDirectory&) = delete;
    InScratchDirectory& operator=(const InScratchDirectory&) = delete;
    ~InScratchDirectory() { std::filesystem::current_path(home_); }

  private:
    std::filesystem::path home_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InScratchDirectory scratch;

    std::vector<std::string> lines = linesOf(data, size);
    // The engine keeps its state for the whole process: each input starts from a fresh program,
    // the model included, so that a finding replays on its own.
    zyfon::resetCommandLanguage();
    zyfon::QvMn = zyfon::QvMnRecord{};
    zyfon::QvMnTm = zyfon::QvMnTmRecord{};
    zyfon::mnresetall();
    zyfon::batch::SessionOptions options;
    options.keepTranscript = false;
    options.keepDrawLog = false;
    zyfon::batch::HeadlessSession session(options);
    zyfon::batch::HeadlessFrontEnd& frontEnd = session.frontEnd();
    try {
        frontEnd.setUpEngine();
        frontEnd.startEngine();
        for (const std::string& line : lines) takeApart(line);
        session.runLines(lines);
    } catch (const zyfon::batch::FatalStop&) {
    } catch (const zyfon::batch::InputExhausted&) {
    }
    return 0;
}
