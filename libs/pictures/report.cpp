#include "voral/report.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "report_assets.h"
#include "report_data.h"

namespace voral {

namespace {

// The page's places for what the writer puts in, in the order they come.
constexpr std::string_view page_slots[] = {"@CSS@",  "@HEADING@",     "@PALETTE@", "@COLUMNS@",
                                           "@FIELDS@", "@ROWS@", "@NUMBERINGS@", "@JS@"};

// The page between slot k - 1 and slot k (k = 0: from the start; k = 8: to the end).
std::string_view page_piece(std::size_t k) {
    const std::string_view page = pictures::report_html;
    const std::size_t from = k == 0 ? 0 : page.find(page_slots[k - 1]) + page_slots[k - 1].size();
    const std::size_t to = k == std::size(page_slots) ? page.size() : page.find(page_slots[k]);
    return page.substr(from, to - from);
}

// Rows are written in pieces of about this size, so that a large report is not held whole.
constexpr std::size_t report_flush_bytes = 1u << 18;

}  // namespace

struct report_writer::format_state {
    pictures::row_scratch rows;
    // The numberings known by a key whose text this thread has given: the writer has met
    // them by the time it meets a later row of this thread, whose rows it adds in the
    // order they were formatted, and needs only the key.
    std::unordered_set<std::uint64_t> sent;
};

report_writer::report_writer(std::string path, const report_heading& heading)
    : path_(std::move(path)), state_(std::make_unique<format_state>()) {
    for (std::string_view slot : page_slots)
        if (pictures::report_html.find(slot) == std::string_view::npos)
            throw std::logic_error("report page lacks " + std::string(slot));
    out_ = std::fopen(path_.c_str(), "wb");
    if (!out_) throw write_error(path_ + ": " + std::strerror(errno));
    struct stat st;
    remove_unfinished_ = ::fstat(fileno(out_), &st) == 0 && S_ISREG(st.st_mode);
    buffer_.append(page_piece(0));
    buffer_.append(pictures::report_css);
    buffer_.append(page_piece(1));
    pictures::append_heading_json(buffer_, heading.inputs, heading.options, heading.date);
    buffer_.append(page_piece(2));
    pictures::append_palette_json(buffer_);
    buffer_.append(page_piece(3));
    pictures::append_columns_json(buffer_);
    buffer_.append(page_piece(4));
    pictures::append_fields_json(buffer_);
    buffer_.append(page_piece(5));
    buffer_ += '[';
}

// A report not finished (the run failed) is no report: the part written goes, unless
// it went to a pipe or a device (/dev/stdout), which is not ours to remove.
report_writer::~report_writer() {
    if (!out_) return;
    std::fclose(out_);
    if (remove_unfinished_) std::remove(path_.c_str());
}

namespace {

// A row's text in a run: its fields, then after row_end_mark what its numbering is known
// by (numbering_key) and after json_mark the numbering's JSON, then a newline. The marks
// and the newline are never in a row's JSON, where control characters are escaped.
constexpr char row_end_mark = '\x01';
constexpr char json_mark = '\x02';

// What a map's numbering is known by: its file's reading, or a sequential numbering's
// chain and length (past every reading's number); 0 when not known.
std::uint64_t numbering_key(const domain_map& map) {
    if (map.numbering_serial != 0) return map.numbering_serial;
    if (!map.sequential || !map.numbering) return 0;
    const std::vector<brookn>& n = *map.numbering;
    const std::uint64_t chain = n.empty() ? 0 : n.front().cid;
    return std::uint64_t{1} << 63 | chain << 32 | n.size();
}

}  // namespace

void report_writer::format_row(const screen_row& row, std::string& run, format_state& state) {
    pictures::append_row_fields(run, row, state.rows);
    run += row_end_mark;
    if (row.map) {
        const std::uint64_t key = numbering_key(*row.map);
        char text[24];
        run.append(text, std::to_chars(text, text + sizeof text, key).ptr);
        run += json_mark;
        if (key == 0 || state.sent.insert(key).second) pictures::append_numbering_json(run, numbering_of(*row.map));
    }
    run += '\n';
}

engine::channel<screen_row> report_writer::channel() {
    using format_fn = std::function<void(const screen_row&, std::string&)>;
    return {[](const screen_row& row, std::string& run) {
                format_state state;
                format_row(row, run, state);
            },
            [this](std::string& run) { add_run(run); },
            [] {
                return format_fn([state = std::make_shared<format_state>()](const screen_row& row, std::string& run) {
                    format_row(row, run, *state);
                });
            }};
}

int report_writer::numbering_index(std::uint64_t key, std::string_view json) {
    if (key != 0)
        if (const auto at = by_key_.find(key); at != by_key_.end()) return at->second;
    if (json.empty()) throw std::logic_error("report_writer: a row's numbering came without its text before it was met");
    // A numbering not met by its key: equal numberings, from any file or made for any
    // row, share one entry by their text.
    const auto [at, added] = by_text_.try_emplace(std::string(json), static_cast<int>(by_text_.size()));
    if (added) numberings_.push_back(&at->first);
    if (key != 0) by_key_.emplace(key, at->second);
    return at->second;
}

void report_writer::add(const screen_row& row) {
    one_row_.clear();
    format_row(row, one_row_, *state_);
    add_run(one_row_);
}

void report_writer::add_run(std::string_view run) {
    if (!out_) throw std::logic_error("report_writer::add after finish");
    for (std::size_t at = 0; at < run.size();) {
        const std::size_t end = run.find('\n', at);
        const std::string_view line = run.substr(at, end - at);
        at = end + 1;
        const std::size_t fields_end = line.find(row_end_mark);
        int index = -1;
        if (const std::size_t json = line.find(json_mark, fields_end); json != std::string_view::npos) {
            std::uint64_t key = 0;
            std::from_chars(line.data() + fields_end + 1, line.data() + json, key);
            index = numbering_index(key, line.substr(json + 1));
        }
        if (rows_++) buffer_ += ',';
        buffer_.append(line.substr(0, fields_end));
        pictures::close_row_json(buffer_, index);
        if (buffer_.size() >= report_flush_bytes) {
            std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
            buffer_.clear();
        }
    }
}

void report_writer::finish() {
    if (!out_) throw std::logic_error("report_writer::finish twice");
    buffer_ += ']';
    buffer_.append(page_piece(6));
    buffer_ += '[';
    for (std::size_t k = 0; k < numberings_.size(); ++k) {
        if (k) buffer_ += ",\n";
        buffer_ += *numberings_[k];
    }
    buffer_ += ']';
    buffer_.append(page_piece(7));
    buffer_.append(pictures::report_js);
    buffer_.append(page_piece(8));
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
    bool written = std::fflush(out_) == 0 && !std::ferror(out_);
    written = std::fclose(out_) == 0 && written;
    const int error = errno;
    out_ = nullptr;
    if (!written) throw write_error(path_ + ": " + std::strerror(error));
}

}  // namespace voral
