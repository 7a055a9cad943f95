"""voral.read_domains against the C++ loader, by hand on a small file, and on bad files."""

import gzip
import io
import os
import shutil

import pytest

import voral
from conftest import DATA, SOURCE, cpp_reader

EXAMPLES = SOURCE / "examples"
CASES = SOURCE / "tests" / "cases"
DOMAIN_FILES = sorted(EXAMPLES.glob("*.domains")) + [
    CASES / c / "test.domains" for c in
    ["insertion-codes", "transformation-block-kesto", "comments-kesto", "chain-break"]]
KINDS = {1: "all", 2: "chain", 3: "range"}


def residue(words):
    return voral.Residue(int(words[0]), chr(int(words[1])), chr(int(words[2])))


def cpp_domains(path):
    """The loader's records as voral.Domain, from voral_dump_readers."""
    domains = []
    for words in cpp_reader("domains", path):
        if len(words) == 14:
            rows = tuple(tuple(float(v) for v in words[2 + 3 * i:5 + 3 * i]) for i in range(3))
            translation = tuple(float(v) for v in words[11:14])
            domains.append([words[0], words[1], [], voral.Transformation(rows, translation)])
        else:
            domains[-1][2].append(voral.Segment(residue(words[1:4]), residue(words[4:7]),
                                                words[7] == "1", KINDS[int(words[0])]))
    return [voral.Domain(i, f, tuple(s), t) for i, f, s, t in domains]


@pytest.mark.parametrize("path", DOMAIN_FILES, ids=lambda p: p.parent.name + "/" + p.name)
def test_equals_cpp_loader(path):
    assert voral.read_domains(path) == cpp_domains(path)


def test_fields_by_hand(tmp_path):
    shutil.copy(DATA / "1ubi.pdb", tmp_path / "1ubi.pdb")
    (tmp_path / "d.domains").write_text(
        "# a comment { with a brace\n"
        "1ubi.pdb 1ubi-1 { reverse a 1 _ to A 10 b  CHAIN b ALL }\n"
        "1ubi.pdb 1ubi-2 { A -3 _ to _ 20 _\n"
        " 0 -1 0 12.5\n 1 0 0 -3.25\n 0 0 1 0 }\n")
    one, two = voral.read_domains(tmp_path / "d.domains")
    assert one.id == "1ubi-1" and one.structure_file.endswith("1ubi.pdb")
    R = voral.Residue
    assert one.segments == (
        voral.Segment(R(1, "A", " "), R(10, "A", "B"), True, "range"),
        voral.Segment(R(0, "B", "?"), R(0, "B", "?"), False, "chain"),
        voral.Segment(R(0, "?", "?"), R(0, "?", "?"), False, "all"))
    assert one.transformation == ((( 1, 0, 0), (0, 1, 0), (0, 0, 1)), (0, 0, 0))
    assert two.segments == (voral.Segment(R(-3, "A", " "), R(20, " ", " "), False, "range"),)
    assert two.transformation == (((0, -1, 0), (1, 0, 0), (0, 0, 1)), (12.5, -3.25, 0))
    start, end, reverse, kind = two.segments[0]
    number, chain, insertion = start
    assert (number, chain, insertion, reverse, kind) == (-3, "A", " ", False, "range")


def test_bytes_that_are_not_utf8(tmp_path):
    """Identifiers keep their bytes as os keeps a path's; chains are one byte each."""
    shutil.copy(DATA / "1ubi.pdb", tmp_path / "1ubi.pdb")
    (tmp_path / "d").write_bytes(b"1ubi.pdb 1ubi-\xe9 { \xe9 1 _ to \xe9 2 _ }\n")
    (domain,) = voral.read_domains(tmp_path / "d")
    assert os.fsencode(domain.id) == b"1ubi-\xe9"
    assert domain.segments[0].start == (1, "\xe9", " ")


def test_messages_go_to_log_only(tmp_path, capfd):
    """Duplicate identifiers: the domains load, the parser's complaint goes to log."""
    path = CASES / "duplicate-identifiers-kesto" / "test.domains"
    log = io.StringIO()
    assert [d.id for d in voral.read_domains(path, log=log)] == ["1ubi-1", "1ubi-2", "1ubi-1"]
    assert "found two copies of 1ubi-1, domains 1 & 3" in log.getvalue()
    assert len(voral.read_domains(path)) == 3
    assert capfd.readouterr() == ("", "")


