// voral.read_numbering: the positions the screens place boundaries on, from a DSSP file
// of either form or from a structure file, through read_numbering_file.

#include "bindings.h"
#include "voral/numbering.h"

namespace voral::python {

namespace {

py::object read_numbering(const fs::path& path) {
    std::vector<brookn> numbering;
    {
        py::gil_scoped_release unlocked;
        numbering = read_numbering_file(path.string());
    }
    return record("Numbering")(data_text(path.string()), numbering_array(numbering));
}

}  // namespace

void bind_numbering(py::module_& m) {
    m.def("read_numbering", &read_numbering, py::arg("path"),
          R"(Read the residue numbering of a file: classic DSSP, mkdssp's mmCIF, or an
mmCIF or PDB structure (plain or gzip), told apart by content.

Returns a voral.Numbering whose residues hold one entry per position of the DSSP file
mkdssp writes for the structure, break lines included as (0, '!', ' '): the positions
the screens place domain boundaries on.

    n = voral.read_numbering("1r19.cif.gz")
    n.residues[n.residues["chain"] == "B"]["number"]

Raises voral.Error when the file cannot be read, is none of these forms, or holds no
residue that DSSP numbers (a polymer residue with N, CA, C and O); a chain whose name
has more than one character is an error that names it.)");
}

}  // namespace voral::python
