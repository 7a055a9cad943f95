// The PyMOL and ChimeraX scripts of a screened row. Everything a row carries came from
// outside (file names, domain identifiers, chain letters), so it enters a script only
// as a name of our own making from a few safe bytes, as a path of safe bytes (or one
// escaped byte by byte for Python), or inside a comment that holds only bytes neither
// viewer reads as anything but a comment.

#include "voral/viewer_scripts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

namespace voral {

namespace {

// One residue (its number and insertion code), or every residue numbered first.n to
// last.n whatever their insertion codes.
struct resi_item {
    brookn first;
    brookn last;
    bool numbers = false;
};

// One piece of a selection: residues of one chain, a whole chain or the whole
// structure. Chain ' ' is the blank chain.
struct script_piece {
    segment_cover cover = segment_cover::range;
    unsigned char chain = ' ';
    std::vector<resi_item> items;
    bool any_chain = false;  // of whichever chain the structure has: chain is not named
};

// Bytes that may stand in a comment line as they are. PyMOL cuts every line at ';'
// (outside quotes and brackets, which outside text can unbalance) before it sees a
// comment, runs what follows a '/' as Python and joins a line ending in '\\' to the
// next; ChimeraX also separates commands with ';'. None of these is here, nor a quote,
// nor '#', nor a byte outside printable ASCII.
bool comment_byte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view(" -_.,:+=()<>[]/@").find(static_cast<char>(c)) != std::string_view::npos;
}

// The longest text of one field a comment shows: a row's full text is in the table.
constexpr std::size_t most_shown = 300;

// text with each byte that keep refuses written as format writes it (an escape of one
// byte: "%%%02X", "\\x%02x").
std::string escaped(std::string_view text, bool (*keep)(unsigned char), const char* format) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, format, c);
            out += buf;
        }
    }
    return out;
}

// Text for a comment line: the bytes above as they are, every other as %XX (so '%'
// itself as %25), at most most_shown bytes of it.
std::string comment_text(std::string_view text) {
    std::string out = escaped(text.substr(0, most_shown), comment_byte, "%%%02X");
    if (text.size() > most_shown) out += " (and " + std::to_string(text.size() - most_shown) + " bytes more)";
    return out;
}

// A name for the viewers' selections: letters, digits and '_', starting with prefix,
// unique among the names of one script, of at most most_named bytes of text.
constexpr std::size_t most_named = 60;
class name_pool {
public:
    std::string make(std::string_view prefix, std::string_view text) {
        std::string base(prefix);
        for (const char ch : text.substr(0, most_named)) {
            const auto c = static_cast<unsigned char>(ch);
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            base += plain ? ch : '_';
        }
        std::string name = base;
        for (int k = 2; !used_.insert(name).second; ++k) name = base + "_" + std::to_string(k);
        return name;
    }

private:
    std::unordered_set<std::string> used_;
};

// Domain files write a blank chain as '_'; a whole-chain segment keeps the letter as
// written, so its '_' is the blank chain too.
unsigned char chain_of(unsigned char c) { return c == '_' ? ' ' : c; }

// Whether a boundary's number has residues with insertion codes in its chain: then a
// range of numbers would take residues the range as written leaves out (PyMOL reads the
// bounds of resi 40-40B as numbers alone), and that number's residues are listed.
bool number_is_shared(const domain_map& map, const brookn& b) {
    if (b.in != ' ') return true;
    for (const brookn& r : numbering_of(map))
        if (r.cid == b.cid && r.n == b.n && r.in != ' ' && !is_break(r)) return true;
    return false;
}

// The residues of chain numbered n next to position from of the numbering, walking by
// step (1 or -1) no further than to, in the numbering's order.
std::vector<brookn> residues_numbered(const domain_map& map, int from, int to, int step, const brookn& b) {
    std::vector<brookn> out;
    for (int p = from; step > 0 ? p <= to : p >= to; p += step) {
        const brookn& r = numbering_of(map)[static_cast<std::size_t>(p)];
        if (is_break(r) || r.cid != b.cid || r.n != b.n) break;
        out.push_back(r);
    }
    if (step < 0) std::reverse(out.begin(), out.end());
    return out;
}

bool positions_known(const domain_map& map, int start, int end) {
    return start >= 0 && start <= end && static_cast<std::size_t>(end) < numbering_of(map).size();
}

