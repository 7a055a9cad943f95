// Domain chopping tables read into domain records, line by line.
//
// Everything a line holds is checked before a record is made of it: a field of the wrong
// form, a count that disagrees with the chopping, or two domains sharing a residue make
// the line an error, and the next line is read whatever this one held. The helpers live
// in their own namespace: a unity build puts this file in one unit with the other readers.

#include "voral/chopping.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "field_text.h"
#include "voral/detail/byte_count.h"
#include "voral/input.h"

namespace voral {

namespace {
namespace chop {

using formats::bad_line;
using formats::check_id;
using formats::is_digit;
using formats::is_letter;
using formats::line_error;
using formats::quoted;
using formats::skipped;
using formats::split_fields;
using formats::to_count;

int count_field(std::string_view s, const char* what) {
    int v = 0;
    if (!to_count(s, v)) throw bad_line{std::string("the ") + what + " " + formats::quoted(s) + " is not a count"};
    return v;
}

// A score: a decimal number, sign, point and exponent allowed.
bool is_number(std::string_view s) {
    // Most scores are digits around one point ("0.6074"), too short to be out of a
    // double's range: a number without the parse.
    if (!s.empty() && s.size() <= 20 && std::count(s.begin(), s.end(), '.') <= 1 &&
        std::any_of(s.begin(), s.end(), is_digit) &&
        std::all_of(s.begin(), s.end(), [](char c) { return is_digit(c) || c == '.'; }))
        return true;
    double v = 0;
    const char* end = s.data() + s.size();
    auto [stop, ec] = std::from_chars(s.data(), end, v);
    return !s.empty() && ec == std::errc() && stop == end;
}

bool is_chain(char c) { return is_digit(c) || is_letter(c); }

// The match is exact, so case counts. read_domains() takes such a text as a chain without domains,
// while the one-domain-a-row readers treat it as an error, because a row there stands for one
// domain.
bool is_null(std::string_view s) { return s.empty() || s == "NULL" || s == "NO_SS" || s == "na"; }

// Lines are cut at '\n', so a table with CRLF ends leaves a '\r' on each line. Left there, it
// would become part of the last field and fail that field's number or range check.
std::string_view without_cr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool per_row(chopping_format f) { return chopping_format_per_row(f); }

// What splits the fields of a line of options' format.
char field_separator(const chopping_options& options) {
    switch (options.format) {
        case chopping_format::merizo_benchmark:
        case chopping_format::chainsaw_benchmark: return ',';
        case chopping_format::generic: return options.field_separator;
        default: return 0;
    }
}

int numbers_from(const chopping_options& options) {
    return options.numbers_from.value_or(options.format == chopping_format::chainsaw_benchmark ? 0 : 1);
}

// 0-based numbers read as 1-based ones.
void shift_numbers(std::vector<domain_loc>& domains, const chopping_options& options) {
    if (numbers_from(options) != 0) return;
    for (domain_loc& d : domains)
        for (auto* ends : {&d.start, &d.end})
            for (brookn& r : *ends) {
                if (r.n == std::numeric_limits<int>::max())
                    throw bad_line{"the residue number " + std::to_string(r.n) +
                                   " counted from 0 is out of range from 1"};
                ++r.n;
            }
}

// ---- residues and segments ----

// "52A", "-9", "1B": a number, then at most one letter as its insertion code; from
// text[i], i left after it. False when no number starts there.
bool residue_at(std::string_view text, std::size_t& i, brookn& r, std::string& why) {
    const std::size_t start = i;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == digits) return false;
    const char* end = text.data() + i;
    auto [stop, ec] = std::from_chars(text.data() + start, end, r.n);
    if (ec != std::errc() || stop != end) {
        why = "the residue number " + formats::quoted(text.substr(start, i - start)) + " is out of range";
        return false;
    }
    r.in = ' ';
    if (i < text.size() && is_letter(text[i])) r.in = static_cast<unsigned char>(text[i++]);
    return true;
}

// "a-b" or "a", nothing else.
bool residue_range(std::string_view text, brookn& a, brookn& b, std::string& why) {
    std::size_t i = 0;
    if (!residue_at(text, i, a, why)) return false;
    if (i == text.size()) {
        // A lone residue is a range of one: "52A" gives 52A to 52A.
        b = a;
        return true;
    }
    if (text[i] != '-') return false;
    ++i;
    // The text must end with the second residue, so "1-50-60" is refused rather than read as 1-50.
    return residue_at(text, i, b, why) && i == text.size();
}

// Orders by chain, then number, then insertion code. The blank sorts ahead of the letters, so 52
// comes before 52A and 52A before 52B. The sweep in chopping_overlap() depends on this order.
bool before(const brookn& a, const brookn& b) { return std::tie(a.cid, a.n, a.in) < std::tie(b.cid, b.n, b.in); }

// The chains a line's segments name. A domain record holds a one-character chain in
// each boundary; a longer one (ECOD's "SM:1-50" of an mmCIF-era entry, at most 4
// characters) is kept here, its segments left with the blank chain, so it must be the
// only chain the line names.
struct named_chains {
    // One object is shared by the segments being read together, even across the lines of a chain
    // in read_ted_lines(), so that a clash between distant segments is still seen.
    std::string long_chain;
    bool one_character = false;
};

bool is_chain_name(std::string_view s) {
    return !s.empty() && s.size() <= 4 && std::all_of(s.begin(), s.end(), is_chain);
}

void name_chain(std::string_view chain, std::string_view segment, named_chains& names) {
    if (chain.size() > 1 && names.long_chain.empty()) names.long_chain = std::string(chain);
    names.one_character = names.one_character || chain.size() == 1;
    if (!names.long_chain.empty() && (chain.size() == 1 || chain != names.long_chain))
        throw bad_line{"segment " + formats::quoted(segment) + " names chain " + formats::quoted(chain) +
                       " beside chain " + formats::quoted(names.long_chain) +
                       ": a chain of more than one character must be the only chain of its ranges"};
    if (chain.size() > 1 && names.one_character)
        throw bad_line{
            "segment " + formats::quoted(segment) + " names chain " + formats::quoted(chain) +
            " beside a one-character chain: a chain of more than one character must be the only chain of its ranges"};
}

// A segment with its chain, if any, as "A:" before or ":A" after the range.
void read_segment(std::string_view text, domain_loc& d, named_chains& names) {
    brookn a, b;
    std::string why;
    std::string_view chain;
    const std::size_t colon = text.find(':');
    bool ok = false;
    if (colon == std::string_view::npos) {
        ok = residue_range(text, a, b, why);
    } else if (text.find(':', colon + 1) == std::string_view::npos) {
        const std::string_view left = text.substr(0, colon), right = text.substr(colon + 1);
        if (is_chain_name(left) && residue_range(right, a, b, why)) {
            chain = left;
            ok = true;
        } else if (why.empty() && is_chain_name(right) && residue_range(left, a, b, why)) {
            chain = right;
            ok = true;
        } else if (why.empty() && residue_range(right, a, b, why)) {
            throw bad_line{"the chain " + formats::quoted(left) + " of segment " + formats::quoted(text) +
                           " is not 1 to 4 letters or digits"};
        } else if (why.empty() && residue_range(left, a, b, why)) {
            throw bad_line{"the chain " + formats::quoted(right) + " of segment " + formats::quoted(text) +
                           " is not 1 to 4 letters or digits"};
        }
    }
    if (!why.empty()) throw bad_line{why + " in segment " + formats::quoted(text)};
    if (!ok)
        throw bad_line{"segment " + formats::quoted(text) +
                       " is not a residue range (a-b or a, numbers with an optional insertion code, "
                       "an optional chain as A: or :A)"};
    if (a.n > b.n) throw bad_line{"segment " + formats::quoted(text) + " ends before it starts"};
    if (!chain.empty()) name_chain(chain, text, names);
    a.cid = b.cid = chain.size() == 1 ? static_cast<unsigned char>(chain[0]) : ' ';
    append_range(d, a, b);
}

// Fills d, a fresh record (clear_domain) named by its id, in place: a domain_loc has a
// score of members to move.
void read_segments_into(domain_loc& d, std::string_view text, char segment_separator, named_chains& names) {
    const auto segments = static_cast<std::size_t>(std::count(text.begin(), text.end(), segment_separator)) + 1;
    d.type.reserve(segments);
    d.start.reserve(segments);
    d.end.reserve(segments);
    d.reverse.reserve(segments);
    d.length.reserve(segments);
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = text.find(segment_separator, start);
        const std::string_view seg = text.substr(start, sep == std::string_view::npos ? sep : sep - start);
        if (seg.empty()) throw bad_line{"domain " + d.id + " " + formats::quoted(text) + " has an empty segment"};
        read_segment(seg, d, names);
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
}

domain_loc read_domain(std::string_view text, std::string id, char segment_separator, named_chains& names) {
    domain_loc d;
    d.id = std::move(id);
    read_segments_into(d, text, segment_separator, names);
    return d;
}

// The domains of a chopping into out, numbered from first, the records it holds filled
// again (a worker reads chain after chain into the same few) and those left over dropped.
void read_domains_into(std::string_view text, std::string_view chain_id, char domain_separator, char segment_separator,
                       named_chains& names, std::vector<domain_loc>& out, int first = 1) {
    std::size_t n = 0;
    if (!is_null(text)) {
        if (domain_separator == segment_separator)
            throw bad_line{"the domain and segment separators are the same character"};
        out.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), domain_separator)) + 1);
        std::size_t start = 0;
        for (int k = first;; ++k) {
            const std::size_t sep = text.find(domain_separator, start);
            const std::string_view dom = text.substr(start, sep == std::string_view::npos ? sep : sep - start);
            domain_loc& d = n < out.size() ? out[n] : out.emplace_back();
            ++n;
            clear_domain(d);
            formats::set_numbered_id(d.id, chain_id, k);
            if (dom.empty()) throw bad_line{"domain " + d.id + " of chopping " + formats::quoted(text) + " is empty"};
            read_segments_into(d, dom, segment_separator, names);
            if (sep == std::string_view::npos) break;
            start = sep + 1;
        }
    }
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(n), out.end());
}

std::vector<domain_loc> read_domains(std::string_view text, std::string_view chain_id, char domain_separator,
                                     char segment_separator, named_chains& names, int first = 1) {
    std::vector<domain_loc> out;
    read_domains_into(text, chain_id, domain_separator, segment_separator, names, out, first);
    return out;
}

void check_overlaps(const std::vector<domain_loc>& domains, const chopping_options& options) {
    if (!options.check_overlaps) return;
    std::string o = chopping_overlap(domains);
    if (!o.empty()) throw bad_line{overlap_by_number(std::move(o))};
}

// ---- headers and shapes ----

bool names_are(const std::vector<std::string_view>& f, std::initializer_list<std::string_view> names,
               std::size_t from = 0) {
    // Makes the unchecked f[i++] below valid. The row may have more columns than those compared.
    if (f.size() < from + names.size()) return false;
    std::size_t i = from;
    for (std::string_view n : names)
        if (f[i++] != n) return false;
    return true;
}

