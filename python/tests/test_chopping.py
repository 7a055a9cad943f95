"""Chopping strings and tables from Python: parse_chopping, screen_chopping with each
kind of numbering, screen_chopping_many on a column (a pandas one on a filtered index),
and screen_choppings streaming a table from a path or a file object, against `voral
screen --choppings`."""

import gzip
import io
import json
import math
import subprocess
import threading
from types import SimpleNamespace

import numpy as np
import pytest

import voral
from conftest import DATA, SOURCE, program

CHOPPINGS = DATA / "choppings"
NUMBERING = DATA / "numbering"
AF_MODEL = CHOPPINGS / "AF-A0A1W2PQ64-F1-model_v4.dssp"
TED_TOOLS = [CHOPPINGS / f"dap_chopping_{tool}.txt" for tool in ("chainsaw", "merizo", "unidoc")]


def test_parse_chopping_gives_domains_and_segments():
    d1, d2 = voral.parse_chopping("1-119_210-252,120-209", chain_id="A1L157")
    assert (d1.id, d2.id) == ("A1L157_01", "A1L157_02")
    assert [(s.start.number, s.end.number, s.kind) for s in d1.segments] == [(1, 119, "range"),
                                                                            (210, 252, "range")]
    assert d1.segments[0].start == voral.Residue(1, " ", " ")
    [one] = voral.parse_chopping("A:258-340,A:363-567", "ecod")
    assert [(s.start, s.end.number) for s in one.segments] == [(voral.Residue(258, "A", " "), 340),
                                                             (voral.Residue(363, "A", " "), 567)]
    assert voral.parse_chopping("NULL") == voral.parse_chopping("") == []
    with pytest.raises(voral.Error, match="parse_chopping: "):
        voral.parse_chopping("1-x")
    with pytest.raises(voral.Error, match="style must be"):
        voral.parse_chopping("1-5", "scop")
    # A Domain holds a one-character chain: ECOD's longer ones are refused, not cut.
    with pytest.raises(voral.Error, match="the chain 'SM' has more than one character"):
        voral.parse_chopping("SM:9-163,SM:170-200", "ecod")


def test_screen_chopping_takes_every_kind_of_numbering():
    text = "7-40_95-193,42-91"
    dssp = voral.read_dssp(AF_MODEL)
    record = SimpleNamespace(path=str(AF_MODEL), residues=dssp.numbering)
    results = [voral.screen_chopping(text, numbering=n, chain_id="AF", nres=194)
               for n in ("sequential", AF_MODEL, str(AF_MODEL), record)]
    assert all(r == results[0] for r in results)
    assert (results[0].input, results[0].code, results[0].kesto, results[0].mirel) == ("AF", "AF", "PASS", "PASS")
    # A domain in the gap's first residue fails, by hand: 34 + 102 = 136 positions around 51.
    r = voral.screen_chopping("7-40_92-193,41-91", numbering=record)
    assert (r.kesto, r.insertion_size, r.host_size) == ("FAIL", 51, 136)
    assert voral.screen_chopping("7-40_92-193,41-91") == r


