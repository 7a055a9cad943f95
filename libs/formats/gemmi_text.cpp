// gemmi, handed text it reads safely: the PDB and mmCIF structure readers of the numbering
// and of the measures share these guards against its faults on hostile or unusual files.

#include "gemmi_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace voral::detail {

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

namespace {

// Eight bytes at a time: a structure's text is read whole before any of it is parsed.
bool is_ascii(std::string_view text) {
    std::size_t i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

}  // namespace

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
        throw read_error(
            name + ": bytes that are not ASCII in a file that holds every byte (~^`|{}@) that could stand for them");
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
        throw read_error(name + ": a " + what +
                         " holds a byte that is not ASCII, which cannot name a residue of a DSSP numbering");
}

namespace {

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
// gemmi's test of a record's name: the first four bytes, case ignored (bit 0x20 of each
// cleared), here as one word; 0 for a line shorter than that.
constexpr std::uint32_t record_word(std::string_view line) {
    if (line.size() < 4) return 0;
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) word |= std::uint32_t{static_cast<unsigned char>(line[i])} << (8 * i);
    return word & 0xDFDFDFDFU;
}

bool is_record(std::string_view line, const char (&four)[5]) {
    return record_word(line) == record_word(std::string_view(four, 4));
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
    const auto field = [&](std::size_t at) {
        return at < content.size() ? content.substr(at, 10) : std::string_view();
    };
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
// Every line of a model is an atom record: blanks, a sign, digits, blanks, in one walk.
bool is_residue_number(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    if (i == field.size()) return true;
    if (field[i] == '-' || field[i] == '+') ++i;
    const std::size_t digits = i;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
    if (i == digits) return false;
    while (i < field.size() && field[i] == ' ') ++i;
    return i == field.size();
}

bool is_atom_record(std::string_view content) {
    const std::uint32_t record = record_word(content);
    return record == record_word("ATOM") || record == record_word("HETA");
}

void check_residue_number(std::string_view content, std::size_t line, const std::string& name) {
    if (content.size() < 26) return;
    const std::string_view field = content.substr(22, 4);
    if (!is_residue_number(field))
        throw read_error(name + ":" + std::to_string(line) + ": residue number '" + std::string(field) +
                         "' in columns 23-26 is not a whole number");
}

}  // namespace

