#include "report_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "page_columns.h"
#include "voral/detail/ratio_text.h"
#include "voral/detail/utf8.h"
#include "voral/measures.h"
#include "voral/verdict.h"
#include "voral/row_text.h"
#include "voral/viewer_scripts.h"

namespace voral::pictures {

namespace {

void append_escape(std::string& out, unsigned code) {
    char esc[8];
    std::snprintf(esc, sizeof esc, "\\u%04x", code);
    out += esc;
}

// One character of a JSON string; '<' and '&' escaped so that no "</script>" or
// character reference can appear in the page's data.
void append_json_char(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '<':
        case '&':
        case '>': append_escape(out, c); break;
        default:
            if (c < 0x20 || c == 0x7f)
                append_escape(out, c);
            else
                out += static_cast<char>(c);
    }
}

// A ratio's two texts (ratio_text.h): the digits rows write, and the decimals the
// reasons show. kesto's ratios are quotients of two residue counts, so a run meets few
// distinct ones, and writing one takes some hundreds of instructions (the decimals some
// thousands): the texts of the last ones met are kept, by the float's bits.
struct kept_ratio {
    std::uint32_t bits = 0;
    bool valid = false;
    std::uint8_t size = 0;
    std::uint8_t shown_size = 0;
    bool has_shown = false;  // made when first asked: only a FAIL row shows its ratio
    char text[batch::ratio_digits_size];
    char shown[24];
};
using kept_ratios = std::array<kept_ratio, 64>;

kept_ratio& kept_ratio_of(float r, kept_ratios& cache) {
    std::uint32_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    kept_ratio& k = cache[(bits * 2654435761u) >> 26];
    if (!k.valid || k.bits != bits) {
        k.size = static_cast<std::uint8_t>(batch::ratio_digits(k.text, r) - k.text);
        k.has_shown = false;
        k.bits = bits;
        k.valid = true;
    }
    return k;
}

std::string_view ratio_digits_of(float r, kept_ratios& cache) {
    const kept_ratio& k = kept_ratio_of(r, cache);
    return {k.text, k.size};
}

std::string_view shown_ratio_of(float r, kept_ratios& cache) {
    kept_ratio& k = kept_ratio_of(r, cache);
    if (!k.has_shown) {
        const std::string shown = batch::ratio_text(r);  // at most "-" and 12 digits either side
        k.shown_size = static_cast<std::uint8_t>(std::min(shown.size(), sizeof k.shown));
        std::memcpy(k.shown, shown.data(), k.shown_size);
        k.has_shown = true;
    }
    return {k.shown, k.shown_size};
}

// What a map's numbering labels its positions with, asked of it segment by segment: a
// sequential numbering's labels are its positions' numbers, in its chain, and its
// record (shared by the rows of every worker, seldom in this core's cache) is read
// only once, for the chain.
class position_labels {
public:
    explicit position_labels(const domain_map& map)
        : numbering_(numbering_of(map)),
          sequential_(numbered_in_sequence(map)),
          chain_(sequential_ && !numbering_.empty() ? numbering_.front().cid : ' ') {}

    bool labels(int position, const brookn& written) const {
        if (position < 0 || static_cast<std::size_t>(position) >= numbering_.size()) return false;
        if (sequential_) return written == brookn{position + 1, chain_, ' '};
        return numbering_[static_cast<std::size_t>(position)] == written;
    }

private:
    const std::vector<brookn>& numbering_;
    bool sequential_;
    unsigned char chain_;
};

}  // namespace

namespace {

// The bytes that go into a JSON string of the page as they are, looked up: the scan of
// every text written is the report's most frequent step.
constexpr std::array<bool, 256> plain_json_bytes = [] {
    std::array<bool, 256> plain{};
    for (unsigned c = 0x20; c < 0x7f; ++c) plain[c] = c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
    return plain;
}();

bool plain_json_byte(unsigned char c) { return plain_json_bytes[c]; }

}  // namespace

bool numbered_in_sequence(const domain_map& map) {
    return map.numbering_serial == 0 && map.sequential && map.numbering;
}

