// The mmCIF reader of the structure readers: gemmi's CIF grammar, read by hand, keeping
// only the categories a structure is made of.
//
// gemmi's parser stores every value of a file as a string, and most of an AlphaFold or
// PDB entry's mmCIF is made of categories no structure reader looks at (the per-residue
// confidences, the sequence tables, the software and citations). This reader follows the
// same grammar to the byte, so that it refuses what gemmi refuses and cuts every token
// as gemmi cuts it, but stores the values of the kept categories only. A loop's values
// are cut first and stored once their number is known.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gemmi/cifdoc.hpp>
#include <gemmi/third_party/fast_float.h>

#include "voral/detail/mmcif_categories.h"
#include "voral/input.h"

namespace voral::detail {

const std::vector<std::string_view> structure_categories = {"_atom_site.", "_entity.", "_struct_asym."};

namespace {

// The grammar's character classes: blanks (its whitespace without comments) and the
// printable characters a bare value, a tag or a name is made of.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool is_nonblank(char c) { return c >= '!' && c <= '~'; }

// Whether s starts with word (lower case), case ignored as the grammar's keywords are.
bool starts_with_word(std::string_view s, std::string_view word) {
    if (s.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] + ('a' - 'A')) : s[i]) != word[i]) return false;
    return true;
}

constexpr bool is_keyword_start(char c) {
    const char l = static_cast<char>(c | 0x20);
    return l == 'd' || l == 'l' || l == 'g' || l == 's';
}

