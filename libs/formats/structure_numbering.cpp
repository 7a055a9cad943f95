// The DSSP numbering of a structure and of mkdssp's mmCIF output, read with gemmi. The
// one file of the library that includes gemmi: its headers are large, and each file that
// includes them costs half a minute to compile.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <new>
#include <string>
#include <utility>

#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>
#include <gemmi/pdb.hpp>
#include <gemmi/polyheur.hpp>

#include "voral/numbering.h"

namespace voral {

namespace {

// mkdssp's bound on a peptide bond: a longer C-N distance is a break.
constexpr double max_peptide_bond = 2.5;

constexpr brookn break_entry{0, '!', ' '};

// The first atom of that name: the first alternate location in file order, as mkdssp
// takes it.
const gemmi::Atom* named_atom(const gemmi::Residue& r, const char* atom) {
    for (const gemmi::Atom& a : r.atoms)
        if (a.name == atom) return &a;
    return nullptr;
}

// The one character a DSSP numbering names a chain by; a blank chain is ' '.
unsigned char chain_letter(const std::string& chain, const std::string& name) {
    if (chain.size() > 1)
        throw read_error(name + ": chain '" + chain +
                         "' has a name of more than one character, which a DSSP numbering cannot hold");
    if (chain == "!") throw read_error(name + ": chain '!' cannot be told from a break in a DSSP numbering");
    return chain.empty() ? ' ' : static_cast<unsigned char>(chain[0]);
}

bool chain_wanted(const std::string& chain, char wanted) {
    return wanted == all_chains || (chain.size() == 1 && chain[0] == wanted);
}

// gemmi hashes record, residue and atom names by shifting their chars, which a byte
// above 127 makes a negative shift (undefined behaviour), and its mmCIF grammar refuses
// such bytes outside text fields. Yet real files hold UTF-8 text (an author's name, a
// title with "Å"). gemmi is therefore handed a copy in which each such byte is one
// printable ASCII byte the file does not hold: a byte for a byte keeps PDB's columns, and
// as no UTF-8 byte is a blank or a quote, every mmCIF token and quote stays as it was.
// A name holding one (a residue or atom name) is then a name no table knows, as the
// bytes were. Where a byte names or places a residue (its chain, number, insertion code
// or coordinates) no stand-in would be the residue the file meant: that is refused,
// naming the line for PDB and the chain or code for mmCIF.
struct ascii_copy {
    std::string text;  // empty when the file is ASCII and is read as it stands
    char stand_in = 0;
};

bool is_ascii(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
}

ascii_copy ascii_stand_in(std::string_view text, const std::string& name) {
    ascii_copy out;
    if (is_ascii(text)) return out;
    for (const char c : std::string_view("~^`|{}@")) {
        if (text.find(c) == std::string_view::npos) {
            out.stand_in = c;
            break;
        }
    }
    if (out.stand_in == 0)
        throw read_error(name + ": bytes that are not ASCII in a file that holds every byte (~^`|{}@) that could stand for them");
    out.text.assign(text);
    for (char& c : out.text)
        if (static_cast<unsigned char>(c) > 127) c = out.stand_in;
    return out;
}

// PDB's ATOM and HETATM records place a residue by columns 22-27 (chain, number,
// insertion code) and 31-54 (coordinates).
void check_pdb_placing_columns(std::string_view text, const std::string& name) {
    std::size_t line = 1;
    for (std::size_t pos = 0; pos < text.size(); ++line) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view l = text.substr(pos, end - pos);
        pos = end + 1;
        if (l.substr(0, 4) != "ATOM" && l.substr(0, 6) != "HETATM") continue;  // C++17 under clang: no starts_with
        for (std::size_t column = 22; column <= 54 && column <= l.size(); column += column == 27 ? 4 : 1) {
            if (static_cast<unsigned char>(l[column - 1]) > 127)
                throw read_error(name + ":" + std::to_string(line) + ": a byte that is not ASCII in column " +
                                 std::to_string(column) +
                                 " of an atom record, which places its residue (chain, number, insertion code "
                                 "or coordinates)");
        }
    }
}

// A chain name or insertion code that held a byte above 127 in the file.
void check_stand_in(std::string_view value, char stand_in, const std::string& name, const char* what) {
    if (stand_in != 0 && value.find(stand_in) != std::string::npos)
        throw read_error(name + ": a " + what + " holds a byte that is not ASCII, which cannot name a residue of a DSSP numbering");
}

// gemmi's fixed-column readers trust a line to be as long as its record needs, and read
// past the end of a shorter one: a number is read from the bytes of an earlier, longer
// line, and an SSBOND or LINK record of 74 to 77 bytes has its distance (columns 74-78)
// read beyond the string that holds it. They also read a number of up to 10 digits into
// an int, which overflows. So gemmi is handed lines that cannot lead it there:
//  - the records it reads at fixed columns past their end (SSBOND, LINK, DBREF) are
//    padded with blanks to 80 columns, before any carriage return, when shorter;
//  - a DBREF2 number (columns 46-55 and 58-67, database positions that no numbering
//    uses) that does not fit an int is blanked;
//  - a NUL byte, which no PDB text holds, is refused: gemmi ends a line there and takes
//    the next line for the rest of it.
// The copy is made only when a line needs it.
bool is_record(std::string_view line, const char (&four)[5]) {
    // gemmi's test: the first four bytes, case ignored (bit 0x20 cleared).
    if (line.size() < 4) return false;
    for (int i = 0; i < 4; ++i)
        if ((line[i] & ~0x20) != (four[i] & ~0x20)) return false;
    return true;
}

constexpr std::size_t pdb_columns = 80;

// A field read as gemmi's string_to_int reads it (blanks, a sign, digits, up to length
// bytes) holds a number that an int holds.
bool fits_int(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
    const bool negative = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
    long long n = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        n = n * 10 + (field[i] - '0');
        if (n > 2147483648LL) return false;
    }
    return n <= (negative ? 2147483648LL : 2147483647LL);
}

