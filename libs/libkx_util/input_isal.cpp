// ISA-L's gzip inflater for input_stream, put in place when a program starts: the Python
// module and the tests link this file where the library is found (the voral command under
// VORAL_COMMAND_ISAL), and inflate large tables in under half of zlib's time. It stays out
// of libvoral itself, so that the static programs, for which Debian ships no static
// ISA-L, keep zlib. Where zlib refuses a block for its Huffman code lengths (a set that is
// incomplete), ISA-L reads it on; the member's CRC and length are checked all the same.

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "voral/detail/gzip_inflater.h"

namespace voral::detail {
namespace {

class isal_inflater final : public gzip_inflater {
public:
    isal_inflater() { next_member(); }

    inflate_step inflate(const unsigned char* in, std::size_t in_size, unsigned char* out,
                         std::size_t out_size) override {
        // ISA-L reads over the header's reserved flags, zlib refuses them.
        if (taken_ <= 3 && taken_ + in_size > 3 && (in[3 - taken_] & 0xe0) != 0) {
            inflate_step step;
            step.status = inflate_step::state::broken;
            step.why = "unknown header flags set";
            return step;
        }
        const auto have = static_cast<std::uint32_t>(std::min<std::size_t>(in_size, UINT32_MAX));
        const auto room = static_cast<std::uint32_t>(std::min<std::size_t>(out_size, UINT32_MAX));
        s_.next_in = const_cast<unsigned char*>(in);
        s_.avail_in = have;
        s_.next_out = out;
        s_.avail_out = room;
        const int rc = isal_inflate(&s_);
        inflate_step step;
        step.used = have - s_.avail_in;
        step.made = room - s_.avail_out;
        keep_last(in, step.used);
        taken_ += step.used;
        if (rc == ISAL_INCORRECT_CHECKSUM) {
            step.status = inflate_step::state::broken;
            step.why = trailer_crc() == s_.crc ? "incorrect length check" : "incorrect data check";
        } else if (rc < 0) {
            step.status = inflate_step::state::broken;
            step.why = reason(rc);
        } else if (s_.block_state == ISAL_BLOCK_FINISH) {
            step.status = inflate_step::state::member_end;
        }
        return step;
    }

    void next_member() override {
        isal_inflate_init(&s_);
        taken_ = 0;
        s_.crc_flag = ISAL_GZIP;  // reads the header, checks the trailer's CRC and length
    }

private:
    // The last 8 bytes taken, the trailer once a member's end is met: ISA-L gives one
    // reason for a wrong CRC and a wrong length, zlib two.
    void keep_last(const unsigned char* in, std::size_t used) {
        const std::size_t k = std::min<std::size_t>(used, sizeof last_);
        std::memmove(last_, last_ + k, sizeof last_ - k);
        std::memcpy(last_ + sizeof last_ - k, in + used - k, k);
    }
    std::uint32_t trailer_crc() const {
        return std::uint32_t{last_[0]} | std::uint32_t{last_[1]} << 8 | std::uint32_t{last_[2]} << 16 |
               std::uint32_t{last_[3]} << 24;
    }

    // zlib's words for the same faults, so that a message does not depend on the build.
    static std::string_view reason(int rc) {
        switch (rc) {
        case ISAL_INCORRECT_CHECKSUM: return "incorrect data check";
        case ISAL_UNSUPPORTED_METHOD: return "unknown compression method";
        case ISAL_INVALID_WRAPPER: return "incorrect header check";
        case ISAL_INVALID_BLOCK: return "invalid block type";
        case ISAL_INVALID_SYMBOL: return "invalid literal/length code";
        case ISAL_INVALID_LOOKBACK: return "invalid distance too far back";
        default: return "invalid";
        }
    }

    inflate_state s_{};
    unsigned char last_[8] = {};
    std::size_t taken_ = 0;  // bytes of the member taken so far
};

std::unique_ptr<gzip_inflater> make_isal_inflater() { return std::make_unique<isal_inflater>(); }

// Before main, and so before anything is read.
[[maybe_unused]] const bool in_place = (use_inflater(&make_isal_inflater), true);

}  // namespace
}  // namespace voral::detail
