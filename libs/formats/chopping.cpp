// Domain chopping tables read into domain records, line by line.
//
// Everything a line holds is checked before a record is made of it: a field of the wrong
// form, a count that disagrees with the chopping, or two domains sharing a residue make
// the line an error, and the next line is read whatever this one held. The helpers live
// in their own namespace: a unity build puts this file in one unit with the other readers.

#include "voral/chopping.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <limits>
#include <tuple>

#include "field_text.h"
#include "voral/input.h"

namespace voral {

namespace {
namespace chop {

struct bad_line {
    std::string what;
};

using formats::quoted;

void check_id(std::string_view id, const char* what) {
    if (std::string why = formats::long_id_error(id, what); !why.empty()) throw bad_line{std::move(why)};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A whole field as a non-negative decimal int.
bool to_count(std::string_view s, int& value) {
    if (s.empty() || !is_digit(s[0])) return false;
    const char* end = s.data() + s.size();
    auto [stop, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && stop == end;
}

int count_field(std::string_view s, const char* what) {
    int v = 0;
    if (!to_count(s, v)) throw bad_line{std::string("the ") + what + " " + quoted(s) + " is not a count"};
    return v;
}

// A score: a decimal number, sign, point and exponent allowed.
bool is_number(std::string_view s) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [stop, ec] = std::from_chars(s.data(), end, v);
    return !s.empty() && ec == std::errc() && stop == end;
}

bool is_chain(char c) { return is_digit(c) || is_letter(c); }

bool is_null(std::string_view s) { return s.empty() || s == "NULL" || s == "NO_SS" || s == "na"; }

// A comma-separated line as RFC 4180 has it: a field in double quotes may hold commas,
// its quotes taken off (a doubled quote inside is left doubled: no field read as a
// count or a range holds one).
void split_csv(std::string_view line, std::vector<std::string_view>& out) {
    std::size_t i = 0;
    for (;;) {
        if (i < line.size() && line[i] == '"') {
            std::size_t j = i + 1;
            while (j < line.size() && !(line[j] == '"' && (j + 1 == line.size() || line[j + 1] != '"')))
                j += line[j] == '"' ? 2U : 1U;
            out.push_back(line.substr(i + 1, std::min(j, line.size()) - i - 1));
            i = std::min(j + 1, line.size());
            // What follows a closing quote up to the comma belongs to no field.
            i = std::min(line.find(',', i), line.size());
        } else {
            const std::size_t comma = std::min(line.find(',', i), line.size());
            out.push_back(line.substr(i, comma - i));
            i = comma;
        }
        if (i >= line.size()) break;
        ++i;  // past the comma: a line that ends in one has an empty last field
    }
}

// The fields of a line: split at tabs when it has one (fields may then be empty or hold
// blanks), else at runs of blanks; or with sep ',' as CSV, '\t' at every tab, ' ' at
// runs of blanks and tabs.
std::vector<std::string_view> split_fields(std::string_view line, char sep = 0) {
    std::vector<std::string_view> out;
    out.reserve(sep == ',' ? 20 : 12);  // every known layout in one allocation: a table has millions of lines
    if (sep == ',') {
        split_csv(line, out);
        return out;
    }
    if (sep == ' ') {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i > start) out.push_back(line.substr(start, i - start));
        }
        return out;
    }
    if (sep == '\t' || line.find('\t') != std::string_view::npos) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        return out;
    }
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::string_view without_cr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool skipped(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\v\f");
    return first == std::string_view::npos || line[first] == '#';
}

std::string two_digits(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

std::string line_error(int number_of_line, const std::string& what) {
    return "line " + std::to_string(number_of_line) + ": " + what;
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
                    throw bad_line{"the residue number " + std::to_string(r.n) + " counted from 0 is out of range from 1"};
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
        why = "the residue number " + quoted(text.substr(start, i - start)) + " is out of range";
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
        b = a;
        return true;
    }
    if (text[i] != '-') return false;
    ++i;
    return residue_at(text, i, b, why) && i == text.size();
}

bool before(const brookn& a, const brookn& b) { return std::tie(a.cid, a.n, a.in) < std::tie(b.cid, b.n, b.in); }

// The chains a line's segments name. A domain record holds a one-character chain in
// each boundary; a longer one (ECOD's "SM:1-50" of an mmCIF-era entry, at most 4
// characters) is kept here, its segments left with the blank chain, so it must be the
// only chain the line names.
struct named_chains {
    std::string long_chain;
    bool one_character = false;
};

bool is_chain_name(std::string_view s) { return !s.empty() && s.size() <= 4 && std::all_of(s.begin(), s.end(), is_chain); }

void name_chain(std::string_view chain, std::string_view segment, named_chains& names) {
    if (chain.size() > 1 && names.long_chain.empty()) names.long_chain = std::string(chain);
    names.one_character = names.one_character || chain.size() == 1;
    if (!names.long_chain.empty() && (chain.size() == 1 || chain != names.long_chain))
        throw bad_line{"segment " + quoted(segment) + " names chain " + quoted(chain) + " beside chain " +
                       quoted(names.long_chain) + ": a chain of more than one character must be the only chain of its ranges"};
    if (chain.size() > 1 && names.one_character)
        throw bad_line{"segment " + quoted(segment) + " names chain " + quoted(chain) +
                       " beside a one-character chain: a chain of more than one character must be the only chain of its ranges"};
}

// A range from a to b, as the screens take a segment.
void add_segment(domain_loc& d, const brookn& a, const brookn& b) {
    d.type.push_back(SEG_RANGE);
    d.start.push_back(a);
    d.end.push_back(b);
    d.reverse.push_back(0);
    d.length.push_back(0);
    ++d.nobj;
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
            throw bad_line{"the chain " + quoted(left) + " of segment " + quoted(text) + " is not 1 to 4 letters or digits"};
        } else if (why.empty() && residue_range(left, a, b, why)) {
            throw bad_line{"the chain " + quoted(right) + " of segment " + quoted(text) + " is not 1 to 4 letters or digits"};
        }
    }
    if (!why.empty()) throw bad_line{why + " in segment " + quoted(text)};
    if (!ok)
        throw bad_line{"segment " + quoted(text) +
                       " is not a residue range (a-b or a, numbers with an optional insertion code, "
                       "an optional chain as A: or :A)"};
    if (a.n > b.n) throw bad_line{"segment " + quoted(text) + " ends before it starts"};
    if (!chain.empty()) name_chain(chain, text, names);
    a.cid = b.cid = chain.size() == 1 ? static_cast<unsigned char>(chain[0]) : ' ';
    add_segment(d, a, b);
}