bool dbref2_fits(std::string_view content) {
    if (content.size() < 6 || content[5] != '2') return true;
    const auto field = [&](std::size_t at) { return at < content.size() ? content.substr(at, 10) : std::string_view(); };
    return fits_int(field(45)) && fits_int(field(57));
}

bool needs_padding(std::string_view content) {
    return content.size() < pdb_columns &&
           (is_record(content, "SSBO") || is_record(content, "LINK") || is_record(content, "DBRE"));
}

// Calls fn(content, ending) for each line: its bytes without the line feed and one
// carriage return before it, and those.
template <class Fn>
void for_each_pdb_line(std::string_view text, Fn&& fn) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(pos, end - pos);
        std::size_t cut = line.size();
        if (cut > 0 && line[cut - 1] == '\n') --cut;
        if (cut > 0 && line[cut - 1] == '\r') --cut;
        fn(line.substr(0, cut), line.substr(cut));
        pos = end;
    }
}

// An atom record's residue number (columns 23-26) as mkdssp reads it: an integer, blanks
// around it, or blank (0). gemmi would read the digits before a letter (" 3X0" as 3,
// another residue) or a hybrid-36 number ("A000" as 10000), which mkdssp refuses.
bool is_residue_number(std::string_view field) {
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return true;
    field = field.substr(first, field.find_last_not_of(' ') + 1 - first);
    if (field[0] == '-' || field[0] == '+') field.remove_prefix(1);
    return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void check_residue_number(std::string_view content, std::size_t line, const std::string& name) {
    if (content.size() < 26 || !(is_record(content, "ATOM") || is_record(content, "HETA"))) return;
    const std::string_view field = content.substr(22, 4);
    if (!is_residue_number(field))
        throw read_error(name + ":" + std::to_string(line) + ": residue number '" + std::string(field) +
                         "' in columns 23-26 is not a whole number");
}

std::string gemmi_safe_pdb(std::string_view text, const std::string& name) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + nul, '\n'));
        throw read_error(name + ":" + std::to_string(line) + ": a NUL byte, which no PDB file holds");
    }
    bool needed = false;
    std::size_t line = 0;
    for_each_pdb_line(text, [&](std::string_view content, std::string_view) {
        check_residue_number(content, ++line, name);
        needed = needed || needs_padding(content) || (is_record(content, "DBRE") && !dbref2_fits(content));
    });
    if (!needed) return {};
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for_each_pdb_line(text, [&](std::string_view content, std::string_view ending) {
        const std::size_t at = out.size();
        out += content;
        if (needs_padding(content)) out.append(pdb_columns - content.size(), ' ');
        if (is_record(content, "DBRE") && !dbref2_fits(content)) out.replace(at + 45, 22, 22, ' ');
        out += ending;
    });
    return out;
}

