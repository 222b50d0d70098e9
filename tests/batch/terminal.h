// Runs a shell command with a terminal as its standard input, on which lines are typed: a program
// sees what a user at a terminal gives it (isatty is true), line by line as it reads them, and
// then the end of input (Ctrl-D).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace zyfon::test {

// The command's exit code (-1 when it did not exit, or no terminal could be opened). The command
// runs in the current directory; its standard output and error are its own business (redirect
// them in the command), the terminal only gives the input.
inline int typedAtTerminal(const std::string& command, const std::string& input) {
    int terminal = -1;
    int device = -1;
    if (::openpty(&terminal, &device, nullptr, nullptr, nullptr) != 0) return -1;
    // The typed lines are not echoed to the terminal.
    termios settings{};
    ::tcgetattr(device, &settings);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(device, TCSANOW, &settings);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(terminal);
        ::dup2(device, STDIN_FILENO);
        ::close(device);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(device);
    if (child < 0) {
        ::close(terminal);
        return -1;
    }
    // The terminal takes a line when the program has room for it; once the program has ended,
    // what is left is not typed.
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    const std::string typed = input + "\x04";
    std::size_t sent = 0;
    int status = 0;
    for (;;) {
        if (sent < typed.size()) {
            pollfd ready{terminal, POLLOUT, 0};
            if (::poll(&ready, 1, 20) > 0 && (ready.revents & POLLOUT) != 0) {
                // One line at a time: the terminal's line editing holds a line.
                std::size_t end = typed.find('\n', sent);
                end = end == std::string::npos ? typed.size() : end + 1;
                const ssize_t n = ::write(terminal, typed.data() + sent, end - sent);
                if (n > 0) sent += static_cast<std::size_t>(n);
            }
        } else {
            ::usleep(10000);
        }
        // Whatever the terminal shows is read, so that nothing written there waits.
        char shown[256];
        while (::read(terminal, shown, sizeof shown) > 0) {
        }
        if (::waitpid(child, &status, WNOHANG) == child) break;
    }
    ::close(terminal);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zyfon::test
