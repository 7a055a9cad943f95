// Bytes as mmCIF text, read by the structure readers' mmCIF reader and by gemmi's own
// parser: both refuse it with one message, or both keep the same items of the structure
// categories (gemmi's with the others erased). Where both read it, the structure built
// from the atom_site loop is the one gemmi's make_structure builds, or both refuse it
// with one message, and so is what a numbering reads of the structure built for one.
// Bytes above 127 are made '~' first, as the structure readers hand
// gemmi stand-ins for them; values of the columns gemmi reads into an int (which it
// overflows on) are kept to eight digits, as the readers' guards refuse longer ones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>

#include "voral/detail/mmcif_categories.h"
#include "voral/input.h"

namespace {

using voral::detail::structure_categories;

bool kept(const std::string& tag) { return voral::detail::in_categories(tag, structure_categories); }

// What the structure readers hand the structure builder: loops of the kept categories
// alone.
void keep_whole_loops(gemmi::cif::Block& block) {
    for (gemmi::cif::Item& item : block.items)
        if (item.type == gemmi::cif::ItemType::Loop)
            if (!std::all_of(item.loop.tags.begin(), item.loop.tags.end(), kept)) item.erase();
}

std::vector<const gemmi::cif::Item*> live_items(const gemmi::cif::Block& block) {
    std::vector<const gemmi::cif::Item*> out;
    for (const gemmi::cif::Item& item : block.items)
        if (item.type == gemmi::cif::ItemType::Pair || item.type == gemmi::cif::ItemType::Loop) out.push_back(&item);
    return out;
}

bool same(const gemmi::cif::Document& a, const gemmi::cif::Document& b) {
    if (a.blocks.size() != b.blocks.size()) return false;
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        if (a.blocks[i].name != b.blocks[i].name) return false;
        const auto x = live_items(a.blocks[i]), y = live_items(b.blocks[i]);
        if (x.size() != y.size()) return false;
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (x[k]->type != y[k]->type || x[k]->line_number != y[k]->line_number) return false;
            if (x[k]->type == gemmi::cif::ItemType::Pair && x[k]->pair != y[k]->pair) return false;
            if (x[k]->type == gemmi::cif::ItemType::Loop &&
                (x[k]->loop.tags != y[k]->loop.tags || x[k]->loop.values != y[k]->loop.values))
                return false;
        }
    }
    return true;
}

bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

using voral::detail::atom_values;

// With atom_values::numbering, what a numbering reads of an atom only.
bool same(const gemmi::Atom& a, const gemmi::Atom& b, atom_values values) {
    const bool kept = a.name == b.name && a.altloc == b.altloc && a.charge == b.charge && a.element == b.element;
    if (values == atom_values::numbering)
        return kept &&
               (!(a.name == "N" || a.name == "C") ||
                (same_number(a.pos.x, b.pos.x) && same_number(a.pos.y, b.pos.y) && same_number(a.pos.z, b.pos.z)));
    return kept && a.serial == b.serial && same_number(a.pos.x, b.pos.x) && same_number(a.pos.y, b.pos.y) &&
           same_number(a.pos.z, b.pos.z) && same_number(a.occ, b.occ) && same_number(a.b_iso, b.b_iso) &&
           a.calc_flag == b.calc_flag && a.tls_group_id == b.tls_group_id;
}

bool same(const gemmi::Residue& a, const gemmi::Residue& b, atom_values values) {
    if (!(a.name == b.name && a.seqid.num == b.seqid.num && a.seqid.icode == b.seqid.icode &&
          a.subchain == b.subchain && a.entity_id == b.entity_id && a.label_seq == b.label_seq &&
          a.het_flag == b.het_flag && a.entity_type == b.entity_type && a.atoms.size() == b.atoms.size()))
        return false;
    for (std::size_t i = 0; i < a.atoms.size(); ++i)
        if (!same(a.atoms[i], b.atoms[i], values)) return false;
    return true;
}