// The 1-based column a header names, -1 for none.
int column_named(const std::vector<std::string_view>& f, std::string_view name) {
    for (std::size_t k = 0; k < f.size(); ++k)
        if (f[k] == name) return static_cast<int>(k) + 1;
    return -1;
}

std::optional<chopping_format> header_format(std::string_view line) {
    line = without_cr(line);
    if (!line.empty() && line[0] == '#') line.remove_prefix(1);
    const std::vector<std::string_view> f = split_fields(line);
    if (f.size() >= 6 && (f[0] == "chain_id" || f[0] == "id") && (f[1] == "sequence_md5" || f[1] == "md5") &&
        names_are(f, {"nres", "ndom", "chopping"}, 2))
        return chopping_format::ted;
    if (f.size() >= 9 && names_are(f, {"nres", "n_high", "n_med", "n_low"}, 2)) return chopping_format::ted_consensus;
    if (f.size() >= 4 && f[2] == "consensus_level" && f[3] == "chopping") return chopping_format::ted_domains;
    if (f.size() >= 7 && f[0] == "uid" && f[1] == "ecod_domain_id" && names_are(f, {"pdb", "chain", "pdb_range"}, 4))
        return chopping_format::ecod;
    if (f.size() == 1 && f[0] == "uniprot_domain_id") return chopping_format::af_domain_ids;
    if (f.size() == 1 && line.find("chain_id") != std::string_view::npos && line.find(',') != std::string_view::npos) {
        const std::vector<std::string_view> c = split_fields(line, ',');
        if (column_named(c, "chain_id") > 0 &&
            (column_named(c, "pred_dbounds") > 0 || column_named(c, "true_dbounds") > 0))
            return chopping_format::chainsaw_benchmark;
    }
    return std::nullopt;
}

// A line, '\r' dropped, that holds no record of the format: blank, a comment, its header.
bool holds_none(std::string_view line, chopping_format format) {
    if (skipped(line)) return true;
    // Every header row names one of these columns; a data line seldom holds them, and
    // telling a header costs a split of the line. Each name holds an 'h', a 'p' or a 'u',
    // which a line of ids, hex digests and numbers mostly does not: three scans, not five.
    const auto holds = [line](char c) { return std::memchr(line.data(), c, line.size()) != nullptr; };
    if (!holds('h') && !holds('p') && !holds('u')) return false;
    const bool may_be_header =
        line.find("chopping") != std::string_view::npos || line.find("n_high") != std::string_view::npos ||
        line.find("pdb_range") != std::string_view::npos || line.find("_dbounds") != std::string_view::npos ||
        line.find("uniprot_domain_id") != std::string_view::npos;
    return may_be_header && header_format(line) == format;
}

bool is_md5(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// "<chain>_TEDnn" or "<chain>_nn": the chain and the number.
bool ted_domain_id(std::string_view id, std::string_view& chain, int& number) {
    // The last underscore is the one that counts, so a chain id may hold others: "X_1_TED02" gives
    // chain "X_1" and number 2. An underscore at position 0 would leave the chain empty and is
    // refused.
    const std::size_t us = id.rfind('_');
    if (us == std::string_view::npos || us == 0) return false;
    std::string_view n = id.substr(us + 1);
    if (n.substr(0, 3) == "TED") n.remove_prefix(3);
    // The digits may still be too many for an int, which to_count() turns into false. chain is set
    // after that, so it is left alone on failure.
    if (n.empty() || !std::all_of(n.begin(), n.end(), is_digit) || !to_count(n, number)) return false;
    chain = id.substr(0, us);
    return true;
}

bool is_level(std::string_view s) { return s == "high" || s == "medium" || s == "med" || s == "low"; }

// A chopping in TED form of exactly ndom domains.
bool is_ted_chopping(std::string_view text, int ndom) {
    try {
        named_chains names;
        return read_domains(text, "x", ',', '_', names).size() == static_cast<std::size_t>(ndom);
    } catch (const bad_line&) {
        return false;
    }
}

// "52:1" of a Merizo residue map: the residue (an insertion code allowed) and its domain.
bool residue_pair(std::string_view pair, brookn& r, int& domain, std::string& why) {
    const std::size_t colon = pair.find(':');
    std::size_t i = 0;
    return colon != std::string_view::npos && residue_at(pair.substr(0, colon), i, r, why) && i == colon &&
           to_count(pair.substr(colon + 1), domain);
}

// Merizo's .idx: "6:1,7:1,...", residue:domain pairs.
bool is_residue_map(std::string_view line) {
    if (line.empty()) return false;
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t comma = std::min(line.find(',', at), line.size());
        brookn r;
        std::string why;
        int d = 0;
        if (!residue_pair(line.substr(at, comma - at), r, d, why)) return false;
        at = comma + 1;
    }
    return true;
}

// "A0A029HQ60/1-193": an id, a '/', one domain's segments.
bool is_domain_id(std::string_view s) {
    const std::size_t slash = s.find('/');
    if (slash == 0 || slash == std::string_view::npos || s.find('/', slash + 1) != std::string_view::npos) return false;
    try {
        named_chains names;
        read_domain(s.substr(slash + 1), "x", '_', names);
        return true;
    } catch (const bad_line&) {
        return false;
    }
}

// Merizo's benchmark ranges: domains split by '|', each ending in a ":X_Y" label.
bool is_merizo_ranges(std::string_view text, int ndom);

std::optional<chopping_format> comma_shape(std::string_view line) {
    const std::vector<std::string_view> f = split_fields(line, ',');
    int n = 0;
    if (f.size() == 7 && !f[1].empty() && to_count(f[3], n) && is_merizo_ranges(f[6], n))
        return chopping_format::merizo_benchmark;
    return std::nullopt;
}

std::optional<chopping_format> shape_format(const std::vector<std::string_view>& f, bool tabs) {
    int v = 0;
    std::string_view chain;
    if ((f.size() == 6 || f.size() == 7) && is_md5(f[1]) && to_count(f[2], v) && to_count(f[3], v))
        return chopping_format::ted;
    // Without an md5 (a table written with none), every other field must have its form.
    if ((f.size() == 6 || f.size() == 7) && !f[0].empty() && !f[1].empty() && to_count(f[2], v) && to_count(f[3], v) &&
        is_number(f[5]) && (f.size() == 6 || is_number(f[6])) && is_ted_chopping(f[4], v))
        return chopping_format::ted;
    if (int ndom = 0; tabs && f.size() == 7 && to_count(f[1], ndom) && to_count(f[2], v) && is_number(f[3]) &&
                      is_number(f[4]) && to_count(f[5], v) && is_ted_chopping(f[6], ndom))
        return chopping_format::merizo;
    if (f.size() == 1 && is_residue_map(f[0])) return chopping_format::merizo;
    if (f.size() == 1 && is_domain_id(f[0])) return chopping_format::af_domain_ids;
    if (f.size() == 9 && is_md5(f[1]) && to_count(f[2], v) && to_count(f[3], v) && to_count(f[4], v) &&
        to_count(f[5], v))
        return chopping_format::ted_consensus;
    if (f.size() >= 4 && ted_domain_id(f[0], chain, v) && is_level(f[2])) return chopping_format::ted_domains;
    if (!tabs && f.size() == 4 && f[0].size() >= 7 && is_digit(f[0][0]) && !f[1].empty() && f[1][0] == 'v' &&
        f[2].find('.') != std::string_view::npos)
        return chopping_format::cath_b;
    if (tabs && f.size() >= 8 && to_count(f[0], v) && !f[1].empty()) return chopping_format::ecod;
    return std::nullopt;
}

// ---- one-chain-a-line tables ----

void check_fields(const std::vector<std::string_view>& f, std::size_t least, std::size_t most, const char* layout) {
    if (f.size() < least || f.size() > most)
        throw bad_line{"the line has " + std::to_string(f.size()) + " fields, not the " + layout};
}

struct ted_fields {
    // Both views point into the line the fields were split from, so they stay usable after the
    // vector of fields is gone, but not after the text.
    std::string_view md5;
    int nres = 0;
    int ndom = 0;
    std::string_view chopping;
};

// Every field of a TED line but its chopping checked, in the order of the columns.
ted_fields read_ted_fields(const std::vector<std::string_view>& f) {
    check_fields(f, 6, 7, "6 or 7 of id md5 nres ndom chopping score [time]");
    ted_fields t;
    t.md5 = f[1];
    t.nres = count_field(f[2], "residue count");
    t.ndom = count_field(f[3], "domain count");
    if (!is_number(f[5])) throw bad_line{"the score " + formats::quoted(f[5]) + " is not a number"};
    if (f.size() == 7 && !is_number(f[6])) throw bad_line{"the time " + formats::quoted(f[6]) + " is not a number"};
    t.chopping = f[4];
    return t;
}

void read_ted(const std::vector<std::string_view>& f, chopping_chain& c, const chopping_options& options) {
    const ted_fields t = read_ted_fields(f);
    c.nres = t.nres;
    named_chains chains;
    read_domains_into(t.chopping, c.id, ',', '_', chains, c.domains);
    c.long_chain = std::move(chains.long_chain);
    if (static_cast<std::size_t>(t.ndom) != c.domains.size())
        throw bad_line{"the domain count " + std::to_string(t.ndom) + " disagrees with the " +
                       std::to_string(c.domains.size()) + " domains of the chopping"};
    check_overlaps(c.domains, options);
}

// ---- a TED chain over several lines ----

struct numbered_line {
    std::string_view text;  // as the table has it, '\r' and all
    int number = 0;
};

std::string line_span(std::span<const numbered_line> lines) {
    // Needs at least one line, as front() and back() of an empty span are undefined.
    return std::to_string(lines.front().number) + " to " + std::to_string(lines.back().number);
}