// The residues first..last of one chain, at positions start..end of the numbering
// (-1 when unknown): a range of numbers, with the residues of a boundary number that
// others share listed one by one from the numbering. Empty when that needs positions
// the numbering does not have.
std::vector<resi_item> range_items(const domain_map& map, const brookn& first, const brookn& last, int start, int end) {
    const bool first_shared = number_is_shared(map, first);
    const bool last_shared = number_is_shared(map, last);
    if (!first_shared && !last_shared) return {{first, last, true}};
    if (!positions_known(map, start, end)) return {};
    std::vector<resi_item> out;
    const auto add = [&out](const std::vector<brookn>& residues) {
        for (const brookn& r : residues) out.push_back({r, r, false});
    };
    if (first.n == last.n) {
        add(residues_numbered(map, start, end, 1, first));
        return out;
    }
    int lo = first.n;
    int hi = last.n;
    if (first_shared) {
        add(residues_numbered(map, start, end, 1, first));
        ++lo;
    }
    if (lo <= hi - (last_shared ? 1 : 0))
        out.push_back({brookn{lo, first.cid, ' '}, brookn{last_shared ? hi - 1 : hi, first.cid, ' '}, true});
    if (last_shared) add(residues_numbered(map, end, start, -1, last));
    return out;
}

// The pieces of a segment. A range within one chain is its written boundaries; one that
// runs across chains is cut at the chains it crosses on the numbering, which needs both
// ends on it: otherwise there is no piece and the script says so.
std::vector<script_piece> pieces_of(const domain_map& map, const map_segment& s) {
    switch (cover_of(s)) {
        case segment_cover::all: return {{segment_cover::all, ' ', {}}};
        case segment_cover::chain: return {{segment_cover::chain, chain_of(s.first.cid), {}}};
        case segment_cover::range: break;
    }
    const int start = s.matched ? s.start : -1;
    const int end = s.matched ? s.end : -1;
    if (s.first.cid == s.last.cid) {
        std::vector<resi_item> items = range_items(map, s.first, s.last, start, end);
        if (items.empty()) return {};
        return {{segment_cover::range, s.first.cid, std::move(items)}};
    }
    if (!positions_known(map, start, end)) return {};
    // Each chain's run of positions, then its residues as a range of its own.
    std::vector<script_piece> out;
    std::vector<std::pair<int, int>> runs;
    for (int p = start; p <= end; ++p) {
        const brookn& b = numbering_of(map)[static_cast<std::size_t>(p)];
        if (is_break(b)) continue;
        if (runs.empty() || numbering_of(map)[static_cast<std::size_t>(runs.back().second)].cid != b.cid)
            runs.emplace_back(p, p);
        else
            runs.back().second = p;
    }
    for (const auto& [a, b] : runs) {
        const brookn& first = numbering_of(map)[static_cast<std::size_t>(a)];
        std::vector<resi_item> items = range_items(map, first, numbering_of(map)[static_cast<std::size_t>(b)], a, b);
        if (items.empty()) return {};
        out.push_back({segment_cover::range, first.cid, std::move(items)});
    }
    return out;
}