// mkdssp's PDB reader takes a position whose alternate locations hold residues of two
// names (microheterogeneity) out of the polymer: the residues on either side of it are
// then apart, and a break stands between them. gemmi reads such a position as two
// residues with one number; both are made non-polymer here. (Near the start of a chain
// the same reader may instead keep the first residue of the position, as its alignment
// of the residues against SEQRES comes out; that is not followed here.)
bool has_altloc(const gemmi::Residue& r) {
    return std::any_of(r.atoms.begin(), r.atoms.end(), [](const gemmi::Atom& a) { return a.altloc != '\0'; });
}

void drop_microheterogeneity(gemmi::Structure& st) {
    for (gemmi::Model& m : st.models)
        for (gemmi::Chain& ch : m.chains) {
            std::vector<gemmi::Residue>& rs = ch.residues;
            for (std::size_t i = 0; i < rs.size();) {
                std::size_t j = i + 1;
                while (j < rs.size() && rs[j].seqid == rs[i].seqid) ++j;
                bool names = false, altlocs = false;
                for (std::size_t k = i; k < j; ++k) {
                    names = names || rs[k].name != rs[i].name;
                    altlocs = altlocs || has_altloc(rs[k]);
                }
                if (names && altlocs)
                    for (std::size_t k = i; k < j; ++k) rs[k].entity_type = gemmi::EntityType::NonPolymer;
                i = j;
            }
        }
}

// Numbering, a break before every residue that does not continue the one before it.
class numbering_builder {
public:
    void add(const brookn& residue, bool continues) {
        if (!out_.empty() && !continues) out_.push_back(break_entry);
        out_.push_back(residue);
    }
    std::vector<brookn> take() { return std::move(out_); }

private:
    std::vector<brookn> out_;
};

std::vector<brookn> numbering_of(const gemmi::Structure& st, const std::string& name, char chain, char stand_in) {
    numbering_builder out;
    if (st.models.empty()) return out.take();
    const gemmi::Chain* last_chain = nullptr;
    const gemmi::Atom* last_c = nullptr;
    for (const gemmi::Chain& ch : st.models.front().chains) {
        if (!chain_wanted(ch.name, chain)) continue;
        for (const gemmi::Residue& r : ch.residues) {
            if (r.entity_type != gemmi::EntityType::Polymer) continue;
            const gemmi::Atom* n = named_atom(r, "N");
            const gemmi::Atom* c = named_atom(r, "C");
            if (!n || !c || !named_atom(r, "CA") || !named_atom(r, "O")) continue;
            check_stand_in(ch.name, stand_in, name, "chain name");
            check_stand_in(std::string_view(&r.seqid.icode, 1), stand_in, name, "insertion code");
            const unsigned char letter = chain_letter(ch.name, name);
            // gemmi reads a coordinate that is not a number (a stray byte in it) as NaN,
            // which would make a break no peptide bond made.
            if (!std::isfinite(n->pos.x + n->pos.y + n->pos.z + c->pos.x + c->pos.y + c->pos.z))
                throw read_error(name + ": residue " + std::to_string(r.seqid.num.has_value() ? r.seqid.num.value : 0) +
                                 " of chain " + ch.name + " has an N or C coordinate that is not a number");
            const bool continues = last_chain && last_chain->name == ch.name && last_c->pos.dist(n->pos) <= max_peptide_bond;
            out.add({r.seqid.num.has_value() ? r.seqid.num.value : 0, letter, static_cast<unsigned char>(r.seqid.icode)},
                    continues);
            last_chain = &ch;
            last_c = c;
        }
    }
    return out.take();
}

