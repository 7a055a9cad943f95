#include "record_reader.h"

#include <cstring>

namespace voral::batch {

namespace {
constexpr std::size_t block = 16 * 1024;
}

record_reader::record_reader(input_stream& in, char separator, std::size_t max_length, bool ahead)
    : in_(in), ahead_(ahead ? std::make_unique<read_ahead>(in) : nullptr), separator_(separator), max_(max_length) {}

std::size_t record_reader::read(char* buf, std::size_t n) { return ahead_ ? ahead_->read(buf, n) : in_.read(buf, n); }

bool record_reader::next(std::string_view& record) {
    for (std::size_t scanned = pos_;;) {
        const char* at = static_cast<const char*>(
            std::memchr(buf_.data() + scanned, separator_, buf_.size() - scanned));
        if (at) {
            const std::size_t end = static_cast<std::size_t>(at - buf_.data());
            if (end - pos_ > max_) break;
            record = std::string_view(buf_).substr(pos_, end - pos_);
            pos_ = end + 1;
            if (++number_ == 1) record = without_bom(record);
            return true;
        }
        scanned = buf_.size();
        if (scanned - pos_ > max_) break;
        if (eof_) {
            if (pos_ == buf_.size()) return false;
            record = std::string_view(buf_).substr(pos_);
            pos_ = buf_.size();
            if (++number_ == 1) record = without_bom(record);
            return true;
        }
        // Keep the record begun, drop what was handed out, and read on.
        buf_.erase(0, pos_);
        scanned -= pos_;
        pos_ = 0;
        const std::size_t had = buf_.size();
        buf_.resize(had + block);
        const std::size_t got = read(buf_.data() + had, block);
        buf_.resize(had + got);
        eof_ = got == 0;
    }
    throw read_error(in_.name() + ":" + std::to_string(number_ + 1) + ": " +
                     (separator_ == '\0' ? "name" : "line") + " longer than " +
                     std::to_string(max_) + " bytes");
}

}  // namespace voral::batch
