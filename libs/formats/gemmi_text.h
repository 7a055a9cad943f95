#pragma once
// gemmi, handed text it reads safely (libs/formats/gemmi_text.cpp). Its headers are
// large: only the structure readers include this.

#include <exception>
#include <new>
#include <string>
#include <string_view>

#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>
#include <gemmi/pdb.hpp>

#include "voral/detail/mmcif_categories.h"
#include "voral/input.h"

namespace voral::detail {

// gemmi hashes record, residue and atom names by shifting their chars, which a byte above
// 127 makes a negative shift, and its mmCIF grammar refuses such bytes outside text
// fields: ascii_stand_in gives a copy with each such byte one printable ASCII byte the
// file does not hold (text empty when the file is ASCII and is read as it stands).
struct ascii_copy {
    std::string text;
    char stand_in = 0;
};
ascii_copy ascii_stand_in(std::string_view text, const std::string& name);

// A PDB atom record with a byte above 127 where it places its residue is refused.
void check_pdb_placing_columns(std::string_view text, const std::string& name);

// A chain name or insertion code that held a byte above 127 in the file is refused.
void check_stand_in(std::string_view value, char stand_in, const std::string& name, const char* what);

// PDB text with the lines gemmi would read past padded, or "" when none needs it.
std::string gemmi_safe_pdb(std::string_view text, const std::string& name);

bool is_null_value(const std::string& v);

// A whole number of an mmCIF value; read_error naming tag otherwise.
int int_value(const std::string& v, const std::string& name, const char* tag);

// The categories of an mmCIF block a structure is made of, every other one dropped, and
// their int values (in the first block) checked to fit.
void keep_structure_categories(gemmi::cif::Block& block);
void check_int_values(const cif_categories& read, const std::string& name);

// gemmi's own failures (std::runtime_error and the like) as ours, naming the file.
template <class Fn>
auto gemmi_reading(const std::string& name, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const read_error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        const std::string what = e.what();
        throw read_error(what.rfind(name, 0) == 0 ? what : name + ": " + what);
    }
}

// A PDB file as gemmi reads it behind those guards; stand_in is set as ascii_stand_in
// sets it.
gemmi::Structure read_pdb_safely(std::string_view text, const std::string& name, char& stand_in);

// The structure of the first block of what read_cif_categories read, behind those
// guards.
gemmi::Structure structure_of_categories(cif_categories& read, const std::string& name,
                                         atom_values values = atom_values::all);

}  // namespace voral::detail
