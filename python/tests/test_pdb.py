"""voral.read_ca against the C++ reader and against gemmi's reading of the same files."""

import gzip

import numpy as np
import pytest

import voral
from conftest import DATA, cpp_reader

PDB_FILES = [DATA / "pdb" / "1ejg.pdb", DATA / "pdb" / "2n0n_M1.pdb", DATA / "1hpv.pdb",
             DATA / "1r19.pdb"]


@pytest.mark.parametrize("path", PDB_FILES, ids=lambda p: p.name)
def test_equals_cpp_reader(path):
    trace = voral.read_ca(path)
    rows = [list(map(int, r)) for r in cpp_reader("ca", path)]
    assert len(trace.xyz) == len(rows) > 0
    assert trace.xyz.shape == (len(rows), 3)
    assert [(int(n), c, i) for n, c, i in trace.numbering.tolist()] == [
        (r[0], chr(r[1]).replace("_", " "), chr(r[2]).replace("_", " ")) for r in rows]
    assert trace.sequence == "".join(chr(r[3]) for r in rows)
    assert np.array_equal(trace.xyz, np.array([r[4:] for r in rows]) / 1000)


@pytest.mark.parametrize("code", ["1ejg", "2n0n_M1"])
def test_equals_gemmi(code):
    """gemmi's Calpha atoms (tests/data/pdb/CODE.ca): same residues, same places."""
    gemmi = [line.split() for line in (DATA / "pdb" / f"{code}.ca").read_text().splitlines()]
    trace = voral.read_ca(DATA / "pdb" / f"{code}.pdb")
    assert trace.numbering.tolist() == [
        (int(n), c.replace("_", " "), i.replace("_", " ")) for c, n, i, *_ in gemmi]
    # The library keeps thousandths of an angstrom, truncated toward zero.
    expected = np.array([[float(v) for v in g[4:]] for g in gemmi])
    assert np.abs(trace.xyz - expected).max() <= 0.0011


def test_one_chain_and_blank_chain_names():
    both = voral.read_ca(DATA / "1hpv.pdb")
    chain_b = voral.read_ca(DATA / "1hpv.pdb", chain="B")
    assert set(chain_b.numbering["chain"]) == {"B"}
    assert len(chain_b.xyz) == 99
    assert np.array_equal(chain_b.xyz, both.xyz[both.numbering["chain"] == "B"])
    # 2n0n has an insertion code (A 9A) and blanks elsewhere.
    trace = voral.read_ca(DATA / "pdb" / "2n0n_M1.pdb", chain="A")
    assert (9, "A", "A") in trace.numbering.tolist()
    assert set(trace.numbering["insertion"]) == {" ", "A"}


def test_gzip_file_reads_as_plain(tmp_path):
    plain = DATA / "1ubi.pdb"
    packed = tmp_path / "1ubi.pdb.gz"
    packed.write_bytes(gzip.compress(plain.read_bytes()))
    a, b = voral.read_ca(plain), voral.read_ca(str(packed))
    assert np.array_equal(a.xyz, b.xyz) and a.sequence == b.sequence == b.sequence[:76]


def bad_inputs(tmp_path):
    (tmp_path / "empty.pdb").write_bytes(b"")
    (tmp_path / "text.pdb").write_text("not a PDB file\n")
    line = "ATOM      2  CA  MET A   1      27.340  24.430   2.614  1.00  9.67           C\n"
    (tmp_path / "bad_x.pdb").write_text(line.replace("27.340", "27.3x0"))
    (tmp_path / "bad_n.pdb").write_text(line.replace("   1   ", "   ?   "))
    (tmp_path / "latin1.pdb").write_bytes(line.replace("27.340", "27.3\xe90").encode("latin-1"))
    (tmp_path / "broken.pdb.gz").write_bytes(gzip.compress(line.encode())[:-8])
    (tmp_path / "binary.pdb").write_bytes(bytes(range(256)) * 4)
    return [
        (tmp_path / "missing.pdb", None, "No such file"),
        (tmp_path, None, "Is a directory"),
        (tmp_path / "empty.pdb", None, "begin of sequence not found"),
        (tmp_path / "text.pdb", None, "begin of sequence not found"),
        (tmp_path / "binary.pdb", None, "begin of sequence not found"),
        (tmp_path / "bad_x.pdb", None, "27.3x0"),
        (tmp_path / "bad_n.pdb", None, "ATOM"),
        (tmp_path / "latin1.pdb", None, "27.3\\xe90"),
        (tmp_path / "broken.pdb.gz", None, "broken.pdb.gz"),
        (DATA / "1ubi.pdb", "Z", "chain 'Z'"),
        (DATA / "1ubi.pdb", "AB", "one character"),
        (DATA / "1ubi.pdb", "", "one character"),
    ]


def test_bad_input_raises_error_and_interpreter_lives(tmp_path, capfd):
    for path, chain, words in bad_inputs(tmp_path):
        with pytest.raises(voral.Error) as e:
            voral.read_ca(path, chain=chain)
        assert words in str(e.value), (path, str(e.value))
    assert capfd.readouterr() == ("", "")
    assert len(voral.read_ca(DATA / "1ubi.pdb").xyz) == 76


def test_hostile_input_ends_in_error(tmp_path):
    """A gzip of zeros or an endless device: voral.Error at the first line no PDB file has."""
    zeros = tmp_path / "zeros.pdb.gz"
    zeros.write_bytes(gzip.compress(bytes(64 << 20), 9))
    for path in [zeros, "/dev/zero"]:
        with pytest.raises(voral.Error, match=f"^{path}:1: line longer than 65536 bytes$"):
            voral.read_ca(path)
