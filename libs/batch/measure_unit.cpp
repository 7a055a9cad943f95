// The rows of `voral measure` for one chain: its structure read once (its numbering for
// the screens, its atoms for the measures), the kind's own screen of its domains, and a
// row per domain.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dssp_source.h"
#include "reasons.h"
#include "screen_one.h"
#include "voral/detail/file_text.h"
#include "voral/dssp_text.h"
#include "voral/measure_batch.h"
#include "voral/measures.h"
#include "voral/numbering.h"

namespace voral {

namespace {

using namespace batch;

void add_reason(std::string& reason, const std::string& text) {
    if (text.empty()) return;
    if (!reason.empty()) reason += "; ";
    reason += text;
}

// "5-80_112-216": TED's form, residue numbers with their insertion codes; a whole chain
// or structure of a domain file in its own words.
std::string chopping_form(const domain_loc& d) {
    std::string out;
    for (std::size_t k = 0; k < static_cast<std::size_t>(d.nobj); ++k) {
        if (k > 0) out += '_';
        if (d.type[k] == SEG_RANGE)
            out += number_text(d.start[k]) + "-" + number_text(d.end[k]);
        else
            out += segment_text(d.type[k], d.start[k], d.end[k]);
    }
    return out;
}

// The sizes a chopping gives, whether or not its structure could be read.
void give_sizes(measure_row& r, const domain_loc& d) {
    r.domain = d.id;
    r.chopping = chopping_form(d);
    r.num_segments = d.nobj;
    int nres = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(d.nobj); ++k)
        if (d.type[k] == SEG_RANGE) nres += d.end[k].n - d.start[k].n + 1;
    r.nres_domain = nres;
}

// avg_plddt to the four decimals TED writes, and a float measure to the digits that tell
// its float apart, so that the value is what its text says.
double four_decimals(double x) { return std::strtod(plddt_text(x).c_str(), nullptr); }

double float_digits(double x) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, static_cast<float>(x)).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

domain_role role_of(const screen_row& screened, const domain_loc& d, std::size_t domains) {
    if (screened.kesto == verdict::fail) {
        if (d.id == screened.insertion) return domain_role::insertion;
        if (d.id == screened.host) return domain_role::host;
    }
    if (screened.mirel == verdict::fail && domains == 1) return domain_role::lone;
    return domain_role::none;
}

// A structure file read once, into the storage this thread keeps from file to file (a
// fresh string a file was zero-filled pages each time), and what its readings gave.
struct read_file {
    std::unique_ptr<input_stream> in;
    std::unique_ptr<detail::file_text> kept;
    std::string_view text;
    std::string error;
};

// Where a domain's structure is: found by the chain's id in the folder of structures,
// else the file the domain names; the chain to take ('\0': as the domains say).
struct structure_place {
    std::string path;
    char chain = '\0';
    std::string error;
};

structure_place structure_of(const unit_chain& c, const domain_loc* d, const measure_options& o) {
    const std::string& dir = o.screen.numbering.structures_dir;
    if (!dir.empty()) {
        const structure_file f = find_structure_file(c.code, dir);
        if (f.path.empty()) return {"", '\0', no_structure_in_dir(c.code, dir)};
        return {f.path, f.chain, ""};
    }
    if (d && !d->filename.empty()) return {d->filename, '\0', ""};
    return {"", '\0', no_structure_named(d ? d->id : c.code)};
}

// The chain of the structure a domain is measured over: the one the lookup named, else
// the one its first range names, else (a chopping of one chain) the file's only chain.
std::string atoms_chain(const structure_place& p, const domain_loc& d) {
    if (p.chain != '\0') return std::string(1, p.chain);
    for (std::size_t k = 0; k < static_cast<std::size_t>(d.nobj); ++k)
        if (d.type[k] != SEG_ALL && d.start[k].cid != ' ' && d.start[k].cid != '_')
            return std::string(1, static_cast<char>(d.start[k].cid));
    return "";
}

// The numbering the screens place the chain's domains on: the one `voral screen
// --structures` reads from the same file.
dssp_numbering numbering_of(const read_file& file, const structure_place& p, structure_parts& parts) {
    dssp_numbering n;
    n.path = p.path;
    n.error = file.error.empty() ? parts.numbering_error : file.error;
    if (n.error.empty()) read_numbering(n, p.chain, [&] { return std::move(parts.numbering); });
    return n;
}

// The chain's DSSP table for its counts, or why there is none.
struct dssp_reading {
    std::optional<dssp_table> table;
    std::string why_not;
};

