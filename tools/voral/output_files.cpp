#include "output_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

namespace voral::cli {

namespace {

std::string failed(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// --- the temporary files a signal removes ------------------------------------------

// Kept where a signal handler may read them: fixed storage, each slot armed only while
// its file is there under its temporary name.
constexpr int pending_slots = 4;
char pending_path[pending_slots][PATH_MAX];
std::atomic<bool> pending[pending_slots];
std::atomic<int> slots_used{0};

// SIGINT, SIGTERM, SIGHUP, SIGPIPE: the temporary files go, then the signal ends the
// process as it would have (SA_RESETHAND has put its default action back).
extern "C" void remove_pending_files(int sig) {
    for (int k = 0; k < pending_slots; ++k)
        if (pending[k].load()) ::unlink(pending_path[k]);
    ::raise(sig);
}

constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void install_cleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = remove_pending_files;
        // glibc's SA_RESETHAND is the sign bit of the int sa_flags, written as an unsigned.
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        for (int sig : cleanup_signals) {
            struct sigaction old {};
            // A signal the caller ignores (nohup, a background job) stays ignored.
            if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
            ::sigaction(sig, &action, nullptr);
        }
    });
}

// While a temporary file is made and armed, the signals wait: none finds it made and
// not armed.
class signals_held {
public:
    signals_held() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : cleanup_signals) sigaddset(&set, sig);
        ::pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~signals_held() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

// --- which files are one --------------------------------------------------------------

struct identity {
    dev_t dev;
    ino_t ino;
    mode_t mode;
    bool same(const identity& o) const { return dev == o.dev && ino == o.ino && !S_ISCHR(mode); }
};

std::optional<identity> identity_of_stat(int status, const struct stat& st) {
    if (status != 0) return std::nullopt;
    return identity{st.st_dev, st.st_ino, st.st_mode};
}

// An input's file; "-" is standard input.
std::optional<identity> input_identity(const std::string& path) {
    struct stat st;
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return identity_of_stat(path == "-" ? ::fstat(STDIN_FILENO, &st) : ::stat(path.c_str(), &st), st);
}

// An output's file; "" is standard output.
std::optional<identity> output_identity(const std::string& path) {
    struct stat st;
    return identity_of_stat(path.empty() ? ::fstat(STDOUT_FILENO, &st) : ::stat(path.c_str(), &st), st);
}

// The file a path would be, for outputs not made yet.
std::string lexical_place(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.string();
}

// Names of open descriptors, whose file is what the caller opened (a pipe, a file it
// appends to): written in place, never replaced.
bool names_descriptor(std::string_view path) {
    return path == "/dev/stdout" || path == "/dev/stderr" || path.starts_with("/dev/fd/") || path.starts_with("/proc/");
}

// Lists of domain files: their units are paths of inputs.
bool lists_domain_files(const input_kind& kind) {
    return &kind != &domain_file_kind() && kind.screen == domain_file_kind().screen;
}

constexpr const char* overwrites = ": the run would write over what it reads";

// The outputs and the files they are (none for one not made yet).
struct output_files {
    const std::vector<named_output>& outputs;
    std::vector<std::optional<identity>> ids;

    // The output that is the file input is, or nullptr.
    const named_output* writing(const std::optional<identity>& input) const {
        if (!input) return nullptr;
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (ids[i] && ids[i]->same(*input)) return &outputs[i];
        return nullptr;
    }
    // Whether an output would replace a file that is there.
    bool replacing() const {
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (!outputs[i].path.empty() && ids[i] && S_ISREG(ids[i]->mode)) return true;
        return false;
    }
};

// Two outputs that are one file: the same file, or, not made yet, the same place.
std::string one_file_twice(const output_files& f) {
    const std::vector<named_output>& outputs = f.outputs;
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const bool one = f.ids[i] && f.ids[j]
                                 ? f.ids[i]->same(*f.ids[j])
                                 : !f.ids[i] && !f.ids[j] && !outputs[i].path.empty() && !outputs[j].path.empty() &&
                                       lexical_place(outputs[i].path) == lexical_place(outputs[j].path);
            if (one) return outputs[i].label + " and " + outputs[j].label + " are one file";
        }
    return "";
}