def test_screen_chopping_errors_are_rows_and_bad_arguments_raise(tmp_path):
    assert voral.screen_chopping("1-50,40-90").reason == "domains _01 and _02 both hold residue 40"
    r = voral.screen_chopping("1-150", nres=100)
    assert r.error and r.reason == "residue 150 of _01 is past the chain's 100 residues"
    # A numbering file that cannot be read is an ERROR row; one that is not there, or a
    # mistyped word, is no numbering at all.
    (tmp_path / "bad.dssp").write_text("not a numbering\n")
    bad = voral.screen_chopping("1-50", numbering=tmp_path / "bad.dssp")
    assert bad.error and "bad.dssp" in bad.reason
    for numbering in (tmp_path / "none.dssp", "seq"):
        with pytest.raises(voral.Error, match="is neither 'sequential' nor 'files' nor a file"):
            voral.screen_chopping("1-50", numbering=numbering)
        with pytest.raises(voral.Error, match="is neither 'sequential' nor 'files' nor a file"):
            voral.screen_chopping_many(["1-50"], numbering=numbering)
    assert voral.screen_chopping("NULL")[2:5] == ("PASS", "NONE", "no domain")
    # A chain of several characters: sequential numbering places it, a DSSP file cannot.
    assert voral.screen_chopping("SM:1-50", style="ecod").kesto == "PASS"
    long = voral.screen_chopping("SM:1-50", style="ecod", numbering=AF_MODEL, chain_id="6abcSM")
    assert long.error and "chain 'SM', a name of more than one character" in long.reason
    with pytest.raises(TypeError, match="numbering must be"):
        voral.screen_chopping("1-50", numbering=3)
    with pytest.raises(voral.Error, match="nres must be 1 or more"):
        voral.screen_chopping("1-50", nres=0)
    # A count is whole or not known: 9.9 is not cut to 9, NaN is None.
    with pytest.raises(voral.Error, match="nres 9.9 is not a whole number"):
        voral.screen_chopping("1-5", nres=9.9)
    with pytest.raises(voral.Error, match="item 1: nres 9.9 is not a whole number"):
        voral.screen_chopping_many(["1-5", "1-5"], nres=[10, 9.9])
    assert voral.screen_chopping("1-150", nres=math.nan) == voral.screen_chopping("1-150")
    assert voral.screen_chopping("1-150", nres=np.float64(100)) == r
    for nres in (2 ** 31, 2 ** 70, 3e9):
        with pytest.raises(voral.Error, match="is too large"):
            voral.screen_chopping("1-5", nres=nres)
    with pytest.raises(voral.Error, match="item 0: nres 3000000000.0 is too large"):
        voral.screen_chopping_many(["1-5"], nres=[3e9])
    with pytest.raises(TypeError, match="nres must be a number or None"):
        voral.screen_chopping("1-50", nres="100")
    with pytest.raises(voral.Error, match="with another numbering they are not used"):
        voral.screen_chopping("1-50", dssp=CHOPPINGS)


def columns_of(r):
    """A voral.ScreenResult as screen_chopping_many's columns write it: None and NaN
    where there is nothing."""
    def number(v):
        return math.nan if v is None else float(v)
    return dict(input=r.input or None, kesto=r.kesto, mirel=r.mirel, reason=r.reason or None,
                insertion=r.insertion, insertion_size=number(r.insertion_size), host=r.host,
                host_size=number(r.host_size), ratio=number(None if r.ratio is None else np.float32(r.ratio)),
                segments=number(r.segments), domains=number(r.domains))


def row_of(columns, i):
    """Row i of screen_chopping_many's arrays, NumPy's scalars as Python's."""
    return {k: v[i].item() if isinstance(v[i], np.generic) else v[i] for k, v in columns.items()}


def same(got, expected):
    """Rows compared with NaN equal to NaN."""
    assert set(got) == set(expected)
    for k, v in expected.items():
        g = got[k]
        if isinstance(v, float) and math.isnan(v):
            assert isinstance(g, float) and math.isnan(g), (k, g)
        else:
            assert g == v and type(g) is type(v), (k, g, v)


def test_chains_past_the_residue_bound_are_error_rows_in_every_function(tmp_path):
    # nres 2^31 - 1 asked for a numbering of 2^31 positions under keep_map: 16 GB.
    huge = "the chain's 2147483647 residues are more than sequential numbering takes (at most 100000)"
    for keep_map in (False, True):
        r = voral.screen_chopping("1-50", nres=2147483647, chain_id="X", keep_map=keep_map)
        assert (r.input, r.kesto, r.mirel, r.reason, r.map) == ("X", "ERROR", "ERROR", huge, None)
    bounded = "residue 2000 of _02 is past the 1000 residues that sequential numbering takes at most"
    assert voral.screen_chopping("1-50,60-2000", max_residues=1000).reason == bounded
    many = voral.screen_chopping_many(["1-50,60-2000", "1-50"], max_residues=1000)
    assert list(many["kesto"]) == ["ERROR", "PASS"] and many["reason"][0] == bounded
    table = tmp_path / "t.tsv"
    table.write_text("X\tmd5\t2147483647\t1\t1-50\t1.0\n")
    (row,) = voral.screen_choppings(table, format="ted", numbering="sequential")
    assert (row.input, row.kesto, row.reason) == ("X", "ERROR", huge)
    with pytest.raises(voral.Error, match="max_residues must be 1 to"):
        voral.screen_chopping("1-50", max_residues=0)