// Chain letters and insertion codes that can stand in a command as they are; anything
// else would need quoting that the viewers' parsers do not promise, and is not selected.
bool plain_code(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool plain_piece(const script_piece& p) {
    if (p.cover == segment_cover::all) return true;
    if (p.chain != ' ' && !plain_code(p.chain)) return false;
    for (const resi_item& item : p.items)
        if (item.first.in != ' ' && !plain_code(item.first.in)) return false;
    return true;
}

enum class viewer { pymol, chimerax };

// A residue as the two viewers write it: the number, then the insertion code. PyMOL
// reads a leading '-' in resi as a range's dash unless it is escaped.
std::string residue_label(const brookn& b, viewer v) {
    return (v == viewer::pymol && b.n < 0 ? "\\" : "") + number_text(b);
}

// The residues of a piece as resi takes them (pymol: 1-40+40A) or as a ChimeraX
// residue list (1-40,40A).
std::string residue_list(const script_piece& p, viewer v) {
    std::string out;
    for (const resi_item& item : p.items) {
        if (!out.empty()) out += v == viewer::pymol ? "+" : ",";
        out += residue_label(item.first, v);
        if (item.numbers && item.last.n != item.first.n) out += "-" + residue_label(item.last, v);
    }
    return out;
}

// The format a viewer reads a structure file in, from its name (an mmCIF file as
// mmCIF, any other as PDB): given in the command, so that no name, such as one ending in
// .pml or .py, makes the viewer run the file.
bool is_mmcif_name(std::string_view path) {
    if (path.ends_with(".gz")) path.remove_suffix(3);
    for (const std::string_view suffix : {".cif", ".mmcif", ".CIF", ".mmCIF", ".MMCIF"})
        if (path.ends_with(suffix)) return true;
    return false;
}

// Bytes a path may hold to stand in a command as written: PyMOL's load takes these bare
// (no blank, comma or quote, which its argument reader splits or unquotes, and no '$'
// or '~', which it expands); ChimeraX's open takes them, and blanks and commas, inside
// double quotes (no ';', quote, '#', or '*', '?' and '[', which it reads as a pattern).
bool path_byte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._/+-").find(static_cast<char>(c)) != std::string_view::npos;
}
bool plain_path(std::string_view path) {
    return !path.empty() &&
           std::all_of(path.begin(), path.end(), [](char c) { return path_byte(static_cast<unsigned char>(c)); });
}
bool quotable_for_chimerax(std::string_view path) {
    return !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
        return path_byte(static_cast<unsigned char>(c)) || c == ' ' || c == ',';
    });
}

// A path as a Python bytes literal with every byte but those of plain paths written
// \xNN: the line that holds it has no ';', quote or bracket of the input's for PyMOL to
// split it at. Python's load still expands '$' and a leading '~', so paths with those
// are not written at all.
std::string python_bytes(std::string_view text) { return "b\"" + escaped(text, path_byte, "\\x%02x") + "\""; }
bool expanded_by_pymol(std::string_view path) {
    return path.find('$') != std::string_view::npos || path.starts_with('~');
}

std::string header_lines(const screen_row& row) {
    std::string out = "# voral screen: " + comment_text(row.input) + "\n";
    out.append("# kesto ").append(verdict_name(row.kesto)).append(", mirel ").append(verdict_name(row.mirel));
    out += "\n";
    if (!row.reason.empty()) out += "# " + comment_text(row.reason) + "\n";
    return out;
}

// What each domain plays in the row: the insertion and host of a kesto FAIL, and the
// lone domain of a mirel FAIL, whose segments are numbered.
struct domain_roles {
    int insertion = -1;
    int host = -1;
    int lone = -1;
};

domain_roles roles_of(const screen_row& row, const domain_map& map) {
    domain_roles r;
    for (std::size_t d = 0; d < map.domains.size(); ++d) {
        const int i = static_cast<int>(d);
        if (row.kesto == verdict::fail && !row.insertion.empty() && map.domains[d] == row.insertion && r.insertion < 0)
            r.insertion = i;
        if (row.kesto == verdict::fail && !row.host.empty() && map.domains[d] == row.host && r.host < 0) r.host = i;
    }
    if (row.mirel == verdict::fail && map.domains.size() == 1) r.lone = 0;
    return r;
}

// The colours of a row's picture, from domain_palette. The insertion and host take
// vermillion and blue, which no other domain then takes; the other domains take the
// rest in turn, those that look least like the two first. Each segment of a lone
// domain takes a colour of its own, the palette's then hues spread round the wheel.
constexpr std::size_t insertion_colour = 5, host_colour = 4;
constexpr std::array<std::size_t, 5> other_colours = {2, 3, 6, 0, 1};
constexpr std::array<std::size_t, 7> segment_colours = {4, 5, 2, 3, 6, 0, 1};

std::string domain_hex(const domain_roles& roles, std::size_t d) {
    const bool focus = roles.insertion >= 0 || roles.host >= 0;
    if (static_cast<int>(d) == roles.insertion) return std::string(domain_palette[insertion_colour]);
    if (static_cast<int>(d) == roles.host) return std::string(domain_palette[host_colour]);
    if (!focus) return std::string(domain_colour(d));
    // The others count from 0 without the insertion and host among them.
    std::size_t k = d;
    for (const int r : {roles.insertion, roles.host})
        if (r >= 0 && static_cast<std::size_t>(r) < d) --k;
    return std::string(domain_palette[other_colours[k % other_colours.size()]]);
}

