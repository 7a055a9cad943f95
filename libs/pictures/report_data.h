#pragma once
// The compact JSON the report's script reads: one array per row, one run-length form per
// numbering. Safe inside an HTML <script> element: no '<', '>', '&', U+2028 or U+2029
// appears in it unescaped.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "voral/rdssp.h"
#include "voral/screen_batch.h"

namespace voral::pictures {

// A JSON string of text; text that is not valid UTF-8 (file names may hold any byte)
// becomes a one-element array of a string with one character per byte, U+0000 to U+00FF,
// so that the script can give back the very bytes (the TSV download must equal the
// command's) and still show something readable.
void append_json_text(std::string& out, std::string_view text);

// Whether a map's numbering is a sequential one, which no file holds: the positions 1 to
// its length of one chain, so that its chain and length tell all of it.
bool numbered_in_sequence(const domain_map& map);

// [columns..., map, candidate, segments, shown, numbering]: the columns of row_fields the
// command writes by default, in order, each typed by its kind: a text as a JSON string,
// or the length of the first column's start that it is (a code, an empty text); a
// verdict as its index into "-", "PASS", "FAIL", "ERROR", "NONE"; a count as a number, a
// ratio or decimal as the text the TSV writes, a flag as true or false, and "" for one
// without a value; a run of two or more columns without a value as one negative number,
// minus its length. Then what the map and plots need: map 0 or the JSON text (parsed only
// for the row drawn: a browser parses 100,000 strings in half the time of their arrays)
// of [[domain ids], [segments]] or, when every id is the input and more, [[what follows
// the input in each], [segments], 1]; a segment [domain, start, end] or, when its
// written boundaries are not the labels of its positions, [domain, start, end, first,
// last]; candidate 0 or kesto's ratio for its insertion candidate; segments the number
// of segments in the map (0 without one); shown 0, or the row's ratio as the reasons
// write it; numbering the index of the map's numbering in the page's list or, for a
// sequential numbering (positions 1 to its length of one chain), the numbering itself
// as append_sequential_numbering_json writes it; -1 without a map.
void append_row_json(std::string& out, const screen_row& row, int numbering);

// What writing rows keeps from row to row, for one thread at a time: the room a row is
// written in before it is appended, and the texts of the ratios met last (kesto's ratios
// are quotients of two residue counts, so a run meets few distinct ones).
class row_scratch {
public:
    row_scratch();
    ~row_scratch();
    row_scratch(const row_scratch&) = delete;
    row_scratch& operator=(const row_scratch&) = delete;
    struct parts;

private:
    friend void append_row_fields(std::string& out, const screen_row& row, row_scratch& scratch);
    std::unique_ptr<parts> parts_;
};

// The same in two steps: every field but the numbering, with no closing bracket (what a
// worker can write of its rows, as only the writer knows the numbering's index); then
// the numbering and the bracket.
void append_row_fields(std::string& out, const screen_row& row, row_scratch& scratch);
void close_row_json(std::string& out, int numbering);
// The same for a row whose numbering is sequential: the numbering itself, as
// append_sequential_numbering_json writes it, and the bracket.
void close_row_json(std::string& out, unsigned char chain, std::size_t count);

// Runs of consecutive numbers: [chain, first number, count] or, for a residue with an
// insertion code, [chain, number, 1, code]; 0 for a break.
void append_numbering_json(std::string& out, const std::vector<brookn>& numbering);
// The same text for positions 1 to count of chain (a sequential numbering), without
// reading them: a row can carry it for a few bytes.
void append_sequential_numbering_json(std::string& out, unsigned char chain, std::size_t count);

// The page's heading: [[inputs], [options], date], each a text as append_json_text
// writes it.
void append_heading_json(std::string& out, const std::vector<std::string>& inputs,
                         const std::vector<std::string>& options, std::string_view date);

// The colours of domains, in order (domain_palette), as an array of texts.
void append_palette_json(std::string& out);

// The columns of a row the command writes by default (row_fields), in order, each as
// [name, kind]: kind "text", "text_or_null", "verdict", "count" or "ratio".
void append_columns_json(std::string& out);

// The names of the fields of the page's compact arrays, in the order they are written
// (a row's after its columns, its map, a map's segment, a run of a numbering), by which
// the page's script reads them: {"row": [...], "map": [...], ...}.
void append_fields_json(std::string& out);

}  // namespace voral::pictures