// Chainsaw writes a chain one domain a line, each line with the chain's md5, nres and
// domain count: the lines (two or more) are read as one, their domains numbered on
// across them. Each line is checked as it comes, the counts and overlaps once all are in;
// an error is told at the line it is found on, an overlap at the chain's first line.
chopping_chain read_ted_lines(std::span<const numbered_line> lines, const chopping_options& options) {
    chopping_chain c;
    c.line = lines.front().number;
    int at = c.line;
    try {
        named_chains chains;
        std::string_view md5;
        std::vector<int> counts;
        counts.reserve(lines.size());
        for (const numbered_line& l : lines) {
            const bool first = &l == &lines.front();
            at = l.number;
            const std::vector<std::string_view> f = split_fields(without_cr(l.text));
            const std::string_view id = f.empty() ? std::string_view() : f[0];
            if (first) c.id = formats::shown_id(id);
            if (id.empty()) throw bad_line{"the chain id is empty"};
            check_id(id, "chain id");
            if (id != c.id)
                throw bad_line{"the id " + formats::quoted(id) + " is not the " + formats::quoted(c.id) + " of line " +
                               std::to_string(c.line) + ": a chain's lines name one chain"};
            const ted_fields t = read_ted_fields(f);
            if (first) {
                md5 = t.md5;
                c.nres = t.nres;
            } else if (t.md5 != md5) {
                throw bad_line{"the md5 " + formats::quoted(t.md5) + " disagrees with the " + formats::quoted(md5) +
                               " of line " + std::to_string(c.line) + ", where chain " + c.id + " begins"};
            } else if (t.nres != *c.nres) {
                throw bad_line{"the residue count " + std::to_string(t.nres) + " disagrees with the " +
                               std::to_string(*c.nres) + " of line " + std::to_string(c.line) + ", where chain " +
                               c.id + " begins"};
            }
            std::vector<domain_loc> ds =
                read_domains(t.chopping, c.id, ',', '_', chains, static_cast<int>(c.domains.size()) + 1);
            // A NULL line beside the domain lines of its chain is the chain written twice
            // (once with no domain), not a part of it.
            if (ds.empty())
                throw bad_line{"the chopping " + formats::quoted(t.chopping) + " gives no domain, but chain " + c.id +
                               " goes on over lines " + line_span(lines) +
                               ": each of a chain's lines gives some of "
                               "its domains"};
            for (domain_loc& d : ds) c.domains.push_back(std::move(d));
            counts.push_back(t.ndom);
        }
        for (std::size_t k = 0; k < counts.size(); ++k)
            if (static_cast<std::size_t>(counts[k]) != c.domains.size()) {
                at = lines[k].number;
                throw bad_line{"the domain count " + std::to_string(counts[k]) + " disagrees with the " +
                               std::to_string(c.domains.size()) + " domains of chain " + c.id + "'s lines " +
                               line_span(lines)};
            }
        at = c.line;
        check_overlaps(c.domains, options);
        c.long_chain = std::move(chains.long_chain);
    } catch (const bad_line& e) {
        c.domains.clear();
        c.error = line_error(at, e.what);
    }
    return c;
}

// The first field of a line as split_fields() cuts it; nothing for a blank or comment
// line. The thread that streams a table asks it of every line, so the common case goes
// first: a data line starts with its id, and its first tab ends it.
std::optional<std::string_view> line_id(std::string_view line) {
    line = without_cr(line);
    const bool plain_start =
        !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '\v' && line[0] != '\f' && line[0] != '#';
    if (!plain_start && skipped(line)) return std::nullopt;
    if (const void* tab = std::memchr(line.data(), '\t', line.size()))
        return std::string_view(line.data(), static_cast<std::size_t>(static_cast<const char*>(tab) - line.data()));
    const std::size_t from = line.find_first_not_of(' ');
    const std::size_t to = line.find(' ', from);
    return line.substr(from, to == std::string_view::npos ? to : to - from);
}

void read_consensus(const std::vector<std::string_view>& f, chopping_chain& c, const chopping_options& options) {
    check_fields(f, 9, 9, "9 of id md5 nres n_high n_med n_low high medium low");
    c.nres = count_field(f[2], "residue count");
    const char* names[] = {"high", "medium", "low"};
    const bool taken[] = {options.high, options.medium, options.low};
    named_chains chains;
    for (int level = 0; level < 3; ++level) {
        const int n = count_field(f[static_cast<std::size_t>(3 + level)],
                                  (std::string("count of ") + names[level] + " domains").c_str());
        std::vector<domain_loc> ds = read_domains(f[static_cast<std::size_t>(6 + level)], c.id, ',', '_', chains,
                                                  static_cast<int>(c.domains.size()) + 1);
        if (static_cast<std::size_t>(n) != ds.size())
            throw bad_line{std::string("the count of ") + names[level] + " domains " + std::to_string(n) +
                           " disagrees with the " + std::to_string(ds.size()) + " domains of its chopping"};
        if (!taken[level]) continue;
        for (domain_loc& d : ds) c.domains.push_back(std::move(d));
    }
    c.long_chain = std::move(chains.long_chain);
    // Levels not taken are checked but numbered as if absent.
    check_overlaps(c.domains, options);
}

void read_generic(const std::vector<std::string_view>& f, chopping_chain& c, const chopping_options& options) {
    const auto need = static_cast<std::size_t>(std::max(options.id_column, options.chopping_column));
    if (f.size() < need)
        throw bad_line{"the line has " + std::to_string(f.size()) + " fields, fewer than the " + std::to_string(need) +
                       " its columns need"};
    const std::string_view id = f[static_cast<std::size_t>(options.id_column - 1)];
    c.id = formats::shown_id(id);
    if (c.id.empty()) throw bad_line{"the chain id is empty"};
    check_id(id, "chain id");
    named_chains chains;
    c.domains = read_domains(f[static_cast<std::size_t>(options.chopping_column - 1)], c.id, options.domain_separator,
                             options.segment_separator, chains);
    c.long_chain = std::move(chains.long_chain);
    check_overlaps(c.domains, options);
}

// ---- the field's benchmark tables and Merizo's outputs ----

// "100-129_168-292:40_1078|1-99_130-167:40_1078": the label after each domain's last
// ':' is two counts; what is before it, the domain's segments.
std::vector<domain_loc> read_merizo_ranges(std::string_view text, std::string_view chain_id, named_chains& names) {
    std::vector<domain_loc> out;
    if (is_null(text)) return out;
    for (std::size_t at = 0, k = 1; at <= text.size(); ++k) {
        const std::size_t bar = std::min(text.find('|', at), text.size());
        const std::string_view dom = text.substr(at, bar - at);
        std::string id = formats::numbered_id(chain_id, static_cast<int>(k));
        const std::size_t colon = dom.rfind(':');
        const std::string_view label = colon == std::string_view::npos ? std::string_view() : dom.substr(colon + 1);
        const std::size_t us = label.find('_');
        int x = 0;
        if (colon == std::string_view::npos || us == std::string_view::npos || !to_count(label.substr(0, us), x) ||
            !to_count(label.substr(us + 1), x))
            throw bad_line{"domain " + id + " " + formats::quoted(dom) + " does not end in a :X_Y label (two counts)"};
        if (colon == 0) throw bad_line{"domain " + id + " " + formats::quoted(dom) + " has no ranges before its label"};
        domain_loc& d = out.emplace_back();
        d.id = std::move(id);
        read_segments_into(d, dom.substr(0, colon), '_', names);
        at = bar + 1;
    }
    return out;
}

bool is_merizo_ranges(std::string_view text, int ndom) {
    try {
        named_chains names;
        return !is_null(text) && read_merizo_ranges(text, "x", names).size() == static_cast<std::size_t>(ndom);
    } catch (const bad_line&) {
        return false;
    }
}

// The chain id of a line, from the field that holds it.
void take_id(std::string_view id, chopping_chain& c, const char* empty = "the chain id is empty") {
    c.id = formats::shown_id(id);
    if (id.empty()) throw bad_line{empty};
    check_id(id, "chain id");
}

void check_count(int ndom, std::size_t domains) {
    if (static_cast<std::size_t>(ndom) != domains)
        throw bad_line{"the domain count " + std::to_string(ndom) + " disagrees with the " + std::to_string(domains) +
                       " domains of the chopping"};
}

void read_merizo_benchmark(const std::vector<std::string_view>& f, chopping_chain& c) {
    check_fields(f, 7, 7, "7 of PDB code, chain id, chain, domains, superfamilies, residues, ranges");
    take_id(f[1], c, "the chain id (field 2) is empty");
    const int ndom = count_field(f[3], "domain count");
    named_chains names;
    c.domains = read_merizo_ranges(f[6], c.id, names);
    c.long_chain = std::move(names.long_chain);
    check_count(ndom, c.domains.size());
}

// The published CATH-1363 file's columns: chain_id, ..., pred_dbounds, pred_dnames,
// true_dbounds, true_dnames as fields 17 to 20.
void read_chainsaw(const std::vector<std::string_view>& f, chopping_chain& c, const chopping_options& options) {
    const int bounds = options.bounds_column != 0 ? options.bounds_column : options.chainsaw_true ? 19 : 17;
    const int names_at = options.names_column != 0 ? options.names_column : options.chainsaw_true ? 20 : 18;
    const char* set = options.chainsaw_true ? "true" : "pred";
    if (bounds < 0 || names_at < 0)
        throw bad_line{std::string("the header row names no ") + set + "_dbounds and " + set + "_dnames columns"};
    const int id_at = std::max(options.id_column, 1);  // chain_id's, as the header row names it
    const auto need = static_cast<std::size_t>(std::max({bounds, names_at, id_at}));
    if (f.size() < need)
        throw bad_line{"the line has " + std::to_string(f.size()) + " fields, fewer than the " + std::to_string(need) +
                       " its chain_id, " + set + "_dbounds and " + set + "_dnames columns need"};
    take_id(f[static_cast<std::size_t>(id_at - 1)], c);
    const std::string_view b = f[static_cast<std::size_t>(bounds - 1)], n = f[static_cast<std::size_t>(names_at - 1)];
    if (b.empty() != n.empty())
        throw bad_line{std::string("the ") + set + "_dbounds " + formats::quoted(b) + " and " + set + "_dnames " +
                       formats::quoted(n) + " disagree: one is empty"};
    if (b.empty()) return;  // no domain
    const auto pieces = [](std::string_view t) {
        std::vector<std::string_view> out;
        for (std::size_t at = 0; at <= t.size();) {
            const std::size_t bar = std::min(t.find('|', at), t.size());
            out.push_back(t.substr(at, bar - at));
            at = bar + 1;
        }
        return out;
    };
    const std::vector<std::string_view> bs = pieces(b), ns = pieces(n);
    if (bs.size() != ns.size())
        throw bad_line{std::string("the ") + std::to_string(bs.size()) + " bounds of " + set + "_dbounds and the " +
                       std::to_string(ns.size()) + " names of " + set + "_dnames disagree"};
    std::vector<std::string_view> order;  // each domain's name, as first written
    named_chains chains;
    for (std::size_t k = 0; k < bs.size(); ++k) {
        if (ns[k].empty()) throw bad_line{"bound " + formats::quoted(bs[k]) + " has an empty domain name"};
        const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), ns[k]) - order.begin());
        if (at == order.size()) {
            order.push_back(ns[k]);
            c.domains.emplace_back().id = formats::numbered_id(c.id, static_cast<int>(order.size()));
        }
        domain_loc& d = c.domains[at];
        if (bs[k].empty()) throw bad_line{"domain " + d.id + " has an empty bound"};
        read_segment(bs[k], d, chains);
    }
    c.long_chain = std::move(chains.long_chain);
}

void read_merizo_domains(const std::vector<std::string_view>& f, chopping_chain& c) {
    check_fields(f, 7, 7, "7 of Merizo's name ndom nres conf plddt n chopping");
    take_id(f[0], c);
    const int ndom = count_field(f[1], "domain count");
    c.nres = count_field(f[2], "residue count");
    if (!is_number(f[3])) throw bad_line{"the confidence " + formats::quoted(f[3]) + " is not a number"};
    if (!is_number(f[4])) throw bad_line{"the pLDDT " + formats::quoted(f[4]) + " is not a number"};
    count_field(f[5], "sixth field");
    named_chains names;
    c.domains = read_domains(f[6], c.id, ',', '_', names);
    c.long_chain = std::move(names.long_chain);
    check_count(ndom, c.domains.size());
}