std::string segment_hex(std::size_t k) {
    if (k < segment_colours.size()) return std::string(domain_palette[segment_colours[k]]);
    // Hues a golden angle apart, at the palette's strength: no two alike for a long while.
    const double h = std::fmod(0.1 + static_cast<double>(k) * 0.6180339887, 1.0) * 6.0;
    const double s = 0.75, v = 0.85;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double* c = rgb[static_cast<int>(h) % 6];
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(c[0] * 255 + 0.5),
                  static_cast<int>(c[1] * 255 + 0.5), static_cast<int>(c[2] * 255 + 0.5));
    return buf;
}

// The selections a script makes, in order, each with the pieces it covers: one per
// domain, then the insertion and host, then the lone domain's segments.
struct script_selection {
    std::string name;
    int domain = -1;     // the domain whose own selection this is, else -1
    std::string colour;  // "#RRGGBB" it is coloured, "" when it is not
    std::vector<script_piece> pieces;
    std::vector<std::string> notes;  // segments that could not be selected, and why
};

// A script's selections, and the ones to look at: the insertion and host, or the lone
// domain.
struct script_plan {
    std::vector<script_selection> selections;
    std::vector<std::size_t> focus;  // indices into selections
};

// Under sequential numbering (a map whose numbering came from no file) no file named the
// chain: a segment without one is of the chain found with the structure, else of
// whichever chain the structure has.
void place_unnamed_chain(const domain_map& map, std::vector<script_piece>& pieces) {
    if (!map.numbering_path.empty()) return;
    for (script_piece& p : pieces) {
        if (p.cover == segment_cover::all || p.chain != ' ') continue;
        if (map.structure_chain != '\0')
            p.chain = static_cast<unsigned char>(map.structure_chain);
        else
            p.any_chain = true;
    }
}

script_plan plan_of(const screen_row& row, const domain_map& map) {
    name_pool names;
    const domain_roles roles = roles_of(row, map);
    std::vector<script_selection> own(map.domains.size());
    for (std::size_t d = 0; d < map.domains.size(); ++d) {
        own[d].name = names.make("domain_", map.domains[d]);
        own[d].domain = static_cast<int>(d);
        // A lone domain's colours are its segments'.
        if (static_cast<int>(d) != roles.lone) own[d].colour = domain_hex(roles, d);
    }
    std::vector<script_selection> segments;
    for (const map_segment& s : map.segments) {
        if (s.domain < 0 || static_cast<std::size_t>(s.domain) >= map.domains.size()) continue;
        script_selection& sel = own[static_cast<std::size_t>(s.domain)];
        std::vector<script_piece> pieces = pieces_of(map, s);
        place_unnamed_chain(map, pieces);
        std::string why;
        // Empty: a range across chains, or around residues that share a number, whose
        // ends the numbering lacks.
        if (pieces.empty()) why = "is not on the numbering, and cannot be selected without it";
        for (const script_piece& p : pieces)
            if (!plain_piece(p)) why = "has a chain letter or insertion code the viewers cannot take as written";
        if (!why.empty()) {
            sel.notes.push_back(segment_text(s.type, s.first, s.last, label_text) + " " + why + ": not selected");
            pieces.clear();
        }
        sel.pieces.insert(sel.pieces.end(), pieces.begin(), pieces.end());
        if (s.domain == roles.lone) {
            script_selection seg;
            seg.name = names.make("segment" + std::to_string(segments.size() + 1) + "_", map.domains[0]);
            seg.colour = segment_hex(segments.size());
            seg.pieces = pieces;
            segments.push_back(seg);
        }
    }
    script_plan plan;
    plan.selections = own;
    const auto role = [&](int d, const char* prefix) {
        if (d < 0) return;
        script_selection sel = own[static_cast<std::size_t>(d)];
        sel.name = names.make(prefix, map.domains[static_cast<std::size_t>(d)]);
        sel.domain = -1;
        sel.colour.clear();
        sel.notes.clear();
        plan.focus.push_back(plan.selections.size());
        plan.selections.push_back(sel);
    };
    role(roles.insertion, "insertion_");
    role(roles.host, "host_");
    if (roles.lone >= 0) plan.focus.push_back(static_cast<std::size_t>(roles.lone));
    for (script_selection& s : segments) plan.selections.push_back(s);
    return plan;
}