// Fills d, a fresh record, in place: a domain_loc has a score of members to move.
void read_domain_into(domain_loc& d, std::string_view text, std::string id, char segment_separator,
                      named_chains& names) {
    d.id = std::move(id);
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
        if (seg.empty())
            throw bad_line{"domain " + d.id + " " + quoted(text) + " has an empty segment"};
        read_segment(seg, d, names);
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
}

domain_loc read_domain(std::string_view text, std::string id, char segment_separator, named_chains& names) {
    domain_loc d;
    read_domain_into(d, text, std::move(id), segment_separator, names);
    return d;
}

std::vector<domain_loc> read_domains(std::string_view text, std::string_view chain_id, char domain_separator,
                                     char segment_separator, named_chains& names, int first = 1) {
    std::vector<domain_loc> out;
    if (is_null(text)) return out;
    if (domain_separator == segment_separator)
        throw bad_line{"the domain and segment separators are the same character"};
    out.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), domain_separator)) + 1);
    std::size_t start = 0;
    for (int k = first;; ++k) {
        const std::size_t sep = text.find(domain_separator, start);
        const std::string_view dom = text.substr(start, sep == std::string_view::npos ? sep : sep - start);
        std::string id = std::string(chain_id) + "_" + two_digits(k);
        if (dom.empty()) throw bad_line{"domain " + id + " of chopping " + quoted(text) + " is empty"};
        read_domain_into(out.emplace_back(), dom, std::move(id), segment_separator, names);
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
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
    if (f.size() >= 9 && names_are(f, {"nres", "n_high", "n_med", "n_low"}, 2))
        return chopping_format::ted_consensus;
    if (f.size() >= 4 && f[2] == "consensus_level" && f[3] == "chopping") return chopping_format::ted_domains;
    if (f.size() >= 7 && f[0] == "uid" && f[1] == "ecod_domain_id" && names_are(f, {"pdb", "chain", "pdb_range"}, 4))
        return chopping_format::ecod;
    if (f.size() == 1 && f[0] == "uniprot_domain_id") return chopping_format::af_domain_ids;
    if (f.size() == 1 && line.find("chain_id") != std::string_view::npos && line.find(',') != std::string_view::npos) {
        const std::vector<std::string_view> c = split_fields(line, ',');
        if (column_named(c, "chain_id") > 0 && (column_named(c, "pred_dbounds") > 0 || column_named(c, "true_dbounds") > 0))
            return chopping_format::chainsaw_benchmark;
    }
    return std::nullopt;
}


