#pragma once
// What inflates gzip data for input_stream: zlib's inflater (libs/libkx_util/input.cpp),
// or ISA-L's (libs/libkx_util/input_isal.cpp) in a program that links it, which puts it
// in place as the program starts. input_stream keeps the rules of a gzip file (members one
// after another, zero padding, cut-off data, the size cap) and asks the inflater only for
// one member's bytes.

#include <cstddef>
#include <memory>
#include <string_view>

namespace voral::detail {

// What one call of gzip_inflater::inflate did.
struct inflate_step {
    std::size_t used = 0;  // input bytes taken
    std::size_t made = 0;  // output bytes written
    enum class state { going, member_end, broken } status = state::going;
    std::string_view why;  // for broken: the reason, in zlib's words ("incorrect data check")
};

class gzip_inflater {
public:
    virtual ~gzip_inflater() = default;
    // Inflates the member begun from in[0, in_size) into out[0, out_size); member_end once
    // its trailer is read and checked, with the bytes after it not taken.
    virtual inflate_step inflate(const unsigned char* in, std::size_t in_size, unsigned char* out,
                                 std::size_t out_size) = 0;
    // Forgets the member ended, for the next one.
    virtual void next_member() = 0;
};

using inflater_maker = std::unique_ptr<gzip_inflater> (*)();

std::unique_ptr<gzip_inflater> make_zlib_inflater();
// The maker every input_stream opened from now on takes its inflater from; zlib's until
// a program puts another in place.
void use_inflater(inflater_maker maker);
inflater_maker inflater_in_use();

}  // namespace voral::detail
