// Shared pieces of the segment readers.

#include "segment_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace voral::detail {

// A stream whose position ftell cannot tell gets no block buffer, as bytes read ahead could not be
// returned to it. The buffer's size depends on seekable_, so seekable_ must stay declared before
// buf_.
line_source::line_source(std::FILE* f)
    : f_(f), seekable_(std::ftell(f) >= 0), buf_(seekable_ ? 1 << 16 : 0) {}

line_source::~line_source() {
    // Bytes from pos_ to end_ were read but not handed out, so the stream moves back over them:
    // with 65536 read and 100 consumed it steps back 65436. Without block reading both stay 0 and
    // nothing moves.
    if (end_ > pos_) std::fseek(f_, -static_cast<long>(end_ - pos_), SEEK_CUR);
}

// What was read past the line handed out could not be put back: read no further.
bool line_source::next_unbuffered(std::string_view& line) {
    int c;
    while ((c = std::getc(f_)) != EOF) {
        if (c == '\n') {
            newline_ = true;
            line = carry_;
            return true;
        }
        carry_.push_back(static_cast<char>(c));
    }
    // At the end of the stream a last line without newline is still handed out; an empty carry_
    // means there is none left.
    newline_ = false;
    line = carry_;
    return !carry_.empty();
}

bool line_source::next(std::string_view& line) {
    // A line may be a view into carry_ or buf_, which is why the next call ends its validity.
    carry_.clear();
    if (!seekable_) return next_unbuffered(line);
    for (;;) {
        if (pos_ == end_) {
            pos_ = 0;
            // Refilling overwrites the block, so it happens only once the block is used up and any
            // unfinished line has been saved in carry_.
            end_ = std::fread(buf_.data(), 1, buf_.size(), f_);
            if (end_ == 0) {
                newline_ = false;
                line = carry_;
                return !carry_.empty();
            }
        }
        const char* start = buf_.data() + pos_;
        const auto* nl = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        if (nl) {
            const auto n = static_cast<std::size_t>(nl - start);
            pos_ += n + 1;
            newline_ = true;
            // A line lying whole in the block is handed out without copying; one begun in an
            // earlier block is completed in carry_.
            if (carry_.empty()) {
                line = std::string_view(start, n);
            } else {
                carry_.append(start, n);
                line = carry_;
            }
            return true;
        }
        carry_.append(start, end_ - pos_);
        pos_ = end_;
    }
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

template <class T>
bool parse(std::string_view field, T& value) {
    field = trim(field);
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return false;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The number must use up the whole field: "12A" fails, as does a value out of the type's
    // range.
    return ec == std::errc() && end == field.data() + field.size();
}

unsigned char blank_as_underscore(unsigned char c) { return c == ' ' ? '_' : c; }

}  // namespace

bool parse_int(std::string_view field, int& value) { return parse(field, value); }
bool parse_float(std::string_view field, float& value) { return parse(field, value); }

segment_collector::segment_collector(std::vector<icoord>& coords, std::string& aa,
                                     std::vector<brookn>& numb, brookn first, brookn last,
                                     int type, int limit, int precision, std::FILE* out)
    : coords_(coords), aa_(aa), numb_(numb), base_(coords.size()), first_(first), last_(last),
      type_(type), limit_(limit), precision_(static_cast<float>(precision)), out_(out) {
    // Index p must name the same residue in all three containers, so aa and numb are cut or padded
    // to the length of coords before anything is appended.
    aa_.resize(base_);
    numb_.resize(base_);
}

segment_collector::step segment_collector::enter(const brookn& res) {
    if (!begun_) {
        begun_ = type_ == SEG_ALL || (type_ == SEG_CHAIN && res.cid == first_.cid) ||
                 res == first_;
        return begun_ ? step::inside : step::skip;
    }
    // Only a chain segment stops here; the end of a range is told by at_end.
    if (type_ == SEG_CHAIN && res.cid != first_.cid) return step::stop;
    return step::inside;
}

bool segment_collector::fits(float x, float y, float z) const {
    // Converting a float outside int's range is undefined, so callers test with fits before add.
    // The bounds themselves are refused too.
    constexpr float bound = 2147483648.0f;  // 2^31
    for (const float v : {x * precision_, y * precision_, z * precision_})
        if (!(v > -bound && v < bound)) return false;  // NaN fails too
    return true;
}

bool segment_collector::add(float x, float y, float z, char letter, brookn res) {
    // The limit counts only what this collector appended, not the base_ entries already there; a
    // negative limit acts as 0.
    if (coords_.size() - base_ >= static_cast<std::size_t>(std::max(limit_, 0))) {
        std::fputs("error: number of coordinates read surpasses memory limit\n", out_);
        return false;
    }
    coords_.push_back({static_cast<int>(x * precision_), static_cast<int>(y * precision_),
                       static_cast<int>(z * precision_)});
    aa_.push_back(letter);
    // Underscores go only into the stored copy; enter and at_end compare residues with their
    // blanks intact.
    res.cid = blank_as_underscore(res.cid);
    res.in = blank_as_underscore(res.in);
    numb_.push_back(res);
    return true;
}

bool segment_collector::at_end(const brookn& res) const {
    return type_ == SEG_RANGE && res == last_;
}

int segment_collector::finish(int reverse, int& count) {
    if (!begun_) {
        std::fputs("error: begin of sequence not found in PDB file\n", out_);
        return give_up(count);
    }
    // Only this segment is turned round, and all three containers together, so entries before
    // base_ keep their order.
    if (reverse) {
        std::reverse(coords_.begin() + static_cast<std::ptrdiff_t>(base_), coords_.end());
        std::reverse(aa_.begin() + static_cast<std::ptrdiff_t>(base_), aa_.end());
        std::reverse(numb_.begin() + static_cast<std::ptrdiff_t>(base_), numb_.end());
    }
    count = static_cast<int>(coords_.size() - base_);
    return 0;
}

int segment_collector::bad_line(const char* what, std::string_view line, int& count) {
    std::fprintf(out_, "error: unreadable %s:\n%.*s\n", what, static_cast<int>(line.size()),
                 line.data());
    return give_up(count);
}

int segment_collector::give_up(int& count) {
    // Drops this segment's atoms alone; what stood before base_ survives a failed reading.
    coords_.resize(base_);
    aa_.resize(base_);
    numb_.resize(base_);
    count = 0;
    return -1;
}

}  // namespace voral::detail