// A .idx map: the runs of one domain over residues whose numbers follow on (or repeat,
// with insertion codes) are its segments; domain 0 is none. Domains are numbered in the
// order they first come.
void read_residue_map(std::string_view line, chopping_chain& c, const chopping_options& options) {
    c.id = formats::shown_id(options.chain_id);
    if (options.chain_id.empty())
        throw bad_line{"a Merizo residue map names no chain: read it from a file, whose name gives the chain"};
    check_id(options.chain_id, "chain id");
    std::vector<int> domain_of;  // the map's domain number of each of c.domains
    brookn last;
    int last_domain = -1;
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t comma = std::min(line.find(',', at), line.size());
        const std::string_view pair = line.substr(at, comma - at);
        brookn r;
        std::string why;
        int d = 0;
        if (!residue_pair(pair, r, d, why))
            throw bad_line{(why.empty() ? "" : why + ": ") + formats::quoted(pair) +
                           " is not a residue:domain pair (\"52:1\", the residue with an optional insertion code)"};
        r.cid = ' ';
        if (last_domain >= 0 && (r.n < last.n || (r.n == last.n && r.in <= last.in)))
            throw bad_line{"residue " + formats::quoted(pair.substr(0, pair.find(':'))) + " comes after residue " +
                           chopping_text(last) + ": a residue map runs in residue order, each residue once"};
        const bool follows =
            last_domain == d && (r.n == last.n || (last.n < std::numeric_limits<int>::max() && r.n == last.n + 1));
        if (d != 0 && follows) {
            c.domains[static_cast<std::size_t>(std::find(domain_of.begin(), domain_of.end(), d) - domain_of.begin())]
                .end.back() = r;
        } else if (d != 0) {
            auto k = static_cast<std::size_t>(std::find(domain_of.begin(), domain_of.end(), d) - domain_of.begin());
            if (k == domain_of.size()) {
                domain_of.push_back(d);
                c.domains.emplace_back().id = formats::numbered_id(c.id, static_cast<int>(domain_of.size()));
            }
            append_range(c.domains[k], r, r);
        }
        last = r;
        last_domain = d;
        at = comma + 1;
    }
}

// ---- one-domain-a-row tables ----

// One domain row of a one-domain-a-row table (ted-domains, cath-b, ecod, af-domain-ids).
struct row {
    std::string chain;  // empty when the row gave none (error set)
    int line = 0;
    std::optional<domain_loc> domain;  // nothing for a NULL range or a level not taken
    int number = 0;                    // the domain's number in its chain where the table counts (ted-domains), else 0
    std::string error;                 // "line N: ..."
    std::string long_chain;            // as chopping_chain's; the rows of a chain must agree on it
};

void read_af_domain_id(const std::vector<std::string_view>& f, row& r) {
    if (f.size() != 1)
        throw bad_line{"the line has " + std::to_string(f.size()) + " fields, not the one of a domain id"};
    const std::string_view id = f[0];
    const std::size_t slash = id.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == id.size())
        throw bad_line{"the domain id " + formats::quoted(id) + " is not <chain id>/<chopping> (\"A0A029HQ60/1-193\")"};
    r.chain = std::string(id.substr(0, slash));
    named_chains chains;
    r.domain = read_domain(id.substr(slash + 1), std::string(id), '_', chains);
    r.long_chain = std::move(chains.long_chain);
}

bool level_taken(std::string_view level, const chopping_options& options) {
    if (level == "high") return options.high;
    if (level == "medium" || level == "med") return options.medium;
    if (level == "low") return options.low;
    throw bad_line{"the consensus level " + formats::quoted(level) + " is not high, medium, med or low"};
}

void read_ted_domain(const std::vector<std::string_view>& f, row& r, const chopping_options& options) {
    if (f.size() < 4) throw bad_line{"the line has " + std::to_string(f.size()) + " fields, fewer than 4"};
    std::string_view chain;
    if (!ted_domain_id(f[0], chain, r.number) || r.number < 1)
        throw bad_line{"the domain id " + formats::quoted(f[0]) + " is not <chain id>_TEDnn or <chain id>_nn"};
    r.chain = std::string(chain);
    const bool taken = level_taken(f[2], options);
    if (is_null(f[3])) throw bad_line{"domain " + std::string(f[0]) + " has no chopping"};
    named_chains chains;
    domain_loc d = read_domain(f[3], std::string(f[0]), '_', chains);
    r.long_chain = std::move(chains.long_chain);
    if (taken) r.domain = std::move(d);
}

void read_cath_b(const std::vector<std::string_view>& f, row& r) {
    if (f.size() != 4)
        throw bad_line{"the line has " + std::to_string(f.size()) +
                       " fields, not the 4 of domain version class ranges"};
    const std::string_view id = f[0];
    int n = 0;
    if (id.size() < 7 || !to_count(id.substr(id.size() - 2), n))
        throw bad_line{"the domain id " + formats::quoted(id) + " is not a chain name and a two-digit domain number"};
    r.chain = std::string(id.substr(0, id.size() - 2));
    named_chains chains;
    r.domain = read_domain(f[3], std::string(id), ',', chains);
    r.long_chain = std::move(chains.long_chain);
}

void read_ecod(const std::vector<std::string_view>& f, row& r) {
    if (f.size() < 8)
        throw bad_line{
            "the line has " + std::to_string(f.size()) +
            " fields, fewer than the 8 of uid ecod_domain_id manual_rep t_id pdb chain pdb_range seqid_range"};
    const std::string_view id = f[1], pdb = f[4], chain = f[5];
    if (id.empty()) throw bad_line{"the ECOD domain id is empty"};
    if (!pdb.empty()) {
        if (chain.empty()) throw bad_line{"domain " + std::string(id) + " has a PDB code but no chain"};
        r.chain = std::string(pdb) + std::string(chain);
    } else {
        const std::size_t nd = id.rfind("_nD");
        if (nd == std::string_view::npos || nd == 0 || nd + 3 == id.size() ||
            !std::all_of(id.begin() + static_cast<std::ptrdiff_t>(nd + 3), id.end(), is_digit))
            throw bad_line{"domain " + formats::quoted(id) +
                           " has neither a PDB code and chain nor a model id ending in _nD<k>"};
        r.chain = std::string(id.substr(0, nd));
    }
    if (is_null(f[6])) throw bad_line{"domain " + std::string(id) + " has no pdb_range"};
    named_chains chains;
    r.domain = read_domain(f[6], std::string(id), ',', chains);
    r.long_chain = std::move(chains.long_chain);
}

// Appends line, numbered number, to the lines of text that begin at line first and end at
// line last: numbers gets each line's number once one does not follow on from the last.
void append_numbered_line(std::string& text, std::vector<int>& numbers, int first, int last, int number,
                          std::string_view line) {
    if (numbers.empty() && number != last + 1) {
        const auto count = 1 + std::count(text.begin(), text.end(), '\n');
        for (int k = 0; k < count; ++k) numbers.push_back(first + k);
    }
    if (!numbers.empty()) numbers.push_back(number);
    text += '\n';
    text += line;
}

}  // namespace chop
}  // namespace

std::string_view chopping_format_name(chopping_format f) {
    switch (f) {
        case chopping_format::ted: return "ted";
        case chopping_format::ted_consensus: return "ted-consensus";
        case chopping_format::ted_domains: return "ted-domains";
        case chopping_format::cath_b: return "cath-b";
        case chopping_format::ecod: return "ecod";
        case chopping_format::merizo_benchmark: return "merizo-benchmark";
        case chopping_format::chainsaw_benchmark: return "chainsaw-benchmark";
        case chopping_format::merizo: return "merizo";
        case chopping_format::af_domain_ids: return "af-domain-ids";
        case chopping_format::generic: return "generic";
    }
    return "";
}

std::optional<chopping_format> chopping_format_named(std::string_view name) {
    for (std::size_t k = 0; k < chopping_format_count; ++k)
        if (chopping_format_name(static_cast<chopping_format>(k)) == name) return static_cast<chopping_format>(k);
    return std::nullopt;
}

std::string chopping_format_names() {
    std::string out;
    for (std::size_t k = 0; k < chopping_format_count; ++k) {
        if (k > 0) out += k + 1 == chopping_format_count ? " or " : ", ";
        out += chopping_format_name(static_cast<chopping_format>(k));
    }
    return out;
}

bool chopping_format_per_row(chopping_format f) {
    return f == chopping_format::ted_domains || f == chopping_format::cath_b || f == chopping_format::ecod ||
           f == chopping_format::af_domain_ids;
}

std::optional<chopping_format> detect_chopping_format(std::span<const std::string_view> first_lines) {
    std::optional<chopping_format> found;
    for (std::size_t k = 0; k < first_lines.size(); ++k) {
        std::string_view line = chop::without_cr(k == 0 ? without_bom(first_lines[k]) : first_lines[k]);
        if (std::optional<chopping_format> h = chop::header_format(line)) return h;
        if (chop::skipped(line)) continue;
        const bool tabs = line.find('\t') != std::string_view::npos;
        const std::vector<std::string_view> fields = chop::split_fields(line);
        std::optional<chopping_format> s = chop::shape_format(fields, tabs);
        if (!s && fields.size() == 1 && line.find(',') != std::string_view::npos) s = chop::comma_shape(line);
        if (!s || (found && *found != *s)) return std::nullopt;
        found = s;
    }
    return found;
}

chopping_parse parse_chopping(std::string_view text, std::string_view chain_id, char domain_separator,
                              char segment_separator) {
    // Nothing is thrown for bad text: the reason is in p.error and the domains are empty. A null
    // text gives no domains and no error, so a caller must look at error to tell the two apart.
    chopping_parse p;
    try {
        chop::named_chains chains;
        p.domains = chop::read_domains(text, chain_id, domain_separator, segment_separator, chains);
        p.long_chain = std::move(chains.long_chain);
    } catch (const chop::bad_line& e) {
        p.domains.clear();
        p.error = e.what;
    }
    return p;
}

chopping_parse parse_chopping_domain(std::string_view text, std::string id, char segment_separator) {
    chopping_parse p;
    // Tested here because read_domain() does not know the null words and would report them as a
    // bad segment.
    if (chop::is_null(text)) return p;
    try {
        chop::named_chains chains;
        p.domains.push_back(chop::read_domain(text, std::move(id), segment_separator, chains));
        p.long_chain = std::move(chains.long_chain);
    } catch (const chop::bad_line& e) {
        p.error = e.what;
    }
    return p;
}