// A line, '\r' dropped, that holds no record of the format: blank, a comment, its header.
bool holds_none(std::string_view line, chopping_format format) {
    if (skipped(line)) return true;
    // Every header row names one of these columns; a data line seldom holds them, and
    // telling a header costs a split of the line.
    const bool may_be_header = line.find("chopping") != std::string_view::npos ||
                               line.find("n_high") != std::string_view::npos ||
                               line.find("pdb_range") != std::string_view::npos ||
                               line.find("_dbounds") != std::string_view::npos ||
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
    const std::size_t us = id.rfind('_');
    if (us == std::string_view::npos || us == 0) return false;
    std::string_view n = id.substr(us + 1);
    if (n.substr(0, 3) == "TED") n.remove_prefix(3);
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
    if ((f.size() == 6 || f.size() == 7) && !f[0].empty() && !f[1].empty() && to_count(f[2], v) &&
        to_count(f[3], v) && is_number(f[5]) && (f.size() == 6 || is_number(f[6])) && is_ted_chopping(f[4], v))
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
    if (!is_number(f[5])) throw bad_line{"the score " + quoted(f[5]) + " is not a number"};
    if (f.size() == 7 && !is_number(f[6])) throw bad_line{"the time " + quoted(f[6]) + " is not a number"};
    t.chopping = f[4];
    return t;
}

void read_ted(const std::vector<std::string_view>& f, chopping_chain& c, const chopping_options& options) {
    const ted_fields t = read_ted_fields(f);
    c.nres = t.nres;
    named_chains chains;
    c.domains = read_domains(t.chopping, c.id, ',', '_', chains);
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
                throw bad_line{"the id " + quoted(id) + " is not the " + quoted(c.id) + " of line " +
                               std::to_string(c.line) + ": a chain's lines name one chain"};
            const ted_fields t = read_ted_fields(f);
            if (first) {
                md5 = t.md5;
                c.nres = t.nres;
            } else if (t.md5 != md5) {
                throw bad_line{"the md5 " + quoted(t.md5) + " disagrees with the " + quoted(md5) + " of line " +
                               std::to_string(c.line) + ", where chain " + c.id + " begins"};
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
                throw bad_line{"the chopping " + quoted(t.chopping) + " gives no domain, but chain " + c.id +
                               " goes on over lines " + line_span(lines) + ": each of a chain's lines gives some of "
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
    const bool plain_start = !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '\v' &&
                             line[0] != '\f' && line[0] != '#';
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
    for (std::size_t level = 0; level < 3; ++level) {
        const int n = count_field(f[3 + level], (std::string("count of ") + names[level] + " domains").c_str());
        std::vector<domain_loc> ds =
            read_domains(f[6 + level], c.id, ',', '_', chains, static_cast<int>(c.domains.size()) + 1);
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
    c.domains = read_domains(f[static_cast<std::size_t>(options.chopping_column - 1)], c.id,
                             options.domain_separator, options.segment_separator, chains);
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
        std::string id = std::string(chain_id) + "_" + two_digits(static_cast<int>(k));
        const std::size_t colon = dom.rfind(':');
        const std::string_view label = colon == std::string_view::npos ? std::string_view() : dom.substr(colon + 1);
        const std::size_t us = label.find('_');
        int x = 0;
        if (colon == std::string_view::npos || us == std::string_view::npos || !to_count(label.substr(0, us), x) ||
            !to_count(label.substr(us + 1), x))
            throw bad_line{"domain " + id + " " + quoted(dom) + " does not end in a :X_Y label (two counts)"};
        if (colon == 0) throw bad_line{"domain " + id + " " + quoted(dom) + " has no ranges before its label"};
        read_domain_into(out.emplace_back(), dom.substr(0, colon), std::move(id), '_', names);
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
        throw bad_line{std::string("the ") + set + "_dbounds " + quoted(b) + " and " + set + "_dnames " + quoted(n) +
                       " disagree: one is empty"};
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
        if (ns[k].empty()) throw bad_line{"bound " + quoted(bs[k]) + " has an empty domain name"};
        const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), ns[k]) - order.begin());
        if (at == order.size()) {
            order.push_back(ns[k]);
            c.domains.emplace_back().id = c.id + "_" + two_digits(static_cast<int>(order.size()));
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
    if (!is_number(f[3])) throw bad_line{"the confidence " + quoted(f[3]) + " is not a number"};
    if (!is_number(f[4])) throw bad_line{"the pLDDT " + quoted(f[4]) + " is not a number"};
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
            throw bad_line{(why.empty() ? "" : why + ": ") + quoted(pair) +
                           " is not a residue:domain pair (\"52:1\", the residue with an optional insertion code)"};
        r.cid = ' ';
        if (last_domain >= 0 && (r.n < last.n || (r.n == last.n && r.in <= last.in)))
            throw bad_line{"residue " + quoted(pair.substr(0, pair.find(':'))) + " comes after residue " +
                           chopping_text(last) + ": a residue map runs in residue order, each residue once"};
        const bool follows = last_domain == d && (r.n == last.n || (last.n < std::numeric_limits<int>::max() && r.n == last.n + 1));
        if (d != 0 && follows) {
            c.domains[static_cast<std::size_t>(std::find(domain_of.begin(), domain_of.end(), d) - domain_of.begin())]
                .end.back() = r;
        } else if (d != 0) {
            auto k = static_cast<std::size_t>(std::find(domain_of.begin(), domain_of.end(), d) - domain_of.begin());
            if (k == domain_of.size()) {
                domain_of.push_back(d);
                c.domains.emplace_back().id = c.id + "_" + two_digits(static_cast<int>(domain_of.size()));
            }
            add_segment(c.domains[k], r, r);
        }
        last = r;
        last_domain = d;
        at = comma + 1;
    }
}

