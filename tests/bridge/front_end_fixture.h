// A headless front end in its start state, ready (as after the set-up pass), with the fatal stop
// thrown instead of ending the test program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/headless.h"

namespace zyfon::batch {

class FrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless().reset();
        headless().setFatalStopThrows(true);
        headless().ready = true;
    }
    void TearDown() override { headless().reset(); }

    static HeadlessFrontEnd& frontEnd() { return headless(); }

    // The texts of the messages the window would show in a box.
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const TranscriptLine& line : headless().transcript()) {
            if (line.channel == Channel::Message) texts.push_back(line.text);
        }
        return texts;
    }
};

}  // namespace zyfon::batch