// Whether s starts with a keyword of the grammar (data_, loop_, global_, save_, stop_),
// case ignored; each has its '_' fifth or seventh, which most values do not.
bool starts_with_keyword(std::string_view s) {
    if (!((s.size() >= 5 && s[4] == '_') || (s.size() >= 7 && s[6] == '_'))) return false;
    return starts_with_word(s, "data_") || starts_with_word(s, "loop_") || starts_with_word(s, "global_") ||
           starts_with_word(s, "save_") || starts_with_word(s, "stop_");
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

// The names and tags of one block (or of the frames of one), for the checks that no
// name is given twice, case ignored.
struct seen_names {
    std::unordered_set<std::string> tags, frames;
};

class cif_reader {
public:
    cif_reader(std::string_view text, const std::string& name, const std::vector<std::string_view>& categories)
        : t_(text), name_(name), categories_(categories) {}

    cif_categories read() {
        out_.doc.source = name_;
        skip_whitespace();
        if (at_end()) return std::move(out_);  // gemmi's parser gives no block and no error
        if (!data_block(true)) fail(p_, "expected block header (data_)");
        while (data_block(false)) {
        }
        if (!at_end()) fail(p_, "parse error");
        if (!missing_value_.empty()) throw read_error(missing_value_);
        if (!duplicate_block_.empty()) throw read_error(duplicate_block_);
        if (!duplicate_.empty()) throw read_error(duplicate_);
        return std::move(out_);
    }

private:
    std::string_view t_;
    std::size_t p_ = 0;
    const std::string& name_;
    const std::vector<std::string_view>& categories_;
    cif_categories out_;
    // What gemmi's checks after its parse would say of the first faulty item, said once
    // the whole text has parsed (a syntax error anywhere is said first, as gemmi does).
    std::string missing_value_, duplicate_block_, duplicate_;
    std::unordered_set<std::string> block_names_;
    // Lines counted up to counted_at, for the line numbers of kept items.
    std::size_t counted_at_ = 0;
    int counted_lines_ = 1;
    kept_vector<std::string_view> values_;  // a kept loop's values, before they are stored
    std::vector<std::string_view> tags_;    // a loop's tags

    bool at_end() const { return p_ >= t_.size(); }
    std::string_view rest() const { return t_.substr(p_); }
    bool at_line_start(std::size_t at) const { return at == 0 || t_[at - 1] == '\n'; }

    int line_of(std::size_t at) {
        if (at < counted_at_) {
            counted_at_ = 0;
            counted_lines_ = 1;
        }
        counted_lines_ += static_cast<int>(std::count(t_.begin() + static_cast<std::ptrdiff_t>(counted_at_),
                                                      t_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        counted_at_ = at;
        return counted_lines_;
    }

    [[noreturn]] void fail(std::size_t at, const char* why) {
        const std::size_t line_start = at == 0 ? 0 : t_.rfind('\n', at - 1) + 1;  // npos + 1 is 0
        throw read_error(name_ + ":" + std::to_string(line_of(at)) + ":" + std::to_string(at - line_start + 1) + ": " +
                         why);
    }

    std::string item_message(int line, const std::string& block, const std::string& why) const {
        return name_ + ":" + std::to_string(line) + " in data_" + block + ": " + why;
    }

    bool kept(std::string_view tag) const { return in_categories(tag, categories_); }

    // Whitespace: blanks and comments ('#' to the end of its line). Whether any was there.
    // (The scanning loops work on locals: a member would be stored at every byte.)
    bool skip_whitespace() {
        const char* const text = t_.data();
        const std::size_t size = t_.size(), from = p_;
        std::size_t p = p_;
        while (p < size) {
            const char c = text[p];
            if (is_blank(c)) {
                ++p;
            } else if (c == '#') {
                const std::size_t eol = t_.find('\n', p);
                p = eol == std::string_view::npos ? size : eol + 1;
            } else {
                break;
            }
        }
        p_ = p;
        return p > from;
    }

    bool whitespace_or_end() { return skip_whitespace() || at_end(); }

    std::string_view name_run() {
        const char* const text = t_.data();
        const std::size_t size = t_.size(), from = p_;
        std::size_t p = p_;
        while (p < size && is_nonblank(text[p])) ++p;
        p_ = p;
        return t_.substr(from, p - from);
    }

    bool at_tag() const { return p_ + 1 < t_.size() && t_[p_] == '_' && is_nonblank(t_[p_ + 1]); }

    // A value as the file writes it (quotes and the text field's semicolons kept, as
    // gemmi keeps them), or false where none starts. Throws for an unterminated quote
    // or text field.
    bool value(std::string_view& out) {
        if (at_end()) return false;
        const std::size_t from = p_;
        const char c = t_[p_];
        if (c == '\'' || c == '"') {
            // The closing quote is one followed by whitespace, '#' or the end, on the
            // same line.
            for (std::size_t q = p_ + 1;; ++q) {
                if (q >= t_.size() || t_[q] == '\n') {
                    p_ = q;
                    fail(q, c == '\'' ? "unterminated 'string'" : "unterminated \"string\"");
                }
                if (t_[q] == c && (q + 1 == t_.size() || is_blank(t_[q + 1]) || t_[q + 1] == '#')) {
                    p_ = q + 1;
                    break;
                }
            }
        } else if (c == ';' && at_line_start(p_)) {
            // A text field ends at the next ';' that starts a line.
            const std::size_t end = t_.find("\n;", p_ + 1);
            if (end == std::string_view::npos) fail(t_.size(), "unterminated text field");
            p_ = end + 2;
        } else if (is_nonblank(c) && c != '_' && c != '$' && c != '#' &&
                   !(is_keyword_start(c) && starts_with_keyword(rest()))) {
            name_run();
        } else {
            return false;
        }
        out = t_.substr(from, p_ - from);
        return true;
    }

    // The common value of a loop, bare and with blanks after it, cut with the text in
    // locals, the blanks (and a comment after them) taken too; false, with nothing
    // taken, for any other, which value() reads.
    bool bare_value(std::string_view& out) {
        const char* const text = t_.data();
        const std::size_t size = t_.size(), from = p_;
        std::size_t p = p_;
        if (p >= size) return false;
        const char c = text[p];
        if (!is_nonblank(c) || c == '_' || c == '$' || c == '#' || c == '\'' || c == '"' || c == ';') return false;
        while (p < size && is_nonblank(text[p])) ++p;
        const std::size_t n = p - from;
        if (n >= 5 && starts_with_keyword(t_.substr(from, n))) return false;
        if (p < size && !is_blank(text[p])) return false;
        out = t_.substr(from, n);
        while (p < size && is_blank(text[p])) ++p;
        p_ = p;
        if (p < size && text[p] == '#') skip_whitespace();
        return true;
    }

    // The line of a tag named twice is counted only then: counting the lines up to
    // every loop would be a pass over the text.
    void note_tag(seen_names& seen, std::string_view tag, std::size_t at, const std::string& block) {
        if (!seen.tags.insert(lower(tag)).second && duplicate_.empty())
            duplicate_ = item_message(line_of(at), block, "duplicate tag " + std::string(tag));
    }

    // A tag and its value, items the block's or a frame's (keep: a block's, whose
    // items of the kept categories are stored).
    bool data_item(std::vector<gemmi::cif::Item>* items, seen_names* seen, const std::string& block) {
        if (!at_tag()) return false;
        const std::size_t from = p_;
        const std::string_view tag = name_run();
        if (!skip_whitespace()) fail(p_, "parse error");
        std::string_view v;
        const bool has_value = value(v);
        if (has_value && !whitespace_or_end()) fail(p_, "parse error");
        if (!has_value && !at_line_start(p_)) fail(p_, "parse error");
        const bool keep = items && kept(tag);
        const int line = keep || !has_value ? line_of(from) : 0;
        if (!has_value && missing_value_.empty())
            missing_value_ = item_message(line, block, std::string(tag) + " has no value");
        if (seen) note_tag(*seen, tag, from, block);
        if (keep) {
            items->emplace_back(std::string(tag));
            items->back().line_number = line;
            items->back().pair[1].assign(v);
        }
        return true;
    }

    bool loop(std::vector<gemmi::cif::Item>* items, seen_names* seen, const std::string& block) {
        if (!starts_with_word(rest(), "loop_")) return false;
        const std::size_t from = p_;
        p_ += 5;
        if (!skip_whitespace()) fail(p_, "parse error");
        tags_.clear();
        bool keep = false, atom_sites = true;
        while (at_tag()) {
            const std::size_t tag_at = p_;
            const std::string_view tag = name_run();
            if (!skip_whitespace()) {
                if (tags_.empty()) fail(p_, "parse error");  // where gemmi stops, past the tag
                p_ = tag_at;
                break;
            }
            tags_.push_back(tag);
            keep = keep || (items && kept(tag));
            atom_sites = atom_sites && starts_with_word(tag, "_atom_site.");
        }
        if (tags_.empty()) fail(p_, "parse error");
        const std::size_t tag_count = tags_.size();
        values_->clear();
        // A loop of atoms keeps its values as cuts of the text (a text too long for
        // them has its atoms stored as any other loop).
        atom_sites = atom_sites && keep && t_.size() <= std::numeric_limits<std::uint32_t>::max();
        kept_vector<atom_site_loop::cut> cuts;
        constexpr std::size_t first_cuts = 256;
        const std::size_t values_from = p_;
        std::size_t value_count = 0;
        std::string_view v;
        for (;;) {
            const bool bare = bare_value(v);  // whitespace after it taken
            if (!bare && !value(v)) break;
            ++value_count;
            if (!bare && !whitespace_or_end()) {
                // gemmi has taken the value into the loop, and after another one counts
                // them.
                if (value_count > 1 && value_count % tag_count != 0) fail(from, "Wrong number of values in the loop");
                fail(p_ - v.size(), "parse error");
            }
            if (atom_sites) {
                // Once a few rows have shown how long a value is, room for the rest of
                // the text as that many values more, so that the cuts are written once
                // (not copied at each doubling) in pages touched once.
                if (cuts->size() == first_cuts) {
                    const std::size_t rest = t_.size() - p_;
                    const std::size_t per_value = std::max<std::size_t>(2, (p_ - values_from) / first_cuts);
                    cuts->reserve(first_cuts + std::min(rest / per_value / 8 * 9 + 16,
                                                        rest / 2 + 1));  // a value and a blank each at least
                }
                cuts->push_back(
                    {static_cast<std::uint32_t>(v.data() - t_.data()), static_cast<std::uint32_t>(v.size())});
            } else if (keep)
                values_->push_back(v);
        }
        if (value_count == 0 && !at_end() && !starts_with_keyword(rest())) fail(p_, "parse error");
        if (starts_with_word(rest(), "stop_")) {
            const std::size_t stop_at = p_;
            p_ += 5;
            if (!whitespace_or_end()) p_ = stop_at;
        }
        if (value_count % tag_count != 0) fail(from, "Wrong number of values in the loop");
        const int line = keep ? line_of(from) : 0;
        if (seen)
            for (const std::string_view tag : tags_) note_tag(*seen, tag, from, block);
        if (!keep) return true;
        if (atom_sites) {
            out_.atom_sites.push_back({out_.doc.blocks.size() - 1, items->size(), line, t_, tags_, std::move(cuts)});
            return true;
        }
        items->emplace_back(gemmi::cif::LoopArg{});
        items->back().line_number = line;
        gemmi::cif::Loop& stored = items->back().loop;
        stored.tags.assign(tags_.begin(), tags_.end());
        stored.values.reserve(values_->size());
        for (const std::string_view value : *values_) stored.values.emplace_back(value);
        return true;
    }

    // A save frame: its items are read and checked, and none is kept (gemmi's readers
    // of a structure look at a block's own items only).
    bool frame(seen_names& seen, const std::string& block) {
        if (!starts_with_word(rest(), "save_")) return false;
        const std::size_t from = p_;
        p_ += 5;
        const std::string_view frame_name = name_run();
        if (frame_name.empty()) fail(p_, "unnamed save_ frame");
        const int line = line_of(from);
        if (!skip_whitespace()) fail(p_, "parse error");
        const std::string frame_block(frame_name);
        while (data_item(nullptr, nullptr, frame_block) || loop(nullptr, nullptr, frame_block)) {
        }
        if (!starts_with_word(rest(), "save_")) fail(p_, "parse error");
        p_ += 5;
        if (!whitespace_or_end()) fail(p_, "parse error");
        if (!seen.frames.insert(lower(frame_name)).second && duplicate_.empty())
            duplicate_ = item_message(line, block, "duplicate save_" + std::string(frame_name));
        return true;
    }

    // The first block must be one: failing, it is an error where the reading stopped.
    bool data_block(bool first) {
        const std::size_t from = p_;
        std::string block_name;
        bool global = false;
        if (starts_with_word(rest(), "data_")) {
            p_ += 5;
            block_name = name_run();
            if (block_name.empty()) block_name = "#";  // gemmi's name of a bare data_
        } else if (starts_with_word(rest(), "global_")) {
            p_ += 7;
            global = true;
        } else {
            return false;
        }
        if (!whitespace_or_end()) {
            if (first) fail(p_, "expected block header (data_)");
            p_ = from;
            return false;
        }
        if (!block_names_.insert(lower(block_name)).second && !global && duplicate_block_.empty())
            duplicate_block_ = name_ + ": duplicate block name: " + block_name;
        out_.doc.blocks.emplace_back(block_name);
        std::vector<gemmi::cif::Item>& items = out_.doc.blocks.back().items;
        seen_names seen;
        while (data_item(&items, &seen, block_name) || loop(&items, &seen, block_name) || frame(seen, block_name)) {
        }
        return true;
    }
};

}  // namespace

cif_categories read_cif_categories(std::string_view text, const std::string& name,
                                   const std::vector<std::string_view>& categories) {
    return cif_reader(text, name, categories).read();
}

std::string_view cif_text(std::string_view raw) {
    if (raw.empty() || (raw.size() == 1 && (raw[0] == '?' || raw[0] == '.'))) return {};
    if (raw[0] == '"' || raw[0] == '\'') return raw.substr(1, raw.size() - 2);
    if (raw[0] == ';' && raw.size() > 2 && raw[raw.size() - 2] == '\n') {
        const bool crlf = raw[raw.size() - 3] == '\r';
        return raw.substr(1, raw.size() - (crlf ? 3 : 2) - 1);
    }
    return raw;
}

// gemmi reads a std::string up to the NUL after it; a view ends where its value does.
double cif_number(std::string_view raw, double nan) {
    const char* start = raw.data();
    const char* const end = raw.data() + raw.size();
    const auto at = [&](const char* p) { return p < end ? *p : '\0'; };
    if (at(start) == '+') ++start;
    const char f = static_cast<char>(at(start + (at(start) == '-' ? 1 : 0)) | 0x20);
    if (f == 'i' || f == 'n') return nan;
    double d = 0;
    auto result = fast_float::from_chars(start, end, d);
    if (result.ec != std::errc()) return nan;
    if (at(result.ptr) == '(') {
        const char* p = result.ptr + 1;
        while (at(p) >= '0' && at(p) <= '9') ++p;
        if (at(p) == ')') result.ptr = p + 1;
    }
    return result.ptr == end ? d : nan;
}

bool in_categories(std::string_view tag, const std::vector<std::string_view>& categories) {
    return std::any_of(categories.begin(), categories.end(),
                       [&](std::string_view c) { return starts_with_word(tag, c); });
}

void erase_other_categories(gemmi::cif::Document& doc, const std::vector<std::string_view>& categories) {
    const auto kept = [&](const std::string& tag) { return in_categories(tag, categories); };
    for (gemmi::cif::Block& block : doc.blocks)
        for (gemmi::cif::Item& item : block.items) {
            const bool keep = (item.type == gemmi::cif::ItemType::Pair && kept(item.pair[0])) ||
                              (item.type == gemmi::cif::ItemType::Loop &&
                               std::any_of(item.loop.tags.begin(), item.loop.tags.end(), kept));
            if (!keep) item.erase();
        }
}

gemmi::cif::Document as_document(const cif_categories& read) {
    gemmi::cif::Document doc;
    doc.source = read.doc.source;
    // Each block's items are made anew in their order (gemmi's Item keeps its line
    // number when moved into a vector, not when assigned inside one).
    auto loop = read.atom_sites.begin();
    for (std::size_t b = 0; b < read.doc.blocks.size(); ++b) {
        const gemmi::cif::Block& from = read.doc.blocks[b];
        gemmi::cif::Block& block = doc.blocks.emplace_back(from.name);
        for (std::size_t i = 0; i <= from.items.size(); ++i) {
            for (; loop != read.atom_sites.end() && loop->block == b && loop->item == i; ++loop) {
                gemmi::cif::Item& item = block.items.emplace_back(gemmi::cif::LoopArg{});
                item.line_number = loop->line;
                item.loop.tags.assign(loop->tags.begin(), loop->tags.end());
                for (std::size_t v = 0; v < loop->size(); ++v) item.loop.values.emplace_back(loop->value(v));
            }
            if (i < from.items.size()) block.items.push_back(from.items[i]);
        }
    }
    return doc;
}

}  // namespace voral::detail