def test_screen_chopping_many_gives_columns_of_the_single_results():
    texts = ["1-119_210-252,120-209", "1-20_30-40_50-60_70-80", "NULL", "1-50,40-90", "5-150", None, math.nan]
    nres = np.array([253, 100, 90, 100, 100, 50, np.nan])
    ids = list("abcdefg")
    got = voral.screen_chopping_many(texts, nres=nres, chain_ids=ids, jobs=2)
    # The command's columns but code, which a chopping has none of.
    assert list(got) == [c for c in voral.ROW_COLUMNS if c != "code"]
    assert got["kesto"].dtype == np.dtype("<U5") and got["domains"].dtype == np.float64
    for i, (t, n, c) in enumerate(zip(texts, nres, ids)):
        same(row_of(got, i), columns_of(voral.screen_chopping("NULL" if t is None or t != t else t, nres=n, chain_id=c)))
    # None and NaN are no chopping, as NULL is; the missing numbers are NaN, never -1.
    assert [got[k][5] for k in ("kesto", "mirel", "reason")] == ["PASS", "NONE", "no domain"]
    # The overlapping pair is read, then refused once placed on the numbering.
    assert list(got["domains"][:4]) == [2, 1, 0, 2] and got["kesto"][3] == "ERROR"
    assert got["reason"][3] == "domains d_01 and d_02 both hold residue 40"
    assert got["insertion"][1] is None and np.isnan(got["segments"][0]) and got["segments"][1] == 4
    # Many blocks of rows on two threads, every row in its place.
    many = [texts[i % 5] for i in range(2000)]
    ids = [f"c{i}" for i in range(2000)]
    got = voral.screen_chopping_many(many, nres=np.resize(nres[:5], 2000), chain_ids=ids, jobs=2)
    one = [voral.screen_chopping(t, nres=int(nres[i % 5]), chain_id=c) for i, (t, c) in enumerate(zip(many, ids))]
    assert list(got["input"]) == ids
    for field in ("kesto", "reason", "insertion", "host"):
        assert list(got[field]) == [getattr(r, field) or None for r in one], field
    with pytest.raises(TypeError, match="item 1"):
        voral.screen_chopping_many(["1-5", 7])
    with pytest.raises(voral.Error, match="one count per chopping"):
        voral.screen_chopping_many(["1-5"], nres=[1, 2])
    with pytest.raises(TypeError, match="nres must be numbers"):
        voral.screen_chopping_many(["1-5"], nres=["-"])


def ted_frame(pandas):
    """Real TED-form tables as pandas reads them, one chopping a row: Chainsaw's, Merizo's
    and UniDoc's, then each level of the consensus table ('na', read as NaN: no chopping)."""
    names = ["chain_id", "md5", "nres", "ndom", "chopping", "score"]
    tools = [pandas.read_csv(path, sep="\t", names=names) for path in TED_TOOLS]
    consensus = pandas.read_csv(CHOPPINGS / "dap_consensus.tsv", sep="\t", na_values="na",
                                names=["chain_id", "md5", "nres", "n_high", "n_med", "n_low", "high", "medium", "low"])
    levels = consensus.melt(id_vars=["chain_id", "nres"], value_vars=["high", "medium", "low"], value_name="chopping")
    return pandas.concat([*tools, levels], ignore_index=True)[["chain_id", "nres", "chopping"]]