std::optional<domain_overlap> find_domain_overlap(std::span<const domain_loc> domains, residue_order order,
                                                  std::span<const segment_ref> skip) {
    struct piece {
        brookn lo, hi;
        std::size_t domain, segment;
        bool at_end;
    };
    // Positions are of one numbering, whatever the chain: they compare as numbers alone.
    const bool positions = order == residue_order::positions;
    const auto before = [positions](const brookn& a, const brookn& b) {
        return positions ? a.n < b.n : chop::before(a, b);
    };
    const auto same_run = [positions](const brookn& a, const brookn& b) { return positions || a.cid == b.cid; };
    std::size_t count = 0;
    for (const domain_loc& d : domains) count += std::min(d.start.size(), d.end.size());
    if (count < 2) return std::nullopt;  // one piece overlaps nothing
    std::vector<piece> pieces;
    pieces.reserve(count);
    for (std::size_t k = 0; k < domains.size(); ++k)
        for (std::size_t s = 0; s < domains[k].start.size() && s < domains[k].end.size(); ++s) {
            const segment_ref at{static_cast<int>(k), static_cast<int>(s)};
            if (std::find(skip.begin(), skip.end(), at) != skip.end()) continue;
            brookn lo = domains[k].start[s], hi = domains[k].end[s];
            const bool swapped = before(hi, lo);  // 52B-52A: the same residues as 52A-52B
            if (swapped) std::swap(lo, hi);
            pieces.push_back({lo, hi, k, s, swapped});
        }
    std::sort(pieces.begin(), pieces.end(), [&](const piece& a, const piece& b) { return before(a.lo, b.lo); });
    // Swept in residue order, a piece overlaps the pieces before it exactly when it
    // starts before the furthest end of its chain so far.
    const piece* reach = nullptr;
    for (const piece& p : pieces) {
        if (reach && same_run(reach->hi, p.lo) && !before(reach->hi, p.lo))
            return domain_overlap{std::min(reach->domain, p.domain), std::max(reach->domain, p.domain), p.domain,
                                  p.segment, p.at_end};
        if (!reach || !same_run(reach->hi, p.lo) || before(reach->hi, p.hi)) reach = &p;
    }
    return std::nullopt;
}

std::string domain_overlap_text(std::span<const domain_loc> as_written, const domain_overlap& o) {
    const domain_loc& holder = as_written[o.domain];
    const std::string r = chopping_text(o.at_end ? holder.end[o.segment] : holder.start[o.segment]);
    if (o.first == o.second) return "domain " + holder.id + " holds residue " + r + " twice";
    return "domains " + as_written[o.first].id + " and " + as_written[o.second].id + " both hold residue " + r;
}

std::string chopping_overlap(std::span<const domain_loc> domains) {
    const std::optional<domain_overlap> o = find_domain_overlap(domains);
    return o ? domain_overlap_text(domains, *o) : "";
}

std::string chopping_line_error(int line, const std::string& what) { return chop::line_error(line, what); }

std::string overlap_by_number(std::string overlap) {
    return overlap + " (judged by residue number and insertion code: the chain's numbering was not at hand)";
}

std::string chain_comes_back(std::string_view id, int line, int earlier, bool right_after) {
    if (right_after)
        return chop::line_error(line, "chain " + std::string(id) +
                                          " is given again, no other chain between (its "
                                          "first line is line " +
                                          std::to_string(earlier) + "): a chain is one line of this table");
    return chop::line_error(line, "chain " + std::string(id) +
                                      " comes back after other chains (its first line is line " +
                                      std::to_string(earlier) + "): a chain's lines stand together");
}

std::uint64_t finished_chains::key_of(std::string_view id) {
    const std::uint64_t h = std::hash<std::string_view>{}(id);
    return h == 0 ? 1 : h;
}

const std::pair<std::uint64_t, int>* finished_chains::generation::slot(std::uint64_t h) const {
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    // The hash's high bits pick the slot: std::hash of a string mixes them all.
    for (std::size_t i = static_cast<std::size_t>(h >> 20) & mask;; i = (i + 1) & mask)
        if (slots[i].first == h || slots[i].first == 0) return &slots[i];
}

std::pair<std::uint64_t, int>* finished_chains::generation::slot(std::uint64_t h) {
    return const_cast<std::pair<std::uint64_t, int>*>(std::as_const(*this).slot(h));
}

std::optional<int> finished_chains::find_key(std::uint64_t h) const {
    for (const generation* g : {&current_, &previous_})
        if (const auto* s = g->slot(h); s && s->first == h) return s->second;
    return std::nullopt;
}

std::optional<int> finished_chains::find(std::string_view id) const { return find_key(key_of(id)); }

void finished_chains::prefetch(std::uint64_t h) const {
    for (const generation* g : {&current_, &previous_})
        if (!g->slots.empty()) __builtin_prefetch(&g->slots[static_cast<std::size_t>(h >> 20) & (g->slots.size() - 1)]);
}

void finished_chains::add_key(std::uint64_t h, int first_line) {
    if (current_.size >= chains_remembered) {
        // The older generation's slots, emptied, take the next: a table a whole
        // generation filled is not grown again from nothing.
        std::swap(previous_, current_);
        std::fill(current_.slots.begin(), current_.slots.end(), std::pair<std::uint64_t, int>{0, 0});
        current_.size = 0;
    }
    if (2 * (current_.size + 1) > current_.slots.size()) {
        // Eight times as many slots, up to a generation's: every chain added to a grown
        // table is added again, and most of those adds miss the cache.
        generation grown;
        grown.slots.assign(std::clamp<std::size_t>(8 * current_.slots.size(), 64, 2 * chains_remembered), {0, 0});
        for (const auto& s : current_.slots)
            if (s.first != 0) *grown.slot(s.first) = s;
        grown.size = current_.size;
        current_ = std::move(grown);
    }
    auto* s = current_.slot(h);
    if (s->first == 0) ++current_.size;
    *s = {h, first_line};
}

void finished_chains::add(std::string_view id, int first_line) { add_key(key_of(id), first_line); }

std::optional<int> finished_chains::find_or_add(std::string_view id, int first_line) {
    return find_or_add(key_of(id), first_line);
}

std::optional<int> finished_chains::find_or_add(std::uint64_t key, int first_line) {
    if (const std::optional<int> before = find_key(key)) return before;
    add_key(key, first_line);
    return std::nullopt;
}

std::string chopping_options_error(const chopping_options& options) {
    if (options.numbers_from && *options.numbers_from != 0 && *options.numbers_from != 1)
        return "residue numbers count from 0 or 1, not " + std::to_string(*options.numbers_from);
    if (options.format != chopping_format::generic) return "";
    if (options.field_separator != 0 && options.field_separator != ',' && options.field_separator != '\t' &&
        options.field_separator != ' ')
        return "the field separator " + chop::quoted(std::string_view(&options.field_separator, 1)) +
               " is not ',', a tab or ' ' (blanks)";
    if (options.field_separator != 0 &&
        (options.field_separator == options.domain_separator || options.field_separator == options.segment_separator))
        return "the field separator " + chop::quoted(std::string_view(&options.field_separator, 1)) +
               " is also a domain or segment separator";
    if (options.id_column < 1) return "the id column " + std::to_string(options.id_column) + " is not 1 or more";
    if (options.chopping_column < 1)
        return "the chopping column " + std::to_string(options.chopping_column) + " is not 1 or more";
    if (options.id_column == options.chopping_column) return "the id and chopping columns are the same";
    if (options.domain_separator == options.segment_separator)
        return "the domain and segment separators are the same character";
    for (char c : {options.domain_separator, options.segment_separator})
        if (c == '-' || c == ':' || c == '\t' || chop::is_digit(c) || chop::is_letter(c) ||
            static_cast<unsigned char>(c) < 0x20)
            return "the separator " + chop::quoted(std::string_view(&c, 1)) +
                   " would be read as part of a range (a digit, letter, '-', ':' or a control character)";
    return "";
}

