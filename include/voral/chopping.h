#pragma once
// Domain choppings as the domain resources of today distribute them: tables that give,
// for a chain, the residue ranges of its domains.
//
// Chopping strings. In TED form (TED, and Chainsaw, Merizo and UniDoc writing TED's
// tables) ',' separates domains and '_' separates the segments of one domain:
// "1-119_210-252,120-209". CATH-B and ECOD give one domain per row and separate its
// segments by ',': "2-78:A,187-208:A", "A:258-340,A:363-567". A segment is "a-b" or a
// bare "a" (one residue); a number may be negative and carry a one-letter insertion code
// ("-1-105", "-9--3", "1B-99A"); a chain is written as an "A:" prefix or a ":A" suffix,
// and a segment without one gets the blank chain ' '. A chain of 2 to 4 letters and
// digits (ECOD's "SM:1-50", mmCIF-era entries) is read too, but a boundary holds one
// character: such a chain is given apart (long_chain) and must be the only chain its
// ranges name; screened against a DSSP numbering (one character a chain) it is an error. NULL, NO_SS, na or an empty
// string is a chopping without domains, not an error.
//
// Tables. Fields are separated by tabs, or by runs of blanks in a line without a tab
// (generic: or as field_separator says; the comma formats by commas, RFC 4180 quotes
// taken off); a
// '\r' before the line feed and a UTF-8 byte order mark before the first line are
// dropped; blank lines, lines starting with '#' and the format's header rows are
// skipped, never held. A chain or domain
// id over 1,000 bytes is an error, its id shown cut short. A malformed line gives a record whose error names
// the line ("line N: ..."), and reading goes on with the next line:
//   ted            id md5 nres ndom chopping score [time]: one chain a line (ndom must
//                  match the chopping). Chainsaw's header row "chain_id sequence_md5 nres
//                  ndom chopping confidence [time_sec]" is taken. Consecutive lines of one
//                  id are one chain, as Chainsaw writes a chain one domain a line: their
//                  domains in the order written, md5 and nres alike on every line, each
//                  line's ndom the count of all; a line without domains is an error there.
//   ted-consensus  id md5 nres n_high n_med n_low high medium low: one chain a line; the
//                  chosen levels' domains in the order high, medium, low (each count must
//                  match its column). The low level may hold overlapping domains.
//   ted-domains    one domain a row, "<chain id>_TEDnn" (or "<chain id>_nn") first, its
//                  consensus level third ("high", "medium"/"med", "low") and its chopping
//                  fourth; with or without a header row. A chain's rows stand together and
//                  count its domains from 01: a row that does not follow on is an error.
//   cath-b         "10gsA01 v4_2_0 3.40.30.10 2-78:A,187-208:A": one domain a row, its
//                  chain the identifier without the last two characters.
//   ecod           ECOD's domain lists, develop layout ('#'-commented header) and v29x
//                  layouts (plain header): ecod_domain_id in column 2, pdb, chain and
//                  pdb_range in columns 5 to 7. A row's chain is pdb+chain; a row without
//                  them (an AlphaFold model) belongs to its domain id before "_nD<k>".
//   In the one-domain-a-row tables (ted-domains, cath-b, ecod) a chain's rows stand
//   together, and in the others a chain's line(s): a chain that comes back after another
//   chain's is an error naming both lines, never a part of a chain screened as a whole
//   (chopping_stream says how a table read in blocks tells it).
//   merizo-benchmark  Merizo's benchmark sets, 7 comma-separated fields and no header:
//                  PDB code, chain id, chain, domain count, superfamily count, residue
//                  estimate, ranges. The chain is the second field; in the ranges '|'
//                  separates domains and '_' segments, and a ":X_Y" label (two counts)
//                  ends each domain; the domain count must match them.
//   chainsaw-benchmark  Chainsaw's benchmark CSV, its header row naming the columns:
//                  chain_id, and {pred,true}_dbounds (0-based bounds "0-259|260-442")
//                  with {pred,true}_dnames, which names the domain of each bound
//                  ("D1|D2|D1": bounds of one name are one domain, in the order written;
//                  domains in the order their names first come). chainsaw_true picks the
//                  true set; without a header row the published layout is taken.
//   merizo         Merizo's outputs: a .domains line "name ndom nres conf plddt n
//                  chopping" (tabs; TED form; ndom must match), or a .idx residue map
//                  "6:1,7:1,...", one line of residue:domain pairs in residue order, for
//                  the chain options.chain_id names (the reader of a file gives its name):
//                  a run of one domain over residues that follow on is a segment, and
//                  domain 0 is no domain.
//   generic        the chain id in column id_column, the chopping in chopping_column
//                  (1-based), domains and segments split by the two separators given.
//   A one-domain-a-row form:
//   af-domain-ids  cath-alphaflow's domain ids "A0A029HQ60/1-193" (segments '_'), one a
//                  line, header "uniprot_domain_id": the chain before the '/', the domain
//                  id the whole field.
//
// Records. Domains are domain_loc as the screens take them: every segment SEG_RANGE from
// start to end brookn (number, chain character, insertion code), reverse and length one
// entry a segment, no structure file. Their identifiers are the table's own where it has
// them (cath-b 10gsA01, ted-domains ..._TED01, ecod e5fofA1), else "<chain id>_NN" (two
// digits, counting from 01 in the order written).
//
// Overlapping domains (a residue in two of them) are an error of the line, found by
// chopping_overlap() by residue number (the reason says so); a caller that takes
// overlaps (the low level of a consensus table), or that judges them on a numbering
// (screen_chopping), turns the check off in chopping_options.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "voral/qav_domain.h"