// The chains of what the plan looks at, each once, in order; empty when it takes the
// whole structure or a chain it cannot name, when no chain is greyed.
std::vector<unsigned char> focus_chains(const script_plan& plan) {
    std::vector<unsigned char> out;
    for (const std::size_t f : plan.focus)
        for (const script_piece& p : plan.selections[f].pieces) {
            if (p.cover == segment_cover::all || p.any_chain) return {};
            if (std::find(out.begin(), out.end(), p.chain) == out.end()) out.push_back(p.chain);
        }
    return out;
}

// The object PyMOL loads the structure as: a PDB code as it is (starting with a digit,
// it cannot be one of the selection language's words, such as "all" or "none"), any
// other code behind a prefix.
std::string object_name(const screen_row& row) {
    name_pool names;
    if (row.code.empty()) return "structure";
    return names.make(row.code.front() >= '0' && row.code.front() <= '9' ? "" : "structure_", row.code);
}

// Colour components 0..1 as set_color takes them, from "#RRGGBB".
std::string pymol_rgb(std::string_view hex) {
    std::string out = "[";
    for (int k = 0; k < 3; ++k) {
        const int v = std::stoi(std::string(hex.substr(1 + 2 * static_cast<std::size_t>(k), 2)), nullptr, 16);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s%.3f", k ? ", " : "", v / 255.0);
        out += buf;
    }
    return out + "]";
}

std::string pymol_chain(unsigned char chain) {
    return chain == ' ' ? std::string("chain \"\"") : std::string("chain ") + static_cast<char>(chain);
}

std::string pymol_piece(const std::string& object, const script_piece& p) {
    std::string out = "(" + object;
    if (p.cover != segment_cover::all && !p.any_chain) out += " and " + pymol_chain(p.chain);
    if (p.cover == segment_cover::range) out += " and resi " + residue_list(p, viewer::pymol);
    return out + ")";
}

std::string chimerax_piece(const script_piece& p) {
    std::string out = "#1";
    // ChimeraX has no way to name a blank chain in a specifier: such pieces take the
    // residues of that number in every chain, which a one-chain file makes the same.
    if (p.cover != segment_cover::all && p.chain != ' ' && !p.any_chain)
        out += std::string("/") + static_cast<char>(p.chain);
    if (p.cover == segment_cover::range) out += ":" + residue_list(p, viewer::chimerax);
    return out;
}

// The names of the selections of the focus that select something, joined by sep.
std::string focus_names(const script_plan& plan, std::string_view sep) {
    std::string out;
    for (const std::size_t f : plan.focus)
        if (!plan.selections[f].pieces.empty()) out += (out.empty() ? "" : std::string(sep)) + plan.selections[f].name;
    return out;
}

std::string pymol_load(const std::string& path, const std::string& object) {
    const std::string format = is_mmcif_name(path) ? "cif" : "pdb";
    if (path.empty())
        return "# The assignment names no structure file: load it as the object '" + object + "' first (load FILE, " +
               object + "), then run this script.\n";
    if (plain_path(path)) return "load " + path + ", " + object + ", format=" + format + "\n";
    if (expanded_by_pymol(path))
        return "# PyMOL would expand part of the structure file's path (a dollar sign or a leading tilde): "
               "load it as the object '" +
               object + "' first, then run this script: " + comment_text(path) + "\n";
    return "/cmd.load(__import__(\"os\").fsdecode(" + python_bytes(path) + "), \"" + object + "\", format=\"" + format +
           "\")\n";
}

std::string chimerax_open(const std::string& path) {
    if (path.empty()) return "# The assignment names no structure file: open it first, as model #1.\n";
    if (quotable_for_chimerax(path))
        return "open \"" + path + "\" format " + (is_mmcif_name(path) ? "mmcif" : "pdb") + "\n";
    return "# Open this structure first, as model #1 (its name cannot be written in a command): " + comment_text(path) +
           "\n";
}

}  // namespace

segment_cover cover_of(const map_segment& s) {
    if (s.type == SEG_ALL) return segment_cover::all;
    return s.type == SEG_CHAIN ? segment_cover::chain : segment_cover::range;
}

