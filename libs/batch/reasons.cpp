/*
 * Builds the wording of results, errors and remarks from values the caller has already worked out;
 * nothing here opens a file. Functions that return a finding give two texts for one fact: first
 * the error, then the remark for when the run goes on regardless. No text ends in a full stop or a
 * line break, so each can follow a prefix such as the one screens_said puts before it.
 */
#include "reasons.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace voral::batch {

// The insertion and host of f are used as indices into domains without a check, so domains must be
// the list they were taken from. The ids are joined as strings and may have any length; only the
// numbers go through the fixed buffer, where snprintf would cut a longer text.
std::string kesto_reason(const insertion_finding& f, const std::vector<domain_loc>& domains) {
    char text[160];
    std::snprintf(text, sizeof text, " (%lld residues) in the gap of ", f.insertion_size);
    std::string out =
        domains[static_cast<std::size_t>(f.insertion)].id + text + domains[static_cast<std::size_t>(f.host)].id;
    std::snprintf(text, sizeof text, " (%lld), ratio %s > 1.6", f.host_size, ratio_text(f.ratio).c_str());
    out += text;
    // With host 160, insertion 100 and a ratio of 1.6f, the text reads "ratio 1.60000002 > 1.6
    // (160/100 in single precision)", since the exact quotient is not above 1.6. A ratio of 1.75
    // needs two decimals and gets no such note.
    if (ratio_decimals(f.ratio) > 2) {  // why so many digits: the quotient is a float
        std::snprintf(text, sizeof text, " (%lld/%lld in single precision)", f.host_size, f.insertion_size);
        out += text;
    }
    return out;
}

std::string mirel_reason(const domain_loc& lone) {
    return lone.id + " is the only domain, in " + std::to_string(lone.nobj) + " segments";
}

// Each entry is a pair of indices, a domain in as_read and a segment in that domain, so as_read
// must be the list they were made from. An empty unmatched gives an empty string.
std::string unmatched_text(const std::vector<segment_ref>& unmatched, const std::vector<domain_loc>& as_read) {
    constexpr std::size_t named = 5;  // enough to see the pattern, short enough for a row
    std::string out;
    bool whole = false;
    for (std::size_t i = 0; i < unmatched.size() && i < named; ++i) {
        const domain_loc& d = as_read[static_cast<std::size_t>(unmatched[i].domain)];
        // The same k indexes type, start and end, which run in parallel, one entry for each
        // segment.
        const auto k = static_cast<std::size_t>(unmatched[i].segment);
        if (i > 0) out += ", ";
        out += d.id + " " + segment_text(d.type[k], d.start[k], d.end[k]);
        whole = whole || d.type[k] != SEG_RANGE;
    }
    // Seven unmatched segments give five by name and then " and 2 more"; exactly five give no such
    // tail.
    if (unmatched.size() > named) out += " and " + std::to_string(unmatched.size() - named) + " more";
    if (whole) out += " (a whole chain or structure has no boundaries to find)";
    return out;
}

std::string nul_in_line(const std::string& list, std::size_t line) {
    return list + ":" + std::to_string(line) +
           ": holds a NUL byte (a list of NUL-terminated names is read with --null)";
}

std::string no_domain() { return "no domain"; }

// The byte count stands in both texts, so that a file with content is not mistaken for an empty
// one.
finding no_domain_line(std::size_t bytes) {
    return {"no domain line in " + std::to_string(bytes) +
                " bytes of text (not a domain file: binary, or text in another encoding such as UTF-16)",
            "read as a file without domains, though it holds " + std::to_string(bytes) +
                " bytes of text and no domain line"};
}

std::string out_of_memory() { return "out of memory"; }

finding not_in_numbering(const std::string& dssp_path, const std::string& which) {
    return {"not in the DSSP numbering of " + dssp_path + ": " + which,
            "not in the DSSP numbering, screened as the screens do: " + which};
}

std::string dropped_overlaps(std::size_t count) {
    return std::to_string(count) + " overlapping segment(s) in no run, dropped by kesto";
}

std::string no_dssp_place() { return "VORALDIR is not set and no DSSP folder or directories file was given"; }

std::string no_dssp_in_dir(const std::string& code, const std::string& dir) {
    return "no DSSP file " + code + ".dssp in " + dir + " (nor .dssp.gz, .cif, .cif.gz, .mmcif, the code in any case)";
}

std::string no_structure_in_dir(const std::string& code, const std::string& dir) {
    return "no structure file " + code + ".cif in " + dir + " (nor .cif.gz, .pdb, .pdb.gz, .ent, .ent.gz, pdb" + code +
           ".ent, .ent.gz, the code in any case)";
}

// A chain of '\0' stands for no particular chain, and the text then speaks of the whole file.
std::string empty_numbering(const std::string& path, char chain) {
    const std::string which = chain == '\0' ? std::string("no residue") : std::string("no residue of chain ") + chain;
    return which + " in " + path + " that DSSP would number (a polymer residue with N, CA, C and O)";
}

