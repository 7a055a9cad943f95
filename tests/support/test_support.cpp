/*
 * Runs test code in a forked child or in this process and hands back what it wrote and how it
 * ended. The child writes into temporary files whose descriptors it shares with the parent, which
 * reads them after the child has ended; the in-process helpers use GoogleTest's stream capture
 * instead. The other helpers make and read inputs for tests: scratch directories, gzip data,
 * fixture files and streams over text.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "voral/fatal_error.h"

namespace voral::test {

namespace {

std::string slurp_fd(int fd) {
    std::string s;
    // The child wrote through the same open file, so the shared offset stands at the end of its
    // output; without the seek the first read would return nothing.
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

// A file takes output of any length, so the parent can wait first and read later; a full pipe
// would block the child. The caller closes the returned descriptor.
int scratch_fd() {
    std::FILE* f = std::tmpfile();
    if (!f) throw std::runtime_error("tmpfile failed");
    return dup(fileno(f));  // the FILE itself is left to close at exit
}

}  // namespace

Run run_captured(const std::function<void()>& fn) {
    int out = scratch_fd();
    int err = scratch_fd();
    // Text still buffered at the fork would be copied into the child and flushed again there, into
    // the captured output.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(out, 1);
        dup2(err, 2);
        try {
            fn();
        } catch (const std::exception& e) {
            // abort need not flush stdio, so what fn printed before the exception is pushed out
            // here.
            std::fflush(stdout);
            std::fprintf(stderr, "uncaught exception: %s\n", e.what());
            std::abort();
        }
        std::fflush(nullptr);
        // _exit skips exit handlers and static destructors inherited from the parent and keeps the
        // child from running on into the test runner.
        _exit(0);
    }
    int ws = 0;
    waitpid(pid, &ws, 0);
    Run r;
    r.out = slurp_fd(out);
    r.err = slurp_fd(err);
    // Exit statuses stop at 255, so the two ranges cannot meet: exit 3 gives 3, signal 6 gives
    // 1006.
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 1000 + WTERMSIG(ws);
    close(out);
    close(err);
    return r;
}

Fatal catch_fatal(const std::function<void()>& fn) {
    Fatal f;
    std::fflush(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        fn();
    } catch (const fatal_error& e) {
        f.what = e.what();
        f.status = e.status();
        f.threw = true;
    } catch (...) {
        // Any other exception goes on to the test, with the streams given back first.
        std::fflush(nullptr);
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        throw;
    }
    std::fflush(nullptr);
    f.err = testing::internal::GetCapturedStderr();
    f.out = testing::internal::GetCapturedStdout();
    return f;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "voral-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    // mkdtemp has replaced the X's inside tmpl, so the real name exists only from here on.
    path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which in a destructor would end
    // the program.
    std::filesystem::remove_all(path, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    auto p = path / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
}

std::string gzip(const std::string& text, int level) {
    z_stream z{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own
    // wrapper.
    deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the whole result, so a single Z_FINISH call can reach
    // Z_STREAM_END; total_out then trims the slack.
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string data_path(const std::string& name) { return std::string(VORAL_TEST_DATA) + "/" + name; }

MemStream::MemStream() : f_(open_memstream(&buf_, &len_)) {}

MemStream::~MemStream() {
    // Closing updates buf_ for the last time, so the free must follow it; the buffer belongs to
    // the caller of open_memstream.
    if (f_) std::fclose(f_);
    std::free(buf_);
}

std::string MemStream::str() {
    // buf_ and len_ are current only after a flush.
    std::fflush(f_);
    return std::string(buf_, len_);
}

std::FILE* text_stream(const std::string& text) {
    std::FILE* f = std::tmpfile();
    if (!f) throw std::runtime_error("tmpfile failed");
    std::fwrite(text.data(), 1, text.size(), f);
    // A stream must be repositioned between writing and reading, and the reader has to start at
    // the first byte.
    std::rewind(f);
    return f;
}

File text_file(const std::string& text) { return File(text_stream(text)); }

std::string stdout_of(const std::function<void()>& fn) {
    testing::internal::CaptureStdout();
    fn();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

}  // namespace voral::test
