#pragma once
// Domain descriptions in FENRO form: loading domain description files, the settings
// the domain writers print, the writers of domain assignments as domain lines with
// their commentary, and the colouring script.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "voral/fatal_error.h"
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

// Every domain of the file at path, in file order. Parser messages go to standard
// output, flushed before any fatal report. On failure it reports as the programs always
// did and throws fatal_error: a file that cannot be opened or read (a directory) with
// status 1 after "Cannot Open File: <path>: <reason>" on standard error, a file the
// parser rejects or that holds fewer domains than its count with status -1 after
// "FATAL ERROR : main" / "FATAL ERROR : error in getdomain", and exhausted memory with
// status -1 after "vz_realloc" / "out of memory". The file is read once (a pipe works),
// a piece at a time, and closed; the count and the parser see every byte (255
// included) as the classic reading does, which counts the whole file before it parses.
// Reading stops early where the outcome is settled, as at a line longer than the
// parser takes where the parser reads it as a line.
std::vector<domain_loc> vzs_read_fenro(std::string_view path);

// What loading a domain description file gives when the process must not end: the
// domains, or the fatal pair the loader would have reported (where, what), e.g.
// ("main", "error in getdomain") or ("vz_realloc", "out of memory").
struct fenro_load {
    std::vector<domain_loc> domains;
    bool ok = false;
    std::string where;
    std::string what;
    // The load stopped at a line longer than the caller's limit (what names the line):
    // no verdict of the classic reading is known, and the parser's messages do not
    // explain it.
    bool exceeded = false;
    // The input's last line has no line feed, so the parser does not read it.
    bool unfinished_last_line = false;
};

// A domain file's bytes, fed to the loader: fills buf with at most n bytes and gives
// their number, 0 only at the end. It may throw; the loader passes that on.
using fenro_reader = std::function<std::size_t(char* buf, std::size_t n)>;

// The longest line the modern loaders read before giving up on a file: a domain line
// holds at most 1999 characters, and a line this long is no domain file (/dev/zero, a
// gzip of zeros) rather than one whose outcome is worth reading on for.
inline constexpr std::size_t fenro_longest_line = std::size_t{1} << 20;

// Loads the domain description text held in memory as vzs_read_fenro loads a file,
// without ending the process and without writing to standard error: parser messages
// go to msg. A structure file name that is relative and cannot be opened as it stands
// is first tried relative to folder (empty: only as it stands), then looked up as the
// parser does; the record keeps the name that opened.
fenro_load parse_domain_text(std::string_view text, std::string_view folder, std::FILE* msg);

// The same over bytes that read hands over, held a piece at a time. With longest_line
// not 0, a line longer than that many bytes stops the load (exceeded, "line N is longer
// than ... bytes, far beyond any domain line"), the parser's verdict unknown; 0 reads
// lines of any length, as vzs_read_fenro does. size_hint, the input's size where known
// (else 0), lets the records of a large file be allocated at once.
fenro_load parse_domain_stream(const fenro_reader& read, std::string_view folder, std::FILE* msg,
                            std::size_t longest_line, std::size_t size_hint = 0);

// The writers below take segment ends as positions (from 1) in bn, the residue
// numbering, and require code and pdb_file to be set. A writer called without them, or
// with a position outside bn or an index outside the list, reports it through
// vze_error_fatal and throws fatal_error (status -1); so does vzd_print_domains.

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
