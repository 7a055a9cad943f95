#pragma once
// A large gzip file inflated by a child process: ISA-L's igzip (Debian's isal package)
// inflates in about a fifth of zlib's time, and Debian ships its library shared only,
// which a static program cannot link. The child reads the file's own descriptor and writes
// to a pipe that input_stream reads. igzip does not check what follows a member: at data
// that is not gzip it stops and succeeds. So its content stands only when it read the
// whole file and the file ends with the trailer of that content as one member
// (ends_as_inflated); anything else (a failure, several members, a tail that does not
// match) is read again by zlib, which gives the content past what igzip gave and the
// message zlib gives. What this cannot tell: a member, data that is not gzip, and after it
// a member of the very same content, all within igzip's last read (some megabytes); it
// reads as the one member.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace voral::detail {

// Files from this many compressed bytes on are inflated by the child: below it, starting
// a process (about a millisecond) costs more than zlib takes.
inline constexpr std::uint64_t child_inflate_from = std::uint64_t{1} << 20;

// The program to inflate with: VORAL_IGZIP when set ("off" or empty: none, zlib in the
// process), else /usr/bin/igzip. Read at each call, so that a test may change it.
std::optional<std::string_view> child_inflater();

struct inflating_child {
    pid_t pid = -1;
    int out = -1;  // the read end of the pipe it writes the content to
};

// The child inflating the gzip data of fd from offset from on, started without a shell,
// with fd as its standard input, the pipe as its output, its errors discarded and no other
// descriptor of this process; nothing when it cannot start (not installed, no memory).
// fd's offset is the child's from then on.
std::optional<inflating_child> start_inflating_child(const char* program, int fd, off_t from);

// Closes the pipe and reaps the child; whether it ended with status 0. A child that has
// not ended yet (the reader stopped early) is killed first, with kill_first.
bool end_child(inflating_child& child, bool kill_first);

// Whether a gzip file whose last bytes are tail ends as one member whose content was
// total bytes of CRC-32 crc: its trailer (before any zero bytes of padding) says so. False
// for a file of several members, which the trailer of the last cannot tell: zlib reads
// it again.
bool ends_as_inflated(std::string_view tail, std::uint64_t total, std::uint32_t crc);

}  // namespace voral::detail