def test_screen_chopping_many_pairs_a_filtered_pandas_frame_by_its_index():
    pandas = pytest.importorskip("pandas")
    frame = ted_frame(pandas)
    kept = frame.iloc[1::2]  # every other row: labels 1, 3, 5, ... at positions 0, 1, 2, ...
    result = voral.screen_chopping_many(kept.chopping, nres=kept.nres, chain_ids=kept.chain_id, jobs=2)
    assert isinstance(result, pandas.DataFrame) and result.index.equals(kept.index)
    joined = kept.join(result)  # the README's recipe
    for label, row in joined.iterrows():
        chopping = "NULL" if pandas.isna(row.chopping) else row.chopping
        alone = voral.screen_chopping(chopping, nres=row.nres, chain_id=row.chain_id)
        same({k: row[k] for k in result.columns}, columns_of(alone))
    # The rows kept hold every kind of verdict, so that a row paired with another's shows.
    assert {"PASS", "FAIL", "ERROR"} <= set(joined.kesto) and {"PASS", "NONE", "ERROR"} <= set(joined.mirel)
    assert joined.kesto[1] == "FAIL" and joined.input[1] == "A1L157"  # Chainsaw's A1L157

    # The domain counts are the command's.
    for t, path in enumerate(TED_TOOLS):
        command = {json.loads(line)["input"]: json.loads(line)["domains"]
                   for line in cli_rows("--choppings", path, "--numbering", "sequential").splitlines()}
        for label, row in joined.loc[5 * t:5 * t + 4].iterrows():
            assert row.domains == command[row.chain_id], label

    # A column on another index is refused, not paired by position.
    with pytest.raises(voral.Error, match="nres is a Series on another index"):
        voral.screen_chopping_many(kept.chopping, nres=frame.nres)
    with pytest.raises(TypeError, match="is a DataFrame"):
        voral.screen_chopping_many(kept)
    # NumPy columns and lists in the Series' order give the same rows.
    plain = voral.screen_chopping_many(kept.chopping, nres=kept.nres.to_numpy(), chain_ids=list(kept.chain_id))
    assert plain.equals(result)


def test_screen_chopping_many_takes_nres_pandas_does_not_know():
    pandas = pytest.importorskip("pandas")
    # Merizo gives no nres for 2xdqA ('-'): NaN, and the chain is screened without it.
    table = pandas.read_csv(CHOPPINGS / "chainsaw_merizo_expected.tsv", sep="\t", na_values="-",
                            names=["chain_id", "nres", "ndom", "chopping"])
    assert table.nres.isna().tolist() == [False, False, True]
    got = voral.screen_chopping_many(table.chopping, nres=table.nres, chain_ids=table.chain_id)
    same(got.loc[2].to_dict(), columns_of(voral.screen_chopping(table.chopping[2], chain_id="2xdqA")))
    # pandas' own integers with a missing value, and a count that is not whole.
    nullable = pandas.Series([194, None, None], dtype="Int64")
    assert voral.screen_chopping_many(table.chopping, nres=nullable).equals(
        voral.screen_chopping_many(table.chopping, nres=[194, None, None]))
    with pytest.raises(voral.Error, match="nres 9.9 is not a whole number"):
        voral.screen_chopping_many(table.chopping, nres=pandas.Series([194, 9.9, 131]))