// ---- one-domain-a-row tables ----

void read_af_domain_id(const std::vector<std::string_view>& f, chopping_row& r) {
    if (f.size() != 1) throw bad_line{"the line has " + std::to_string(f.size()) + " fields, not the one of a domain id"};
    const std::string_view id = f[0];
    const std::size_t slash = id.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == id.size())
        throw bad_line{"the domain id " + quoted(id) + " is not <chain id>/<chopping> (\"A0A029HQ60/1-193\")"};
    r.chain = std::string(id.substr(0, slash));
    named_chains chains;
    r.domain = read_domain(id.substr(slash + 1), std::string(id), '_', chains);
    r.long_chain = std::move(chains.long_chain);
}

bool level_taken(std::string_view level, const chopping_options& options) {
    if (level == "high") return options.high;
    if (level == "medium" || level == "med") return options.medium;
    if (level == "low") return options.low;
    throw bad_line{"the consensus level " + quoted(level) + " is not high, medium, med or low"};
}

void read_ted_domain(const std::vector<std::string_view>& f, chopping_row& r, const chopping_options& options) {
    if (f.size() < 4) throw bad_line{"the line has " + std::to_string(f.size()) + " fields, fewer than 4"};
    std::string_view chain;
    if (!ted_domain_id(f[0], chain, r.number) || r.number < 1)
        throw bad_line{"the domain id " + quoted(f[0]) + " is not <chain id>_TEDnn or <chain id>_nn"};
    r.chain = std::string(chain);
    const bool taken = level_taken(f[2], options);
    if (is_null(f[3])) throw bad_line{"domain " + std::string(f[0]) + " has no chopping"};
    named_chains chains;
    domain_loc d = read_domain(f[3], std::string(f[0]), '_', chains);
    r.long_chain = std::move(chains.long_chain);
    if (taken) r.domain = std::move(d);
}

