// The files TRACE keeps open between commands (the pathline file being recorded, the section-
// streamline file) when the driver's input ends inside TRACE: each is finished as leaving TRACE
// finishes it and takes its name; a file whose write failed is dropped and the old file stands;
// no temporary is left behind. (The fatal stop: tests/trace; the window's close: tests/gui.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// One layer with a well, solved, and a pathline traced in TRACE with the cursor off and a file
// named by SAVE: the input of a user who then ends the run.
const std::string kTracedPathline =
    kWellModel + "trace\ncursor off\nsave\np.pth\nstart\n-200 20 trace 10\n";

// The 4-byte words of an engine binary record file's payload, the zeros of its last record cut.
std::vector<std::int32_t> payloadWords(const std::string& bytes) {
    std::vector<std::int32_t> words;
    constexpr std::size_t kRecord = 25600;
    for (std::size_t at = 0; at + kRecord + 8 <= bytes.size(); at += kRecord + 8) {
        for (std::size_t w = 0; w < kRecord; w += 4) {
            std::int32_t word = 0;
            std::memcpy(&word, bytes.data() + at + 4 + w, 4);
            words.push_back(word);
        }
    }
    while (!words.empty() && words.back() == 0) words.pop_back();
    return words;
}

class TraceEndTest : public BatchProcessTest {
  protected:
    // A complete pathline file: the grid settings (78 words), the first point record (pen 0),
    // the separator after the pathline and the end marker last.
    void expectCompletePathlineFile(const std::string& name, const std::string& how) {
        ASSERT_TRUE(std::filesystem::exists(dir() / name)) << how;
        const std::vector<std::int32_t> words = payloadWords(read(name));
        ASSERT_GT(words.size(), 78u + 8u + 2u) << how;
        EXPECT_EQ(words[78], 0) << how << ": the first pen code";
        EXPECT_EQ(words[words.size() - 2], -100) << how << ": the separator";
        EXPECT_EQ(words.back(), -1000) << how << ": the end marker";
    }
};

// The reproducer: the end of the standard input (Ctrl-D) while TRACE records, and STOP typed there.
TEST_F(TraceEndTest, ARecordedPathlineFileTakesItsNameAtTheEndOfTheInput) {
    struct Ending {
        const char* how;
        const char* lines;
    };
    for (const Ending& ending : {Ending{"end of input", ""}, Ending{"stop", "stop\n"}}) {
        std::filesystem::remove(dir() / "p.pth");
        const BatchRun r = run("", kTracedPathline + ending.lines);
        EXPECT_EQ(r.exitCode, 0) << ending.how << r.out << r.err;
        EXPECT_THAT(r.out, HasSubstr("ENDPOINT OF PATHLINE")) << ending.how;
        expectCompletePathlineFile("p.pth", ending.how);
        EXPECT_THAT(temporaries(), IsEmpty()) << ending.how;
    }
}

// The file TRACE draws from is the one the run finished: the pathline read back is drawn.
TEST_F(TraceEndTest, TheFinishedFileReadsBack) {
    run("", kTracedPathline);
    const BatchRun r =
        run("", "trace\ncursor off\nread\np.pth\nstart\ntol 1e30\n-200 20 sect\nret\n");
    EXPECT_THAT(r.out, Not(HasSubstr("+++ERROR IN READING"))) << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("PATHLINE NOT FOUND"))) << r.out;
    EXPECT_THAT(r.out, HasSubstr("YOU MAY ENTER WINDOW AND/OR VFAC PRIOR TO PLOTTING")) << r.out;
}

// The section-streamline file of SSAVE, which the section view recording goes on in, at the end
// of the input in the section view.
TEST_F(TraceEndTest, ASectionStreamlineFileTakesItsName) {
    const BatchRun r = run("", kTracedPathline +
                                   "menu\nssave\nview.str\nstart\n-200 20 trace 10\ntol 5\n"
                                   "-200 20 sect\nplot\n20 10 trace\n");
    EXPECT_THAT(r.out, HasSubstr("YOU MAY ENTER WINDOW AND/OR VFAC PRIOR TO PLOTTING")) << r.out;
    ASSERT_TRUE(std::filesystem::exists(dir() / "view.str"));
    const std::vector<std::int32_t> words = payloadWords(read("view.str"));
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back(), -1000) << "the end marker";
    EXPECT_THAT(temporaries(), IsEmpty());
    const BatchRun shown = run("", "trace\nsread\nview.str\nstart\n\n\nret\n");
    EXPECT_THAT(shown.out, Not(HasSubstr("+++ERROR IN READING"))) << shown.out;
}

// A write that fails (a file-size limit below the file's first record): the old file stands, the
// failure is reported, and no temporary is left.
TEST_F(TraceEndTest, AFileWhoseWriteFailedIsDroppedAndTheOldFileStands) {
    write("p.pth", "the old file");
    std::string input = kTracedPathline;
    const std::string named = "save\np.pth\n";
    input.insert(input.find(named) + named.size(), "yes\n");
    const BatchRun r = run("", input, {.fileBytes = 40 * 512});
    // The failed write is an engine error: the run says so in its exit code.
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("+++ERROR DETECTED IN WRITING FLOW PATH+++"));
    EXPECT_EQ(read("p.pth"), "the old file");
    EXPECT_THAT(temporaries(), IsEmpty());
}

}  // namespace
}  // namespace zyfon::batch