std::string viewer_structure_path(const domain_map& map) {
    std::string path = map.structure_path;
    std::string_view p = map.numbering_path;
    if (p.ends_with(".gz")) p.remove_suffix(3);
    if (path.empty() && !p.ends_with(".dssp.cif"))
        for (const std::string_view suffix : {".pdb", ".ent", ".cif", ".mmcif", ".PDB", ".ENT", ".CIF"})
            if (p.ends_with(suffix)) path = map.numbering_path;
    // Scripts are run from anywhere, not from the folder the screen ran in.
    std::error_code ec;
    if (!path.empty() && std::filesystem::path(path).is_relative()) {
        const std::filesystem::path whole = std::filesystem::absolute(path, ec);
        if (!ec) path = whole.lexically_normal().string();
    }
    return path;
}

std::string pymol_script(const screen_row& row) {
    std::string out = header_lines(row);
    out += "# Run with: pymol <this file>\n";
    if (!row.map) return out + "# The row has no domain map: nothing to show.\n";
    const domain_map& map = *row.map;
    const std::string object = object_name(row);
    out += pymol_load(viewer_structure_path(map), object);
    out += "hide everything, " + object + "\nshow cartoon, " + object + "\ncolor grey80, " + object + "\n";
    const script_plan plan = plan_of(row, map);
    for (const script_selection& sel : plan.selections) {
        if (sel.domain >= 0)
            out += "# domain " + comment_text(map.domains[static_cast<std::size_t>(sel.domain)]) + "\n";
        for (const std::string& note : sel.notes) out += "# " + comment_text(note) + "\n";
        std::string expr;
        for (const script_piece& p : sel.pieces) expr += (expr.empty() ? "" : " or ") + pymol_piece(object, p);
        out += "select " + sel.name + ", " + (expr.empty() ? "none" : expr) + "\n";
        if (!sel.colour.empty()) {
            out += "set_color voral_" + sel.name + ", " + pymol_rgb(sel.colour) + "\n";
            out += "color voral_" + sel.name + ", " + sel.name + "\n";
        }
    }
    if (const std::vector<unsigned char> chains = focus_chains(plan); !chains.empty()) {
        std::string which;
        for (const unsigned char c : chains) which += (which.empty() ? "" : " or ") + pymol_chain(c);
        out += "color grey80, " + object + " and not (" + which + ")\n";
    }
    const std::string focus = focus_names(plan, " or ");
    return out + "deselect\norient " + (focus.empty() ? object : focus) + "\n";
}

std::string chimerax_script(const screen_row& row) {
    std::string out = header_lines(row);
    out += "# Run with: chimerax <this file>, in a new session: the structure becomes model #1.\n";
    if (!row.map) return out + "# The row has no domain map: nothing to show.\n";
    const domain_map& map = *row.map;
    out += chimerax_open(viewer_structure_path(map));
    out += "cartoon #1\ncolor #1 lightgray\n";
    const script_plan plan = plan_of(row, map);
    for (const script_selection& sel : plan.selections) {
        if (sel.domain >= 0)
            out += "# domain " + comment_text(map.domains[static_cast<std::size_t>(sel.domain)]) + "\n";
        for (const std::string& note : sel.notes) out += "# " + comment_text(note) + "\n";
        if (sel.pieces.empty()) {
            out += "# " + sel.name + ": nothing to select\n";
            continue;
        }
        std::string atoms;
        for (const script_piece& p : sel.pieces) atoms += (atoms.empty() ? "" : " | ") + chimerax_piece(p);
        out += "name frozen " + sel.name + " " + atoms + "\n";
        if (!sel.colour.empty()) out += "color " + sel.name + " " + sel.colour + "\n";
    }
    // A blank chain cannot be named, so the others are not greyed around one.
    const std::vector<unsigned char> chains = focus_chains(plan);
    if (!chains.empty() && std::find(chains.begin(), chains.end(), ' ') == chains.end()) {
        std::string which;
        for (const unsigned char c : chains) which += (which.empty() ? "" : ",") + std::string(1, static_cast<char>(c));
        out += "color #1 & ~#1/" + which + " lightgray\n";
    }
    const std::string focus = focus_names(plan, " | ");
    return out + "view " + (focus.empty() ? "#1" : focus) + "\n";
}

}  // namespace voral
