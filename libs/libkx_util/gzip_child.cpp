// A large gzip file inflated by igzip in a child process (voral/detail/gzip_child.h), in
// this classic folder beside input.cpp, whose input_stream reads the child's pipe.

#include "voral/detail/gzip_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace voral::detail {

std::optional<std::string_view> child_inflater() {
    const char* set = std::getenv("VORAL_IGZIP");
    if (!set) return std::string_view("/usr/bin/igzip");
    const std::string_view program(set);
    if (program.empty() || program == "off") return std::nullopt;
    return program;
}

namespace {

// A descriptor of 3 or more for one below it, so that the child's dup2 onto 0 and 1 overwrites
// neither source; moved is closed by the caller when it is not -1.
int above_standard(int fd, int& moved) {
    moved = -1;
    if (fd > 2) return fd;
    moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    return moved;
}

bool spawn(const char* program, int in, int out, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    // No descriptor of this process but its input and output: another thread's file,
    // held open by the child, would outlive its closing here.
    bool ready = posix_spawn_file_actions_adddup2(&actions, in, 0) == 0 &&
                 posix_spawn_file_actions_adddup2(&actions, out, 1) == 0 &&
                 posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
#endif
    // Signals as a fresh process has them: a reader that stops closes the pipe, and the
    // child ends on the broken pipe even where this process ignores SIGPIPE.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ready = ready && posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    char name[] = "igzip";
    char decompress[] = "-dc";
    char* argv[] = {name, decompress, nullptr};
    ready = ready && posix_spawn(&pid, program, &actions, &attributes, argv, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return ready;
}

}  // namespace

std::optional<inflating_child> start_inflating_child(const char* program, int fd, off_t from) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    int moved_in = -1, moved_out = -1;
    const int in = above_standard(fd, moved_in);
    const int out = above_standard(ends[1], moved_out);
    pid_t pid = -1;
    const bool started = in >= 0 && out >= 0 && lseek(fd, from, SEEK_SET) == from && spawn(program, in, out, pid);
    for (const int d : {moved_in, moved_out, ends[1]})
        if (d >= 0) close(d);
    if (!started) {
        close(ends[0]);
        return std::nullopt;
    }
    // A larger pipe: fewer turns between the child and the reader (where the system
    // allows it; the default works too).
    fcntl(ends[0], F_SETPIPE_SZ, 1 << 20);
    return inflating_child{pid, ends[0]};
}

bool end_child(inflating_child& child, bool kill_first) {
    if (child.out >= 0) close(child.out);
    child.out = -1;
    if (child.pid <= 0) return false;
    if (kill_first) kill(child.pid, SIGKILL);
    int status = 0;
    pid_t r;
    do r = waitpid(child.pid, &status, 0);
    while (r < 0 && errno == EINTR);
    child.pid = -1;
    return r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

std::uint32_t le32(std::string_view s, std::size_t at) {
    const auto b = [&](std::size_t k) { return std::uint32_t{static_cast<unsigned char>(s[at + k])}; };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

}  // namespace

bool ends_as_inflated(std::string_view tail, std::uint64_t total, std::uint32_t crc) {
    // Content of nothing is a trailer of zeros, which padding imitates: zlib judges it.
    if (total == 0) return false;
    std::size_t zeros = 0;
    while (zeros < tail.size() && tail[tail.size() - 1 - zeros] == '\0') ++zeros;
    // The trailer ends where the padding begins, or (its length's last bytes being zeros)
    // a little after.
    for (std::size_t k = 0; k <= zeros && tail.size() - k >= 8; ++k) {
        const std::size_t end = tail.size() - k;
        if (le32(tail, end - 4) == static_cast<std::uint32_t>(total) && le32(tail, end - 8) == crc) return true;
    }
    return false;
}

}  // namespace voral::detail
