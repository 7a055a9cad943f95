// Bytes as a chopping table of the format the first byte picks: every chain read or
// reported, never half of each, no chain taken with overlapping domains, no chain of a
// one-domain-a-row table taken in two parts, and the domains of a chain the reader names
// (a TED chain over several lines numbered on across them) named once each; and cut into
// blocks, each read into reused records as a fresh read gives it.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "voral/chopping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    voral::chopping_options o;
    o.format = static_cast<voral::chopping_format>(pick % voral::chopping_format_count);
    o.numbers_from = (pick & 0x40) ? 0 : 1;
    o.chainsaw_true = (pick & 0x80) != 0;
    o.chain_id = "1abcA";  // a Merizo residue map's, which the file's name gives
    o.low = (pick & 0x08) != 0;
    o.medium = (pick & 0x10) == 0;
    o.check_overlaps = (pick & 0x20) == 0;
    if (o.format == voral::chopping_format::generic) {
        o.id_column = 1 + (pick >> 6);
        o.chopping_column = o.id_column == 2 ? 1 : 2;
        o.domain_separator = (pick & 0x08) ? ';' : ',';
        o.segment_separator = (pick & 0x10) ? ',' : '_';
        o.field_separator = (pick & 0x20) ? (o.domain_separator == ',' || o.segment_separator == ',' ? ' ' : ',') : 0;
    }
    // One-domain-a-row tables give a chain whole or as an error: never two good parts.
    const bool per_row = voral::chopping_format_per_row(o.format);
    std::set<std::string> whole;
    for (const voral::chopping_chain& c : voral::read_choppings(text, o)) {
        if (c.line < 1 || (!c.error.empty() && !c.domains.empty())) __builtin_trap();
        if (c.id.size() > 1000) __builtin_trap();  // a longer id is an error, shown cut short
        if (per_row && c.error.empty() && !whole.insert(c.id).second) __builtin_trap();
        // A chain of several characters is given apart: no boundary names a chain then.
        for (const voral::domain_loc& d : c.domains)
            for (std::size_t k = 0; !c.long_chain.empty() && k < d.start.size(); ++k)
                if (d.start[k].cid != ' ') __builtin_trap();
        if (!c.error.empty() && c.error.rfind("line ", 0) != 0) __builtin_trap();
        if (c.error.empty() && o.check_overlaps && !voral::chopping_overlap(c.domains).empty()) __builtin_trap();
        if (!per_row) {
            std::set<std::string> ids;
            for (const voral::domain_loc& d : c.domains)
                if (!ids.insert(d.id).second) __builtin_trap();
        }
        for (const voral::domain_loc& d : c.domains) {
            const auto n = static_cast<std::size_t>(d.nobj);
            if (d.nobj < 1 || d.type.size() != n || d.start.size() != n || d.end.size() != n || d.reverse.size() != n ||
                d.length.size() != n || d.id.empty())
                __builtin_trap();
            for (std::size_t k = 0; k < n; ++k)
                if (d.start[k].n > d.end[k].n || d.start[k].cid != d.end[k].cid) __builtin_trap();
        }
    }
    // Cut into blocks, as workers read a table: a block read into the records of the
    // blocks before gives the chains a fresh read gives, and the keys of a block found
    // from its lines' ids are those its read gives.
    voral::chopping_stream cutter(o);
    std::vector<voral::chopping_block> blocks;
    int number = 0;
    for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t nl = std::min(text.find('\n', pos), text.size());
        for (voral::chopping_block& b : cutter.cut(text.substr(pos, nl - pos), ++number, 64)) blocks.push_back(b);
        pos = nl + 1;
    }
    for (voral::chopping_block& b : cutter.cut_finish()) blocks.push_back(b);
    std::vector<voral::chopping_chain> records;
    for (const voral::chopping_block& b : blocks) {
        std::vector<std::uint64_t> keys;
        const std::vector<voral::chopping_chain> fresh = voral::read_chopping_block(b, cutter.options(), &keys);
        const std::size_t n = voral::read_chopping_block(b, cutter.options(), records);
        const auto found = voral::chopping_block_keys(b, cutter.options());
        if (n != fresh.size() || keys.size() != n || found.size() != n) __builtin_trap();
        for (std::size_t k = 0; k < n; ++k) {
            const voral::chopping_chain &f = fresh[k], &r = records[k];
            if (r.id != f.id || r.line != f.line || r.nres != f.nres || r.error != f.error ||
                r.long_chain != f.long_chain || r.domains.size() != f.domains.size())
                __builtin_trap();
            for (std::size_t j = 0; j < f.domains.size(); ++j)
                if (r.domains[j].id != f.domains[j].id || r.domains[j].start != f.domains[j].start ||
                    r.domains[j].end != f.domains[j].end || r.domains[j].nobj != f.domains[j].nobj)
                    __builtin_trap();
            if (found[k] != std::pair(keys[k], f.line)) __builtin_trap();
        }
    }
    // The same bytes as one chopping string, and as a table's first lines.
    const voral::chopping_parse p = voral::parse_chopping(text, "X");
    if (!p.error.empty() && !p.domains.empty()) __builtin_trap();
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size() && lines.size() < 8;) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    (void)voral::detect_chopping_format(lines);
    return 0;
}
