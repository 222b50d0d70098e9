// zyfon-batch [--draw-log=FILE] [--] [FILE...]
//
// Runs the engine without a window, in the current directory: the set-up pass, the HELP prefix
// (the help files of this build), the initialise pass (which reads "Initaem.dat" when present),
// then each FILE as a command file loaded through SWITCH, then standard input until its end, where
// the run ends. Standard input at a terminal is read as console lines, typed as the engine asks;
// any other (a pipe, a file) is a command file whose author wrote every line beforehand, and is
// read as one: copied whole, it runs as a FILE does, with a command file's rules for questions,
// go-aheads, refused lines and its end. Every engine text goes to standard output; --draw-log
// writes the engine's drawing calls to FILE, one per line.
//
// At the end, however it comes, the files the engine keeps open between commands are finished
// (TRACE's pathline and section-streamline files take their names).
//
// Exit code: 0 at the end of the input or after STOP; 1 after the engine's fatal stop (DUMP, or
// an impossible engine state), whose text is the last line printed; 2 for a bad command line or a
// FILE that is not a readable plain file (named on standard error; nothing runs), or a standard
// input that could not be copied; 3 at the end of the input or after STOP when the engine
// reported errors on the way (the start-up file, a FILE or standard input; luerrorcount), so that
// a script that failed does not look like one that worked.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/session.h"

namespace {

constexpr std::string_view kDrawLogOption = "--draw-log=";

int usage() {
    std::cerr << "usage: zyfon-batch [--draw-log=FILE] [--] [FILE...]\n";
    return 2;
}

// Why the command file cannot be read, or nothing when it can. The engine would report such a
// file and stay in the SWITCH menu, which would then take the following lines as its commands.
std::optional<std::string> unreadable(const std::string& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error) return error.message();
    if (std::filesystem::is_directory(status)) return "is a directory";
    if (!std::filesystem::is_regular_file(status)) return "is not a plain file";
    if (!std::ifstream(file)) return std::strerror(errno);
    return std::nullopt;
}

// The run cannot go on once the engine asks for input that the console has no way to give.
void reportExhausted() {
    std::cerr << "zyfon-batch: the engine is still waiting for an answer at the end of the "
                 "input; the run ends here\n";
}

// Standard input copied to a temporary file, removed when this goes.
class InputCopy {
  public:
    InputCopy() = default;
    InputCopy(const InputCopy&) = delete;
    InputCopy& operator=(const InputCopy&) = delete;
    ~InputCopy() {
        if (!path_.empty()) std::filesystem::remove(path_, ignored_);
    }

    // Copies standard input to the end; false (with the reason in error()) when it cannot.
    bool copy() {
        std::string name =
            (std::filesystem::temp_directory_path(ignored_) / "zyfon-stdin-XXXXXX").string();
        const int descriptor = ::mkstemp(name.data());
        if (descriptor < 0) return fail();
        ::close(descriptor);
        path_ = name;
        // Block reads leave the stream without an orientation, and the C runtime releases at the
        // end only the buffers of streams that have one: oriented as the line reads orient it,
        // its buffer goes at the end as theirs does.
        std::fwide(stdin, -1);
        std::ofstream out(path_, std::ios::binary);
        std::vector<char> buffer(1 << 16);
        std::uintmax_t size = 0;
        while (out) {
            std::cin.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize n = std::cin.gcount();
            if (n <= 0) break;
            out.write(buffer.data(), n);
            size += static_cast<std::uintmax_t>(n);
        }
        out.close();
        if (std::cin.bad() || out.fail()) {
            error_ = "it could not be copied to " + path_.string();
            return false;
        }
        empty_ = size == 0;
        return true;
    }
    const std::filesystem::path& path() const { return path_; }
    bool empty() const { return empty_; }
    const std::string& error() const { return error_; }

  private:
    bool fail() {
        error_ = std::strerror(errno);
        return false;
    }
    std::filesystem::path path_;
    bool empty_ = true;
    std::string error_;
    std::error_code ignored_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string drawLogPath;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.starts_with(kDrawLogOption)) {
            drawLogPath = argument.substr(kDrawLogOption.size());
        } else if (options && argument.starts_with('-')) {
            return usage();
        } else {
            files.emplace_back(argument);
        }
    }

    for (const std::string& file : files) {
        if (const std::optional<std::string> reason = unreadable(file)) {
            std::cerr << "zyfon-batch: cannot read " << file << ": " << *reason << '\n';
            return 2;
        }
    }

    std::ofstream drawLog;
    if (!drawLogPath.empty()) {
        drawLog.open(drawLogPath);
        if (!drawLog) {
            std::cerr << "zyfon-batch: cannot write " << drawLogPath << ": " << std::strerror(errno)
                      << '\n';
            return 2;
        }
    }

    zyfon::batch::SessionOptions sessionOptions;
    sessionOptions.helpDirectory = ZYFON_HELP_DIR;
    sessionOptions.output = &std::cout;
    sessionOptions.keepTranscript = false;
    sessionOptions.fatalStopExits = true;
    sessionOptions.drawDump = drawLog.is_open() ? &drawLog : nullptr;
    sessionOptions.keepDrawLog = false;
    zyfon::batch::HeadlessSession session(sessionOptions);
    if (!session.helpPrefixSet()) {
        std::cerr << "zyfon-batch: the help directory " << ZYFON_HELP_DIR
                  << " does not fit one command line; HELP will not find its files\n";
    }
    // Each run adds the errors the engine reported; true when it ended waiting for input.
    std::int64_t engineErrors = 0;
    const auto exhausted = [&engineErrors](const zyfon::batch::RunResult& result) {
        engineErrors += result.engineErrors;
        if (result.inputExhausted) reportExhausted();
        return result.inputExhausted;
    };
    // However the run ends, the files the engine keeps open between commands (TRACE's pathline
    // files) are finished and take their names.
    // An error while finishing them (a pathline file that could not be written) counts too.
    const auto ended = [&session, &engineErrors] {
        engineErrors += session.end().engineErrors;
        return engineErrors > 0 ? 3 : 0;
    };

    if (exhausted(session.start())) return ended();
    for (const std::string& file : files) {
        if (session.stopRequested()) return ended();
        if (exhausted(session.runFile(file))) return ended();
    }
    if (session.stopRequested()) return ended();
    if (::isatty(STDIN_FILENO) == 1) {
        exhausted(session.runStream(std::cin));
        return ended();
    }
    InputCopy input;
    if (!input.copy()) {
        std::cerr << "zyfon-batch: cannot read standard input: " << input.error() << '\n';
        ended();
        return 2;
    }
    // An empty input, such as /dev/null, is a file without commands: there is nothing to run.
    if (!input.empty()) exhausted(session.runFile(input.path()));
    return ended();
}
