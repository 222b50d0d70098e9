// Runs the engine in-process through the headless front end, from a fresh start for every test:
// the command language is reset, the set-up and initialise passes run again, and the working
// directory is a new empty one.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/linegate.h"
#include "engine/commands/entry.h"
#include "tests/command/fresh_engine.h"
#include "tests/command/scratch_dir.h"

namespace zyfon::test {

class EngineTest : public ::testing::Test {
  protected:
    // Runs before the set-up pass (for files the initialise pass should find).
    virtual void prepare() {}

    // The passes run here for every test, the first of the process too: a session starts the
    // engine only when no session of the process has started it, and another fixture's session
    // may have run first. The engine is made fresh first (freshEngine).
    void SetUp() override {
        prepare();
        batch::SessionOptions options;
        session_.emplace(options);
        batch::HeadlessFrontEnd& frontEnd = session_->frontEnd();
        start_ = run([&] {
            freshEngine();
            frontEnd.setUpEngine();
            frontEnd.startEngine();
        });
    }

    batch::RunResult lines(std::vector<std::string> input) {
        return session_->runLines(std::move(input));
    }
    batch::RunResult file(const std::string& name) { return session_->runFile(name); }

    // Runs body as the engine's run pass, with the input lines as the console's lines, so that
    // engine routines that read lines can be called directly. The console is first brought to
    // the user's lines (as a command would), by a comment line that is not part of the result.
    template <class Body>
    batch::RunResult call(std::vector<std::string> input, Body&& body) {
        static const std::string kStart = "* start";
        batch::HeadlessFrontEnd& frontEnd = session_->frontEnd();
        frontEnd.setEngineEntry([&](std::int32_t) {
            lulineio(kReadLine, 1);
            body();
        });
        input.insert(input.begin(), kStart);
        batch::RunResult result = session_->runLines(std::move(input));
        frontEnd.setEngineEntry([](std::int32_t mode) { guisetup(mode); });
        if (!result.lines.empty() && result.lines.front().text == kStart) {
            result.lines.erase(result.lines.begin());
            result.text.erase(0, kStart.size() + 1);
        }
        return result;
    }

    // The console lines of one run, as text.
    static std::vector<std::string> shown(const batch::RunResult& result) {
        std::vector<std::string> out;
        for (const auto& line : result.lines) out.push_back(line.text);
        return out;
    }

    // The console lines of one run that came through the engine's error unit.
    static std::vector<std::string> errors(const batch::RunResult& result) {
        return result.linesOf(batch::Channel::Error);
    }

    static std::string mainPrompt(int layer = 1) {
        return "\\\\\\ Main Menu; Layer=   " + std::to_string(layer) +
               " Level=0  Type <COMMAND> for Command Summary///";
    }

    ScratchDir dir_;
    std::optional<batch::HeadlessSession> session_;
    batch::RunResult start_;

  private:
    template <class Body>
    batch::RunResult run(Body&& body) {
        batch::HeadlessFrontEnd& frontEnd = session_->frontEnd();
        frontEnd.clearTranscript();
        batch::RunResult result;
        try {
            body();
        } catch (const batch::FatalStop& stop) {
            result.fatalStop = true;
            result.fatalText = stop.what();
        }
        result.lines = frontEnd.transcript();
        result.text = frontEnd.transcriptText();
        return result;
    }
};

}  // namespace zyfon::test
