/*
 * Formats log messages and passes them to a replaceable handler. The printf-style functions share
 * one text buffer and differ in the level they attach. The default handler prints a prefix and
 * source location for most levels, then the message. Fatal and Assert instead stop a running event
 * recording and end by throwing std::runtime_error, so control does not come back to the code that
 * logged.
 */
#include "sre/Log.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "sre/SDLRenderer.h"

namespace sre {

// The log functions and logAssert all call through this variable, so assigning another handler
// redirects every level at once.
LogHandler logHandler = defaultLogHandler;

namespace {

constexpr std::size_t kLogMessageBufferSize = 1024;
// Overwritten by each formatted message. The handler receives its own std::string copy, so a
// handler that logs again does not change the message it is working on.
char logMessageBuffer[kLogMessageBufferSize];

void writeLocation(std::ostream& out, const char* function, const char* file, int line) {
    out << file << ":" << line << " in " << function << "()" << std::endl;
}

// A recording in progress is written to its file before the process ends.
void stopEventRecording() {
    if (SDLRenderer::instance != nullptr) {
        SDLRenderer::instance->stopRecordingEvents(nullptr);
    }
}

}  // namespace

void defaultLogHandler(const char* function, const char* file, int line, LogType type,
                       std::string message) {
    switch (type) {
        case LogType::Verbose:
            std::cout << "SRE Verbose: ";
            writeLocation(std::cout, function, file, line);
            break;
        case LogType::Warning:
            std::cout << "SRE Warning: ";
            writeLocation(std::cout, function, file, line);
            break;
        case LogType::Error:
            std::cerr << "SRE Error: ";
            writeLocation(std::cerr, function, file, line);
            break;
        // The message is not printed here; it travels in the exception for whoever catches it. The
        // recording must be stopped first because nothing after the throw runs.
        case LogType::Fatal:
            stopEventRecording();
            std::cerr << "SRE Error: ";
            writeLocation(std::cerr, function, file, line);
            throw std::runtime_error(message);
        // The text " in: " continues the unfinished line that writeFailedAssertion leaves on
        // std::cerr, giving for example "assertion `x > 0' failed in: a.cpp:12 in f()".
        case LogType::Assert:
            stopEventRecording();
            std::cerr << " in: ";
            writeLocation(std::cerr, function, file, line);
            throw std::runtime_error("assertion failed");
        // Info arrives here and prints its message without prefix or location.
        default:
            break;
    }
    std::cout << message << std::endl;
}

// vsnprintf cuts the text to 1023 characters plus the terminating zero, so a longer message is
// shortened rather than written past the buffer.
#define SRE_DEFINE_LOG_FUNCTION(name, level)                                               \
    void name(const char* function, const char* file, int line, const char* format, ...) { \
        va_list args;                                                                      \
        va_start(args, format);                                                            \
        std::vsnprintf(logMessageBuffer, kLogMessageBufferSize, format, args);             \
        va_end(args);                                                                      \
        logHandler(function, file, line, level, std::string(logMessageBuffer));            \
    }

SRE_DEFINE_LOG_FUNCTION(logVerbose, LogType::Verbose)
SRE_DEFINE_LOG_FUNCTION(logInfo, LogType::Info)
SRE_DEFINE_LOG_FUNCTION(logWarning, LogType::Warning)
SRE_DEFINE_LOG_FUNCTION(logError, LogType::Error)
SRE_DEFINE_LOG_FUNCTION(logFatal, LogType::Fatal)

#undef SRE_DEFINE_LOG_FUNCTION

void logAssert(const char* function, const char* file, int line) {
    logHandler(function, file, line, LogType::Assert, std::string());
}

void writeFailedAssertion(const char* expressionText) {
    std::cerr << "assertion `" << expressionText << "' failed";
}

}  // namespace sre
