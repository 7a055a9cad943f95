// Whole files for the modern readers: plain or gzip, told apart by the first two bytes.
//
// zlib rather than libdeflate: zlib inflates a stream of unknown length piece by piece
// (standard input, a pipe), restarts cleanly on the next member of a concatenated file
// (what `cat a.gz b.gz` and bgzip write) and is on every system; libdeflate only inflates
// a whole buffer into a buffer whose size the caller must know beforehand.

#include "voral/input.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace voral {

namespace {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void fail(const std::string& name, const std::string& reason) {
    throw read_error(name + ": " + reason);
}

// Every byte of the stream as it stands, read straight into the string: a regular file
// in one piece of its own size, a pipe in growing pieces.
std::string read_raw(std::FILE* f, const std::string& name) {
    std::string data;
    struct stat st;
    std::size_t want = std::size_t{1} << 16;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        want = static_cast<std::size_t>(st.st_size) + 1;  // + 1: the end is seen at once
    std::size_t have = 0;
    for (;;) {
        data.resize(have + want);
        errno = 0;
        const std::size_t got = std::fread(data.data() + have, 1, want, f);
        have += got;
        if (got < want) {
            data.resize(have);
            if (std::ferror(f)) fail(name, std::strerror(errno != 0 ? errno : EIO));
            return data;
        }
        want = have;  // doubles what there is room for
    }
}

bool is_gzip(std::string_view data) {
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
           static_cast<unsigned char>(data[1]) == 0x8b;
}

struct inflater {
    z_stream z{};
    ~inflater() { inflateEnd(&z); }
};

// Every member of gzip data, one after the other. Zero bytes after the last member (the
// padding some tape and block tools add) are ignored; anything else there is an error,
// not silently dropped.
std::string inflate_all(std::string_view data, const std::string& name) {
    inflater in;
    if (inflateInit2(&in.z, 16 + MAX_WBITS) != Z_OK) fail(name, "cannot start gzip decoding");
    std::string out;
    out.resize(data.size() < (std::size_t{1} << 26) ? data.size() * 4 + 256 : data.size());
    std::size_t produced = 0;
    in.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    std::size_t left = data.size();
    for (;;) {
        // zlib counts in uInt; feed larger inputs and outputs in slices.
        const uInt in_now = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
        in.z.avail_in = in_now;
        if (produced == out.size()) out.resize(out.size() * 2);
        const uInt out_now = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, UINT_MAX));
        in.z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        in.z.avail_out = out_now;
        const int rc = inflate(&in.z, Z_NO_FLUSH);
        left -= in_now - in.z.avail_in;
        produced += out_now - in.z.avail_out;
        if (rc == Z_STREAM_END) {
            const std::string_view rest = data.substr(data.size() - left);
            if (is_gzip(rest)) {
                inflateReset(&in.z);
                continue;
            }
            if (rest.find_first_not_of('\0') != std::string_view::npos)
                fail(name, "data after the end of the gzip stream");
            break;
        }
        if (rc == Z_DATA_ERROR) fail(name, std::string("broken gzip data: ") + (in.z.msg ? in.z.msg : "invalid"));
        if (rc == Z_MEM_ERROR) throw std::bad_alloc();
        if (rc == Z_NEED_DICT) fail(name, "broken gzip data: needs a preset dictionary");
        // Z_OK or Z_BUF_ERROR: more room or more input is needed; input that has run out
        // before the member's end is a cut-off file.
        if (left == 0 && in.z.avail_out != 0) fail(name, "gzip data cut short (truncated file)");
    }
    out.resize(produced);
    return out;
}

}  // namespace

std::string read_input(std::FILE* f, const std::string& name) {
    std::string data = read_raw(f, name);
    if (!is_gzip(data)) return data;
    return inflate_all(data, name);
}

std::string read_input(const std::string& path) {
    if (path == "-") return read_input(stdin, path);
    std::unique_ptr<std::FILE, file_closer> f(std::fopen(path.c_str(), "rb"));
    if (!f) fail(path, std::strerror(errno));
    return read_input(f.get(), path);
}

}  // namespace voral