void read_cath_b(const std::vector<std::string_view>& f, chopping_row& r) {
    if (f.size() != 4)
        throw bad_line{"the line has " + std::to_string(f.size()) + " fields, not the 4 of domain version class ranges"};
    const std::string_view id = f[0];
    int n = 0;
    if (id.size() < 7 || !to_count(id.substr(id.size() - 2), n))
        throw bad_line{"the domain id " + quoted(id) + " is not a chain name and a two-digit domain number"};
    r.chain = std::string(id.substr(0, id.size() - 2));
    named_chains chains;
    r.domain = read_domain(f[3], std::string(id), ',', chains);
    r.long_chain = std::move(chains.long_chain);
}

void read_ecod(const std::vector<std::string_view>& f, chopping_row& r) {
    if (f.size() < 8)
        throw bad_line{"the line has " + std::to_string(f.size()) +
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
            throw bad_line{"domain " + quoted(id) + " has neither a PDB code and chain nor a model id ending in _nD<k>"};
        r.chain = std::string(id.substr(0, nd));
    }
    if (is_null(f[6])) throw bad_line{"domain " + std::string(id) + " has no pdb_range"};
    named_chains chains;
    r.domain = read_domain(f[6], std::string(id), ',', chains);
    r.long_chain = std::move(chains.long_chain);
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

bool chopping_header_line(std::string_view line, chopping_options& options) {
    line = chop::without_cr(without_bom(line));
    const std::optional<chopping_format> named = chop::header_format(line);
    if (named == chopping_format::chainsaw_benchmark && options.format == chopping_format::chainsaw_benchmark) {
        const std::vector<std::string_view> f = chop::split_fields(line, ',');
        const char* set = options.chainsaw_true ? "true" : "pred";
        options.bounds_column = chop::column_named(f, std::string(set) + "_dbounds");
        options.names_column = chop::column_named(f, std::string(set) + "_dnames");
        options.id_column = std::max(chop::column_named(f, "chain_id"), 1);
    }
    if (options.header) return *options.header;
    if (named == options.format) return true;
    if (options.format != chopping_format::generic || !chopping_options_error(options).empty()) return false;
    // A generic header names its columns: a chopping field without a digit is a name.
    const std::vector<std::string_view> f = chop::split_fields(line, options.field_separator);
    const auto column = static_cast<std::size_t>(std::max(options.chopping_column, 1) - 1);
    if (column >= f.size() || chop::is_null(f[column])) return false;
    return std::none_of(f[column].begin(), f[column].end(), chop::is_digit);
}

std::optional<chopping_format> chopping_header_format(std::string_view line) { return chop::header_format(line); }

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
    const auto before = [positions](const brookn& a, const brookn& b) { return positions ? a.n < b.n : chop::before(a, b); };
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
        return chop::line_error(line, "chain " + std::string(id) + " is given again, no other chain between (its "
                                          "first line is line " + std::to_string(earlier) +
                                          "): a chain is one line of this table");
    return chop::line_error(line, "chain " + std::string(id) + " comes back after other chains (its first line is line " +
                                      std::to_string(earlier) + "): a chain's lines stand together");
}

void finished_chains::add(std::string_view id, int first_line) {
    if (current_.size() >= chains_remembered) {
        previous_ = std::move(current_);
        current_.clear();
    }
    current_.insert_or_assign(std::hash<std::string_view>{}(id), first_line);
}

std::optional<int> finished_chains::find(std::string_view id) const {
    const std::uint64_t h = std::hash<std::string_view>{}(id);
    if (const auto it = current_.find(h); it != current_.end()) return it->second;
    if (const auto it = previous_.find(h); it != previous_.end()) return it->second;
    return std::nullopt;
}