void append_json_text(std::string& out, std::string_view text) {
    // Most texts (identifiers, verdicts, reasons) need no escape at all: one append.
    std::size_t i = 0;
    while (i < text.size() && plain_json_byte(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    const bool raw = !valid_utf8(text);
    out += raw ? "[\"" : "\"";
    out.append(text.substr(0, i));
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (plain_json_byte(c)) {  // a run of them in one append
            const std::size_t run = i;
            while (i < text.size() && plain_json_byte(static_cast<unsigned char>(text[i]))) ++i;
            out.append(text.substr(run, i - run));
            continue;
        }
        if (raw) {
            if (c >= 0x80)
                append_escape(out, c);
            else
                append_json_char(out, c);
            ++i;
            continue;
        }
        const std::size_t len = utf8_length(text, i);
        if (len == 1) {
            append_json_char(out, c);
        } else if (len == 3 && c == 0xe2 && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xa8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
            // U+2028 and U+2029 end a line in older script parsers.
            append_escape(out, static_cast<unsigned char>(text[i + 2]) == 0xa8 ? 0x2028 : 0x2029);
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    out += raw ? "\"]" : "\"";
}

namespace {

// A text as a JSON string written inside another JSON string (a row's map): its quotes
// and escapes escaped once more.
void append_nested_text(std::string& out, std::string_view text) {
    std::string inner;
    append_json_text(inner, text);
    std::string escaped;
    append_json_text(escaped, inner);  // valid UTF-8 now: a plain JSON string
    out.append(escaped, 1, escaped.size() - 2);
}

}  // namespace

void append_heading_json(std::string& out, const std::vector<std::string>& inputs,
                         const std::vector<std::string>& options, std::string_view date) {
    out += '[';
    for (const std::vector<std::string>* texts : {&inputs, &options}) {
        out += '[';
        for (std::size_t k = 0; k < texts->size(); ++k) {
            if (k) out += ',';
            append_json_text(out, (*texts)[k]);
        }
        out += "],";
    }
    append_json_text(out, date);
    out += ']';
}

namespace {

// The bytes a row's text can hold for the fast form below: printable ASCII but the quote,
// the backslash and '<' (which alone could end the data's element, as "</script", or
// change how it is read, as "<!--": '>' and '&' mean nothing there). Nearly every
// identifier and reason is made of these; kesto's reasons hold a '>'.
constexpr std::array<bool, 256> plain_row_bytes = [] {
    std::array<bool, 256> plain{};
    for (unsigned c = 0x20; c < 0x7f; ++c) plain[c] = c != '"' && c != '\\' && c != '<';
    return plain;
}();

// Whether eight bytes are all plain_row_bytes, tested together (exact, by the classic
// tests for a byte below, above or equal to a value in a word).
bool plain_row_word(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    const std::uint64_t below_space = (x - ones * 0x20) & ~x & highs;
    const std::uint64_t above_tilde = ((x + ones * (127 - 0x7e)) | x) & highs;
    return !(below_space | above_tilde | has_zero(x ^ (ones * '"')) | has_zero(x ^ (ones * '\\')) |
             has_zero(x ^ (ones * '<')));
}

bool plain_row_text(std::string_view text) {
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t x;
        std::memcpy(&x, text.data() + at, 8);
        if (!plain_row_word(x)) return false;
    }
    for (; at < text.size(); ++at)
        if (!plain_row_bytes[static_cast<unsigned char>(text[at])]) return false;
    return true;
}

// Copies a text to p when it is plain, eight bytes at a time: a row's texts are most of
// its bytes, and this is the report's most frequent step. Returns the end of the copy,
// or nullptr (p's bytes then undefined up to the text's size) when it is not plain.
char* copy_plain_row_text(char* p, std::string_view text) {
    const char* s = text.data();
    std::size_t n = text.size();
    for (; n >= 8; n -= 8, s += 8, p += 8) {
        std::uint64_t x;
        std::memcpy(&x, s, 8);
        if (!plain_row_word(x)) return nullptr;
        std::memcpy(p, &x, 8);
    }
    for (; n; --n) {
        if (!plain_row_bytes[static_cast<unsigned char>(*s)]) return nullptr;
        *p++ = *s++;
    }
    return p;
}

bool unlabelled(const map_segment& s, const position_labels& labels) {
    return s.matched && labels.labels(s.start, s.first) && labels.labels(s.end, s.last);
}

}  // namespace

struct row_scratch::parts {
    std::unique_ptr<char[]> room;
    std::size_t room_size = 0;
    kept_ratios ratios;
};

row_scratch::row_scratch() : parts_(std::make_unique<parts>()) {}
row_scratch::~row_scratch() = default;

namespace {

// Writes a row through a pointer into room made beforehand, then appends it to out at
// once: a row is some dozens of small pieces, and each std::string append checks and
// moves its size. The room is the scratch's, kept from row to row (most: the row's
// largest size), and left unwritten: a row of long ids may need room for six times their
// bytes, of which it writes a sixth, and only pages written take memory.
class row_room {
public:
    row_room(std::string& out, std::size_t most, row_scratch::parts& scratch) : out_(out), ratios_(scratch.ratios) {
        if (scratch.room_size < most) {
            scratch.room_size = std::max(most, std::size_t{1} << 14);
            scratch.room.reset();
            scratch.room.reset(new char[scratch.room_size]);
        }
        start_ = p_ = scratch.room.get();
    }
    row_room(const row_room&) = delete;
    row_room& operator=(const row_room&) = delete;
    ~row_room() { out_.append(start_, p_); }

    row_room& operator<<(char c) {
        *p_++ = c;
        return *this;
    }
    row_room& operator<<(std::string_view s) {
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
        return *this;
    }
    row_room& number(long long n) {
        p_ = std::to_chars(p_, p_ + 24, n).ptr;
        return *this;
    }
    template <class T>
    row_room& optional(const std::optional<T>& n) {
        return n ? number(*n) : *this << "null";
    }
    row_room& ratio(float r) { return *this << ratio_digits_of(r, ratios_); }
    row_room& shown_ratio(float r) { return *this << shown_ratio_of(r, ratios_); }
    // A text as a JSON string, at most escaped_size(s) bytes.
    row_room& text(std::string_view s) {
        text_as_is(s);
        return *this;
    }
    // The same, saying whether the text went as it is (plain_row_text).
    bool text_as_is(std::string_view s) { return quoted_as_is(s, "\"", append_json_text); }
    // A text as a JSON string inside the JSON string of the map, at most nested_size(s).
    row_room& nested(std::string_view s) { return quoted(s, "\\\"", append_nested_text); }
    // Every byte escaped as \u00XX at worst, quotes and brackets around (["..."] for a
    // text that is not UTF-8); once more inside the map.
    static std::size_t escaped_size(std::string_view s) { return 6 * s.size() + 4; }
    static std::size_t nested_size(std::string_view s) { return 2 * escaped_size(s) + 4; }

private:
    // A text between its level's quotes: copied as it is when plain (the frequent case),
    // else as that level's escape writes it, quotes included.
    row_room& quoted(std::string_view s, std::string_view quote, void (*escape)(std::string&, std::string_view)) {
        quoted_as_is(s, quote, escape);
        return *this;
    }
    bool quoted_as_is(std::string_view s, std::string_view quote, void (*escape)(std::string&, std::string_view)) {
        std::memcpy(p_, quote.data(), quote.size());
        if (char* end = copy_plain_row_text(p_ + quote.size(), s)) {
            p_ = end;
            *this << quote;
            return true;
        }
        std::string escaped;
        escape(escaped, s);
        *this << escaped;
        return false;
    }

    std::string& out_;
    kept_ratios& ratios_;
    char* start_ = nullptr;
    char* p_ = nullptr;
};

}  // namespace

namespace {

// The most bytes a row's map can take, beyond its columns': its ids escaped twice, and
// for each segment its three numbers and room for its two labels (chain, number of up
// to eleven characters, insertion code) whether it shows them or not.
std::size_t most_map_bytes(const screen_row& row) {
    if (!row.map) return 0;
    std::size_t most = 0;
    for (const std::string& id : row.map->domains) most += row_room::nested_size(id) + 1;
    return most + row.map->segments.size() * (48 + 2 * row_room::nested_size("c -2147483648i"));
}

// The map as a JSON text: [[ids], [segments]] or, relative, [[what follows the input in
// each id], [segments], 1].
void append_map(row_room& r, const screen_row& row, bool plain_input) {
    const domain_map& map = *row.map;
    // Domain ids are most often the input and a suffix (1hpvA01, AF-..._01): then only
    // the suffixes, and a third element says so.
    const bool relative = plain_input && !row.input.empty() && !map.domains.empty() &&
                          std::all_of(map.domains.begin(), map.domains.end(),
                                      [&](const std::string& id) { return id.starts_with(row.input); });
    r << "\"[[";
    for (std::size_t d = 0; d < map.domains.size(); ++d) {
        if (d) r << ',';
        r.nested(relative ? std::string_view(map.domains[d]).substr(row.input.size()) : map.domains[d]);
    }
    r << "],[";
    const position_labels labels(map);
    for (std::size_t k = 0; k < map.segments.size(); ++k) {
        const map_segment& seg = map.segments[k];
        if (k) r << ',';
        r << '[';
        r.number(seg.domain) << ',';
        r.number(seg.matched ? seg.start : -1) << ',';
        r.number(seg.matched ? seg.end : -1);
        if (!unlabelled(seg, labels)) {
            r << ',';
            r.nested(label_text(seg.first)) << ',';
            r.nested(label_text(seg.last));
        }
        r << ']';
    }
    r << (relative ? "],1]\"" : "]]\"");
}

std::size_t verdict_named(std::string_view name) {
    for (std::size_t k = 0; k < verdict_count; ++k)
        if (verdict_name(static_cast<verdict>(k)) == name) return k;
    return 0;
}

// One column of a row, typed by its kind: a text (a number when it is the start of the
// row's first column, whose length it is: a PDB code, a chain that is the input, an
// empty text); a verdict's index; a count's number, a ratio's or decimal's digits as the
// TSV writes them, a flag; "" for a number the row has none of.
void append_column(row_room& r, field_kind kind, const field_value& v, std::string_view first, bool plain_first) {
    switch (kind) {
        case field_kind::text:
        case field_kind::text_or_null:
            if (plain_first && first.starts_with(v.text))
                r.number(static_cast<long long>(v.text.size()));
            else
                r.text(v.text);
            return;
        case field_kind::verdict: r << static_cast<char>('0' + verdict_named(v.text)); return;
        case field_kind::count:
            if (v.number)
                r.number(*v.number);
            else
                r << "\"\"";
            return;
        case field_kind::ratio:
            r << '"';
            if (v.ratio) r.ratio(*v.ratio);
            r << '"';
            return;
        case field_kind::decimal:
            r << '"';
            if (v.decimal && std::isfinite(*v.decimal)) r << std::string_view(measure_text(*v.decimal));
            r << '"';
            return;
        case field_kind::flag:
            if (v.flag)
                r << (*v.flag ? "true" : "false");
            else
                r << "\"\"";
            return;
    }
}

}  // namespace

namespace {

// A column's value, made in place: a row's columns are read for every row, and the
// array's own making of thirteen empty values would take a tenth of it.
union column_value {
    column_value() {}  // NOLINT: left unmade until the column is read
    field_value v;
};

// The columns a row writes by default, each with its kind and whether it has a value.
struct row_columns {
    std::array<column_value, row_fields.size()> values;
    std::array<field_kind, row_fields.size()> kinds;
    std::array<bool, row_fields.size()> valued;
    std::size_t count = 0;
    std::size_t most_bytes = 0;  // each text escaped, or a number's digits

    const field_value& operator[](std::size_t c) const { return values[c].v; }
};

// The columns that a row writes by default, in order: found once.
const std::vector<const row_field<screen_row>*>& default_fields() {
    static const std::vector<const row_field<screen_row>*> fields = [] {
        std::vector<const row_field<screen_row>*> out;
        for (const row_field<screen_row>& f : row_fields)
            if (!f.when_asked) out.push_back(&f);
        return out;
    }();
    return fields;
}

void read_columns(const screen_row& row, row_columns& c) {
    for (const row_field<screen_row>* f : default_fields()) {
        const field_value& v = *new (&c.values[c.count].v) field_value(f->value(row));
        c.kinds[c.count] = f->kind;
        c.valued[c.count] = field_has_value(f->kind, v);
        c.most_bytes += row_room::escaped_size(v.text) + 32;
        ++c.count;
    }
}

}  // namespace

void append_row_fields(std::string& out, const screen_row& row, row_scratch& scratch) {
    row_columns columns;
    read_columns(row, columns);
    row_room r(out, 160 + columns.most_bytes + most_map_bytes(row), *scratch.parts_);
    r << '[';
    const std::string_view head = columns[0].text;
    const bool plain_head = r.text_as_is(head);
    const bool plain_input = head == row.input ? plain_head : plain_row_text(row.input);
    r << ',';
    for (std::size_t c = 1; c < columns.count;) {
        // A run of columns without a value (a row's FAIL columns, most often) as one
        // negative number, its length.
        std::size_t run = c;
        while (run < columns.count && !columns.valued[run]) ++run;
        if (run - c >= 2) {
            r.number(-static_cast<long long>(run - c)) << ',';
            c = run;
            continue;
        }
        append_column(r, columns.kinds[c], columns[c], head, plain_head);
        r << ',';
        ++c;
    }
    if (row.map)
        append_map(r, row, plain_input);
    else
        r << '0';
    r << ',';
    if (row.candidate_ratio)
        r.ratio(*row.candidate_ratio);
    else
        r << '0';
    r << ',';
    r.number(row.map ? static_cast<long long>(row.map->segments.size()) : 0);
    r << ',';
    if (row.ratio) {
        r << '"';
        r.shown_ratio(*row.ratio) << '"';
    } else {
        r << '0';
    }
}

void close_row_json(std::string& out, int numbering) {
    char text[16] = {','};
    char* end = std::to_chars(text + 1, text + sizeof text - 1, numbering).ptr;
    *end++ = ']';
    out.append(text, end);
}

void append_row_json(std::string& out, const screen_row& row, int numbering) {
    row_scratch scratch;
    append_row_fields(out, row, scratch);
    close_row_json(out, numbering);
}

namespace {

// A one-byte text (a chain, an insertion code) as a JSON string, written at p (at most
// 16 bytes); its end.
char* put_code_text(char* p, unsigned char c) {
    if (plain_json_byte(c)) {
        *p++ = '"';
        *p++ = static_cast<char>(c);
        *p++ = '"';
        return p;
    }
    std::string text;
    const auto code = static_cast<char>(c);
    append_json_text(text, std::string_view(&code, 1));
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// A run of count positions from b on (count 1 for a residue with an insertion code),
// written at p (at most 64 bytes); its end.
char* put_run(char* p, const brookn& b, std::size_t count) {
    *p++ = '[';
    p = put_code_text(p, b.cid);
    *p++ = ',';
    p = std::to_chars(p, p + 24, b.n).ptr;
    *p++ = ',';
    p = std::to_chars(p, p + 24, count).ptr;
    if (b.in != ' ') {
        *p++ = ',';
        p = put_code_text(p, b.in);
    }
    *p++ = ']';
    return p;
}

void append_run_json(std::string& out, const brookn& b, std::size_t count) {
    char text[64];
    out.append(text, put_run(text, b, count));
}

// A sequential numbering's runs at p (at most 66 bytes); their end.
char* put_sequential_numbering(char* p, unsigned char chain, std::size_t count) {
    *p++ = '[';
    if (count > 0) p = put_run(p, brookn{1, chain, ' '}, count);
    *p++ = ']';
    return p;
}

}  // namespace

void append_numbering_json(std::string& out, const std::vector<brookn>& numbering) {
    out += '[';
    bool first_run = true;
    for (std::size_t p = 0; p < numbering.size();) {
        if (!first_run) out += ',';
        first_run = false;
        const brookn& b = numbering[p];
        if (is_break(b)) {
            out += '0';
            ++p;
            continue;
        }
        std::size_t count = 1;
        if (b.in == ' ') {
            // A run is most often a whole chain: a tight scan (past INT_MAX, next never matches).
            const brookn* q = numbering.data() + p + 1;
            const brookn* const end = numbering.data() + numbering.size();
            for (long long next = static_cast<long long>(b.n) + 1;
                 q != end && q->cid == b.cid && q->in == ' ' && q->n == next; ++next)
                ++q;
            count = static_cast<std::size_t>(q - (numbering.data() + p));
        }
        append_run_json(out, b, count);
        p += count;
    }
    out += ']';
}

void append_sequential_numbering_json(std::string& out, unsigned char chain, std::size_t count) {
    char text[72];
    out.append(text, put_sequential_numbering(text, chain, count));
}

void close_row_json(std::string& out, unsigned char chain, std::size_t count) {
    char text[80] = {','};
    char* end = put_sequential_numbering(text + 1, chain, count);
    *end++ = ']';
    out.append(text, end);
}

void append_palette_json(std::string& out) {
    out += '[';
    for (std::size_t k = 0; k < domain_palette.size(); ++k) {
        if (k) out += ',';
        append_json_text(out, domain_palette[k]);
    }
    out += ']';
}

namespace {

// The fields of each compact array, in the order append_row_fields, close_row_json and
// append_numbering_json write them; a row's follow its columns.
struct array_fields {
    std::string_view array;
    std::vector<std::string_view> fields;
};
const std::array<array_fields, 4> compact_arrays{{
    {"row", {"map", "candidate", "segments", "shown", "numbering"}},
    {"map", {"domains", "segments", "relative"}},
    {"segment", {"domain", "start", "end", "first", "last"}},
    {"run", {"chain", "number", "count", "insertion"}},
}};

}  // namespace

void append_fields_json(std::string& out) {
    out += '{';
    for (std::size_t k = 0; k < compact_arrays.size(); ++k) {
        if (k) out += ',';
        append_json_text(out, compact_arrays[k].array);
        out += ":[";
        for (std::size_t f = 0; f < compact_arrays[k].fields.size(); ++f) {
            if (f) out += ',';
            append_json_text(out, compact_arrays[k].fields[f]);
        }
        out += ']';
    }
    out += '}';
}

void append_columns_json(std::string& out) {
    append_field_columns_json(out, std::span<const row_field<screen_row>>(row_fields));
}

}  // namespace voral::pictures