namespace {
namespace chop {

// Whether a table's first line that is not blank or a comment is a header row under
// options (see chopping_options::header); a chainsaw-benchmark header's columns are
// taken into options.
bool header_line(std::string_view line, chopping_options& options) {
    line = without_cr(without_bom(line));
    const std::optional<chopping_format> named = header_format(line);
    if (named == chopping_format::chainsaw_benchmark && options.format == chopping_format::chainsaw_benchmark) {
        const std::vector<std::string_view> f = split_fields(line, ',');
        const char* set = options.chainsaw_true ? "true" : "pred";
        options.bounds_column = column_named(f, std::string(set) + "_dbounds");
        options.names_column = column_named(f, std::string(set) + "_dnames");
        options.id_column = std::max(column_named(f, "chain_id"), 1);
    }
    if (options.header) return *options.header;
    if (named == options.format) return true;
    if (options.format != chopping_format::generic || !chopping_options_error(options).empty()) return false;
    // A generic header names its columns: a chopping field without a digit is a name.
    const std::vector<std::string_view> f = split_fields(line, options.field_separator);
    const auto column = static_cast<std::size_t>(std::max(options.chopping_column, 1) - 1);
    if (column >= f.size() || is_null(f[column])) return false;
    return std::none_of(f[column].begin(), f[column].end(), is_digit);
}

// The chain id a line of a table of options' format names (its first field; generic's
// id column), nothing for a blank or comment line; a header row gives its first field.
std::optional<std::string_view> line_chain_id(std::string_view line, const chopping_options& options) {
    const std::optional<std::string_view> first = line_id(line);
    if (!first) return first;
    switch (options.format) {
        case chopping_format::merizo:
            // A residue map is of the chain the file is.
            if (line.find('\t') == std::string_view::npos) return std::string_view(options.chain_id);
            return first;
        case chopping_format::merizo_benchmark:
        case chopping_format::chainsaw_benchmark:
        case chopping_format::generic: break;
        default: return first;
    }
    const std::vector<std::string_view> f = split_fields(without_cr(line), field_separator(options));
    const int id_column = options.format == chopping_format::merizo_benchmark ? 2 : options.id_column;
    const auto column = static_cast<std::size_t>(std::max(id_column, 1) - 1);
    return column < f.size() ? f[column] : std::string_view();
}

// c as a chain just made, but for the storage it holds, which reading its next line into
// it reuses (a ted line's domains are read into its records).
void clear_chain(chopping_chain& c, const chopping_options& options) {
    c.id.clear();
    c.nres.reset();
    c.line = 0;
    if (options.format != chopping_format::ted) c.domains.clear();
    c.error.clear();
    c.long_chain.clear();
}

// One line of a one-chain-a-line table (ted, ted-consensus, merizo-benchmark,
// chainsaw-benchmark, merizo, generic) read into c (clear_chain); false, c left as it
// was, for a line that holds no chain (blank, comment, header). f is the reader's, to
// split the line into.
bool read_line_into(std::string_view line, int number_of_line, const chopping_options& options,
                    std::vector<std::string_view>& f, chopping_chain& c) {
    line = without_cr(line);
    if (holds_none(line, options.format)) return false;
    split_fields(line, field_separator(options), f);
    clear_chain(c, options);
    c.line = number_of_line;
    if (!f.empty()) formats::set_shown_id(c.id, f[0]);
    // Formats whose id is not the first field, or is none, read it themselves.
    const bool own_id =
        options.format == chopping_format::generic || options.format == chopping_format::merizo_benchmark ||
        options.format == chopping_format::chainsaw_benchmark || options.format == chopping_format::merizo;
    try {
        if (!own_id && !f.empty()) check_id(f[0], "chain id");
        if (own_id) {
            if (std::string why = chopping_options_error(options); !why.empty()) throw bad_line{why};
            c.id.clear();
            if (options.format == chopping_format::generic)
                read_generic(f, c, options);
            else if (options.format == chopping_format::merizo_benchmark)
                read_merizo_benchmark(f, c);
            else if (options.format == chopping_format::chainsaw_benchmark)
                read_chainsaw(f, c, options);
            else if (line.find('\t') != std::string_view::npos)
                read_merizo_domains(f, c);
            else
                read_residue_map(line, c, options);
            if (options.format != chopping_format::generic) check_overlaps(c.domains, options);
        } else if (c.id.empty()) {
            throw bad_line{"the chain id is empty"};
        } else if (options.format == chopping_format::ted) {
            read_ted(f, c, options);
        } else {
            read_consensus(f, c, options);
        }
        shift_numbers(c.domains, options);
    } catch (const bad_line& e) {
        if (c.id.empty() && !f.empty()) formats::set_shown_id(c.id, f[0]);
        c.domains.clear();
        c.long_chain.clear();
        c.error = line_error(number_of_line, e.what);
    }
    return true;
}

std::optional<chopping_chain> read_line(std::string_view line, int number_of_line, const chopping_options& options,
                                        std::vector<std::string_view>& f) {
    chopping_chain c;
    if (!read_line_into(line, number_of_line, options, f, c)) return std::nullopt;
    return c;
}

// The lines of lines (numbered as read_lines says) that hold a chain's data.
std::vector<numbered_line> data_lines(std::string_view lines, int number_of_first, const chopping_options& options,
                                      std::span<const int> numbers) {
    std::vector<numbered_line> data;
    for (std::size_t pos = 0, k = 0;; ++k) {
        const std::size_t nl = lines.find('\n', pos);
        const std::string_view line = lines.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        const int number = k < numbers.size() ? numbers[k] : number_of_first + static_cast<int>(k);
        if (!holds_none(without_cr(line), options.format)) data.push_back({line, number});
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return data;
}

// The lines of one chain of a ted table, as line_grouper gathers them: one line, or the
// consecutive lines of one id, merged into a chain (an error names the first line that
// breaks it). numbers, when not empty, gives the number of each line
// of the text; else they follow on from number_of_first.
std::optional<chopping_chain> read_lines(std::string_view lines, int number_of_first, const chopping_options& options,
                                         std::span<const int> numbers, std::vector<std::string_view>& fields) {
    if (lines.find('\n') == std::string_view::npos) return read_line(lines, number_of_first, options, fields);
    const std::vector<numbered_line> data = data_lines(lines, number_of_first, options, numbers);
    if (data.empty()) return std::nullopt;
    if (data.size() == 1) return read_line(data[0].text, data[0].number, options, fields);
    chopping_chain c = read_ted_lines(data, options);
    try {
        shift_numbers(c.domains, options);
    } catch (const bad_line& e) {
        c.domains.clear();
        c.long_chain.clear();
        c.error = line_error(c.line, e.what);
    }
    return c;
}

// Lines of one chain (ted's consecutive lines of one id), gathered by first fields.
struct lines_run {
    std::string text;                    // the lines, '\n' between them
    int line = 0;                        // 1-based number of the first
    std::vector<int> numbers;            // each line's number, where they do not follow on from line
    std::size_t id_at = 0, id_size = 0;  // the id, in text
    bool several = false;                // more than one line
    std::string_view id() const { return std::string_view(text).substr(id_at, id_size); }
};

// Gathers the consecutive lines of a ted table whose first fields (ids) are the same; it
// looks at nothing else of a line. add() gives the lines a line ends (those before it);
// finish() the last ones; each is valid until the next call, its buffers kept for the
// next run. A line joins the one before only if its number follows on; blank and
// comment lines are passed over and dropped, and a line whose id is empty joins none.
class line_grouper {
public:
    const lines_run* add(std::string_view line, int number_of_line) {
        const std::optional<std::string_view> id = line_id(line);
        const bool follows = open_ && static_cast<long long>(number_of_line) == static_cast<long long>(last_line_) + 1;
        if (!id) {
            if (follows) last_line_ = number_of_line;  // the run goes on past it
            return nullptr;
        }
        if (follows && run_.id_size > 0 && *id == run_.id()) {
            append_numbered_line(run_.text, run_.numbers, run_.line, text_last_, number_of_line, line);
            run_.several = true;
            last_line_ = text_last_ = number_of_line;
            return nullptr;
        }
        const bool had = open_;
        std::swap(run_, done_);
        run_.text.assign(line);
        run_.line = number_of_line;
        run_.numbers.clear();
        run_.id_at = static_cast<std::size_t>(id->data() - line.data());
        run_.id_size = id->size();
        run_.several = false;
        open_ = true;
        last_line_ = text_last_ = number_of_line;
        return had ? &done_ : nullptr;
    }
    // The lines after the last one given, up to last_number, were blank or comment
    // lines: as if add() had been given each.
    void passed_over(int last_number) {
        if (open_ && last_number > last_line_) last_line_ = last_number;
    }
    const lines_run* finish() {
        if (!open_) return nullptr;
        open_ = false;
        std::swap(run_, done_);
        return &done_;
    }

private:
    lines_run run_;   // the lines gathered, while open_
    lines_run done_;  // the run add() or finish() gave last
    bool open_ = false;
    int last_line_ = 0;  // the last line looked at, blank or not
    int text_last_ = 0;  // the last line of run_'s text
};

// One domain row of a one-domain-a-row table; nothing for a line that holds none.
std::optional<row> read_row(std::string_view line, int number_of_line, const chopping_options& options) {
    line = without_cr(line);
    if (holds_none(line, options.format)) return std::nullopt;
    const std::vector<std::string_view> f = split_fields(line);
    row r;
    r.line = number_of_line;
    try {
        if (options.format == chopping_format::ted_domains)
            read_ted_domain(f, r, options);
        else if (options.format == chopping_format::cath_b)
            read_cath_b(f, r);
        else if (options.format == chopping_format::af_domain_ids)
            read_af_domain_id(f, r);
        else
            read_ecod(f, r);
        check_id(r.chain, "chain id");
        if (r.domain) check_id(r.domain->id, "domain id");
        if (r.domain) {
            std::vector<domain_loc> one(1, std::move(*r.domain));
            shift_numbers(one, options);
            r.domain = std::move(one.front());
        }
    } catch (const bad_line& e) {
        r.chain = formats::shown_id(r.chain);
        r.domain.reset();
        r.error = line_error(number_of_line, e.what);
    }
    return r;
}

// Joins the rows of a one-domain-a-row table into chains, holding one chain at a time:
// add() gives the chains a row finishes (the chain before it, and a row that names no
// chain as its own error record, after the chain around it, which goes on); finish()
// gives the last chain and such records. A chain that had a bad row is an error (its
// first), with no domains; so is a chain whose rows come back after another chain's
// (its later rows, as a chain of their own): the grouper keeps the name of every chain
// it has finished.
class row_grouper {
public:
    std::vector<chopping_chain> add(row r, const chopping_options& options) {
        std::vector<chopping_chain> out;
        // A row that names no chain is an error of its own, and does not end the chain
        // around it (whose later rows would come back as a chain apart): it is given
        // after that chain, in the order of first lines.
        if (r.chain.empty()) {
            chopping_chain c;
            c.line = r.line;
            c.error = std::move(r.error);
            if (current_)
                held_.push_back(std::move(c));
            else
                out.push_back(std::move(c));
            return out;
        }
        if (current_ && current_->id != r.chain) out = finish(options);
        if (!current_) {
            current_.emplace();
            current_->id = r.chain;
            current_->line = r.line;
            last_number_ = 0;
        }
        chopping_chain& c = *current_;
        // A row cut off from the rest of its chain (or a chain's rows out of order) would
        // screen part of a chain as if it were whole. Where the table counts a chain's
        // domains, a row of another number than the next tells it; else the chain's name
        // seen before another chain's rows.
        if (r.error.empty() && r.number > 0 && r.number != last_number_ + 1)
            r.error = line_error(r.line, "domain " + std::to_string(r.number) + " of chain " + r.chain +
                                             " does not follow on from " +
                                             (last_number_ == 0 ? std::string("the chain's start")
                                                                : "its domain " + std::to_string(last_number_)) +
                                             ": a chain's rows stand together, counted from 1");
        if (const std::optional<int> before = ended_.find(r.chain); r.error.empty() && c.line == r.line && before)
            r.error = chain_comes_back(r.chain, r.line, *before);
        if (c.line == r.line)
            c.long_chain = r.long_chain;
        else if (r.error.empty() && r.long_chain != c.long_chain)
            r.error =
                line_error(r.line, "the ranges of this row and of line " + std::to_string(c.line) + " of chain " +
                                       r.chain + " name different chains (" + formats::quoted(r.long_chain) + ", " +
                                       formats::quoted(c.long_chain) +
                                       "): a chain of more than one character must be the only chain of its ranges");
        last_number_ = r.number;
        if (c.error.empty() && !r.error.empty()) c.error = std::move(r.error);
        if (r.domain) c.domains.push_back(std::move(*r.domain));
        return out;
    }

    std::vector<chopping_chain> finish(const chopping_options& options) {
        std::vector<chopping_chain> out;
        if (!current_) return out;
        chopping_chain& c = out.emplace_back(std::move(*current_));
        current_.reset();
        ended_.add(c.id, c.line);
        if (c.error.empty() && options.check_overlaps) {
            std::string o = chopping_overlap(c.domains);
            // The overlap is the chain's, told at its first line.
            if (!o.empty()) c.error = line_error(c.line, overlap_by_number(std::move(o)));
        }
        if (!c.error.empty()) c.domains.clear();
        for (chopping_chain& h : held_) out.push_back(std::move(h));
        held_.clear();
        return out;
    }

private:
    std::optional<chopping_chain> current_;
    int last_number_ = 0;
    finished_chains ended_;
    std::vector<chopping_chain> held_;  // rows without a chain amid the current chain's
};

// Where a reader puts the chains it reads: after the first count of chains, into the
// records chains holds past them (a block's before, whose storage is reused), or new ones.
struct chain_slots {
    std::vector<chopping_chain>& chains;
    std::size_t count = 0;
    // The record the next chain is read into; it is one of the chains once kept.
    chopping_chain& next() { return count < chains.size() ? chains[count] : chains.emplace_back(); }
    void keep() { ++count; }
    void give(chopping_chain&& c) {
        next() = std::move(c);
        keep();
    }
};

// The lines of a table of a known format, its header row dropped, read into chains as
// chopping_stream tells.
class table_reader {
public:
    // keys, when given, gets the key (finished_chains::key_of) each chain of a
    // one-chain-a-line table is known by, 0 for one without an id.
    explicit table_reader(const chopping_options& options, std::vector<std::uint64_t>* keys = nullptr)
        : options_(options), keys_(keys) {}

    // The chains line ends, given to out.
    void add(std::string_view line, int number_of_line, chain_slots& out) {
        if (per_row(options_.format)) {
            if (std::optional<row> r = read_row(line, number_of_line, options_))
                hold(grouper_.add(std::move(*r), options_), out);
        } else if (options_.format == chopping_format::ted) {
            if (const lines_run* run = lines_.add(line, number_of_line)) read_run(*run, out);
        } else {
            const std::uint64_t key = seen(line, number_of_line);
            if (read_line_into(line, number_of_line, options_, fields_, out.next())) told(key, out);
        }
    }

    void passed_over(int last_number) { lines_.passed_over(last_number); }

    // The chains held at the table's end, given to out.
    void finish(chain_slots& out) {
        hold(grouper_.finish(options_), out);
        for (chopping_chain& c : window_) out.give(std::move(c));
        window_.clear();
        window_domains_ = 0;
        if (const lines_run* run = lines_.finish()) read_run(*run, out);
    }

private:
    void read_run(const lines_run& run, chain_slots& out) {
        const std::string_view text = run.text;
        const std::uint64_t key = seen_id(run.id(), run.line);  // a ted line's chain id is its first field
        // One line is read in place, into the record it is given.
        if (!run.several) {
            if (read_line_into(text, run.line, options_, fields_, out.next())) told(key, out);
            return;
        }
        if (std::optional<chopping_chain> c = read_lines(text, run.line, options_, run.numbers, fields_)) {
            out.next() = std::move(*c);
            told(key, out);
        }
    }

    // The key of the chain id a one-chain-a-line table's line names (0: none), whose first
    // line, if the table named it before, is left in earlier_; the id is remembered else.
    // By the line alone, as the chain's id field gives it.
    std::uint64_t seen(std::string_view first_line, int number) {
        const std::optional<std::string_view> id = line_chain_id(first_line, options_);
        return seen_id(id.value_or(std::string_view()), number);
    }
    std::uint64_t seen_id(std::string_view id, int number) {
        earlier_.reset();
        if (id.empty()) return 0;
        right_after_ = id == last_id_;
        last_id_.assign(id);
        const std::uint64_t key = finished_chains::key_of(id);
        earlier_ = lines_seen_.find_or_add(key, number);
        return key;
    }

    // out.next(), a chain just read, of key, kept.
    void told(std::uint64_t key, chain_slots& out) {
        chopping_chain& c = out.next();
        if (keys_) keys_->push_back(key);
        if (earlier_) {
            c.error = chain_comes_back(c.id, c.line, *earlier_, right_after_);
            c.domains.clear();
            c.long_chain.clear();
        }
        out.keep();
    }

    void hold(std::vector<chopping_chain> chains, chain_slots& out) {
        for (chopping_chain& c : chains) {
            // Rows of a chain held back: the chain is one error, where it first stood.
            const auto earlier = c.id.empty() ? window_.end()
                                              : std::find_if(window_.begin(), window_.end(),
                                                             [&](const chopping_chain& h) { return h.id == c.id; });
            if (earlier != window_.end()) {
                window_domains_ -= earlier->domains.size();
                earlier->domains.clear();
                earlier->long_chain.clear();
                earlier->error = chain_comes_back(c.id, c.line, earlier->line);
                continue;
            }
            window_domains_ += c.domains.size();
            window_.push_back(std::move(c));
        }
        // Bounded in domains as in chains: a chain of a table may hold thousands of rows.
        constexpr std::size_t domains_held = 1u << 16;
        while (!window_.empty() && (window_.size() > chopping_stream::chains_held || window_domains_ > domains_held)) {
            window_domains_ -= window_.front().domains.size();
            out.give(std::move(window_.front()));
            window_.pop_front();
        }
    }

    chopping_options options_;
    std::vector<std::uint64_t>* keys_;
    std::optional<int> earlier_;            // the first line of the chain being told, if it came before
    std::vector<std::string_view> fields_;  // of the line being read
    row_grouper grouper_;
    line_grouper lines_;
    finished_chains lines_seen_;  // one-chain-a-line tables
    std::string last_id_;         // of the one-chain-a-line chain before, to tell one given again at once
    bool right_after_ = false;
    std::deque<chopping_chain> window_;  // one-domain-a-row tables: finished, held back
    std::size_t window_domains_ = 0;
};

// Lines looked at to tell a table's format: a header row is first, and a few data lines
// agree on a shape.
constexpr std::size_t lines_to_recognise = 20;

// Not a blank or comment line.
bool data_line(std::string_view line) { return line_id(line).has_value(); }

// The format more than half of the lines have alone, for a table whose first lines hold
// a malformed one.
std::optional<chopping_format> most_lines_format(std::span<const std::string_view> lines) {
    std::size_t data = 0;
    std::array<std::size_t, chopping_format_count> votes{};
    for (const std::string_view line : lines) {
        if (!data_line(line)) continue;
        ++data;
        if (const auto f = detect_chopping_format(std::span(&line, 1))) ++votes[static_cast<std::size_t>(*f)];
    }
    for (std::size_t f = 0; f < votes.size(); ++f)
        if (2 * votes[f] > data) return static_cast<chopping_format>(f);
    return std::nullopt;
}

}  // namespace chop
}  // namespace

struct chopping_stream::state {
    struct held_line {
        std::string text;
        int number = 0;
    };
    chopping_options options;
    std::string name;
    bool recognising = false;
    std::vector<held_line> held;               // while recognising: the data lines so far
    bool header_seen = false;                  // the first data line, a header row or not
    std::optional<chop::table_reader> reader;  // reading whole
    // cutting into blocks
    chopping_block block;
    int block_last = 0;  // the number of the block's last line
    int seen = 0;        // the number of the last line given to cut
    std::size_t block_bytes = 0;
    bool full = false;                      // the block holds block_bytes: it ends where its chain does
    std::optional<std::string> full_chain;  // the chain of the lines since it filled
    // A one-domain-a-row table is cut only where no chain of the runs of rows just before
    // the cut comes back in those just after it, so that a chain whose rows come back
    // within chains_held chains is one record at its first place, as read whole. Runs
    // outnumber the chains they make, so twice as many are looked at.
    static constexpr std::size_t runs_looked_at = 2 * chopping_stream::chains_held;
    struct pending_cut {
        std::size_t text_size = 0;               // the block's text before the cut
        std::size_t lines = 0;                   // and its lines
        int line = 0;                            // the number of the line after it
        std::unordered_set<std::string> before;  // the chains of the runs before it
        std::size_t runs_after = 0;
        std::string last_after;  // the chain of the last run after it
    };
    std::optional<pending_cut> pending;

