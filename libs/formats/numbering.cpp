// The numbering of a file of any of the forms that give one, told apart by content.

#include "voral/numbering.h"

#include <algorithm>
#include <optional>

#include "voral/detail/file_text.h"
#include "voral/dssp_text.h"

namespace voral {

namespace {

// The head read to tell the forms apart: a classic DSSP file has its header line within
// its first 30 lines.
constexpr std::size_t numbering_head_size = 64 * 1024;
constexpr std::size_t first_head_piece = 4 * 1024;

// The record names of the PDB format, and USER, which programs that add hydrogens
// write: every line of a PDB file starts with one.
constexpr std::string_view pdb_record_names[] = {
    "HEADER", "OBSLTE", "TITLE",  "SPLIT",  "CAVEAT", "COMPND", "SOURCE", "KEYWDS", "EXPDTA", "NUMMDL",
    "MDLTYP", "AUTHOR", "REVDAT", "SPRSDE", "JRNL",   "REMARK", "DBREF",  "DBREF1", "DBREF2", "SEQADV",
    "SEQRES", "MODRES", "HET",    "HETNAM", "HETSYN", "FORMUL", "HELIX",  "SHEET",  "TURN",   "SSBOND",
    "LINK",   "HYDBND", "SLTBRG", "CISPEP", "SITE",   "CRYST1", "ORIGX1", "ORIGX2", "ORIGX3", "SCALE1",
    "SCALE2", "SCALE3", "MTRIX1", "MTRIX2", "MTRIX3", "TVECT",  "MODEL",  "ATOM",   "ANISOU", "SIGATM",
    "SIGUIJ", "TER",    "HETATM", "ENDMDL", "CONECT", "MASTER", "END",    "FTNOTE", "USER",
};

// Whether a line starts with a PDB record: its name, in any case (gemmi reads "atom" as
// ATOM), then a blank or the line's end.
bool starts_pdb_record(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return std::any_of(std::begin(pdb_record_names), std::end(pdb_record_names), [&](std::string_view name) {
        if (line.size() < name.size()) return false;
        for (std::size_t k = 0; k < name.size(); ++k)
            if ((line[k] & ~0x20) != name[k] && line[k] != name[k]) return false;
        return line.size() == name.size() || line[name.size()] == ' ' || name.size() == 6;
    });
}

bool holds_pdb_record(std::string_view head) {
    for (std::size_t pos = 0; pos < head.size();) {
        std::size_t end = head.find('\n', pos);
        if (end == std::string_view::npos) end = head.size();
        if (starts_pdb_record(head.substr(pos, end - pos))) return true;
        pos = end + 1;
    }
    return false;
}

bool blank_or_comment(std::string_view line) {
    const std::size_t at = line.find_first_not_of(" \t\r\n");
    return at == std::string_view::npos || line[at] == '#';
}

// The form the lines of head show, if they show one. What a head shows, a longer head of
// the same file shows too: its lines are scanned in order, and a line cut short at the
// head's end matches only where the whole line does.
std::optional<numbering_form> shown_numbering_form(std::string_view head) {
    std::size_t pos = 0;
    bool first = true;
    while (pos < head.size()) {
        std::size_t end = head.find('\n', pos);
        if (end == std::string_view::npos) end = head.size();
        const std::string_view line = head.substr(pos, end - pos);
        pos = end + 1;
        if (first && !blank_or_comment(line)) {
            if (line.starts_with("data_")) return numbering_form::mmcif;
            if (line.starts_with("==== Secondary Structure")) return numbering_form::classic_dssp;
            first = false;
        }
        if (line.starts_with("  #  RESIDUE")) return numbering_form::classic_dssp;
        if (line.starts_with("ATOM  ") || line.starts_with("HETATM")) return numbering_form::pdb;
    }
    return std::nullopt;
}

std::vector<brookn> numbering_of_text(std::string_view text, const std::string& name, char chain) {
    switch (classify_numbering(text)) {
        case numbering_form::classic_dssp: {
            std::vector<brookn> all = read_dssp_numbering(text, name);
            return chain == all_chains ? all : chain_numbering(all, chain);
        }
        case numbering_form::mmcif: return mmcif_dssp_numbering(text, name, chain);
        case numbering_form::pdb: break;
    }
    return structure_numbering(text, name, chain);
}

bool has_residue(const std::vector<brookn>& numbering) {
    return std::any_of(numbering.begin(), numbering.end(), [](const brookn& b) { return !is_break(b); });
}

std::vector<brookn> with_residues(std::vector<brookn> numbering, const std::string& path, const char* what) {
    if (!has_residue(numbering)) throw read_error(path + ": no residue with N, CA, C and O in a polymer " + what);
    return numbering;
}

}  // namespace

numbering_form classify_numbering(std::string_view head) {
    return shown_numbering_form(head).value_or(numbering_form::pdb);
}

std::vector<brookn> chain_numbering(const std::vector<brookn>& numbering, char chain) {
    // In a file of mkdssp's a chain's residues stand together, and this is the stretch
    // from its first to its last; in any other, what stands between two of its residues
    // (a break, another chain's residues) becomes one break, so that no other chain's
    // residue is taken. No residue has the chain '!', the break's mark.
    std::vector<brookn> out;
    if (chain == static_cast<char>(break_entry.cid)) return out;
    bool gap = false;
    for (const brookn& b : numbering) {
        if (b.cid != static_cast<unsigned char>(chain)) {
            gap = true;
            continue;
        }
        if (gap && !out.empty()) out.push_back(break_entry);
        out.push_back(b);
        gap = false;
    }
    return out;
}

std::vector<brookn> numbering_in_file(const std::string& path, const read_limits& limits, char chain) {
    // The head and then the rest of a structure file are read into this thread's kept
    // buffer, from one opening.
    input_stream in(path, limits);
    detail::file_text text(in);
    // Standard input can be read only once: whole, then told apart.
    if (path == "-") return numbering_of_text(text.read_all(), path, chain);
    // Most files show their form in their first lines: a first piece is read, and more
    // of the head only when that shows none.
    std::string_view head = text.read_to(first_head_piece);
    if (head.size() >= first_head_piece && !shown_numbering_form(head)) head = text.read_to(numbering_head_size);
    head = head.substr(0, numbering_head_size);
    const numbering_form form = classify_numbering(head);
    if (form == numbering_form::classic_dssp) {
        // Classic DSSP is read as a stream, a line at a time, as the screens read it.
        std::vector<brookn> all = read_dssp_numbering_file(path, limits);
        return chain == all_chains ? all : chain_numbering(all, chain);
    }
    // A structure file is taken whole (up to the size cap): a long file whose head holds
    // no PDB record (a bomb of blank lines) is refused on its head. A shorter one is
    // read, and refused by the PDB reader when it holds no atom.
    if (form == numbering_form::pdb && head.size() == numbering_head_size && !holds_pdb_record(head))
        throw read_error(
            path + ": not a DSSP, mmCIF or PDB file (no DSSP residue table, data block or PDB record in its first " +
            std::to_string(numbering_head_size / 1024) + " KiB)");
    return numbering_of_text(text.read_all(), path, chain);
}

namespace {

// A structure's reader of text over the whole of a file, in this thread's kept buffer.
template <class Reader>
std::vector<brookn> read_whole(const std::string& path, const read_limits& limits, Reader&& reader) {
    input_stream in(path, limits);
    detail::file_text text(in);
    return with_residues(reader(text.read_all(), path), path, "structure");
}

}  // namespace

std::vector<brookn> read_structure_numbering_file(const std::string& path, const read_limits& limits) {
    return read_whole(path, limits, [](std::string_view t, const std::string& p) { return structure_numbering(t, p); });
}

std::vector<brookn> read_mmcif_dssp_numbering_file(const std::string& path, const read_limits& limits) {
    return read_whole(path, limits,
                      [](std::string_view t, const std::string& p) { return mmcif_dssp_numbering(t, p); });
}

std::vector<brookn> read_numbering_file(const std::string& path, const read_limits& limits) {
    return with_residues(numbering_in_file(path, limits), path, "structure");
}

}  // namespace voral
