#pragma once
// A residue number as a structure file writes it, the mark of a break between residues,
// and the text forms a residue number is written in: one function per form, each named
// for where the form is read.

#include <string>

namespace voral {

// One residue number as a structure file writes it. A DSSP chain-break line is
// break_entry. Two residue numbers name the same residue when all three fields agree.
struct brookn {
    int n = 0;
    unsigned char cid = ' ';
    unsigned char in = ' ';

    friend bool operator==(const brookn&, const brookn&) = default;
};

// The entry a numbering holds for a break between chains or a gap in a chain: DSSP's
// break line, '!' in the chain's column and no residue number.
inline constexpr brookn break_entry{0, '!', ' '};

// Whether a numbering's entry is a break: the chain's mark alone, as every reader of a
// numbering takes it (a residue of chain '!', which the structure readers refuse, would
// read as a break).
inline bool is_break(const brookn& b) { return b.cid == break_entry.cid; }

// As chopping tables write a residue: "A:52A", or "-3" when no chain is written.
inline std::string chopping_text(const brookn& b) {
    std::string out;
    if (b.cid != ' ') (out += static_cast<char>(b.cid)) += ':';
    out += std::to_string(b.n);
    if (b.in != ' ') out += static_cast<char>(b.in);
    return out;
}

// As a picture labels a residue: chain, a blank, number and insertion code ("A 52A").
inline std::string label_text(const brookn& b) {
    std::string out(1, static_cast<char>(b.cid));
    out += ' ';
    out += std::to_string(b.n);
    if (b.in != ' ') out += static_cast<char>(b.in);
    return out;
}

// As a domain file writes a segment's boundary: chain, number and insertion code apart,
// a blank chain or code as '_' ("A 52 A", "_ -3 _").
inline std::string domain_file_text(const brookn& b) {
    const auto shown = [](unsigned char c) { return c == ' ' ? '_' : static_cast<char>(c); };
    std::string out(1, shown(b.cid));
    out += ' ';
    out += std::to_string(b.n);
    out += ' ';
    out += shown(b.in);
    return out;
}

// The number and insertion code alone ("52A"), as the viewers select a residue of a
// chain.
inline std::string number_text(const brookn& b) {
    std::string out = std::to_string(b.n);
    if (b.in != ' ') out += static_cast<char>(b.in);
    return out;
}

}  // namespace voral