namespace voral {

enum class chopping_format {
    ted,
    ted_consensus,
    ted_domains,
    cath_b,
    ecod,
    merizo_benchmark,
    chainsaw_benchmark,
    merizo,
    af_domain_ids,
    generic
};
inline constexpr std::size_t chopping_format_count = 10;

// "ted", "ted-consensus", "ted-domains", "cath-b", "ecod", "merizo-benchmark",
// "chainsaw-benchmark", "merizo", "af-domain-ids", "generic".
std::string_view chopping_format_name(chopping_format f);
std::optional<chopping_format> chopping_format_named(std::string_view name);
// Every name, for messages: "ted, ted-consensus, ... or generic".
std::string chopping_format_names();
// Whether the format gives one domain a row (ted-domains, cath-b, ecod, af-domain-ids),
// its rows joined into chains by the reader.
bool chopping_format_per_row(chopping_format f);

// The format of a table from its first lines: a header row decides; else every data line
// among them (blank and '#' lines aside) must have the shape of the same format. Nothing
// when they do not agree or match none. generic is never detected.
std::optional<chopping_format> detect_chopping_format(std::span<const std::string_view> first_lines);

// Parsing one chain's chopping.
struct chopping_parse {
    std::vector<domain_loc> domains;
    std::string error;       // empty, or why the string is not a chopping (no line number)
    std::string long_chain;  // a chain of 2 to 4 characters its ranges name (see chopping_chain)
};

// A chopping in TED form (or with other separators, which must differ), domains named
// "<chain_id>_NN".
chopping_parse parse_chopping(std::string_view text, std::string_view chain_id, char domain_separator = ',',
                              char segment_separator = '_');

// One domain, its segments split by segment_separator: CATH-B's and ECOD's ranges. A NULL
// form gives no domain.
chopping_parse parse_chopping_domain(std::string_view text, std::string id, char segment_separator = ',');

// The first residue, in chain and residue order, that two domains hold (or one domain
// holds twice): "domains X_01 and X_02 both hold residue A:52A"; empty when none. This
// judges by residue number and insertion code, which is the chain's order only where
// its numbering runs that way: a numbering may run its insertion codes backwards
// (9H 9G ... 9A 9 10, chymotrypsin's) or store residues out of order, so a chain screened
// against a numbering is judged on its positions (find_domain_overlap by positions).
std::string chopping_overlap(std::span<const domain_loc> domains);

// Where two domains first meet: the domains first < second (first == second: one domain
// holds a residue twice), and the residue, the start of segment of domain (one of
// them), or its end when at_end (a segment written end first, 52B-52A).
struct domain_overlap {
    std::size_t first = 0, second = 0;
    std::size_t domain = 0, segment = 0;
    bool at_end = false;
};

// How residues are put in order: by residue number and insertion code within each chain,
// or by the 0-based positions that map_boundaries leaves in start[k].n and end[k].n.
enum class residue_order { numbers, positions };

// The first overlap of domains, their residues in that order; the segments in skip hold
// no position and are passed over.
std::optional<domain_overlap> find_domain_overlap(std::span<const domain_loc> domains,
                                                  residue_order order = residue_order::numbers,
                                                  std::span<const segment_ref> skip = {});

// "domains X_01 and X_02 both hold residue A:52A", the residue read from as_written,
// the domains with their boundaries as the table gave them.
std::string domain_overlap_text(std::span<const domain_loc> as_written, const domain_overlap& o);

// "line N: what", as every line error of the chopping readers is written.
std::string chopping_line_error(int line, const std::string& what);

// What a reader says of an overlap it found by residue number alone, without the
// numbering of the chain.
std::string overlap_by_number(std::string overlap);

// The error of a chain that comes back, at line, after other chains, its earlier line(s)
// beginning at earlier: "line 3: chain 1abcA comes back after other chains (its first
// line is line 1): a chain's lines stand together".
// With right_after, no other chain came between: "line 3: chain 1abcA is given again, no
// other chain between (its first line is line 1): a chain is one line of this table".
std::string chain_comes_back(std::string_view id, int line, int earlier, bool right_after = false);

// The chains a table has finished, by the first line of each, to tell one that comes
// back after others. It holds a 64-bit hash of each id, not the id, and the last
// chains_remembered to twice as many chains (some 20 MB at most), so that a table of
// hundreds of millions of chains streams in bounded memory: a chain that comes back
// after more chains than that goes untold.
class finished_chains {
public:
    static constexpr std::size_t chains_remembered = std::size_t(1) << 18;
    void add(std::string_view id, int first_line);
    std::optional<int> find(std::string_view id) const;
    // The first line of id if it is there; else nothing, and it is added with first_line.
    std::optional<int> find_or_add(std::string_view id, int first_line);
    // The same by id's key, hashed once by whoever reads the id (never 0).
    static std::uint64_t key_of(std::string_view id);
    std::optional<int> find_or_add(std::uint64_t key, int first_line);
    // Asks for the memory a find_or_add of key will read, ahead of it: the slots of a
    // table of some megabytes are mostly out of the cache.
    void prefetch(std::uint64_t key) const;

private:
    // Open addressing, a hash and its line a slot, at most half full: a lookup in a
    // table of a whole generation is one cache miss, not a node's chase. Hash 0 is kept
    // for an empty slot.
    struct generation {
        std::vector<std::pair<std::uint64_t, int>> slots;
        std::size_t size = 0;
        std::pair<std::uint64_t, int>* slot(std::uint64_t h);
        const std::pair<std::uint64_t, int>* slot(std::uint64_t h) const;
    };
    std::optional<int> find_key(std::uint64_t h) const;
    void add_key(std::uint64_t h, int first_line);
    generation current_, previous_;
};

struct chopping_options {
    chopping_format format = chopping_format::ted;
    // ted-consensus and ted-domains: the levels taken. High and medium are the TED set.
    bool high = true;
    bool medium = true;
    bool low = false;
    // An overlap of two domains of a chain makes the chain an error.
    bool check_overlaps = true;
    // generic: 1-based columns and the two separators.
    int id_column = 1;
    int chopping_column = 2;
    char domain_separator = ',';
    char segment_separator = '_';
    // generic: what separates fields: 0, tabs in a line that has one and runs of blanks
    // else; ',' (RFC 4180 quotes taken off), '\t', or ' ' (runs of blanks and tabs).
    char field_separator = 0;
    // Whether the first line that is not blank or a comment is a header row, never a
    // row: nothing, told by the table (a named format's header names, generic's
    // chopping field holding no digit); false: only a named format's own header names.
    std::optional<bool> header;
    // What the table's residue numbers count from: 0-based ones are read 1 higher.
    // Nothing: the format's own (chainsaw-benchmark 0, every other 1).
    std::optional<int> numbers_from;
    // chainsaw-benchmark: the true set (true_dbounds, true_dnames), not the predicted.
    bool chainsaw_true = false;
    // chainsaw-benchmark: the 1-based columns of the chosen set's bounds and names, as its
    // header row gives them (chopping_header_line sets them); 0: the published layout's,
    // -1: the header has none.
    int bounds_column = 0;
    int names_column = 0;
    // merizo: the chain a .idx residue map is of (it names none).
    std::string chain_id;
};

// Whether the options can be used; else why not ("the id column 0 is not 1 or more").
std::string chopping_options_error(const chopping_options& options);

// One chain of a table.
struct chopping_chain {
    std::string id;           // the chain as the table names it; what the line starts with on an error
    std::optional<int> nres;  // its residue count, where the table gives one
    int line = 0;             // 1-based number of its (first) line
    std::vector<domain_loc> domains;
    std::string error;  // empty, or "line N: <what is wrong>"; then no domains
    // The chain of 2 to 4 characters the ranges name ("SM" of ECOD's "SM:1-50"), which a
    // boundary (brookn) cannot hold: its segments have the blank chain, and it is the
    // only chain the ranges name. Empty when every chain is one character.
    std::string long_chain;
};

// A table's lines cut at a chain's boundary, to be read into chains on another thread
// (read_chopping_block): the lines that hold chains, '\n' between them, blank and
// comment lines left out (never held: a table may hold millions of them).
struct chopping_block {
    std::string text;
    int line = 0;              // 1-based number of the first line
    std::vector<int> numbers;  // each line's number, where they do not follow on from line
};

// A chopping table read line by line, however it is laid out: in options' format, or,
// with recognise, in the one its first lines show (a header row; else the shape all of
// the first 20 data lines have, or more than half of them, so that a malformed line
// among them is an ERROR row, not a table refused whole). The lines are read either
// whole, into chains (add, finish), or cut into blocks of whole chains (cut,
// cut_finish), never both. A UTF-8 byte order mark before line 1 and the table's header
// row are dropped.
//
// A chain is one record. In a one-domain-a-row table a finished chain is held back while
// the next chains_held chains are read: a chain whose rows come back among them is one
// error record, at its first place, naming both lines (its later rows make no record of
// their own). One that comes back later than that, and a line of a one-chain-a-line
// table whose chain id an earlier line gave (with other chains between), is an error
// record of its own that names the earlier line: the earlier chain has been given
// already. Read in blocks, each block is read so, and a one-domain-a-row table is cut
// only where no chain of the runs of rows just before the cut comes back just after it,
// so that blocks give the records the whole table gives; a chain that comes back in a
// later block is the later case, told by the reader of the blocks (finished_chains).
class chopping_stream {
public:
    static constexpr std::size_t chains_held = 64;
    // A block stops growing when its chain ends once it holds block_bytes, and at this
    // size whatever its chain: a chain of far more lines than any table has is cut.
    static constexpr std::size_t max_block_bytes = std::size_t(64) << 20;
    // name names the table in the read_error thrown when recognise finds no format.
    explicit chopping_stream(chopping_options options, bool recognise = false, std::string name = "table");
    chopping_stream(chopping_stream&&) noexcept;
    chopping_stream& operator=(chopping_stream&&) noexcept;
    ~chopping_stream();