    // The format, from the lines held, which are then given again as they came.
    template <class Give>
    void recognise(Give&& give, bool by_header = false) {
        recognising = false;
        std::vector<std::string_view> first;
        for (const held_line& l : held) first.push_back(l.text);
        if (held.empty() && !by_header) options.format = chopping_format::ted;  // no chain: any format reads none
        if (!held.empty() && !by_header) {
            std::optional<chopping_format> f = detect_chopping_format(first);
            if (!f) f = chop::most_lines_format(first);
            if (!f)
                throw read_error(name +
                                 ": not a chopping table of a known format by its first lines (name the format: " +
                                 chopping_format_names() + ")");
            options.format = *f;
        }
        std::vector<held_line> lines = std::move(held);
        held.clear();
        for (held_line& l : lines) give(l.text, l.number);
    }

    // While recognising, line is held (or dropped, a blank or comment line, which may
    // be a commented header row) until a header row or 20 data lines tell the format;
    // true when it is taken so.
    template <class Give>
    bool held_back(std::string_view line, int number, Give&& give) {
        if (!recognising) return false;
        const std::optional<chopping_format> header = chop::header_format(line);
        if (chop::data_line(line)) held.push_back({std::string(line), number});
        if (header) options.format = *header;
        if (header || held.size() >= chop::lines_to_recognise) recognise(give, header.has_value());
        return true;
    }

    // The table's header row, the first line that holds anything: true to drop it.
    bool header_row(std::string_view line) {
        if (header_seen || !chop::data_line(line)) return false;
        header_seen = true;
        return chop::header_line(line, options);
    }

    // The chain a line of a block belongs to, nothing for a line that does not tell
    // (no chain, a malformed row of a one-domain-a-row table).
    std::optional<std::string> chain_of(std::string_view line, int number) const {
        if (chop::per_row(options.format)) {
            std::optional<chop::row> r = chop::read_row(line, number, options);
            if (!r || r->chain.empty()) return std::nullopt;
            return std::move(r->chain);
        }
        const std::optional<std::string_view> id = chop::line_chain_id(line, options);
        if (!id) return std::nullopt;
        return std::string(*id);
    }

    std::optional<chopping_block> take_block() {
        if (block.text.empty() && block.line == 0) return std::nullopt;
        std::optional<chopping_block> done = std::move(block);
        block = chopping_block{};
        full = false;
        full_chain.reset();
        pending.reset();
        return done;
    }

    // The chains of the last runs_looked_at runs of rows of the block.
    std::unordered_set<std::string> chains_of_last_runs() const {
        std::unordered_set<std::string> chains;
        std::optional<std::string> last;
        std::size_t runs = 0;
        const std::string_view text = block.text;
        for (std::size_t end = text.size(); runs < runs_looked_at;) {
            const std::size_t nl = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
            const std::size_t start = nl == std::string_view::npos ? 0 : nl + 1;
            std::optional<std::string> chain = chain_of(text.substr(start, end - start), 0);
            if (chain && chain != last) {
                ++runs;
                chains.insert(*chain);
                last = std::move(chain);
            }
            if (start == 0) break;
            end = start - 1;
        }
        return chains;
    }

    // The block's lines before the pending cut, the rest staying in the block.
    chopping_block split_at_pending() {
        chopping_block done;
        done.line = block.line;
        done.text = block.text.substr(0, pending->text_size);
        block.text.erase(0, pending->text_size + 1);
        if (!block.numbers.empty()) {
            const auto cut = block.numbers.begin() + static_cast<std::ptrdiff_t>(pending->lines);
            done.numbers.assign(block.numbers.begin(), cut);
            block.numbers.erase(block.numbers.begin(), cut);
        }
        block.line = pending->line;
        full = block.text.size() >= block_bytes;
        full_chain = pending->last_after;
        pending.reset();
        return done;
    }

    // Where a full block of a one-domain-a-row table is cut, before line is added.
    void cut_rows(std::string_view line, int number, std::vector<chopping_block>& out) {
        std::optional<std::string> chain = chain_of(line, number);
        if (!chain) return;
        if (pending) {
            if (pending->before.count(*chain)) {
                pending.reset();  // a chain comes back: not here
                full_chain = std::move(chain);
            } else if (*chain != pending->last_after) {
                pending->last_after = *chain;
                if (++pending->runs_after > runs_looked_at) out.push_back(split_at_pending());
            }
        } else if (!full_chain) {
            full_chain = std::move(chain);
        } else if (*chain != *full_chain) {
            const auto lines = 1 + static_cast<std::size_t>(std::count(block.text.begin(), block.text.end(), '\n'));
            pending = pending_cut{block.text.size(), lines, number, chains_of_last_runs(), 1, *chain};
            if (pending->before.count(*chain)) {
                pending.reset();
                full_chain = std::move(chain);
            }
        }
    }