bool has_atoms(const gemmi::Structure& st) {
    for (const gemmi::Model& m : st.models)
        for (const gemmi::Chain& ch : m.chains)
            for (const gemmi::Residue& r : ch.residues)
                if (!r.atoms.empty()) return true;
    return false;
}

bool has_seqres(const gemmi::Structure& st) {
    for (const gemmi::Entity& e : st.entities)
        if (!e.full_sequence.empty()) return true;
    return false;
}

bool is_null_value(const std::string& v) { return v == "?" || v == "."; }

// A value as a message quotes it: a hostile one may be long.
std::string shown_value(std::string_view v) {
    constexpr std::size_t shown = 40;
    return "'" + std::string(v.substr(0, shown)) + (v.size() > shown ? "...'" : "'");
}

std::string out_of_range(const std::string& name, const std::string& tag, std::string_view v) {
    return name + ": residue number out of range: " + tag + " " + shown_value(v);
}

int int_value(const std::string& v, const std::string& name, const char* tag) {
    int n = 0;
    const char* end = v.data() + v.size();
    const auto [p, ec] = std::from_chars(v.data(), end, n);
    if (ec == std::errc::result_out_of_range && p == end) throw read_error(out_of_range(name, tag, v));
    if (v.empty() || ec != std::errc() || p != end)
        throw read_error(name + ": " + tag + " " + shown_value(v) + " is not a whole number");
    return n;
}

// What gemmi's structure reader is given of an mmCIF block: the categories that say
// which residues there are and which of them are polymer. The rest (assemblies,
// citations, sequence references ...) places no residue, and gemmi's readers of it would
// take hostile text where it need not go: an operator range "(1-2000000000)" it spells
// out as two billion names, and numbers it reads into an int however many digits they
// have. A loop that mixes in a tag of another category is dropped too, as gemmi looks a
// tag up in any loop that holds it.
constexpr const char* structure_categories[] = {"_atom_site.", "_entity.", "_struct_asym."};

bool in_structure_categories(const std::string& tag) {
    return std::any_of(std::begin(structure_categories), std::end(structure_categories),
                       [&](const char* c) { return gemmi::istarts_with(tag, c); });
}

void keep_structure_categories(gemmi::cif::Block& block) {
    for (gemmi::cif::Item& item : block.items) {
        const bool kept =
            (item.type == gemmi::cif::ItemType::Pair && in_structure_categories(item.pair[0])) ||
            (item.type == gemmi::cif::ItemType::Loop &&
             std::all_of(item.loop.tags.begin(), item.loop.tags.end(), in_structure_categories));
        if (!kept) item.erase();
    }
}

// The tags of those categories that gemmi reads as an int (_atom_site.id even where it
// is no number), and whether they number residues. gemmi's reader overflows on a value
// beyond an int; such a value is refused.
struct int_tag {
    const char* tag;
    bool residue_number;
};
constexpr int_tag int_tags[] = {
    {"_atom_site.auth_seq_id", true},       {"_atom_site.label_seq_id", true},
    {"_atom_site.id", false},               {"_atom_site.pdbx_formal_charge", false},
    {"_atom_site.pdbx_tls_group_id", false},
};

