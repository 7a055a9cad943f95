// CATH's domain boundary file, one chain per line, read into domain records.
//
// A line is taken whole or not at all: its domain and fragment counts must match the
// fields that follow exactly (a missing field or one left over is an error of that
// line, since either means the counts and the boundaries disagree), every residue
// number must be an int, and the next line is read whatever this one held.

#include "voral/cath_domall.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "field_text.h"
#include "voral/input.h"

namespace voral {

namespace {

using formats::bad_line;
using formats::quoted;
using formats::to_int;

// The fields of one line, handed out in order.
class fields {
public:
    explicit fields(std::string_view line) { formats::split_runs(line, formats::cdf_blanks, list_); }
    bool done() const { return next_ == list_.size(); }
    std::size_t left() const { return list_.size() - next_; }
    std::string_view first() const { return list_.empty() ? std::string_view() : list_[0]; }
    // The next field; what() names it in the message when the line has ended. Names
    // are made only for messages: a release of CATH has half a million lines.
    template <class Name>
    std::string_view take(const Name& what) {
        if (done()) throw bad_line{"the line ends before " + what()};
        return list_[next_++];
    }

private:
    std::vector<std::string_view> list_;
    std::size_t next_ = 0;
};

template <class Name>
int number(std::string_view s, const Name& what) {
    int v = 0;
    if (!to_int(s, v)) {
        // A number too large for int parses whole with result_out_of_range; "-" and
        // "1-2" do not parse whole at all.
        const char* end = s.data() + s.size();
        const auto [stop, ec] = std::from_chars(s.data(), end, v);
        const bool too_large = ec == std::errc::result_out_of_range && stop == end;
        throw bad_line{what() + " " + quoted(s) + (too_large ? " is out of range" : " is not a number")};
    }
    return v;
}

// "D02" / "F00": the letter and a count of at least one digit.
int count(std::string_view s, char letter, const char* what) {
    int v = -1;
    if (s.size() < 2 || s[0] != letter || s[1] == '-' || !to_int(s.substr(1), v))
        throw bad_line{std::string("the number of ") + what + " " + quoted(s) + " is not " + letter +
                       " followed by a number"};
    return v;
}

template <class Name>
unsigned char one_char(std::string_view s, const Name& what) {
    if (s.size() != 1) throw bad_line{what() + " " + quoted(s) + " is not one character"};
    return static_cast<unsigned char>(s[0]);
}

// Where a field stands, for messages: "segment 2 of domain 1", "fragment 3".
struct place {
    const char* owner;  // "domain" or "fragment"
    int k;
    int segment;  // 0 for a fragment
    std::string text() const {
        return (segment > 0 ? "segment " + std::to_string(segment) + " of " : std::string()) + owner + " " +
               std::to_string(k);
    }
};

// '0' is CATH's chain character for a chain without identifier, '-' its insertion code
// for none: both are blanks in a residue number.
brookn residue(fields& f, const place& at, const char* end) {
    auto name = [&](const char* field) {
        return [=, &at] { return std::string("the ") + field + " of the " + end + " of " + at.text(); };
    };
    const unsigned char chain = one_char(f.take(name("chain")), name("chain"));
    const int n = number(f.take(name("number")), name("number"));
    const unsigned char code = one_char(f.take(name("insertion code")), name("insertion code"));
    return brookn{n, chain == '0' ? static_cast<unsigned char>(' ') : chain,
                  code == '-' ? static_cast<unsigned char>(' ') : code};
}

domain_loc read_domain(fields& f, const std::string& chain_name, int k) {
    const place domain{"domain", k, 0};
    auto name = [&] { return "the number of segments of " + domain.text(); };
    const int segments = number(f.take(name), name);
    if (segments < 1) throw bad_line{domain.text() + " has " + std::to_string(segments) + " segments"};
    // Six fields a segment: a count beyond what the line holds cannot be honoured.
    if (static_cast<std::size_t>(segments) > f.left() / 6)
        throw bad_line{domain.text() + " has " + std::to_string(segments) + " segments but the line holds fewer"};
    domain_loc d;
    d.id = chain_name + formats::two_digits(k);
    for (int s = 1; s <= segments; ++s) {
        const place segment{"domain", k, s};
        const brookn start = residue(f, segment, "start");
        append_range(d, start, residue(f, segment, "end"));
    }
    return d;
}

// Fragments belong to no domain; they are checked and dropped.
void skip_fragment(fields& f, int k) {
    const place fragment{"fragment", k, 0};
    residue(f, fragment, "start");
    residue(f, fragment, "end");
    const std::string_view nr = f.take([&] { return "the residue count of " + fragment.text(); });
    int n = 0;
    if (nr.size() < 3 || nr.front() != '(' || nr.back() != ')' || !to_int(nr.substr(1, nr.size() - 2), n) || n < 0)
        throw bad_line{"the residue count of " + fragment.text() + " " + quoted(nr) + " is not (number)"};
}

// A line names one chain (its name's fifth character), and its domains' segments lie
// on it; '0' names a structure without chain identifiers, whose segments may then name
// any chain.
void check_chain(const domain_loc& d, char chain, const std::string& name, int k) {
    if (chain == '0') return;
    for (std::size_t s = 0; s < d.start.size(); ++s)
        for (const brookn* b : {&d.start[s], &d.end[s]})
            if (b->cid != static_cast<unsigned char>(chain)) {
                const char written = b->cid == ' ' ? '0' : static_cast<char>(b->cid);
                throw bad_line{place{"domain", k, static_cast<int>(s) + 1}.text() + " " +
                               (b == &d.start[s] ? "starts" : "ends") + " on chain " +
                               quoted(std::string_view(&written, 1)) + ", not on the chain " +
                               quoted(std::string_view(&chain, 1)) + " of " + name};
            }
}

cath_chain read_chain(std::string_view line, int number_of_line) {
    cath_chain c;
    c.line = number_of_line;
    fields f(line);
    c.name = formats::shown_id(f.first());
    try {
        const std::string_view name = f.take([] { return std::string("the chain name"); });
        if (name.size() != 5)
            throw bad_line{"the chain name " + quoted(name) + " is not 5 characters (PDB code and chain character)"};
        const int domains = count(f.take([] { return std::string("the number of domains"); }), 'D', "domains");
        const int fragments = count(f.take([] { return std::string("the number of fragments"); }), 'F', "fragments");
        for (int k = 1; k <= domains; ++k) {
            c.domains.push_back(read_domain(f, c.name, k));
            check_chain(c.domains.back(), name[4], c.name, k);
        }
        for (int k = 1; k <= fragments; ++k) skip_fragment(f, k);
        if (!f.done())
            throw bad_line{"extra field " + quoted(f.take([] { return std::string(); })) + " after the " +
                           std::to_string(domains) + " domains and " + std::to_string(fragments) +
                           " fragments counted"};
    } catch (const bad_line& e) {
        c.domains.clear();
        c.error = formats::line_error(number_of_line, e.what);
    }
    return c;
}

}  // namespace

std::vector<cath_chain> read_cath_domall(std::string_view text) {
    std::vector<cath_chain> chains;
    int number_of_line = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (std::optional<cath_chain> c = read_cath_line(line, ++number_of_line)) chains.push_back(std::move(*c));
    }
    return chains;
}

std::optional<cath_chain> read_cath_line(std::string_view line, int number_of_line) {
    if (number_of_line == 1) line = without_bom(line);
    if (formats::skipped(line, formats::cdf_blanks)) return std::nullopt;
    return read_chain(line, number_of_line);
}

}  // namespace voral