    // The chains finished by line (1-based number_of_line, without its line feed), then
    // those at the end of the table.
    std::vector<chopping_chain> add(std::string_view line, int number_of_line);
    std::vector<chopping_chain> finish();

    // The blocks line ends: a block holds block_bytes of lines or more, and ends where a
    // chain does, which only the ids of the lines after that size tell (a line's id
    // field, not a parse of the line, in a one-chain-a-line table).
    std::vector<chopping_block> cut(std::string_view line, int number_of_line, std::size_t block_bytes);
    std::vector<chopping_block> cut_finish();
    // Whether the lines from here on may be given a block of text at a time (cut_text): the
    // format is known and holds a chain a line (or consecutive lines of one id), its
    // header row is behind, and the block so far is full or holds every line since its
    // first.
    bool cuts_text() const;
    // The blocks that whole lines of text end (each with its line feed, but for a last
    // line at the table's end), the first numbered first_number, at a chain's end as cut()
    // ends them, but looking at lines one by one only about a cut: the blank and comment
    // lines before stay in the blocks' text, which read_chopping_block passes over.
    std::vector<chopping_block> cut_text(std::string_view text, int first_number, std::size_t block_bytes);

    // The options the table is read with: its format once known, the columns a
    // chainsaw-benchmark header row named. Blocks are read with these.
    const chopping_options& options() const;

private:
    struct state;
    std::unique_ptr<state> s_;
};

// The chains of a block that a stream of options (its options()) cut, in order, each
// as the stream's add() would give it but for chains that come back from an earlier
// block. keys, when given, gets the key each chain is known by to tell one that comes
// back (finished_chains::key_of of its id; 0 for a chain without one), for the reader
// of the blocks.
std::vector<chopping_chain> read_chopping_block(const chopping_block& block, const chopping_options& options,
                                                std::vector<std::uint64_t>* keys = nullptr);
// The same into chains, whose records (a block's before) are read into again, their
// storage reused; the block's chains are the first of them, as many as it returns.
std::size_t read_chopping_block(const chopping_block& block, const chopping_options& options,
                                std::vector<chopping_chain>& chains, std::vector<std::uint64_t>* keys = nullptr);

// The key (as read_chopping_block's keys) and the line of each chain of a block, in
// order, without parsing the chains where the format has one chain a line (or a ted
// chain's consecutive lines): what the reader of the blocks needs of a block before its
// own reader has read it.
std::vector<std::pair<std::uint64_t, int>> chopping_block_keys(const chopping_block& block,
                                                               const chopping_options& options);

// A whole table held as text, every chain in order (recognise as for chopping_stream).
std::vector<chopping_chain> read_choppings(std::string_view text, const chopping_options& options,
                                           bool recognise = false);

// The same of the table at path (gzip or plain; "-": standard input). A Merizo residue
// map is of the chain the file's name gives (chopping_file_chain) unless options name one.
std::vector<chopping_chain> read_choppings_file(const std::string& path, const chopping_options& options,
                                                bool recognise = false);

// The chain a file of one chain is of (a Merizo .idx map): its name without folders,
// ".gz" and its last extension; "" for standard input and a descriptor's path.
std::string chopping_file_chain(const std::string& path);

}  // namespace voral