def test_empty_and_comment_only_files(tmp_path):
    (tmp_path / "empty").write_text("")
    (tmp_path / "comments").write_text("# nothing { here\n% nor { here\n")
    assert voral.read_domains(tmp_path / "empty") == []
    assert voral.read_domains(tmp_path / "comments") == []


def test_gzip_file_reads_as_plain(tmp_path):
    plain = EXAMPLES / "1hpv_flap.domains"
    packed = tmp_path / "pdb"
    shutil.copytree(EXAMPLES / "pdb", packed)
    (tmp_path / "d.domains.gz").write_bytes(gzip.compress(plain.read_bytes()))
    a = voral.read_domains(plain)
    b = voral.read_domains(tmp_path / "d.domains.gz")
    assert [(d.id, d.segments) for d in a] == [(d.id, d.segments) for d in b]


def test_bad_input_raises_error_and_interpreter_lives(tmp_path, capfd):
    shutil.copy(DATA / "1ubi.pdb", tmp_path / "1ubi.pdb")
    bad = {
        "descriptor": ("1ubi.pdb 1ubi-1 { A 1 _ to }\n", "error in domain descriptors"),
        "no_brace": ("1ubi.pdb 1ubi-1 A 1 _ to A 10 _\n1ubi.pdb 1ubi-2 { A 11 _ to A 20 _ }\n",
                     'line 1 of domain file has no "{"'),
        "structure_file": ("9zzz.pdb 9zzz-1 { A 1 _ to A 10 _ }\n",
                           "line 1: structure file 9zzz.pdb of 9zzz-1 not found (tried 9zzz.pdb, "),
        "transformation": ("1ubi.pdb 1ubi-1 { A 1 _ to A 10 _\n 1 0 0\n", "transformation missing"),
        "no_line_end": ("1ubi.pdb 1ubi-1 { A 1 _ to A 10 _ }", "a last line without a line feed is not read"),
        "stray_brace": ("1ubi.pdb 1ubi-1 { A 1 _ to A 10 _ } {\n", "fewer domains read than counted by their '{'"),
        "long_line": ("1ubi.pdb 1ubi-1 { " + "A 1 _ to A 2 _ " * 200 + "}\n", "longer than the 1999 characters"),
        "binary": (bytes(range(1, 255)).decode("latin-1") * 4, ""),
    }
    for name, (text, words) in bad.items():
        (tmp_path / name).write_text(text, encoding="latin-1")
    for path, words in [(tmp_path / "missing", "No such file"), (tmp_path, "directory"),
                        *((tmp_path / n, w) for n, (_, w) in bad.items())]:
        with pytest.raises(voral.Error) as e:
            voral.read_domains(path)
        assert str(path) in str(e.value) and words in str(e.value), str(e.value)
    assert capfd.readouterr() == ("", "")
    # The line-feed hint only where the last line lacks one.
    with pytest.raises(voral.Error) as e:
        voral.read_domains(tmp_path / "stray_brace")
    assert "line feed" not in str(e.value)
    assert len(voral.read_domains(EXAMPLES / "1hpv.domains")) == 2


def test_byte_255_is_text_and_an_endless_line_ends(tmp_path):
    shutil.copy(DATA / "1ubi.pdb", tmp_path / "1ubi.pdb")
    one = b"1ubi.pdb 1ubi-1 { A 1 _ to A 10 _ }\n"
    two = b"1ubi.pdb 1ubi-2 { A 11 _ to A 20 _ }\n"
    # A comment holding bytes 252 and 255 is skipped; before, 255 ended the file there.
    (tmp_path / "b255").write_bytes(one + b"# \xfc \xff\n" + two)
    assert [d.id for d in voral.read_domains(tmp_path / "b255")] == ["1ubi-1", "1ubi-2"]
    # No domain file holds a line of megabytes: the load stops there, gzip or not.
    (tmp_path / "endless.gz").write_bytes(gzip.compress(one + b"x" * (3 << 20) + b"\n"))
    with pytest.raises(voral.Error) as e:
        voral.read_domains(tmp_path / "endless.gz")
    assert str(e.value) == (f"{tmp_path / 'endless.gz'}: line 2 is longer than 1048576 bytes, "
                            "far beyond any domain line")