const int_tag* int_tag_of(const std::string& tag) {
    for (const int_tag& t : int_tags)
        if (gemmi::iequal(tag, t.tag)) return &t;
    return nullptr;
}

void check_int_value(const int_tag& t, const std::string& raw, const std::string& name) {
    // Some of gemmi's readers take the value as it stands, others without its quotes.
    const std::string value = gemmi::cif::as_string(raw);
    if (fits_int(value)) return;
    if (t.residue_number) throw read_error(out_of_range(name, t.tag, value));
    throw read_error(name + ": number out of range: " + t.tag + " " + shown_value(value));
}

void check_int_values(const gemmi::cif::Block& block, const std::string& name) {
    for (const gemmi::cif::Item& item : block.items) {
        if (item.type == gemmi::cif::ItemType::Pair) {
            if (const int_tag* t = int_tag_of(item.pair[0])) check_int_value(*t, item.pair[1], name);
        }
        if (item.type != gemmi::cif::ItemType::Loop) continue;
        const gemmi::cif::Loop& loop = item.loop;
        const std::size_t width = loop.tags.size();
        for (std::size_t column = 0; column < width; ++column)
            if (const int_tag* t = int_tag_of(loop.tags[column]))
                for (std::size_t at = column; at < loop.values.size(); at += width)
                    check_int_value(*t, loop.values[at], name);
    }
}

// Where a residue of the summary, by label_asym_id and label_seq_id, stands in the
// author's numbering.
struct author_residue {
    std::string chain;
    int number;
    char icode;
};

std::map<std::pair<std::string, std::string>, author_residue> author_numbers(gemmi::cif::Block& block,
                                                                            const std::string& name) {
    std::map<std::pair<std::string, std::string>, author_residue> map;
    gemmi::cif::Table t = block.find("_pdbx_poly_seq_scheme.",
                                     {"asym_id", "seq_id", "pdb_seq_num", "pdb_strand_id", "?pdb_ins_code"});
    if (!t.ok()) throw read_error(name + ": _dssp_struct_summary without _pdbx_poly_seq_scheme to number its residues");
    for (auto row : t) {
        // A residue the model lacks may have no number; the summary never names it.
        if (is_null_value(row[2])) continue;
        const std::string ins = row.has(4) ? gemmi::cif::as_string(row[4]) : "";
        if (ins.size() > 1) throw read_error(name + ": insertion code '" + ins + "' is longer than one character");
        map[{gemmi::cif::as_string(row[0]), gemmi::cif::as_string(row[1])}] =
            author_residue{gemmi::cif::as_string(row[3]),
                           int_value(gemmi::cif::as_string(row[2]), name, "_pdbx_poly_seq_scheme.pdb_seq_num"),
                           ins.empty() || is_null_value(row[4]) ? ' ' : ins[0]};
    }
    return map;
}

std::vector<brookn> summary_numbering(gemmi::cif::Block& block, gemmi::cif::Table& summary, const std::string& name,
                                      char chain, char stand_in) {
    const auto authors = author_numbers(block, name);
    numbering_builder out;
    std::string last_asym;
    bool any = false;
    for (auto row : summary) {
        const std::string asym = gemmi::cif::as_string(row[0]);
        const std::string seq = gemmi::cif::as_string(row[1]);
        const auto found = authors.find({asym, seq});
        if (found == authors.end())
            throw read_error(name + ": residue " + asym + " " + seq +
                             " of _dssp_struct_summary is not in _pdbx_poly_seq_scheme");
        const author_residue& a = found->second;
        check_stand_in(a.chain, stand_in, name, "chain name");
        check_stand_in(std::string_view(&a.icode, 1), stand_in, name, "insertion code");
        if (!chain_wanted(a.chain, chain)) continue;
        // mkdssp leaves phi at 360 exactly where a residue has no peptide bond to the one
        // before it, the first of a chain included.
        const std::string& phi = row[2];
        double angle = 0;
        std::from_chars(phi.data(), phi.data() + phi.size(), angle);
        const bool continues = any && asym == last_asym && angle != 360.0;
        out.add({a.number, chain_letter(a.chain, name), static_cast<unsigned char>(a.icode)}, continues);
        last_asym = asym;
        any = true;
    }
    return out.take();
}