dssp_reading dssp_of(const std::string& code, const measure_options& o, const read_limits& limits) {
    dssp_reading out;
    const std::string& dir = o.screen.numbering.dssp_dir;
    if (dir.empty()) return out;
    const structure_file f = find_dssp_file(code, dir);
    if (f.path.empty()) {
        out.why_not = no_dssp_counts(no_dssp_in_dir(code, dir));
        return out;
    }
    try {
        out.table = read_dssp_secondary(read_input(f.path, limits), f.path);
    } catch (const read_error& e) {
        out.why_not = no_dssp_counts(e.what());
    }
    return out;
}

std::shared_ptr<const chain_plddt> plddt_of(const chain_atoms& atoms) {
    auto out = std::make_shared<chain_plddt>();
    out->file = atoms.file;
    for (const atom_residue& r : atoms.residues) {
        float b = std::nanf("");
        for (std::size_t a = r.first_atom; a < r.first_atom + r.atom_count; ++a)
            if (!atoms.atoms[a].hetatm && atoms.atoms[a].name == "CA" && atoms.atoms[a].kept)
                b = static_cast<float>(atoms.atoms[a].b_factor);
        out->residues.push_back(r.id);
        out->plddt.push_back(b);
    }
    return out;
}

class chain_measurer {
public:
    chain_measurer(const input_kind& kind, unit_chain& chain, const measure_options& o, std::size_t place)
        : kind_(kind), c_(chain), o_(o), place_(place), limits_{o.screen.max_input_size, read_limits{}.max_line} {}

    std::vector<measure_row> rows() {
        if (!c_.error.empty() || c_.domains.empty()) return no_domain_rows();
        const structure_place first = place_of(c_.domains.front());
        const read_file& file = read(first);
        // The first domain's structure gives the numbering and, in the same reading, the
        // atoms of its chain (the chain of most domains, if not all).
        structure_parts parts;
        const std::string chain = atoms_chain(first, c_.domains.front());
        if (file.error.empty()) {
            parts = read_structure_parts(file.text, first.path, first.chain, chain);
            keep_atoms(first.path + '\n' + chain, std::move(parts.atoms), parts.atoms_error);
        }
        const dssp_numbering numbering = numbering_of(file, first, parts);
        const numbering_lookup lookup = [&numbering](const std::string&) -> const dssp_numbering& { return numbering; };
        screened_ = kind_.screen_chain(c_, lookup, o_.screen);
        dssp_ = dssp_of(c_.code, o_, limits_);
        std::vector<measure_row> out;
        out.reserve(c_.domains.size());
        for (const domain_loc& d : c_.domains) out.push_back(row_of(d));
        return out;
    }

private:
    // A folder of structures gives every domain of the chain the same file: it is looked
    // for once (each look is several calls to the system).
    structure_place place_of(const domain_loc& d) {
        if (o_.screen.numbering.structures_dir.empty()) return structure_of(c_, &d, o_);
        if (!in_dir_) in_dir_ = structure_of(c_, &d, o_);
        return *in_dir_;
    }

    const read_file& read(const structure_place& p) {
        auto [at, fresh] = files_.try_emplace(p.path);
        if (!fresh) return at->second;
        if (!p.error.empty())
            at->second.error = p.error;
        else
            try {
                read_file& f = at->second;
                f.in = std::make_unique<input_stream>(p.path, limits_);
                f.kept = std::make_unique<detail::file_text>(*f.in);
                f.text = f.kept->read_all();
            } catch (const read_error& e) {
                at->second.error = e.what();
            }
        return at->second;
    }

    // The atoms of a chain of a file, read once for all the domains over it.
    const chain_atoms* atoms(const structure_place& p, const std::string& chain, std::string& error) {
        const std::string key = p.path + '\n' + chain;
        if (const auto at = atoms_.find(key); at != atoms_.end()) {
            error = at->second.second;
            return at->second.first ? &*at->second.first : nullptr;
        }
        const read_file& file = read(p);
        std::optional<chain_atoms> found;
        std::string why = file.error;
        if (why.empty()) try {
                found = read_chain_atoms(file.text, p.path, chain);
            } catch (const read_error& e) {
                why = e.what();
            }
        error = why;
        const auto& kept = keep_atoms(key, std::move(found), std::move(why));
        return kept ? &*kept : nullptr;
    }

    const std::optional<chain_atoms>& keep_atoms(const std::string& key, std::optional<chain_atoms> found,
                                                 std::string why) {
        if (found && o_.chain_residues) plddt_[key] = plddt_of(*found);
        auto& kept = atoms_[key];
        kept = {std::move(found), std::move(why)};
        return kept.first;
    }