def test_screen_chopping_many_finds_each_chains_numbering_by_its_id(tmp_path):
    # The chains of the choppings Chainsaw's and Merizo's tests expect, their DSSP files
    # beside them: each against its own file, as screen_chopping against that file.
    ids = ["AF-A0A1W2PQ64-F1-model_v4", "5yclA", "2xdqA", "1abc"]
    texts = ["7-40_95-193,42-91", "7-71,74-140", "6-18_296-459,19-156,157-162_192-295", "1-50"]
    got = voral.screen_chopping_many(texts, numbering="files", chain_ids=ids, dssp=CHOPPINGS, jobs=2)
    for i, (c, t) in enumerate(zip(ids[:3], texts)):
        alone = voral.screen_chopping(t, numbering=CHOPPINGS / f"{c}.dssp", chain_id=c)
        assert not alone.error
        same(row_of(got, i), columns_of(alone))
        assert voral.screen_chopping(t, numbering="files", chain_id=c, dssp=CHOPPINGS) == alone
    assert got["kesto"][3] == "ERROR" and "1abc" in got["reason"][3]  # no file of its own
    # A structure file's numbering: the one mkdssp gives the same model.
    structures = tmp_path / "s"
    structures.mkdir()
    (structures / "1hpv.pdb").write_bytes((SOURCE / "examples" / "pdb" / "1hpv.pdb").read_bytes())
    from_structure = voral.screen_chopping_many(["A:1-42_A:59-99,A:43-58"], numbering="files",
                                                chain_ids=["1hpv"], structures=structures)
    assert from_structure["kesto"][0] == "FAIL" and from_structure["insertion_size"][0] == 16
    with pytest.raises(voral.Error, match="give chain_ids"):
        voral.screen_chopping_many(texts, numbering="files", dssp=CHOPPINGS)
    with pytest.raises(voral.Error, match="give chain_id"):
        voral.screen_chopping(texts[0], numbering="files", dssp=CHOPPINGS)
    with pytest.raises(voral.Error, match="structures"):
        voral.screen_chopping_many(texts, numbering="files", chain_ids=ids, structures=tmp_path / "none")


def test_separators_and_styles_are_those_of_generic_tables():
    ted = voral.screen_chopping_many(["1-119_210-252,120-209"], nres=[253])
    other = voral.screen_chopping_many(["1-119;210-252|120-209"], nres=[253], domain_sep="|", segment_sep=";")
    same(row_of(other, 0), row_of(ted, 0))
    assert voral.parse_chopping("2-78:A;187-208:A", "cath-b", segment_sep=";") == \
        voral.parse_chopping("2-78:A,187-208:A", "cath-b")
    assert voral.screen_chopping("1-20;30-40;50-60;70-80", style="ecod", segment_sep=";").segments == 4
    for kw, says in [(dict(domain_sep="-"), "would be read as part of a range"),
                     (dict(domain_sep="_"), "separators are the same"),
                     (dict(segment_sep="::"), "one character"),
                     (dict(style="ecod", domain_sep="|"), "domain_sep does not apply")]:
        with pytest.raises(voral.Error, match=says):
            voral.screen_chopping_many(["1-5"], **kw)


def cli_rows(*args):
    out = subprocess.run([program("cli"), "screen", "-q", "--format", "jsonl", *map(str, args)],
                         capture_output=True, text=True).stdout
    return out


def test_screen_choppings_streams_the_commands_rows(tmp_path):
    table = (CHOPPINGS / "dap_chopping_chainsaw.txt").read_bytes() * 300
    path = tmp_path / "t.tsv.gz"
    path.write_bytes(gzip.compress(table))
    rows = list(voral.screen_choppings(path, numbering="sequential", jobs=2))
    assert len(rows) == 1500
    expected = [json.loads(line) for line in cli_rows("--choppings", path, "--numbering", "sequential").splitlines()]
    assert len(expected) == len(rows)
    for r, e in zip(rows, expected):
        got = r._asdict()
        # The command writes kesto's single-precision ratio with the digits that tell it.
        assert np.float32(got.pop("ratio") or 0) == np.float32(e.pop("ratio") or 0)
        assert got.pop("map") is None  # asked for none
        assert got == e


def test_screen_choppings_releases_the_lock_and_can_be_left_early(tmp_path):
    path = tmp_path / "t.tsv"
    path.write_bytes((CHOPPINGS / "dap_chopping_chainsaw.txt").read_bytes() * 20000)
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.wait(0.001):
            ticks.append(1)

    ticker = threading.Thread(target=tick)
    ticker.start()
    it = voral.screen_choppings(path, numbering="sequential", jobs=2)
    first = [next(it) for _ in range(10)]
    del it  # the run stops; nothing hangs
    total = sum(1 for _ in voral.screen_choppings(path, numbering="sequential", jobs=2))
    stop.set()
    ticker.join()
    assert total == 100000 and first[0].input == "O75821" and len(ticks) > 1