    void cut_line(std::string_view line, int number, std::vector<chopping_block>& out) {
        if (header_row(line)) return;
        if (!chop::data_line(line)) return;  // the gap in the numbers tells where it was
        if (full && chop::per_row(options.format)) {
            cut_rows(line, number, out);
            if (block.text.size() >= max_block_bytes) out.push_back(*take_block());
        } else if (full) {
            std::optional<std::string> chain = chain_of(line, number);
            if (chain && !full_chain)
                full_chain = std::move(chain);
            else if (chain && *chain != *full_chain)
                out.push_back(*take_block());
            else if (block.text.size() >= max_block_bytes)
                out.push_back(*take_block());
        }
        if (block.line == 0) {
            block.line = number;
            block.text.assign(line);
        } else {
            chop::append_numbered_line(block.text, block.numbers, block.line, block_last, number, line);
        }
        block_last = number;
        if (!full && block.text.size() >= block_bytes) {
            full = true;
            full_chain = chain_of(line, number);
        }
    }

    // lines (without the last line feed), numbered from first, at the block's end; the
    // number of the last.
    int append_lines(std::string_view lines, int first) {
        const int last = first + static_cast<int>(detail::count_byte(lines, '\n'));
        if (block.line == 0) {
            block.line = first;
            block.text.assign(lines);
        } else {
            block.text += '\n';
            block.text += lines;
        }
        block_last = last;
        return last;
    }

    // Whole lines of a one-chain-a-line table, the first numbered number, by the block:
    // the bytes up to the line that fills the block go in at once, blank and comment lines
    // among them (so that its lines follow on), and only the lines from there to the next
    // chain are cut one by one, as cut_line cuts them (which holds no blank or comment
    // line: a chain's lines amid millions of them stay one block of some kilobytes). The
    // number of the line after them.
    int cut_bulk(std::string_view text, int number, std::vector<chopping_block>& out) {
        for (std::size_t pos = 0; pos < text.size();) {
            if (!full) {
                pos = fill_block(text, pos, number);
                continue;
            }
            const std::size_t nl = std::min(text.find('\n', pos), text.size());
            cut_line(text.substr(pos, nl - pos), number++, out);
            pos = nl + 1;
        }
        return number;
    }

    // The lines of text from pos up to the one with which the block holds block_bytes, or
    // all of them; where the next line begins (past the text when none is left).
    std::size_t fill_block(std::string_view text, std::size_t pos, int& number) {
        const std::size_t have = block.text.size() + (block.line != 0 ? 1 : 0);
        const std::size_t need = block_bytes > have ? block_bytes - have : 0;
        std::size_t end = pos + need < text.size() ? std::min(text.find('\n', pos + need), text.size()) : text.size();
        // The last line feed of the text ends its last line: not a line of its own.
        const std::size_t past = end == text.size() && text.back() == '\n' ? end-- : end + 1;
        const std::string_view lines = text.substr(pos, end - pos);
        number = append_lines(lines, number) + 1;
        if (block.text.size() >= block_bytes) {
            full = true;
            const std::size_t start = lines.rfind('\n');
            full_chain = chain_of(lines.substr(start == std::string_view::npos ? 0 : start + 1), number - 1);
        }
        return past;
    }

    void add_line(std::string_view line, int number, std::vector<chopping_chain>& out) {
        if (header_row(line)) return;
        if (!reader) reader.emplace(options);
        // Held lines come without the blank and comment lines between them.
        reader->passed_over(number - 1);
        chop::chain_slots slots{out, out.size()};
        reader->add(line, number, slots);
        out.resize(slots.count);  // a record made for a line that held no chain
    }
};

chopping_stream::chopping_stream(chopping_options options, bool recognise, std::string name)
    : s_(std::make_unique<state>()) {
    s_->options = std::move(options);
    s_->recognising = recognise;
    s_->name = std::move(name);
}

chopping_stream::chopping_stream(chopping_stream&&) noexcept = default;
chopping_stream& chopping_stream::operator=(chopping_stream&&) noexcept = default;
chopping_stream::~chopping_stream() = default;

const chopping_options& chopping_stream::options() const { return s_->options; }

std::vector<chopping_chain> chopping_stream::add(std::string_view line, int number_of_line) {
    if (number_of_line == 1) line = without_bom(line);
    std::vector<chopping_chain> out;
    const auto give = [&](std::string_view l, int n) { s_->add_line(l, n, out); };
    if (!s_->held_back(line, number_of_line, give)) s_->add_line(line, number_of_line, out);
    return out;
}

std::vector<chopping_chain> chopping_stream::finish() {
    std::vector<chopping_chain> out;
    if (s_->recognising) s_->recognise([&](std::string_view l, int n) { s_->add_line(l, n, out); });
    if (!s_->reader) s_->reader.emplace(s_->options);
    chop::chain_slots slots{out, out.size()};
    s_->reader->finish(slots);
    out.resize(slots.count);
    return out;
}

std::vector<chopping_block> chopping_stream::cut(std::string_view line, int number_of_line, std::size_t block_bytes) {
    if (number_of_line == 1) line = without_bom(line);
    std::vector<chopping_block> out;
    s_->block_bytes = block_bytes;
    s_->seen = number_of_line;
    const auto give = [&](std::string_view l, int n) { s_->cut_line(l, n, out); };
    if (!s_->held_back(line, number_of_line, give)) give(line, number_of_line);
    return out;
}

bool chopping_stream::cuts_text() const {
    const state& s = *s_;
    return !s.recognising && s.header_seen && !chop::per_row(s.options.format) &&
           (s.block.line == 0 || s.full || (s.block.numbers.empty() && s.block_last == s.seen));
}

std::vector<chopping_block> chopping_stream::cut_text(std::string_view text, int first_number,
                                                      std::size_t block_bytes) {
    std::vector<chopping_block> out;
    s_->block_bytes = block_bytes;
    s_->seen = s_->cut_bulk(text, first_number, out) - 1;
    return out;
}

std::vector<chopping_block> chopping_stream::cut_finish() {
    std::vector<chopping_block> out;
    if (s_->recognising) s_->recognise([&](std::string_view l, int n) { s_->cut_line(l, n, out); });
    if (std::optional<chopping_block> b = s_->take_block()) out.push_back(std::move(*b));
    return out;
}

namespace {
namespace chop {

// Each line of a block with its number, and before it the number of the line before,
// past the blank and comment lines the block left out: give(line, number, passed_over).
template <class Give>
void for_each_block_line(const chopping_block& block, Give&& give) {
    const std::string_view text = block.text;
    for (std::size_t pos = 0, k = 0; pos <= text.size(); ++k) {
        const std::size_t nl = std::min(text.find('\n', pos), text.size());
        const int number = k < block.numbers.size() ? block.numbers[k] : block.line + static_cast<int>(k);
        give(text.substr(pos, nl - pos), number, number - 1);
        pos = nl + 1;
    }
}

std::uint64_t key_of_id(std::optional<std::string_view> id) {
    return id && !id->empty() ? finished_chains::key_of(*id) : 0;
}

// What table_reader gives of a one-chain-a-line block's chains, their keys and first
// lines, from the lines' ids and which lines hold a chain, without parsing one.
std::vector<std::pair<std::uint64_t, int>> keys_of_lines(const chopping_block& block, const chopping_options& options) {
    std::vector<std::pair<std::uint64_t, int>> keys;
    line_grouper runs;
    const auto run_keys = [&](const lines_run& run) {
        if (!run.several) {
            if (!holds_none(without_cr(run.text), options.format)) keys.emplace_back(key_of_id(run.id()), run.line);
            return;
        }
        const std::vector<numbered_line> data = data_lines(run.text, run.line, options, run.numbers);
        if (!data.empty()) keys.emplace_back(key_of_id(run.id()), data.front().number);
    };
    for_each_block_line(block, [&](std::string_view line, int number, int before) {
        if (options.format != chopping_format::ted) {
            if (!holds_none(without_cr(line), options.format))
                keys.emplace_back(key_of_id(line_chain_id(line, options)), number);
            return;
        }
        runs.passed_over(before);
        if (const lines_run* run = runs.add(line, number)) run_keys(*run);
    });
    if (const lines_run* run = runs.finish()) run_keys(*run);
    return keys;
}

}  // namespace chop
}  // namespace

std::size_t read_chopping_block(const chopping_block& block, const chopping_options& options,
                                std::vector<chopping_chain>& chains, std::vector<std::uint64_t>* keys) {
    const bool per_row = chop::per_row(options.format);
    chop::table_reader reader(options, per_row ? nullptr : keys);
    chop::chain_slots out{chains};
    // The lines not in the block between these were blank or comment lines.
    chop::for_each_block_line(block, [&](std::string_view line, int number, int before) {
        reader.passed_over(before);
        reader.add(line, number, out);
    });
    reader.finish(out);
    if (keys && per_row)
        for (std::size_t k = 0; k < out.count; ++k)
            keys->push_back(chains[k].id.empty() ? 0 : finished_chains::key_of(chains[k].id));
    return out.count;
}

std::vector<std::pair<std::uint64_t, int>> chopping_block_keys(const chopping_block& block,
                                                               const chopping_options& options) {
    if (!chop::per_row(options.format)) return chop::keys_of_lines(block, options);
    std::vector<std::uint64_t> keys;
    const std::vector<chopping_chain> chains = read_chopping_block(block, options, &keys);
    std::vector<std::pair<std::uint64_t, int>> out;
    out.reserve(chains.size());
    for (std::size_t k = 0; k < chains.size(); ++k) out.emplace_back(keys[k], chains[k].line);
    return out;
}

std::vector<chopping_chain> read_chopping_block(const chopping_block& block, const chopping_options& options,
                                                std::vector<std::uint64_t>* keys) {
    std::vector<chopping_chain> chains;
    chains.resize(read_chopping_block(block, options, chains, keys));
    return chains;
}

std::vector<chopping_chain> read_choppings(std::string_view text, const chopping_options& options, bool recognise) {
    chopping_stream stream(options, recognise);
    std::vector<chopping_chain> chains;
    int number_of_line = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        for (chopping_chain& c : stream.add(text.substr(pos, nl - pos), ++number_of_line))
            chains.push_back(std::move(c));
        pos = nl + 1;
    }
    for (chopping_chain& c : stream.finish()) chains.push_back(std::move(c));
    return chains;
}

std::vector<chopping_chain> read_choppings_file(const std::string& path, const chopping_options& options,
                                                bool recognise) {
    chopping_options o = options;
    if (o.chain_id.empty()) o.chain_id = chopping_file_chain(path);
    input_stream in(path);
    line_reader lines(in);
    chopping_stream stream(o, recognise, in.name());
    std::vector<chopping_chain> chains;
    int number_of_line = 0;
    for (std::string_view line; lines.next(line);) {
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        for (chopping_chain& c : stream.add(line, ++number_of_line)) chains.push_back(std::move(c));
    }
    for (chopping_chain& c : stream.finish()) chains.push_back(std::move(c));
    return chains;
}

std::string chopping_file_chain(const std::string& path) {
    if (path == "-" || path.starts_with("/dev/fd/") || path.starts_with("/proc/self/fd/")) return "";
    std::filesystem::path p = std::filesystem::path(path).filename();
    if (p.extension() == ".gz") p = p.stem();
    return p.stem().string();
}

}  // namespace voral
