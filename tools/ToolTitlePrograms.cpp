#include "ToolTitlePrograms.h"

#include "ToolTitleErrors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Both ends close on exec, so a program another worker thread starts at the
// same time inherits neither (it would hold the pipe open).
struct TPipe {
    int Read = -1;
    int Write = -1;

    TPipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw ETitleError(std::string("cannot make a pipe: ") + std::strerror(errno));
        Read = ends[0];
        Write = ends[1];
    }
    ~TPipe()
    {
        CloseRead();
        CloseWrite();
    }
    void CloseRead()
    {
        if (Read >= 0)
            close(Read);
        Read = -1;
    }
    void CloseWrite()
    {
        if (Write >= 0)
            close(Write);
        Write = -1;
    }
};

pid_t Start(const std::vector<std::string>& arguments, TPipe& input, TPipe& output, const std::string& where,
            const std::string& hint)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.Read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.Write, STDOUT_FILENO);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed == ENOENT)
        throw ETitleError(where + ": " + arguments[0] + " is not installed (" + hint + ")");
    if (failed)
        throw ETitleError(where + ": cannot start " + arguments[0] + ": " + std::strerror(failed));
    input.CloseRead();
    output.CloseWrite();
    return child;
}

// Feeds the input and reads the output at the same time, so neither side
// waits for the other when a pipe is full.
std::string Exchange(const std::string& input, TPipe& to, TPipe& from)
{
    std::string output;
    size_t written = 0;
    if (input.empty())
        to.CloseWrite();
    char buffer[65536];
    while (from.Read >= 0) {
        pollfd ends[2] = {{from.Read, POLLIN, 0}, {to.Write, POLLOUT, 0}};
        if (poll(ends, to.Write >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (to.Write >= 0 && (ends[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t put = write(to.Write, input.data() + written, input.size() - written);
            if (put > 0)
                written += static_cast<size_t>(put);
            if (put < 0 || written == input.size())
                to.CloseWrite(); // the program stopped reading or has it all
        }
        if (ends[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            const ssize_t got = read(from.Read, buffer, sizeof buffer);
            if (got > 0)
                output.append(buffer, static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
                from.CloseRead();
        }
    }
    return output;
}

// A program that stops reading early must not end the build by SIGPIPE: while
// this guard lives the write fails with EPIPE instead (the mask is per
// thread), and a SIGPIPE left pending is taken before the mask goes back.
class TPipeSignalBlocked {
public:
    TPipeSignalBlocked()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~TPipeSignalBlocked()
    {
        const timespec none{0, 0};
        while (sigtimedwait(&pipe_, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    TPipeSignalBlocked(const TPipeSignalBlocked&) = delete;
    TPipeSignalBlocked& operator=(const TPipeSignalBlocked&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
};

} // namespace

std::string ProgramOutput(const std::vector<std::string>& arguments, const std::string& input,
                          const std::string& where, const std::string& hint)
{
    const TPipeSignalBlocked blocked;
    TPipe to;
    TPipe from;
    const pid_t child = Start(arguments, to, from, where, hint);
    const std::string output = Exchange(input, to, from);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        throw ETitleError(where + ": " + arguments[0] + " was ended by signal " + std::to_string(WTERMSIG(status)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw ETitleError(where + ": " + arguments[0] + " failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
    return output;
}
