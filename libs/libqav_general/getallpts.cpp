// The older PDB readers: one atom per residue of a chain, as float rows, with a
// report of what was read on standard output.

#include <cstdlib>
#include <memory>

#include "voral/detail/pdb_models.h"
#include "voral/detail/text_input.h"
#include "voral/pdb_readers.h"
#include "voral/residue_codes.h"
#include "voral/text_util.h"

namespace voral {

namespace {

bool selected(std::string_view atom, int atom_class) {
    switch (atom_class) {
        case 1: return atom == "CA ";
        case 2: return atom == "N  " || atom == "CA " || atom == "C  " || atom == "O  ";
        case 3: return true;
        case 4: return atom == "CA " || atom == "CB ";
        default: return false;  // no other class selects anything
    }
}

std::string_view cols(std::string_view line, std::size_t from, std::size_t to) {
    if (from - 1 >= line.size()) return {};
    return line.substr(from - 1, to - from + 1);
}

char col(std::string_view line, std::size_t c) { return c - 1 < line.size() ? line[c - 1] : ' '; }

// Three numbers separated by blanks from column 31 on, as a free-format scan reads
// them (so touching negative numbers still come apart).
bool free_position(const std::string& line, vec3& p) {
    if (line.size() < 31) return false;
    const char* s = line.c_str() + 30;
    for (float& x : p) {
        char* end = nullptr;
        x = std::strtof(s, &end);
        if (end == s) return false;
        s = end;
    }
    return true;
}

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// `chain_to_begin`: the selection begins only on the chain asked for (getpts) or on
// the first residue in any chain (getallpts).
int read_points(const char* caller, const std::string& path, char& chain,
                std::string_view first, std::string_view last, std::vector<vec3>& coords,
                int& count, std::string& seq, int no_coords, int atom_class,
                bool chain_to_begin) {
    if (chain == '*') chain = ' ';
    bool begun = first == "ALL";
    const std::unique_ptr<std::FILE, file_closer> f(std::fopen(path.c_str(), "r"));
    if (!f) {
        std::printf("%s: can't open file %s\n", caller, path.c_str());
        return 0;
    }
    std::string letters;
    std::vector<vec3> rows;
    std::string previous;  // residue id of the atom taken last
    std::string line;
    detail::first_model model;
    while (detail::next_line(f.get(), line)) {
        const std::string_view l = line;
        if (model.over(l)) break;
        if (!l.starts_with("ATOM  ") || !selected(cols(l, 14, 16), atom_class)) continue;
        std::string id(cols(l, 23, 27));
        rmsp(id);
        const bool on_chain = col(l, 22) == chain;
        if (!begun && id == first && (on_chain || !chain_to_begin)) begun = true;
        if (!begun || !on_chain || id == previous) continue;
        if (!no_coords) {
            vec3 p;
            if (!free_position(line, p)) {
                // An atom without coordinates is reported and passed over.
                std::printf("%s: no coordinates in line: %s\n", caller, line.c_str());
                continue;
            }
            rows.push_back(p);
        }
        letters.push_back(a3to1(cols(l, 18, 20)));
        previous = id;
        if (id == last && first != "ALL") break;
    }
    std::printf("File: %s,\nchain: %c, ", path.c_str(), chain);
    if (first.starts_with("ALL"))
        std::printf("all residues.\n");
    else
        std::printf("residues: %.*s to %.*s.\n", static_cast<int>(first.size()), first.data(),
                    static_cast<int>(last.size()), last.data());
    std::printf("Number of atoms considered: %d\n", static_cast<int>(letters.size()));
    if (!no_coords) coords = std::move(rows);
    seq = std::move(letters);
    count = static_cast<int>(seq.size());
    return 1;
}

}  // namespace

int getallpts(const std::string& path, char& chain, std::string_view first,
              std::string_view last, std::vector<vec3>& coords, int& count, std::string& seq,
              int no_coords, int atom_class) {
    return read_points("getallpts", path, chain, first, last, coords, count, seq, no_coords,
                       atom_class, false);
}

int getpts(const std::string& path, char& chain, std::string_view first, std::string_view last,
           std::vector<vec3>& coords, int& count, std::string& seq, int no_coords) {
    return read_points("getpts", path, chain, first, last, coords, count, seq, no_coords, 1,
                       true);
}

}  // namespace voral
