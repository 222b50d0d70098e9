// Runs build/zyfon-batch as its own process in a fresh working directory, with given files and
// standard input, and collects its exit code and output.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/example_runs.h"
#include "tests/batch/terminal.h"

namespace zyfon::batch {

// Command lines as the text of a command file or of standard input: one line each.
inline std::string commandText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Command lines joined: a, then b.
inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// How often `what` stands in `text`.
inline int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// "x y" of the point (x, y) moved by (dx, -dx).
inline std::string shiftedPoint(double x, double y, double dx) {
    std::ostringstream text;
    text.precision(10);
    text << x + dx << " " << y - dx;
    return text.str();
}

// Limits set on the driver's process.
struct RunLimits {
    // Bytes a file may grow to, a multiple of 512 (0: no limit): a longer write fails as on a full
    // disk, and the signal it raises is ignored. Standard output and error come through pipes,
    // which the limit does not cut.
    std::uintmax_t fileBytes = 0;
};

struct BatchRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    bool contains(const std::string& part) const { return out.find(part) != std::string::npos; }
};

class BatchProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's names hold '/': one directory, not a nest left behind.
        std::string name = "zyfon-batch-" + std::string(info->test_suite_name()) + "-" +
                           info->name() + "-" + std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes a file into the working directory.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // zyfon-batch with the arguments and standard input (a file: a command file, read as one), in
    // the working directory; a run that takes longer than the time limit counts as a hang (exit
    // code 124).
    BatchRun run(const std::string& arguments, const std::string& input,
                 const RunLimits& limits = {}) {
        write(".stdin", input);
        const std::string line = "timeout 60 '" + driver() + "' " + arguments + " < .stdin";
        if (limits.fileBytes == 0) return shell(line);
        // The POSIX shell's ulimit -f counts blocks of 512 bytes; the exit code comes back through
        // a file, as the pipeline's own is that of its last command.
        return collect("cd '" + dir_.string() + "' && { { (trap '' XFSZ; ulimit -f " +
                       std::to_string(limits.fileBytes / 512) + "; " + line +
                       "); echo $? > .status; } 2>&1 1>&3 | cat > .stderr; } 3>&1 | "
                       "cat > .stdout; exit $(cat .status)");
    }

    // zyfon-batch with the arguments, in the working directory, with a terminal as standard input
    // on which the input is typed, and then the end of input (Ctrl-D): the console, as a user at
    // a terminal has it. Output goes to files and the limits apply as in run().
    BatchRun runAtTerminal(const std::string& arguments, const std::string& input,
                           const RunLimits& limits = {}) {
        std::string line = "timeout 60 '" + driver() + "' " + arguments;
        if (limits.fileBytes != 0) {
            line = "(trap '' XFSZ; ulimit -f " + std::to_string(limits.fileBytes / 512) + "; " +
                   line + ")";
        }
        return shellAtTerminal(line, input);
    }

    // A shell command line started in the working directory with a terminal as standard input,
    // on which the input is typed line by line as the program reads it, then Ctrl-D; its exit
    // code and output (standard output and error go to files, as in shell()).
    BatchRun shellAtTerminal(const std::string& line, const std::string& input) {
        const int exitCode = test::typedAtTerminal(
            "cd '" + dir_.string() + "' && (" + line + ") > .stdout 2> .stderr", input);
        EXPECT_NE(exitCode, -1) << "no terminal, or the command did not exit: " << line;
        BatchRun result;
        result.exitCode = exitCode;
        result.out = read(".stdout");
        result.err = read(".stderr");
        return result;
    }

    // Example files read one after the other without standard input, as the README runs them:
    // from the tree's top directory (here a copy of its examples/), named from there, as the
    // files they call are named.
    BatchRun runExamples(const std::vector<std::filesystem::path>& files) {
        if (!std::filesystem::exists(dir_ / "examples")) {
            std::filesystem::copy(test::examplesDirectory(), dir_ / "examples");
        }
        std::string arguments;
        for (const std::filesystem::path& file : files) {
            arguments +=
                " '" + (std::filesystem::path("examples") / file.filename()).string() + "'";
        }
        return run(arguments, "");
    }

    // The temporaries of files written by way of one ("<name>.zyf~" and six characters) left in
    // the working directory.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".zyf~") != std::string::npos) found.push_back(name);
        }
        return found;
    }

    // A shell command line started in the working directory, with its exit code and output.
    BatchRun shell(const std::string& line) {
        return collect("cd '" + dir_.string() + "' && (" + line + ") > .stdout 2> .stderr");
    }

    // The names in the working directory, sorted, besides the hidden ones (the driver's input and
    // output here) and the names given.
    std::vector<std::string> filesBesides(const std::vector<std::string>& others) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.front() != '.' &&
                std::find(others.begin(), others.end(), name) == others.end()) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string driver() { return std::string(ZYFON_BINARY_DIR) + "/zyfon-batch"; }

    const std::filesystem::path& dir() const { return dir_; }

  private:
    // Runs the command, which leaves the output in .stdout and .stderr.
    BatchRun collect(const std::string& command) {
        const int status = std::system(command.c_str());
        BatchRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = read(".stdout");
        result.err = read(".stderr");
        return result;
    }

    std::filesystem::path dir_;
};

// The driver's count of a command file's errors, as it prints it after the file.
inline std::string errorCount(int n) {
    return std::to_string(n) + " error(s) occured while opening file";
}

// Runs command files through the driver.
class CommandFileTest : public BatchProcessTest {
  protected:
    // The driver on the command file "run.dat" holding the text.
    BatchRun runFile(const std::string& text) {
        write("run.dat", text);
        const BatchRun r = run("run.dat", "");
        // What the driver counts for the file and its exit code tell the same.
        EXPECT_EQ(r.exitCode == 3, r.contains("error(s) occured while opening file")) << r.out;
        return r;
    }
    // The driver on the command file "run.dat" of the lines.
    BatchRun runFile(const std::vector<std::string>& lines) { return runFile(commandText(lines)); }
};

}  // namespace zyfon::batch