bool same(const gemmi::Structure& a, const gemmi::Structure& b, atom_values values = atom_values::all) {
    if (a.name != b.name || a.models.size() != b.models.size() || a.entities.size() != b.entities.size()) return false;
    for (std::size_t e = 0; e < a.entities.size(); ++e)
        if (a.entities[e].name != b.entities[e].name || a.entities[e].entity_type != b.entities[e].entity_type ||
            a.entities[e].subchains != b.entities[e].subchains)
            return false;
    for (std::size_t m = 0; m < a.models.size(); ++m) {
        const gemmi::Model &x = a.models[m], &y = b.models[m];
        if (x.name != y.name || x.chains.size() != y.chains.size()) return false;
        for (std::size_t c = 0; c < x.chains.size(); ++c) {
            const gemmi::Chain &p = x.chains[c], &q = y.chains[c];
            if (p.name != q.name || p.residues.size() != q.residues.size()) return false;
            for (std::size_t r = 0; r < p.residues.size(); ++r)
                if (!same(p.residues[r], q.residues[r], values)) return false;
        }
    }
    return true;
}

// A value of a column gemmi reads into an int, too long to fit one.
bool has_long_int(const gemmi::cif::Document& doc) {
    for (const gemmi::cif::Block& block : doc.blocks)
        for (const gemmi::cif::Item& item : block.items) {
            const auto is_int_tag = [](const std::string& t) {
                for (const char* tag : {"_atom_site.id", "_atom_site.auth_seq_id", "_atom_site.label_seq_id",
                                        "_atom_site.pdbx_formal_charge", "_atom_site.pdbx_tls_group_id"})
                    if (gemmi::iequal(t, tag)) return true;
                return false;
            };
            if (item.type == gemmi::cif::ItemType::Pair && is_int_tag(item.pair[0]) && item.pair[1].size() > 8)
                return true;
            if (item.type != gemmi::cif::ItemType::Loop) continue;
            const std::size_t width = item.loop.tags.size();
            for (std::size_t c = 0; c < width; ++c)
                if (is_int_tag(item.loop.tags[c]))
                    for (std::size_t at = c; at < item.loop.values.size(); at += width)
                        if (item.loop.values[at].size() > 8) return true;
        }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text)
        if (static_cast<unsigned char>(c) > 127) c = '~';
    std::string gemmi_error, our_error;
    gemmi::cif::Document theirs, ours;
    try {
        theirs = gemmi::cif::read_memory(text.data(), text.size(), "in");
        voral::detail::erase_other_categories(theirs, structure_categories);
    } catch (const std::exception& e) {
        gemmi_error = e.what();
    }
    voral::detail::cif_categories read;
    try {
        read = voral::detail::read_cif_categories(text, "in", structure_categories);
        ours = voral::detail::as_document(read);
    } catch (const voral::read_error& e) {
        our_error = e.what();
    }
    if (gemmi_error != our_error) __builtin_trap();
    if (!our_error.empty()) return 0;
    if (!same(theirs, ours)) __builtin_trap();
    if (theirs.blocks.empty() || has_long_int(theirs)) return 0;

    keep_whole_loops(theirs.blocks.front());
    keep_whole_loops(read.doc.blocks.front());
    gemmi::Structure a, b;
    gemmi_error.clear();
    our_error.clear();
    try {
        a = gemmi::make_structure(theirs);
    } catch (const std::exception& e) {
        gemmi_error = e.what();
    }
    try {
        b = voral::detail::structure_of_atom_sites(read);
    } catch (const std::exception& e) {
        our_error = e.what();
    }
    if (gemmi_error != our_error) __builtin_trap();
    if (our_error.empty() && !same(a, b)) __builtin_trap();
    // Read for a numbering: the same refusal, and what a numbering reads the same.
    std::string numbering_error;
    try {
        b = voral::detail::structure_of_atom_sites(read, atom_values::numbering);
    } catch (const std::exception& e) {
        numbering_error = e.what();
    }
    if (numbering_error != our_error) __builtin_trap();
    if (our_error.empty() && !same(a, b, atom_values::numbering)) __builtin_trap();
    return 0;
}