def test_screen_choppings_checks_arguments_at_the_call(tmp_path):
    with pytest.raises(voral.Error, match="format must be"):
        voral.screen_choppings(CHOPPINGS / "dap_chopping_chainsaw.txt", format="tedd")
    with pytest.raises(voral.Error, match="numbering must be"):
        voral.screen_choppings(CHOPPINGS / "dap_chopping_chainsaw.txt", numbering="seq")
    with pytest.raises(voral.Error, match="ted_levels"):
        voral.screen_choppings(CHOPPINGS / "dap_consensus.tsv", ted_levels="top")
    rows = voral.screen_choppings(tmp_path / "missing.tsv")
    with pytest.raises(voral.Error, match="missing.tsv"):
        next(rows)


class FailingReader(io.StringIO):
    """A text stream whose reading fails after its first chunk, as a file with a
    character its encoding cannot decode does."""

    def __init__(self, text, fail_after):
        super().__init__(text)
        self.fail_after = fail_after

    def read(self, size=-1):
        if self.tell() >= self.fail_after:
            raise UnicodeDecodeError("utf-8", b"\xff", 0, 1, "invalid start byte")
        return super().read(min(size, self.fail_after - self.tell()))


def test_screen_choppings_reads_file_objects(tmp_path):
    table = (CHOPPINGS / "dap_chopping_chainsaw.txt").read_bytes()
    from_path = list(voral.screen_choppings(CHOPPINGS / "dap_chopping_chainsaw.txt", numbering="sequential"))
    assert len(from_path) == 5
    with open(CHOPPINGS / "dap_chopping_chainsaw.txt") as text, \
            open(CHOPPINGS / "dap_chopping_chainsaw.txt", "rb") as binary:
        for stream in (io.StringIO(table.decode()), io.BytesIO(gzip.compress(table)), text, binary):
            assert list(voral.screen_choppings(stream, numbering="sequential", jobs=2)) == from_path, stream
    # A table of many pipe-fulls, left early and taken whole; nothing hangs.
    big = table.decode() * 4000
    rows = voral.screen_choppings(io.StringIO(big), numbering="sequential", jobs=2)
    assert [next(rows).input for _ in range(3)] == ["O75821", "A1L157", "A6NKD2"]
    del rows
    assert sum(1 for _ in voral.screen_choppings(io.StringIO(big), numbering="sequential")) == 20000
    # What the table's reading says names the stream, not the pipe it came through.
    with pytest.raises(voral.Error, match=r"^<StringIO>: not a chopping table"):
        list(voral.screen_choppings(io.StringIO("what\tis\nthis\n"), numbering="sequential"))
    with open(tmp_path / "odd.tsv", "w+") as odd:
        odd.write("what\tis\nthis\n")
        odd.seek(0)
        with pytest.raises(voral.Error, match=r"odd.tsv: not a chopping table"):
            list(voral.screen_choppings(odd, numbering="sequential"))
    # A stream that fails: some of the chains read before it are rows, then the failure
    # is said; the chain it cut short, and those after, are not screened.
    many = table.decode() * 6
    cut = sum(len(line) + 1 for line in many.split("\n")[:24]) + 20  # inside line 25
    rows, got = voral.screen_choppings(FailingReader(many, cut), numbering="sequential"), []
    with pytest.raises(voral.Error, match="reading <FailingReader> failed: 'utf-8' codec"):
        for r in rows:
            got.append(r)
    assert got == (from_path * 6)[:len(got)] and len(got) < 24
    with pytest.raises(TypeError, match="^screen_choppings: path must be a path .* or a file object, not int"):
        voral.screen_choppings(3)


def test_screen_choppings_keeps_maps_when_asked():
    rows = list(voral.screen_choppings(CHOPPINGS / "dap_chopping_chainsaw.txt", numbering="sequential",
                                       keep_map=True))
    fail = rows[1]
    assert fail.kesto == "FAIL" and fail.map is not None and fail.map.domains == ("A1L157_01", "A1L157_02")
    assert len(fail.map.numbering) == 253  # sequential, to the chain's nres
    alone = voral.screen_chopping("1-119_210-252,120-209", nres=253, chain_id="A1L157", keep_map=True).map
    assert fail.map.segments == alone.segments and np.array_equal(fail.map.numbering, alone.numbering)
    assert all(r.map is None for r in voral.screen_choppings(CHOPPINGS / "dap_chopping_chainsaw.txt",
                                                               numbering="sequential"))


