#pragma once
// Domain descriptions in FENRO form: loading domain description files, the settings
// the domain writers print, the writers of domain assignments as domain lines with
// their commentary, and the colouring script.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "voral/qav_domain.h"
#include "voral/rdssp.h"
#include "voral/vzd_structs.h"

namespace voral {

// The protein code and the structure file path the domain writers print; unset
// until their setters run. The first four characters of code are the PDB code.
extern std::optional<std::string> code;
extern std::optional<std::string> pdb_file;

// Stores a copy of s in code (pdb_file) and returns another copy, the caller's own:
// a later call changes the setting, never what an earlier call returned.
std::string vzs_set_code(std::string_view s);
std::string vzs_set_pdb_file(std::string_view s);

// Every domain of the file at path, in file order. Does not return on failure: a file
// that cannot be opened or read (a directory) ends the process with status 1 ("Cannot
// Open File: "), a file the parser rejects or that holds fewer domains than its count
// with "FATAL ERROR : main" / "FATAL ERROR : error in getdomain" and status -1, and
// exhausted memory with "vz_realloc" / "out of memory". Parser messages go to standard
// output, flushed before the fatal pair. The file is read once, whole (a pipe works),
// and closed; reading stops at a line longer than the parser takes, which the parser
// then reports, whether or not it would have stopped before it.
std::vector<domain_loc> vzs_read_fenro(std::string_view path);

// What loading a domain description file gives when the process must not end: the
// domains, or the fatal pair the loader would have reported (where, what), e.g.
// ("main", "error in getdomain") or ("vz_realloc", "out of memory").
struct fenro_load {
    std::vector<domain_loc> domains;
    bool ok = false;
    std::string where;
    std::string what;
};

// Loads the domain description text held in memory as vzs_read_fenro loads a file,
// without ending the process and without writing to standard error: parser messages
// go to msg. A structure file name that is relative and cannot be opened as it stands
// is first tried relative to folder (empty: only as it stands), then looked up as the
// parser does; the record keeps the name that opened.
fenro_load vzs_parse_fenro(std::string_view text, std::string_view folder, std::FILE* msg);

// The writers below take segment ends as positions (from 1) in bn, the residue
// numbering, and require code and pdb_file to be set.

// The segment text of d: its first segment, and its second when d.type is 2.
std::string vzs_write_domain_defn(const Vzd_Domain& d, std::span<const brookn> bn);
// The domain line of d: "<pdb_file> <code><id> { <segments>}\n".
std::string vzs_write_domain_string(const Vzd_Domain& d, std::span<const brookn> bn);
// The domain line of dl.domains[index] with the segments of every entry of domains,
// then of bits_left_over, that has been merged into it.
std::string vzs_write_domain_defn_with_all(const Vzd_Domain_List& dl, int index,
                                           std::span<const brookn> bn);
// The domain line of d followed by the segments of bit.
std::string vzs_write_domain_string_with_bit(const Vzd_Domain& d, const Vzd_Domain& bit,
                                             std::span<const brookn> bn);

// Progress commentary on standard output (flushed): the domain line of d and the
// remark of the given type; a type outside 1 to 6 gives a warning.
void vzd_d_comments(int type, const Vzd_Domain& d, std::span<const brookn> bn);
void vzs_bit_comments(const Vzd_Domain& bit, const Vzd_Domain& d, std::span<const brookn> bn);
void vzs_glob_comments(int type, const Vzd_Domain& d, std::span<const brookn> bn);

// Prints the domains of dl as domain lines on text and, when script is not null, a
// RasMol script that loads pdbXXXX.ent and colours each domain. chain '*' shows all
// chains, any other character restricts the display to that chain.
void vzd_print_domains(const Vzd_Domain_List& dl, std::span<const brookn> bn, std::FILE* text,
                       std::FILE* script, char chain);

}  // namespace voral