    measure_row verdicts_row() const {
        measure_row r;
        r.chain = c_.code.empty() ? c_.input : c_.code;
        r.place = place_;
        r.kesto = screened_.kesto;
        r.mirel = screened_.mirel;
        return r;
    }

    measure_row error_row_of(const domain_loc* d, const std::string& why) {
        if (screened_.kesto == verdict::not_run && screened_.mirel == verdict::not_run)
            screened_ = error_row(c_.input, c_.code, why, o_.screen);
        measure_row r = verdicts_row();
        if (d) give_sizes(r, *d);
        r.reason = why;
        r.error = true;
        return r;
    }

    std::vector<measure_row> no_domain_rows() {
        if (!c_.error.empty()) return {error_row_of(nullptr, c_.error)};
        // A chain without domains has no row to give: nothing is measured.
        return {};
    }

    measure_row row_of(const domain_loc& written) {
        const structure_place p = place_of(written);
        if (!p.error.empty()) return error_row_of(&written, p.error);
        const std::string chain = atoms_chain(p, written);
        std::string why;
        const chain_atoms* a = atoms(p, chain, why);
        if (!a) return error_row_of(&written, why);
        domain_loc d = written;
        give_blank_chain(d, a->name);
        domain_measures m;
        try {
            m = measure_domain(*a, d, dssp_.table ? &*dssp_.table : nullptr);
        } catch (const std::bad_alloc&) {
            return error_row_of(&written, out_of_memory());
        }
        measure_row r = verdicts_row();
        give_sizes(r, written);
        r.residues = m.residues;
        r.md5_domain = m.md5_domain;
        r.packing_density = m.packing_density;
        r.normed_radius_gyration = m.normed_radius_gyration;
        if (m.avg_plddt) r.avg_plddt = four_decimals(*m.avg_plddt);
        r.globular = ted_globular(m);
        if (m.compactness) r.compactness = float_digits(*m.compactness);
        if (m.radius_gyration) r.radius_gyration = float_digits(*m.radius_gyration);
        r.dssp_helices = m.dssp_helices;
        r.dssp_strands = m.dssp_strands;
        r.role = role_of(screened_, written, c_.domains.size());
        add_reason(r.reason, m.remark);
        if (dssp_.why_not.size() > 0) add_reason(r.reason, dssp_.why_not);
        if (screened_.error()) add_reason(r.reason, screens_said(screened_.reason));
        if (o_.chain_residues) r.chain_residues = plddt_[p.path + '\n' + chain];
        return r;
    }

    // A range without a chain (a chopping of one chain) stands for the chain measured, in
    // its DSSP table too.
    static void give_blank_chain(domain_loc& d, const std::string& chain) {
        if (chain.size() != 1) return;
        for (std::size_t k = 0; k < static_cast<std::size_t>(d.nobj); ++k) {
            if (d.start[k].cid == ' ' || d.start[k].cid == '_') d.start[k].cid = static_cast<unsigned char>(chain[0]);
            if (d.end[k].cid == ' ' || d.end[k].cid == '_') d.end[k].cid = static_cast<unsigned char>(chain[0]);
        }
    }

    const input_kind& kind_;
    unit_chain& c_;
    const measure_options& o_;
    std::size_t place_;
    read_limits limits_;
    screen_row screened_;
    dssp_reading dssp_;
    std::optional<structure_place> in_dir_;
    std::map<std::string, read_file> files_;
    std::map<std::string, std::pair<std::optional<chain_atoms>, std::string>> atoms_;
    std::map<std::string, std::shared_ptr<const chain_plddt>> plddt_;
};

}  // namespace

std::vector<measure_row> measure_chain(const input_kind& kind, unit_chain chain, const measure_options& options,
                                       std::size_t place) {
    try {
        return chain_measurer(kind, chain, options, place).rows();
    } catch (const std::bad_alloc&) {
        measure_row r;
        r.chain = chain.code.empty() ? chain.input : chain.code;
        r.place = place;
        r.reason = out_of_memory();
        r.error = true;
        return {r};
    }
}

std::vector<measure_row> measure_unit(const input_kind& kind, input_unit&& unit, const measure_options& options,
                                      std::size_t place) {
    std::vector<unit_chain> chains;
    kind.chains(std::move(unit), place, options.screen, chains);
    std::vector<measure_row> out;
    for (unit_chain& chain : chains) {
        const std::size_t at = chain.place;
        for (measure_row& row : measure_chain(kind, std::move(chain), options, at)) out.push_back(std::move(row));
    }
    return out;
}

}  // namespace voral