// The most specific explanation wins: what the lookup said, then that there was nothing to try,
// and only then the list of paths. tried may hold fewer paths than count, the number tried in all,
// and the difference is given as a number.
std::string no_dssp_through(const std::string& code, const std::string& dirfile, const std::string& lookup_said,
                            const std::vector<std::string>& tried, std::size_t count) {
    std::string out = "no DSSP file for " + code + " found through " + dirfile;
    if (!lookup_said.empty()) return out + " (" + lookup_said + ")";
    if (tried.empty()) return out + " (it names no directory: a line is a directory, a prefix and a suffix)";
    out += " (tried ";
    for (std::size_t i = 0; i < tried.size(); ++i) {
        // " and " goes before the last path only if no count follows it: three paths with count 3
        // read "a, b and c", with count 5 "a, b, c and 2 more".
        if (i > 0) out += i + 1 == tried.size() && count == tried.size() ? " and " : ", ";
        out += tried[i];
    }
    if (count > tried.size()) out += " and " + std::to_string(count - tried.size()) + " more";
    return out + ")";
}

// refused follows directly as the name of the file, so it has to start with the path; nothing else
// here names it.
std::string unreadable_dssp(const std::string& refused) { return "cannot read DSSP file " + refused; }

std::string unreadable_structure(const std::string& refused) { return "cannot read structure file " + refused; }

finding duplicate_id(const std::string& id, int first, int second) {
    std::string error =
        "two domains named " + id + " (domains " + std::to_string(first) + " and " + std::to_string(second) + ")";
    // Copied from error before the return moves error away; the order matters in each function
    // built this way.
    std::string remark = error + ", screened as two";
    return {std::move(error), std::move(remark)};
}

// code is the protein whose numbering is used for all the domains, that of the first domain;
// other_id is the domain that departs from it.
finding several_proteins(const std::string& code, const std::string& other_id, const std::string& other_code) {
    std::string error =
        "domains of more than one protein: " + other_id + " is of " + other_code + ", the first domain of " + code;
    std::string remark = error + "; all screened in the numbering of " + code;
    return {std::move(error), std::move(remark)};
}

finding case_folded_chain(const std::string& id, char letter, char other_case, bool both_cases,
                          const std::string& dssp_path) {
    const std::string l(1, letter), o(1, other_case);
    // With both_cases the file has, say, chains A and a, and the letter A could mean either, so
    // the remark tells which one was screened. Otherwise only the other case is there, and the
    // match rests on case alone.
    if (both_cases)
        return {"chain " + l + " of " + id + " is one letter for two chains of " + dssp_path + ", " + l + " and " + o +
                    ": domain letters are read in upper case",
                "chain " + l + " of " + id + " stands for DSSP chains " + l + " and " + o + ", screened as " + l};
    return {
        "chain " + l + " of " + id + " is chain " + o + " in " + dssp_path + ": domain letters are read in upper case",
        "chain " + l + " of " + id + " is DSSP chain " + o + " only by case"};
}

// segment is the range already formatted as text, and it is quoted unchanged, so that the user can
// find it in the input.
finding end_before_start(const std::string& id, const std::string& segment) {
    std::string error = "segment " + segment + " of " + id + " ends before it starts";
    std::string remark = error + ", screened as written";
    return {std::move(error), std::move(remark)};
}

std::string not_sequential_below_one(const std::string& id, const std::string& residue) {
    return "residue " + residue + " of " + id + " is below 1: sequential numbering starts at 1";
}

std::string not_sequential_insertion(const std::string& id, const std::string& residue) {
    return "residue " + residue + " of " + id + " has an insertion code: sequential numbering has none";
}

std::string past_residue_count(const std::string& id, const std::string& residue, int nres) {
    return "residue " + residue + " of " + id + " is past the chain's " + std::to_string(nres) + " residues";
}

std::string not_sequential_chains(const std::string& id, char chain, char other) {
    // A blank chain is spelled out, as a bare space would vanish in the sentence.
    const auto name = [](char c) { return c == ' ' ? std::string("blank") : std::string(1, c); };
    return id + " holds chains " + name(chain) + " and " + name(other) + ": sequential numbering is of one chain";
}

// About the chain as a whole, whereas residue_past_bound is about one residue of a domain; both
// quote the bound passed in, so the text follows the limit the caller applies.
std::string residue_count_past_bound(long long nres, int bound) {
    return "the chain's " + std::to_string(nres) + " residues are more than sequential numbering takes (at most " +
           std::to_string(bound) + ")";
}

std::string residue_past_bound(const std::string& id, const std::string& residue, int bound) {
    return "residue " + residue + " of " + id + " is past the " + std::to_string(bound) +
           " residues that sequential numbering takes at most";
}

std::string sequential_numbering_name() { return "sequential numbering"; }

// The chain name is quoted and taken as a string, not a char as in the functions above, because
// its length is the very point.
std::string long_chain_in_dssp(const std::string& id, const std::string& chain) {
    return "the ranges of " + id + " are of chain '" + chain +
           "', a name of more than one character, which a DSSP numbering (one character a chain) cannot hold";
}

std::string no_structure_named(const std::string& id) {
    return "domain " + id + " names no structure file, and no folder of structures is given";
}

// reason continues the sentence after the colon, so it is passed without a prefix of its own.
std::string screens_said(const std::string& reason) { return "not screened: " + reason; }

std::string no_dssp_counts(const std::string& why) { return "no DSSP counts: " + why; }

}  // namespace voral::batch
