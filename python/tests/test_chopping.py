"""Chopping strings and tables from Python: parse_chopping, screen_chopping with each
kind of numbering, screen_chopping_many on a column, and screen_choppings streaming a
table, against `voral screen --choppings`."""

import gzip
import json
import subprocess
import threading
from types import SimpleNamespace

import numpy as np
import pytest

import voral
from conftest import DATA, program

CHOPPINGS = DATA / "choppings"
AF_MODEL = CHOPPINGS / "AF-A0A1W2PQ64-F1-model_v4.dssp"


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
    missing = voral.screen_chopping("1-50", numbering=tmp_path / "none.dssp")
    assert missing.error and "none.dssp" in missing.reason
    assert voral.screen_chopping("NULL")[2:5] == ("PASS", "NONE", "no domain")
    # A chain of several characters: sequential numbering places it, a DSSP file cannot.
    assert voral.screen_chopping("SM:1-50", style="ecod").kesto == "PASS"
    long = voral.screen_chopping("SM:1-50", style="ecod", numbering=AF_MODEL, chain_id="6abcSM")
    assert long.error and "chain 'SM', a name of more than one character" in long.reason
    with pytest.raises(TypeError, match="numbering must be"):
        voral.screen_chopping("1-50", numbering=3)
    with pytest.raises(voral.Error, match="nres must be 1 or more"):
        voral.screen_chopping("1-50", nres=0)


def test_screen_chopping_many_gives_columns_of_the_single_results():
    texts = ["1-119_210-252,120-209", "1-20_30-40_50-60_70-80", "NULL", "1-50,40-90", "5-150"]
    nres = np.array([253, 100, 90, 100, 100])
    got = voral.screen_chopping_many(texts, nres=nres, chain_ids=list("abcde"), jobs=2)
    one = [voral.screen_chopping(t, nres=int(n), chain_id=c) for t, n, c in zip(texts, nres, "abcde")]
    assert list(got["input"]) == list("abcde")
    assert got["kesto"].dtype == np.dtype("<U5")
    for field in ("kesto", "mirel", "reason", "insertion", "host"):
        assert list(got[field]) == [getattr(r, field) or "" for r in one], field
    assert list(got["insertion_size"]) == [r.insertion_size or -1 for r in one]
    assert list(got["segments"]) == [r.segments or -1 for r in one]
    assert np.isnan(got["ratio"][1]) and got["ratio"][0] == np.float32(one[0].ratio)
    # Many blocks of rows on two threads, every row in its place.
    many = [texts[i % 5] for i in range(2000)]
    ids = [f"c{i}" for i in range(2000)]
    got = voral.screen_chopping_many(many, nres=np.resize(nres, 2000), chain_ids=ids, jobs=2)
    one = [voral.screen_chopping(t, nres=int(nres[i % 5]), chain_id=c) for i, (t, c) in enumerate(zip(many, ids))]
    assert list(got["input"]) == ids
    for field in ("kesto", "reason", "insertion", "host"):
        assert list(got[field]) == [getattr(r, field) or "" for r in one], field
    with pytest.raises(TypeError, match="item 1"):
        voral.screen_chopping_many(["1-5", 7])
    with pytest.raises(voral.Error, match="one count per chopping"):
        voral.screen_chopping_many(["1-5"], nres=[1, 2])


def test_screen_chopping_many_takes_a_pandas_column():
    pandas = pytest.importorskip("pandas")
    frame = pandas.DataFrame({"chopping": ["1-119_210-252,120-209", "1-50"] * 500, "nres": [253, 60] * 500})
    got = pandas.DataFrame(voral.screen_chopping_many(frame.chopping, nres=frame.nres))
    assert list(got.kesto[:2]) == ["FAIL", "PASS"] and len(got) == 1000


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


def test_screen_choppings_gives_every_chain_before_an_unreadable_line(tmp_path):
    md5 = "ab63df12971e6813b64e4508d3163b9f"
    path = tmp_path / "t.tsv"
    path.write_text("".join(f"c{k}\t{md5}\t100\t1\t1-50\t0.1\n" for k in range(1, 31)) + "x" * (1024 * 1024 + 1) + "\n")
    got = []
    with pytest.raises(voral.Error, match=":31: line longer than"):
        for row in voral.screen_choppings(path, numbering="sequential", jobs=2):
            got.append(row)
    assert [r.input for r in got] == [f"c{k}" for k in range(1, 31)]
