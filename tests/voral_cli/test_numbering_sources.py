"""voral screen with the numbering from mkdssp's mmCIF output (--dssp) and from structure
files (--structures): the verdicts the classic DSSP files give, and the errors."""
import gzip
import shutil

import pytest

from voral_run import DATA, EXAMPLES, rows, run
from test_screen import CATH

DOMAIN_FILES = sorted(str(p) for p in EXAMPLES.glob("*.domains"))


@pytest.fixture
def places(tmp_path):
    """Folders holding each protein's numbering in another form than examples/dssp."""
    mmcif = tmp_path / "mmcif"  # mkdssp's mmCIF with _dssp_struct_summary, and gzip DSSP
    mmcif.mkdir()
    shutil.copy(DATA / "numbering" / "1hpv.dssp.cif.gz", mmcif / "1HPV.cif.gz")
    shutil.copy(DATA / "numbering" / "1r19.dssp.cif.gz", mmcif / "1r19.mmcif")
    shutil.copy(DATA / "1ubi.dssp.gz", mmcif / "1ubi.dssp.gz")
    structures = tmp_path / "structures"  # PDB and mmCIF structures
    structures.mkdir()
    shutil.copy(DATA / "1hpv.pdb", structures / "1hpv.pdb")
    shutil.copy(DATA / "numbering" / "1r19.cif.gz", structures / "1r19.cif")
    (structures / "pdb1ubi.ent.gz").write_bytes(gzip.compress((DATA / "1ubi.pdb").read_bytes()))
    return {"classic": ["--dssp", str(EXAMPLES / "dssp")],
            "mmcif": ["--dssp", str(mmcif)],
            "structures": ["--structures", str(structures)],
            # a DSSP folder without the proteins: the structures serve them
            "dssp then structures": ["--dssp", str(tmp_path), "--structures", str(structures)]}


@pytest.mark.parametrize("kind", ["domain files", "cath-domall"])
def test_same_verdicts_from_every_source_of_numbering(places, tmp_path, kind):
    cath = tmp_path / "CathDomall.txt"
    cath.write_text(CATH)
    inputs = DOMAIN_FILES if kind == "domain files" else ["--cath-domall", str(cath)]
    got = {}
    for name, option in places.items():
        status, out, err = run(["screen", "-q", *option, *inputs])
        assert err == "", name
        # The four proteins CATH gives as examples have no file anywhere here.
        got[name] = [r for r in rows(out) if r[1] in ("1hpv", "1r19", "1ubi")]
    assert len(got["classic"]) == 6
    assert any(r[2] == "FAIL" for r in got["classic"]) and any(r[3] == "FAIL" for r in got["classic"])
    for name in places:
        assert got[name] == got["classic"], name


def test_structure_without_numbering_is_an_error_row(tmp_path):
    (tmp_path / "1ubi.pdb").write_text(
        "HETATM    1  O   HOH A 101       0.000   0.000   0.000  1.00  0.00\n")
    status, out, err = run(["screen", "-q", "--structures", str(tmp_path), str(EXAMPLES / "1ubi.domains")])
    assert status == 1
    assert rows(out)[0][2:] == ["ERROR", "ERROR", "no residue in " + str(tmp_path / "1ubi.pdb") +
                                " that DSSP would number (a polymer residue with N, CA, C and O)"]
    status, out, err = run(["screen", "-q", "--structures", str(tmp_path / "none"),
                            str(EXAMPLES / "1ubi.domains")])
    assert status == 2 and "--structures " + str(tmp_path / "none") + ": no such directory" in err
    (tmp_path / "empty").mkdir()
    status, out, err = run(["screen", "-q", "--structures", str(tmp_path / "empty"),
                            str(EXAMPLES / "1ubi.domains")])
    assert status == 1 and rows(out)[0][4].startswith("no structure file 1ubi.cif in ")


def test_residue_number_beyond_an_int_is_an_error_row(tmp_path):
    """An mmCIF residue number past an int is refused, not wrapped round to another
    residue's (4294967336 would be read as 40)."""
    cif = gzip.decompress((DATA / "numbering" / "1ubi_microhet_wwpdb.cif.gz").read_bytes()).decode()
    lines = cif.split("\n")
    at = next(i for i, line in enumerate(lines) if line.split()[1:2] == ["ATOM"])
    fields = lines[at].split()
    assert fields[16] == "1"  # auth_seq_id of 1ubi's first atom
    fields[16] = "4294967336"
    lines[at] = " ".join(fields)
    path = tmp_path / "1ubi.cif"
    path.write_text("\n".join(lines))
    status, out, err = run(["screen", "-q", "--structures", str(tmp_path), str(EXAMPLES / "1ubi.domains")])
    assert status == 1
    assert rows(out)[0][2:] == ["ERROR", "ERROR", str(path) + ": residue number out of range: "
                                "_atom_site.auth_seq_id '4294967336'"]