// An output that is a domain file a list of sources names (the list read once more for it).
std::string listed_input_written(const output_files& f, const input_source& s, const screen_options& options) {
    if (!lists_domain_files(*s.kind) || s.path == "-") return "";
    const auto units = s.kind->open(s.path, options);
    while (std::optional<input_unit> unit = units->next())
        if (unit->error.empty())
            if (const named_output* o = f.writing(input_identity(unit->text)))
                return o->label + " is the input " + unit->text + ", line " + std::to_string(unit->line) + " of " +
                       s.path + overwrites;
    return "";
}

}  // namespace

std::string output_clash(const std::vector<named_output>& outputs, const std::vector<input_source>& sources,
                         const screen_options& options) {
    output_files f{outputs, {}};
    for (const named_output& o : outputs) f.ids.push_back(output_identity(o.path));
    if (std::string why = one_file_twice(f); !why.empty()) return why;
    for (const input_source& s : sources)
        if (const named_output* o = f.writing(input_identity(s.path)))
            return o->label + " is the input " + s.path + overwrites;
    // The files of a list are read once more for this only where a file would be replaced.
    if (!f.replacing()) return "";
    for (const input_source& s : sources)
        if (std::string why = listed_input_written(f, s, options); !why.empty()) return why;
    return "";
}

output_file::output_file(std::string path) : path_(std::move(path)) {
    namespace fs = std::filesystem;
    struct stat st;
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) throw output_error(failed(path_, errno));
    if (exists && S_ISDIR(st.st_mode)) throw output_error(failed(path_, EISDIR));
    if (names_descriptor(path_) || (exists && !S_ISREG(st.st_mode))) {
        write_path_ = path_;
        return;
    }
    // A symbolic link stays: the file it names is replaced.
    if (exists)
        if (char* real = ::realpath(path_.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
    if (target_.empty()) target_ = path_;
    const fs::path place(target_);
    // The name shortened, so that the temporary one is a name the file system takes.
    const std::string name = place.filename().string().substr(0, 200);
    const std::string temp = (place.parent_path() / ("." + name + ".XXXXXX")).string();
    const int slot = slots_used++;
    if (slot >= pending_slots) throw std::logic_error("output_file: too many outputs");
    if (temp.size() >= PATH_MAX) throw output_error(failed(path_, ENAMETOOLONG));
    install_cleanup();
    {
        signals_held held;
        std::memcpy(pending_path[slot], temp.c_str(), temp.size() + 1);
        fd_ = ::mkstemp(pending_path[slot]);
        if (fd_ < 0) {
            const int error = errno;
            // A folder that takes no new file, around a file that may be written: that
            // file is written in place, as it could be before.
            if (exists && (error == EACCES || error == EPERM) && ::access(path_.c_str(), W_OK) == 0) {
                write_path_ = path_;
                truncate_ = true;
                return;
            }
            throw output_error(failed(path_, error));
        }
        pending[slot] = true;
    }
    slot_ = slot;
    write_path_ = pending_path[slot];
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    // The permissions the file had, or those a new file gets.
    if (exists) {
        // Its owner too where the caller may give it (root); else it becomes the caller's.
        [[maybe_unused]] const int owned = ::fchown(fd_, st.st_uid, st.st_gid);
        ::fchmod(fd_, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
}

output_file::~output_file() {
    if (stream_) std::fclose(stream_);
    if (fd_ >= 0) ::close(fd_);
    if (slot_ >= 0 && !committed_) {
        ::unlink(write_path_.c_str());
        pending[slot_] = false;
    }
}

std::FILE* output_file::stream() {
    if (stream_) return stream_;
    if (slot_ < 0) {
        // In place: appended to, as the caller may have opened it so (a shell's >>),
        // unless it is a regular file to replace.
        stream_ = std::fopen(path_.c_str(), truncate_ ? "w" : "a");
        if (!stream_) throw output_error(failed(path_, errno));
        return stream_;
    }
    stream_ = ::fdopen(fd_, "w");
    if (!stream_) throw output_error(failed(path_, errno));
    fd_ = -1;
    return stream_;
}

void output_file::commit() {
    if (stream_) {
        bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
        written = std::fclose(stream_) == 0 && written;
        const int error = errno;
        stream_ = nullptr;
        if (!written) throw output_error(failed(path_, error));
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (slot_ >= 0) {
        if (::rename(write_path_.c_str(), target_.c_str()) != 0) throw output_error(failed(path_, errno));
        pending[slot_] = false;
    }
    committed_ = true;
}

}  // namespace voral::cli