std::string gemmi_safe_pdb(std::string_view text, const std::string& name) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + nul, '\n'));
        throw read_error(name + ":" + std::to_string(line) + ": a NUL byte, which no PDB file holds");
    }
    bool needed = false;
    std::size_t line = 0;
    for_each_pdb_line(text, [&](std::string_view content, std::string_view) {
        ++line;
        if (is_atom_record(content))  // of none of the records padded
            check_residue_number(content, line, name);
        else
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

bool is_null_value(const std::string& v) { return v == "?" || v == "."; }

namespace {

// A value as a message quotes it: a hostile one may be long.
std::string shown_value(std::string_view v) {
    constexpr std::size_t shown = 40;
    return "'" + std::string(v.substr(0, shown)) + (v.size() > shown ? "...'" : "'");
}

std::string out_of_range(const std::string& name, const std::string& tag, std::string_view v) {
    return name + ": residue number out of range: " + tag + " " + shown_value(v);
}

}  // namespace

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
namespace {

bool in_structure_categories(const std::string& tag) { return in_categories(tag, structure_categories); }

}  // namespace

void keep_structure_categories(gemmi::cif::Block& block) {
    for (gemmi::cif::Item& item : block.items) {
        const bool kept = (item.type == gemmi::cif::ItemType::Pair && in_structure_categories(item.pair[0])) ||
                          (item.type == gemmi::cif::ItemType::Loop &&
                           std::all_of(item.loop.tags.begin(), item.loop.tags.end(), in_structure_categories));
        if (!kept) item.erase();
    }
}

namespace {

// The tags of those categories that gemmi reads as an int (_atom_site.id even where it
// is no number), and whether they number residues. gemmi's reader overflows on a value
// beyond an int; such a value is refused.
struct int_tag {
    const char* tag;
    bool residue_number;
};
constexpr int_tag int_tags[] = {
    {"_atom_site.auth_seq_id", true},         {"_atom_site.label_seq_id", true},       {"_atom_site.id", false},
    {"_atom_site.pdbx_formal_charge", false}, {"_atom_site.pdbx_tls_group_id", false},
};

const int_tag* int_tag_of(const std::string& tag) {
    for (const int_tag& t : int_tags)
        if (gemmi::iequal(tag, t.tag)) return &t;
    return nullptr;
}

void check_int_value(const int_tag& t, std::string_view raw, const std::string& name) {
    // Some of gemmi's readers take the value as it stands, others without its quotes.
    const std::string_view value = cif_text(raw);
    if (fits_int(value)) return;
    if (t.residue_number) throw read_error(out_of_range(name, t.tag, value));
    throw read_error(name + ": number out of range: " + t.tag + " " + shown_value(value));
}

}  // namespace

namespace {

void check_int_values(const gemmi::cif::Item& item, const std::string& name) {
    if (item.type == gemmi::cif::ItemType::Pair) {
        if (const int_tag* t = int_tag_of(item.pair[0])) check_int_value(*t, item.pair[1], name);
    }
    if (item.type != gemmi::cif::ItemType::Loop) return;
    const gemmi::cif::Loop& loop = item.loop;
    const std::size_t width = loop.tags.size();
    for (std::size_t column = 0; column < width; ++column)
        if (const int_tag* t = int_tag_of(loop.tags[column]))
            for (std::size_t at = column; at < loop.values.size(); at += width)
                check_int_value(*t, loop.values[at], name);
}

void check_int_values(const atom_site_loop& loop, const std::string& name) {
    const std::size_t width = loop.tags.size();
    for (std::size_t column = 0; column < width; ++column)
        if (const int_tag* t = int_tag_of(std::string(loop.tags[column])))
            for (std::size_t at = column; at < loop.size(); at += width) check_int_value(*t, loop.value(at), name);
}

}  // namespace

// In the order of the items, as if the loops of atoms were among them.
void check_int_values(const cif_categories& read, const std::string& name) {
    const std::vector<gemmi::cif::Item>& items = read.doc.blocks.front().items;
    auto loop = read.atom_sites.begin();
    for (std::size_t i = 0; i <= items.size(); ++i) {
        for (; loop != read.atom_sites.end() && loop->block == 0 && loop->item == i; ++loop)
            check_int_values(*loop, name);
        if (i < items.size()) check_int_values(items[i], name);
    }
}

gemmi::Structure read_pdb_safely(std::string_view original, const std::string& name, char& stand_in) {
    const ascii_copy copy = ascii_stand_in(original, name);
    if (copy.stand_in != 0) check_pdb_placing_columns(original, name);
    stand_in = copy.stand_in;
    const std::string_view ascii = copy.text.empty() ? original : std::string_view(copy.text);
    const std::string safe = gemmi_safe_pdb(ascii, name);
    const std::string_view text = safe.empty() ? ascii : std::string_view(safe);
    return gemmi_reading(name, [&] {
        // Columns 79-80 hold a charge, which no reader here needs, and in files of the old
        // layout part of a serial number ("1HPV 186") that the reader would refuse.
        gemmi::PdbReadOptions options;
        options.max_line_length = 78;
        return gemmi::read_pdb_from_memory(text.data(), text.size(), name, options);
    });
}

gemmi::Structure structure_of_categories(cif_categories& read, const std::string& name, atom_values values) {
    if (read.doc.blocks.empty()) throw read_error(name + ": no mmCIF data block");
    keep_structure_categories(read.doc.blocks.front());
    check_int_values(read, name);
    return gemmi_reading(name, [&] { return structure_of_atom_sites(read, values); });
}

}  // namespace voral::detail
