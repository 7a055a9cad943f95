#include "voral/report.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "page_file.h"
#include "page_frame.h"
#include "report_assets.h"
#include "report_data.h"

namespace voral {

namespace {

// The page's places for what the writer puts in between the head and the foot, in the
// order they come.
constexpr std::string_view report_slots[] = {"@FIELDS@", "@ROWS@", "@NUMBERINGS@"};

std::string_view report_piece(std::size_t k) { return pictures::page_piece(pictures::report_html, report_slots, k); }

}  // namespace

struct report_writer::format_state {
    pictures::row_scratch rows;
    // The numberings known by a key whose text this thread has given: the writer has met
    // them by the time it meets a later row of this thread, whose rows it adds in the
    // order they were formatted, and needs only the key.
    std::unordered_set<std::uint64_t> sent;
};

report_writer::report_writer(std::string path, const report_heading& heading)
    : state_(std::make_unique<format_state>()) {
    pictures::check_page_slots(pictures::report_html, report_slots);
    file_ = std::make_unique<pictures::page_file>(std::move(path));
    std::string& page = file_->buffer();
    std::string columns;
    pictures::append_columns_json(columns);
    const std::string_view styles[] = {pictures::report_css};
    pictures::append_page_head(page, "voral screen report", styles, heading, columns);
    page.append(report_piece(0));
    pictures::append_fields_json(page);
    page.append(report_piece(1));
    page += '[';
}

report_writer::~report_writer() = default;

namespace {

// A run's text: a first byte that says whether any of its rows holds marks (made with
// its first row, and turned when a row adds marks), then its rows. A row's text: a
// comma, its fields, then its numbering and the closing bracket when the worker can
// write them (no map: -1; a sequential numbering: its runs, which its chain and length
// give), else numbering_mark, what its numbering is known by (numbering_key),
// json_mark, the numbering's JSON or nothing, and end_mark, for the writer to put the
// numbering's index and the bracket there. The rows of a run without marks go to the
// page as they are, unread. The marks are never in a row's JSON, where control
// characters are escaped.
constexpr char plain_run = '\x04';
constexpr char marked_run = '\x05';
constexpr char numbering_mark = '\x01';
constexpr char json_mark = '\x02';
constexpr char end_mark = '\x03';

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
    if (run.empty()) run += plain_run;
    run += ',';
    pictures::append_row_fields(run, row, state.rows);
    if (!row.map) {
        pictures::close_row_json(run, -1);
        return;
    }
    if (pictures::numbered_in_sequence(*row.map)) {  // the row carries it
        const std::vector<brookn>& n = *row.map->numbering;
        pictures::close_row_json(run, n.empty() ? ' ' : n.front().cid, n.size());
        return;
    }
    const std::uint64_t key = numbering_key(*row.map);
    char text[24];
    run.front() = marked_run;
    run += numbering_mark;
    run.append(text, std::to_chars(text, text + sizeof text, key).ptr);
    run += json_mark;
    if (key == 0 || state.sent.insert(key).second) pictures::append_numbering_json(run, numbering_of(*row.map));
    run += end_mark;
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
    if (json.empty())
        throw std::logic_error("report_writer: a row's numbering came without its text before it was met");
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
    if (file_->finished()) throw std::logic_error("report_writer::add after finish");
    if (run.size() < 2) return;
    const bool marked = run.front() == marked_run;
    run.remove_prefix(1);
    if (!rows_started_) {
        run.remove_prefix(1);  // the first row's comma
        rows_started_ = true;
    }
    std::string& page = file_->buffer();
    for (std::size_t mark; marked && (mark = run.find(numbering_mark)) != std::string_view::npos;) {
        page.append(run.substr(0, mark));
        const std::size_t json = run.find(json_mark, mark);
        const std::size_t end = run.find(end_mark, json);
        std::uint64_t key = 0;
        std::from_chars(run.data() + mark + 1, run.data() + json, key);
        pictures::close_row_json(page, numbering_index(key, run.substr(json + 1, end - json - 1)));
        run.remove_prefix(end + 1);
    }
    file_->append(run);
}

void report_writer::finish() {
    if (file_->finished()) throw std::logic_error("report_writer::finish twice");
    std::string& page = file_->buffer();
    page += ']';
    page.append(report_piece(2));
    page += '[';
    for (std::size_t k = 0; k < numberings_.size(); ++k) {
        if (k) page += ",\n";
        page += *numberings_[k];
    }
    page += ']';
    page.append(report_piece(3));
    pictures::finish_page(*file_, pictures::report_js);
}

}  // namespace voral