// gemmi's own failures (std::runtime_error and the like) as ours, naming the file.
template <class Fn>
std::vector<brookn> gemmi_reading(const std::string& name, Fn&& fn) {
    try {
        return fn();
    } catch (const read_error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        const std::string what = e.what();
        throw read_error(what.rfind(name, 0) == 0 ? what : name + ": " + what);
    }
}

std::vector<brookn> mmcif_numbering(std::string_view original, const std::string& name, char chain, bool dssp) {
    const ascii_copy copy = ascii_stand_in(original, name);
    const std::string_view text = copy.text.empty() ? original : std::string_view(copy.text);
    return gemmi_reading(name, [&] {
        gemmi::cif::Document doc = gemmi::cif::read_memory(text.data(), text.size(), name.c_str());
        if (doc.blocks.empty()) throw read_error(name + ": no mmCIF data block");
        if (dssp) {
            gemmi::cif::Table summary = doc.blocks.front().find("_dssp_struct_summary.", {"label_asym_id", "label_seq_id", "phi"});
            if (summary.ok()) return summary_numbering(doc.blocks.front(), summary, name, chain, copy.stand_in);
        }
        keep_structure_categories(doc.blocks.front());
        check_int_values(doc.blocks.front(), name);
        gemmi::Structure st = gemmi::make_structure(doc);
        return numbering_of(st, name, chain, copy.stand_in);
    });
}

}  // namespace

std::vector<brookn> structure_numbering(std::string_view original, const std::string& name, char chain) {
    if (classify_numbering(original) == numbering_form::mmcif) return mmcif_numbering(original, name, chain, false);
    const ascii_copy copy = ascii_stand_in(original, name);
    if (copy.stand_in != 0) check_pdb_placing_columns(original, name);
    const std::string_view ascii = copy.text.empty() ? original : std::string_view(copy.text);
    const std::string safe = gemmi_safe_pdb(ascii, name);
    const std::string_view text = safe.empty() ? ascii : std::string_view(safe);
    return gemmi_reading(name, [&] {
        // Columns 79-80 hold a charge, which a numbering does not need, and in files of
        // the old layout part of a serial number ("1HPV 186") that the reader would refuse.
        gemmi::PdbReadOptions options;
        options.max_line_length = 78;
        gemmi::Structure st = gemmi::read_pdb_from_memory(text.data(), text.size(), name, options);
        // A PDB file says which residues are polymer through its SEQRES and TER records;
        // what gemmi cannot tell from them it tells from the residues' names. Without
        // SEQRES, mkdssp takes no HETATM residue into the polymer (a selenomethionine
        // of such a file is a gap with breaks around it), and neither do we.
        if (!has_seqres(st))
            for (gemmi::Model& m : st.models)
                for (gemmi::Chain& ch : m.chains)
                    for (gemmi::Residue& r : ch.residues)
                        if (r.het_flag == 'H')
                            r.entity_type = r.is_water() ? gemmi::EntityType::Water : gemmi::EntityType::NonPolymer;
        gemmi::add_entity_types(st, false);
        drop_microheterogeneity(st);
        if (!has_atoms(st))
            throw read_error(name + ": not a DSSP, mmCIF or PDB file (no DSSP residue table, data block or ATOM record)");
        return numbering_of(st, name, chain, copy.stand_in);
    });
}

std::vector<brookn> mmcif_dssp_numbering(std::string_view text, const std::string& name, char chain) {
    return mmcif_numbering(text, name, chain, true);
}

}  // namespace voral