std::optional<std::string_view> chopping_line_id(std::string_view line, const chopping_options& options) {
    const std::optional<std::string_view> first = chop::line_id(line);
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
    const std::vector<std::string_view> f = chop::split_fields(chop::without_cr(line), chop::field_separator(options));
    const int id_column = options.format == chopping_format::merizo_benchmark ? 2 : options.id_column;
    const auto column = static_cast<std::size_t>(std::max(id_column, 1) - 1);
    return column < f.size() ? f[column] : std::string_view();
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

std::optional<chopping_chain> read_chopping_line(std::string_view line, int number_of_line,
                                                 const chopping_options& options) {
    line = chop::without_cr(line);
    if (chop::per_row(options.format) || chop::holds_none(line, options.format)) return std::nullopt;
    const std::vector<std::string_view> f = chop::split_fields(line, chop::field_separator(options));
    chopping_chain c;
    c.line = number_of_line;
    if (!f.empty()) c.id = formats::shown_id(f[0]);
    // Formats whose id is not the first field, or is none, read it themselves.
    const bool own_id = options.format == chopping_format::generic ||
                        options.format == chopping_format::merizo_benchmark ||
                        options.format == chopping_format::chainsaw_benchmark ||
                        options.format == chopping_format::merizo;
    try {
        if (!own_id && !f.empty()) chop::check_id(f[0], "chain id");
        if (own_id) {
            if (std::string why = chopping_options_error(options); !why.empty()) throw chop::bad_line{why};
            c.id.clear();
            if (options.format == chopping_format::generic) chop::read_generic(f, c, options);
            else if (options.format == chopping_format::merizo_benchmark) chop::read_merizo_benchmark(f, c);
            else if (options.format == chopping_format::chainsaw_benchmark) chop::read_chainsaw(f, c, options);
            else if (line.find('\t') != std::string_view::npos) chop::read_merizo_domains(f, c);
            else chop::read_residue_map(line, c, options);
            if (options.format != chopping_format::generic) chop::check_overlaps(c.domains, options);
        } else if (c.id.empty()) {
            throw chop::bad_line{"the chain id is empty"};
        } else if (options.format == chopping_format::ted) {
            chop::read_ted(f, c, options);
        } else {
            chop::read_consensus(f, c, options);
        }
        chop::shift_numbers(c.domains, options);
    } catch (const chop::bad_line& e) {
        if (c.id.empty() && !f.empty()) c.id = formats::shown_id(f[0]);
        c.domains.clear();
        c.long_chain.clear();
        c.error = chop::line_error(number_of_line, e.what);
    }
    return c;
}

std::optional<chopping_chain> read_chopping_lines(std::string_view lines, int number_of_first,
                                                  const chopping_options& options, std::span<const int> numbers) {
    if (lines.find('\n') == std::string_view::npos) return read_chopping_line(lines, number_of_first, options);
    if (chop::per_row(options.format)) return std::nullopt;
    std::vector<chop::numbered_line> data;
    for (std::size_t pos = 0, k = 0;; ++k) {
        const std::size_t nl = lines.find('\n', pos);
        const std::string_view line = lines.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        const int number = k < numbers.size() ? numbers[k] : number_of_first + static_cast<int>(k);
        if (!chop::holds_none(chop::without_cr(line), options.format)) data.push_back({line, number});
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    if (data.empty()) return std::nullopt;
    if (data.size() == 1) return read_chopping_line(data[0].text, data[0].number, options);
    if (options.format == chopping_format::ted) {
        chopping_chain c = chop::read_ted_lines(data, options);
        try {
            chop::shift_numbers(c.domains, options);
        } catch (const chop::bad_line& e) {
            c.domains.clear();
            c.long_chain.clear();
            c.error = chop::line_error(c.line, e.what);
        }
        return c;
    }
    // The other one-chain-a-line formats have no chain over several lines to merge.
    std::optional<chopping_chain> c = read_chopping_line(data[0].text, data[0].number, options);
    if (!c) return c;
    c->domains.clear();
    c->long_chain.clear();
    c->error = chop::line_error(data[1].number, "a " + std::string(chopping_format_name(options.format)) +
                                                    " table gives a chain one line, and this line is given as one "
                                                    "chain with line " + std::to_string(data[0].number));
    return c;
}

std::optional<chopping_lines> chopping_line_grouper::add(std::string_view line, int number_of_line) {
    const std::optional<std::string_view> id = chop::line_id(line);
    const bool follows = run_ && static_cast<long long>(number_of_line) == static_cast<long long>(last_line_) + 1;
    if (!id) {
        if (follows) last_line_ = number_of_line;  // the run goes on past it
        return std::nullopt;
    }
    if (follows && id_size_ > 0 && id->size() == id_size_ &&
        std::memcmp(id->data(), run_->text.data() + id_at_, id_size_) == 0) {
        if (run_->numbers.empty() && number_of_line != text_last_ + 1) {
            const auto count = 1 + std::count(run_->text.begin(), run_->text.end(), '\n');
            for (int k = 0; k < count; ++k) run_->numbers.push_back(run_->line + k);
        }
        if (!run_->numbers.empty()) run_->numbers.push_back(number_of_line);
        run_->text += '\n';
        run_->text += line;
        last_line_ = text_last_ = number_of_line;
        return std::nullopt;
    }
    std::optional<chopping_lines> done = std::move(run_);
    run_ = chopping_lines{std::string(line), number_of_line, {}};
    id_at_ = static_cast<std::size_t>(id->data() - line.data());
    id_size_ = id->size();
    last_line_ = text_last_ = number_of_line;
    return done;
}

void chopping_line_grouper::passed_over(int last_number) {
    if (run_ && last_number > last_line_) last_line_ = last_number;
}

std::optional<chopping_lines> chopping_line_grouper::finish() {
    std::optional<chopping_lines> done = std::move(run_);
    run_.reset();
    return done;
}

std::optional<chopping_row> read_chopping_row(std::string_view line, int number_of_line,
                                              const chopping_options& options) {
    line = chop::without_cr(line);
    if (!chop::per_row(options.format) || chop::holds_none(line, options.format)) return std::nullopt;
    const std::vector<std::string_view> f = chop::split_fields(line);
    chopping_row r;
    r.line = number_of_line;
    try {
        if (options.format == chopping_format::ted_domains)
            chop::read_ted_domain(f, r, options);
        else if (options.format == chopping_format::cath_b)
            chop::read_cath_b(f, r);
        else if (options.format == chopping_format::af_domain_ids)
            chop::read_af_domain_id(f, r);
        else
            chop::read_ecod(f, r);
        chop::check_id(r.chain, "chain id");
        if (r.domain) chop::check_id(r.domain->id, "domain id");
        if (r.domain) {
            std::vector<domain_loc> one(1, std::move(*r.domain));
            chop::shift_numbers(one, options);
            r.domain = std::move(one.front());
        }
    } catch (const chop::bad_line& e) {
        r.chain = formats::shown_id(r.chain);
        r.domain.reset();
        r.error = chop::line_error(number_of_line, e.what);
    }
    return r;
}

std::vector<chopping_chain> chopping_grouper::add(chopping_row row, const chopping_options& options) {
    std::vector<chopping_chain> out;
    // A row that names no chain is an error of its own, and does not end the chain
    // around it (whose later rows would come back as a chain apart): it is given after
    // that chain, in the order of first lines.
    if (row.chain.empty()) {
        chopping_chain c;
        c.line = row.line;
        c.error = std::move(row.error);
        if (current_) held_.push_back(std::move(c));
        else out.push_back(std::move(c));
        return out;
    }
    if (current_ && current_->id != row.chain) out = finish(options);
    if (!current_) {
        current_.emplace();
        current_->id = row.chain;
        current_->line = row.line;
        last_number_ = 0;
    }
    chopping_chain& c = *current_;
    // A row cut off from the rest of its chain (or a chain's rows out of order) would
    // screen part of a chain as if it were whole. Where the table counts a chain's
    // domains, a row of another number than the next tells it; else the chain's name
    // seen before another chain's rows.
    if (row.error.empty() && row.number > 0 && row.number != last_number_ + 1)
        row.error = chop::line_error(row.line, "domain " + std::to_string(row.number) + " of chain " + row.chain +
                                                   " does not follow on from " +
                                                   (last_number_ == 0 ? std::string("the chain's start")
                                                                      : "its domain " + std::to_string(last_number_)) +
                                                   ": a chain's rows stand together, counted from 1");
    if (const std::optional<int> before = ended_.find(row.chain); row.error.empty() && c.line == row.line && before)
        row.error = chain_comes_back(row.chain, row.line, *before);
    if (c.line == row.line) c.long_chain = row.long_chain;
    else if (row.error.empty() && row.long_chain != c.long_chain)
        row.error = chop::line_error(row.line, "the ranges of this row and of line " + std::to_string(c.line) +
                                                   " of chain " + row.chain + " name different chains (" +
                                                   chop::quoted(row.long_chain) + ", " + chop::quoted(c.long_chain) +
                                                   "): a chain of more than one character must be the only chain of its ranges");
    last_number_ = row.number;
    last_line_ = row.line;
    if (c.error.empty() && !row.error.empty()) c.error = std::move(row.error);
    if (row.domain) c.domains.push_back(std::move(*row.domain));
    return out;
}

std::vector<chopping_chain> chopping_grouper::finish(const chopping_options& options) {
    std::vector<chopping_chain> out;
    if (!current_) return out;
    chopping_chain& c = out.emplace_back(std::move(*current_));
    current_.reset();
    ended_.add(c.id, c.line);
    if (c.error.empty() && options.check_overlaps) {
        std::string o = chopping_overlap(c.domains);
        // The overlap is the chain's, told at its first line.
        if (!o.empty()) c.error = chop::line_error(c.line, overlap_by_number(std::move(o)));
    }
    if (!c.error.empty()) c.domains.clear();
    for (chopping_chain& h : held_) out.push_back(std::move(h));
    held_.clear();
    return out;
}

std::optional<int> chopping_reader::seen(std::string_view first_line, int number) {
    const std::optional<std::string_view> id = chopping_line_id(first_line, options_);
    if (!id || id->empty()) return std::nullopt;
    right_after_ = *id == last_id_;
    last_id_.assign(*id);
    if (const std::optional<int> before = lines_seen_.find(*id)) return before;
    lines_seen_.add(*id, number);
    return std::nullopt;
}

void chopping_reader::told(std::optional<chopping_chain>& c, std::optional<int> earlier, std::vector<chopping_chain>& out) {
    if (!c) return;
    if (earlier) {
        c->error = chain_comes_back(c->id, c->line, *earlier, right_after_);
        c->domains.clear();
        c->long_chain.clear();
    }
    out.push_back(std::move(*c));
}

void chopping_reader::hold(std::vector<chopping_chain> chains, std::vector<chopping_chain>& out) {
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
    while (!window_.empty() && (window_.size() > chains_held || window_domains_ > domains_held)) {
        window_domains_ -= window_.front().domains.size();
        out.push_back(std::move(window_.front()));
        window_.pop_front();
    }
}

std::vector<chopping_chain> chopping_reader::add(std::string_view line, int number_of_line) {
    if (number_of_line == 1) line = without_bom(line);
    std::vector<chopping_chain> out;
    if (!first_seen_ && chop::line_id(line)) {
        first_seen_ = true;
        if (chopping_header_line(line, options_)) return out;
    }
    if (chop::per_row(options_.format)) {
        if (std::optional<chopping_row> r = read_chopping_row(line, number_of_line, options_))
            hold(grouper_.add(std::move(*r), options_), out);
    } else if (options_.format == chopping_format::ted) {
        if (std::optional<chopping_lines> run = lines_.add(line, number_of_line)) {
            const std::optional<int> earlier = seen(run->text.substr(0, run->text.find('\n')), run->line);
            std::optional<chopping_chain> c = read_chopping_lines(run->text, run->line, options_, run->numbers);
            told(c, earlier, out);
        }
    } else {
        const std::optional<int> earlier = seen(line, number_of_line);
        std::optional<chopping_chain> c = read_chopping_line(line, number_of_line, options_);
        told(c, earlier, out);
    }
    return out;
}

std::vector<chopping_chain> chopping_reader::finish() {
    std::vector<chopping_chain> out;
    hold(grouper_.finish(options_), out);
    for (chopping_chain& c : window_) out.push_back(std::move(c));
    window_.clear();
    window_domains_ = 0;
    if (std::optional<chopping_lines> run = lines_.finish()) {
        const std::optional<int> earlier = seen(run->text.substr(0, run->text.find('\n')), run->line);
        std::optional<chopping_chain> c = read_chopping_lines(run->text, run->line, options_, run->numbers);
        told(c, earlier, out);
    }
    return out;
}

std::vector<chopping_chain> read_choppings(std::string_view text, const chopping_options& options) {
    chopping_reader reader(options);
    std::vector<chopping_chain> chains;
    int number_of_line = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        for (chopping_chain& c : reader.add(text.substr(pos, nl - pos), ++number_of_line))
            chains.push_back(std::move(c));
        pos = nl + 1;
    }
    for (chopping_chain& c : reader.finish()) chains.push_back(std::move(c));
    return chains;
}

}  // namespace voral
