"""voral.read_numbering: the positions of mkdssp's classic DSSP file, read from any form
of the same structure, and the screens fed from structure files."""

import gzip
import shutil

import numpy as np
import pytest

import voral
from conftest import DATA, SOURCE

# Each file and the classic DSSP file mkdssp wrote from the same structure
# (tests/data/numbering/README.md).
SAME = [
    ("1r19.pdb", "1r19.dssp"),
    ("numbering/1r19.cif.gz", "1r19.dssp"),
    ("numbering/1r19.dssp.cif.gz", "1r19.dssp"),
    ("numbering/5yntA.pdb.gz", "numbering/5yntA.dssp"),
    ("2n0n.dssp.cif", "2n0n.dssp"),
]


@pytest.mark.parametrize("path, classic", SAME)
def test_positions_of_the_classic_file(path, classic):
    n = voral.read_numbering(DATA / path)
    assert isinstance(n, voral.Numbering)
    assert n.path == str(DATA / path)
    assert n.residues.dtype == voral.RESIDUE_DTYPE
    assert np.array_equal(n.residues, voral.read_dssp(DATA / classic).numbering)
    assert (0, "!", " ") in n.residues.tolist() or path.startswith("numbering/5ynt")


def test_record_fields_for_callers():
    n = voral.read_numbering(DATA / "1ubi.dssp")
    path, residues = n
    assert (path, len(residues)) == (str(DATA / "1ubi.dssp"), 76)
    assert voral.Numbering._fields == ("path", "residues")


def test_errors(tmp_path):
    (tmp_path / "waters.pdb").write_text(
        "HETATM    1  O   HOH A 101       0.000   0.000   0.000  1.00  0.00\n")
    with pytest.raises(voral.Error, match="waters.pdb: no residue with N, CA, C and O"):
        voral.read_numbering(tmp_path / "waters.pdb")
    with pytest.raises(voral.Error, match="no residue lines"):
        voral.read_numbering(DATA / "numbering" / "atomsite_only_input.classic.dssp")
    with pytest.raises(voral.Error, match="No such file"):
        voral.read_numbering(tmp_path / "absent.cif")
    with pytest.raises(TypeError):
        voral.read_numbering(3)


def test_screen_from_structures_as_from_dssp(tmp_path):
    """The same verdicts from classic DSSP, from mkdssp's mmCIF and from the structure."""
    examples = SOURCE / "examples"
    files = sorted(examples.glob("*.domains"))
    from_dssp = voral.screen_many(files, dssp=examples / "dssp")
    structures = tmp_path / "structures"
    structures.mkdir()
    for code in ("1hpv", "1r19", "1ubi"):
        shutil.copy(DATA / f"{code}.pdb", structures / f"pdb{code}.ent")
    from_structures = voral.screen_many(files, structures=structures)
    assert [r[1:] for r in from_structures] == [r[1:] for r in from_dssp]
    assert any(r.kesto == "FAIL" for r in from_dssp)
    mmcif = tmp_path / "mmcif"
    mmcif.mkdir()
    shutil.copy(DATA / "numbering" / "1r19.dssp.cif.gz", mmcif / "1r19.cif.gz")
    r19 = [f for f in files if f.name.startswith("1r19")]
    assert voral.screen_many(r19, dssp=mmcif) == voral.screen_many(r19, dssp=examples / "dssp")
    with pytest.raises(voral.Error, match="structures .*: no such directory"):
        voral.screen(files[0], structures=tmp_path / "absent")
