"""voral.read_dssp against the C++ reader and against Biopython's reading of the same files."""

import gzip

import numpy as np
import pytest

import voral
from conftest import DATA, cpp_reader

CODES = ["1ubi", "1hpv", "2n0n", "1r19"]


@pytest.mark.parametrize("code", CODES)
def test_equals_cpp_reader(code):
    t = voral.read_dssp(DATA / f"{code}.dssp")
    rows = cpp_reader("dssp", DATA / f"{code}.dssp")
    assert len(t) == len(rows) > 0
    assert t.numbering.tolist() == [(int(r[0]), chr(int(r[1])), chr(int(r[2]))) for r in rows]
    assert "".join(t.aa) == "".join(chr(int(r[3])) for r in rows)
    assert "".join(t.ss) == "".join(chr(int(r[4])) for r in rows)
    assert t.acc.tolist() == [int(r[5]) for r in rows]
    floats = np.array([[float(v) for v in r[6:11]] for r in rows], dtype=np.float32)
    assert np.array_equal(t.phi, floats[:, 0]) and np.array_equal(t.psi, floats[:, 1])
    assert np.array_equal(t.ca, floats[:, 2:5])
    assert t.is_break.tolist() == [r[11] == "1" for r in rows]
    assert t.ca.shape == (len(rows), 3) and t.ca.dtype == np.float32


@pytest.mark.parametrize("code", CODES)
def test_equals_biopython(code):
    """Biopython's table (tests/data/rdssp/CODE.biopython.tsv) skips break lines."""
    bio = [line.split("\t") for line in
           (DATA / "rdssp" / f"{code}.biopython.tsv").read_text().splitlines()]
    t = voral.read_dssp(DATA / f"{code}.dssp")
    keep = ~t.is_break
    assert t.numbering[t.is_break].tolist() == [(0, "!", " ")] * int(t.is_break.sum())
    assert t.numbering[keep].tolist() == [
        (int(b[2]), b[1].replace("_", " "), b[3].replace("_", " ")) for b in bio]
    assert "".join(t.aa[keep]) == "".join(b[4] for b in bio)
    assert "".join(t.ss[keep]).replace(" ", "-") == "".join(b[5] for b in bio)
    assert t.acc[keep].tolist() == [int(b[6]) for b in bio]
    assert t.phi[keep].tolist() == pytest.approx([float(b[7]) for b in bio], abs=1e-4)
    assert t.psi[keep].tolist() == pytest.approx([float(b[8]) for b in bio], abs=1e-4)


def test_ca_columns_match_the_pdb_file():
    """The DSSP file's Calpha columns (one decimal) are the PDB file's atoms."""
    t = voral.read_dssp(DATA / "1hpv.dssp")
    trace = voral.read_ca(DATA / "1hpv.pdb")
    assert t.numbering[~t.is_break].tolist() == trace.numbering.tolist()
    assert np.abs(t.ca[~t.is_break] - trace.xyz).max() <= 0.051


def test_gzip_file_reads_as_plain(tmp_path):
    packed = tmp_path / "x.dssp.gz"
    packed.write_bytes(gzip.compress((DATA / "2n0n.dssp").read_bytes()))
    a, b = voral.read_dssp(DATA / "2n0n.dssp"), voral.read_dssp(packed)
    assert a.numbering.tolist() == b.numbering.tolist() and np.array_equal(a.ca, b.ca)


def test_bad_input_raises_error_and_interpreter_lives(tmp_path, capfd):
    header = next(l for l in (DATA / "1ubi.dssp").read_text().splitlines(True) if l[2:3] == "#")
    cases = {
        "empty.dssp": b"",
        "binary.dssp": bytes(range(256)) * 8,
        "no_header.dssp": b"==== Secondary Structure Definition\nREFERENCE\n",
        "mmcif.dssp": b"data_1UBI\n#\n_dssp_struct_summary.entry_id 1UBI\n",
        "broken.dssp.gz": gzip.compress((DATA / "1ubi.dssp").read_bytes())[:200],
    }
    for name, content in cases.items():
        (tmp_path / name).write_bytes(content)
    for path in [tmp_path / "missing.dssp", tmp_path, *(tmp_path / n for n in cases)]:
        with pytest.raises(voral.Error) as e:
            voral.read_dssp(path)
        assert str(path) in str(e.value)
    with pytest.raises(voral.Error, match="mkdssp --output-format dssp"):
        voral.read_dssp(tmp_path / "mmcif.dssp")
    (tmp_path / "header_only.dssp").write_text(header)
    with pytest.raises(voral.Error, match="no residue lines"):
        voral.read_dssp(tmp_path / "header_only.dssp")
    assert capfd.readouterr() == ("", "")
    assert len(voral.read_dssp(DATA / "1ubi.dssp")) == 76


def test_hostile_input_ends_in_error(tmp_path):
    """A gzip of zeros, a line far past any DSSP line, an endless device: a voral.Error
    at the first over-long line, not a read of everything."""
    header = b"  #  RESIDUE AA STRUCTURE BP1 BP2  ACC\n"
    zeros = tmp_path / "zeros.dssp.gz"
    zeros.write_bytes(gzip.compress(bytes(64 << 20), 9))
    huge = tmp_path / "huge.dssp"
    huge.write_bytes(header + b"    1    1 A M" + b" " * (1 << 20) + b"\n")
    for path, line in [(zeros, 1), (huge, 2), ("/dev/zero", 1)]:
        with pytest.raises(voral.Error, match=f"^{path}:{line}: line longer than 65536 bytes$"):
            voral.read_dssp(path)


def test_to_dataframe_has_a_column_per_field_and_ca_split_by_axis():
    pandas = pytest.importorskip("pandas")
    t = voral.read_dssp(DATA / "1hpv.dssp")
    df = t.to_dataframe()
    assert list(df.columns) == ["number", "chain", "insertion", "aa", "ss", "acc", "phi", "psi",
                                "ca_x", "ca_y", "ca_z", "is_break"]
    assert len(df) == len(t) == 199 and isinstance(df.index, pandas.RangeIndex)
    assert np.array_equal(df[["ca_x", "ca_y", "ca_z"]].to_numpy(), t.ca)
    for name in ("aa", "ss", "acc", "phi", "psi", "is_break"):
        assert np.array_equal(df[name].to_numpy(), getattr(t, name)), name
    assert df.loc[99, ["number", "chain", "is_break"]].tolist() == [0, "!", True]  # the break between A and B
    # A residue looked up as a person would: chain B's 25, against Biopython's line for it.
    bio = next(b.split("\t") for b in (DATA / "rdssp" / "1hpv.biopython.tsv").read_text().splitlines()
               if b.split("\t")[1:4] == ["B", "25", "_"])
    row = df[(df.chain == "B") & (df.number == 25)].iloc[0]
    assert (row.aa, row.acc) == (bio[4], int(bio[6])) and row.phi == pytest.approx(float(bio[7]), abs=1e-4)