def test_screen_choppings_gives_every_chain_before_an_unreadable_line(tmp_path):
    md5 = "ab63df12971e6813b64e4508d3163b9f"
    path = tmp_path / "t.tsv"
    path.write_text("".join(f"c{k}\t{md5}\t100\t1\t1-50\t0.1\n" for k in range(1, 31)) + "x" * (1024 * 1024 + 1) + "\n")
    got = []
    with pytest.raises(voral.Error, match=":31: line longer than"):
        for row in voral.screen_choppings(path, numbering="sequential", jobs=2):
            got.append(row)
    assert [r.input for r in got] == [f"c{k}" for k in range(1, 31)]


def test_screen_chopping_judges_overlaps_in_the_chains_order():
    # 1ubi with residues 1-8 renumbered 9H down to 9A (tests/data/numbering/README.md),
    # numbered by mkdssp: 9H-9E and 9D-76 do not meet; 9H-20 holds residue 9.
    dssp = NUMBERING / "1ubi_backwards.dssp"
    clean = voral.screen_chopping("9H-9E,9D-76", numbering=dssp, chain_id="1ubi")
    assert (clean.kesto, clean.mirel, clean.reason) == ("PASS", "PASS", "")
    overlap = voral.screen_chopping("9H-20,9-9", numbering=dssp, chain_id="1ubi")
    assert (overlap.kesto, overlap.reason) == ("ERROR", "domains 1ubi_01 and 1ubi_02 both hold residue A:9")
    many = voral.screen_chopping_many(["9H-9E,9D-76", "9H-20,9-9"], numbering=dssp, chain_ids=["a", "b"])
    assert list(many["kesto"]) == ["PASS", "ERROR"]


def test_the_fields_benchmark_tables_and_the_generic_options():
    """Chainsaw's benchmark (0-based bounds grouped by domain name) read as the command
    reads it, and the same chains written 1-based as a comma-separated generic table."""
    pandas = pytest.importorskip("pandas")

    def frame(results):
        return pandas.DataFrame([{k: getattr(r, k) for k in ("input", "kesto", "mirel", "domains")}
                                 for r in results]).set_index("input")

    path = CHOPPINGS / "chainsaw_model_v3_on_cath1363_test.first200.csv"
    table = pandas.read_csv(path, keep_default_na=False)
    rows = frame(voral.screen_choppings(path, numbering="sequential"))
    counted = table.set_index("chain_id")["pred_dnames"].map(lambda n: len(set(n.split("|"))))
    assert list(rows.index) == list(table["chain_id"])
    assert (rows.loc[counted.index, "domains"] == counted).all()
    true_rows = frame(voral.screen_choppings(path, format="chainsaw-benchmark", chainsaw_set="true",
                                             numbering="sequential"))
    assert true_rows.loc["1m93B", "domains"] == 2
    text = "id,chopping\n" + "".join(f"{c},{b}\n" for c, b in zip(table["chain_id"], table["pred_dbounds"]))
    generic = io.StringIO(text)
    by_hand = frame(voral.screen_choppings(generic, format="generic", chopping_column=2, sep=",", domain_sep="|",
                                           numbers_from=0, numbering="sequential"))
    # Where every bound is a domain of its own, the two readings agree.
    one_bound = table.loc[table["pred_dnames"].map(lambda n: len(n.split("|")) == len(set(n.split("|")))), "chain_id"]
    assert len(one_bound) > 100
    assert by_hand.loc[one_bound].equals(rows.loc[one_bound])
    with pytest.raises(voral.Error, match="chainsaw_set chooses"):
        voral.screen_choppings(path, chainsaw_set="true")
    with pytest.raises(voral.Error, match="sep must be"):
        voral.screen_choppings(path, format="generic", chopping_column=2, sep=";")
