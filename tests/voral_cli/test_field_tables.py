"""voral screen on the field's benchmark tables and Merizo's outputs as they are
published: each format named and recognised, read to the domains a reading here in
Python gives (written out as a plain TED-form table and screened as generic, the rows
must be the same), their malformed lines, the generic table options, CSV output and the
source column."""
import csv
import io
import re

import pytest

from voral_run import DATA, HEADER, all_fields, run

CHOPPINGS = DATA / "choppings"
SEQ = ["--numbering", "sequential"]


def screen(path, *args):
    return run(["screen", "-q", "--choppings", str(path), *SEQ, *args])


def as_generic(tmp_path, chains):
    """chains: (id, [domain: [(start, end), ...]]) as read here, screened as a TED-form
    generic table of one chain a line."""
    text = "".join(f"{cid}\t" + (",".join("_".join(f"{a}-{b}" for a, b in d) for d in ds) or "NULL") + "\n"
                   for cid, ds in chains)
    path = tmp_path / "by_hand.tsv"
    path.write_text(text)
    status, out, err = screen(path, "--chopping-format", "generic", "--chopping-column", "2")
    return status, out


def segment(text, shift=0):
    """"a-b" or "a", numbers that may be negative, as ints (shifted by shift)."""
    a, b = re.fullmatch(r"(-?\d+)(?:-(-?\d+))?", text).groups()
    return int(a) + shift, int(b or a) + shift


def merizo_benchmark(path):
    out = []
    for f in csv.reader(path.open()):
        domains = [[segment(s) for s in dom.rsplit(":", 1)[0].split("_")] for dom in f[6].split("|")]
        assert len(domains) == int(f[3])
        out.append((f[1], domains))
    return out


def chainsaw(path, which):
    out = []
    for r in csv.DictReader(path.open()):
        by_name = {}
        if r[f"{which}_dbounds"]:
            for b, n in zip(r[f"{which}_dbounds"].split("|"), r[f"{which}_dnames"].split("|")):
                by_name.setdefault(n, []).append(segment(b, shift=1))
        out.append((r["chain_id"], list(by_name.values())))
    return out


def residue_map(path):
    pairs = [tuple(map(int, p.split(":"))) for p in path.read_text().strip().split(",")]
    domains, last = {}, None
    for r, d in pairs:
        if d and last and last[1] == d and last[0] + 1 == r:
            domains[d][-1] = (domains[d][-1][0], r)
        elif d:
            domains.setdefault(d, []).append((r, r))
        last = (r, d)
    return list(domains.values())


def domain_ids(path):
    out = {}
    for line in path.read_text().splitlines()[1:]:
        chain, _, chop = line.partition("/")
        out.setdefault(chain, []).append([segment(s) for s in chop.split("_")])
    return list(out.items())


TABLES = [
    ("merizo-benchmark", "CATH-663.csv", lambda p: merizo_benchmark(p)),
    ("merizo-benchmark", "AFDB-1195.csv", lambda p: merizo_benchmark(p)),
    ("chainsaw-benchmark", "chainsaw_model_v3_on_cath1363_test.first200.csv", lambda p: chainsaw(p, "pred")),
    ("af-domain-ids", "dataset10.uniprot_domain_ids.csv", lambda p: domain_ids(p)),
]


@pytest.mark.parametrize("fmt, name, reading", TABLES, ids=[t[1] for t in TABLES])
def test_each_public_table_reads_named_and_recognised_to_the_domains_read_here(tmp_path, fmt, name, reading):
    path = CHOPPINGS / name
    named = screen(path, "--chopping-format", fmt)
    recognised = screen(path)
    assert named == recognised
    status, out, err = named
    assert err == ""
    chains = reading(path)
    by_hand = as_generic(tmp_path, chains)
    # The same rows, line numbers aside where a header row or one-domain rows shift them.
    got, want = all_fields(out), all_fields(by_hand[1])
    assert [r[0] for r in got] == [c for c, _ in chains]
    assert [r[11] for r in got] == [str(len(d)) for _, d in chains]
    assert [r[2:4] + r[5:11] for r in got] == [r[2:4] + r[5:11] for r in want]
    assert not any(r[2] == "ERROR" and not r[4] for r in got)


def test_chainsaws_true_set_and_its_discontinuous_domains(tmp_path):
    path = CHOPPINGS / "chainsaw_model_v3_on_cath1363_test.first200.csv"
    status, out, _ = screen(path, "--chopping-format", "chainsaw-benchmark", "--chainsaw-set", "true")
    chains = chainsaw(path, "true")
    got = all_fields(out)
    assert [r[11] for r in got] == [str(len(d)) for _, d in chains]
    assert [r[2:4] + r[5:11] for r in got] == [r[2:4] + r[5:11] for r in all_fields(as_generic(tmp_path, chains)[1])]
    # 1m93B: true bounds 0-76|185-227|238-244|77-184|228-237 named d1 d1 d1 d2 d2 are two
    # domains, the first of three segments (1-77, 186-228, 239-245 counted from 1).
    [m93] = [d for c, d in chains if c == "1m93B"]
    assert m93 == [[(1, 77), (186, 228), (239, 245)], [(78, 185), (229, 238)]]
    assert [r[11] for r in got if r[0] == "1m93B"] == ["2"]


def test_merizos_residue_map_gives_the_chopping_merizo_gives(tmp_path):
    """2xdqA's .idx against the chopping Merizo's example states for it, both screened
    against mkdssp's file of the chain."""
    path = CHOPPINGS / "2xdqA_merizo-v2.idx"
    assert residue_map(path) == [[(6, 18), (296, 459)], [(19, 156)], [(157, 162), (192, 295)]]
    named = screen(path, "--chopping-format", "merizo")
    assert named == screen(path)
    [row] = all_fields(named[1])
    assert row[0] == "2xdqA_merizo-v2" and row[11] == "3"
    # The map's chain is its file's name: a copy named for the chain finds its DSSP file.
    copy = tmp_path / "2xdqA.idx"
    copy.write_bytes(path.read_bytes())
    status, by_dssp, _ = run(["screen", "-q", "--choppings", str(copy), "--dssp", str(CHOPPINGS)])
    _, expected, _ = run(["screen", "-q", "--choppings", str(CHOPPINGS / "chainsaw_merizo_expected.tsv"), "--dssp",
                          str(CHOPPINGS), "--chopping-format", "generic", "--chopping-column", "4"])
    [want] = [r for r in all_fields(expected) if r[0] == "2xdqA"]
    assert all_fields(by_dssp) == [want]


def test_merizo_domains_file_whose_chain_is_written_four_times():
    path = CHOPPINGS / "AF-Q96HM7-F1-model_v4_merizo_v2.domains"
    named = screen(path, "--chopping-format", "merizo")
    assert named == screen(path)
    got = all_fields(named[1])
    assert [r[2] for r in got] == ["PASS", "ERROR", "ERROR", "ERROR"]
    assert got[0][11] == "1" and all("is given again, no other chain between (its first line is line 1)" in r[4] for r in got[1:])


@pytest.mark.parametrize("fmt, text, says", [
    ("merizo-benchmark", "1abc,1abcA,A,2,1,100,1-50:1_1|51-100:1_1\n1abc,1abcB,B,1,1,100,1-50\n",
     "does not end in a :X_Y label"),
    ("merizo-benchmark", "1abc,1abcA,A,2,1,100,1-50:1_1|51-100:1_1\n1abc,1abcB,B,2,1,100,1-50:1_1\n",
     "domain count 2 disagrees"),
    ("merizo-benchmark", "1abc,1abcA,A,2,1,100,1-50:1_1|51-100:1_1\n1abc,1abcB,B,1,1,100\n", "has 6 fields"),
    ("merizo-benchmark", "1abc,1abcA,A,2,1,100,1-50:1_1|51-100:1_1\n1abc,,B,1,1,100,1-50:1_1\n",
     "chain id (field 2) is empty"),
    ("chainsaw-benchmark", "chain_id,pred_dbounds,pred_dnames\na,0-9|10-19,D1|D2\nb,0-9|10-19,D1\n",
     "2 bounds of pred_dbounds and the 1 names"),
    ("chainsaw-benchmark", "chain_id,pred_dbounds,pred_dnames\na,0-9|10-19,D1|D2\nb,0-9,\n", "one is empty"),
    ("chainsaw-benchmark", "chain_id,pred_dbounds,pred_dnames\na,0-9|10-19,D1|D2\nb,0-x9,D1\n",
     "is not a residue range"),
    ("merizo", "a\t1\t100\t1.0\t90.0\t1\t1-100\nb\t2\t100\t1.0\t90.0\t1\t1-100\n", "domain count 2 disagrees"),
    ("merizo", "a\t1\t100\t1.0\t90.0\t1\t1-100\nb\t1\t100\thigh\t90.0\t1\t1-100\n", "confidence"),
    ("merizo", "a\t1\t100\t1.0\t90.0\t1\t1-100\nb\t1\t100\t1.0\t90.0\t1-100\n", "has 6 fields"),
    ("af-domain-ids", "uniprot_domain_id\nP1/1-50\nP2/1-x\n", "not a residue range"),
    ("af-domain-ids", "uniprot_domain_id\nP1/1-50\nP2-1-50\n", "is not <chain id>/<chopping>"),
])
def test_malformed_lines_of_the_new_formats_are_error_rows(tmp_path, fmt, text, says):
    path = tmp_path / "t.csv"
    path.write_text(text)
    status, out, err = screen(path, "--chopping-format", fmt)
    got = all_fields(out)
    assert status == 1 and got[0][2] == "PASS" and got[-1][2] == "ERROR", out
    assert got[-1][4].startswith("line ") and says in got[-1][4], got[-1][4]


def test_a_chainsaw_header_without_the_set_chosen_makes_every_row_an_error(tmp_path):
    path = tmp_path / "t.csv"
    path.write_text("chain_id,true_dbounds,true_dnames\na,0-9|10-19,D1|D2\n")
    status, out, _ = screen(path)
    [row] = all_fields(out)
    assert status == 1 and "names no pred_dbounds" in row[4]
    status, out, _ = screen(path, "--chopping-format", "chainsaw-benchmark", "--chainsaw-set", "true")
    assert status == 0 and all_fields(out)[0][11] == "2"
    # The columns are where the header row names them.
    path.write_text("pred_dbounds,chain_id,pred_dnames\n0-9|10-19,a,D1|D2\n")
    status, out, _ = screen(path, "--chopping-format", "chainsaw-benchmark")
    assert status == 0 and [(r[0], r[11]) for r in all_fields(out)] == [("a", "2")]


@pytest.mark.parametrize("text, says", [
    ("6:1,7:1,5:1", "comes after residue 7"),
    ("6:1,7:x", "is not a residue:domain pair"),
    ("6:1,,8:1", "is not a residue:domain pair"),
])
def test_malformed_residue_maps_are_error_rows(tmp_path, text, says):
    path = tmp_path / "1abcA.idx"
    path.write_text(text + "\n")
    status, out, _ = screen(path, "--chopping-format", "merizo")
    [row] = all_fields(out)
    assert status == 1 and row[0] == "1abcA" and says in row[4], row


def test_a_residue_map_skips_domain_0_and_starts_a_segment_at_a_gap(tmp_path):
    path = tmp_path / "1abcA.idx"
    path.write_text("1:0,2:1,3:1,4:0,5:2,6:2,8:2,9:1,10:1\n")
    status, out, _ = screen(path, "--chopping-format", "merizo")
    by_hand = as_generic(tmp_path, [("1abcA", [[(2, 3), (9, 10)], [(5, 6), (8, 8)]])])
    assert all_fields(out) == all_fields(by_hand[1])


def test_ted_lines_without_an_md5_are_recognised(tmp_path):
    path = tmp_path / "t.tsv"
    path.write_text("A1L157\t-\t253\t2\t1-119_210-252,120-209\t0.053\nB\tnone\t100\t1\t1-100\t1\n")
    status, out, err = screen(path)
    assert (status, err) == (0, "") and [r[2] for r in all_fields(out)] == ["FAIL", "PASS"]
    # A line whose count disagrees with its chopping is no TED line by its shape.
    path.write_text("A\tx\t100\t2\t1-100\t1\n")
    assert "not a chopping table of a known format" in screen(path)[2]


def test_generic_separators_header_rows_and_numbers_from_0(tmp_path):
    want = screen_text(tmp_path, "a\t1-50,51-100\nb\t1-100\n", "--chopping-format", "generic", "--chopping-column", "2")
    cases = [
        ("id,chopping\na,1-50|51-100\nb,1-100\n", ["--sep", ",", "--domain-sep", "|"]),
        ("a 1-50,51-100\nb\t 1-100\n", ["--sep", "whitespace"]),
        ('"a",0-49|50-99\n"b",0-99\n', ["--sep", ",", "--domain-sep", "|", "--numbers-from", "0"]),
        ("#c\nid\tchop\na\t1-50,51-100\nb\t1-100\n", ["--header"]),
    ]
    for text, args in cases:
        got = screen_text(tmp_path, text, "--chopping-format", "generic", "--chopping-column", "2", *args)
        assert got == want, (text, args)
    status, out, _ = screen(write(tmp_path, "id\tchop\na\t1-50,51-100\n"), "--chopping-format", "generic",
                            "--chopping-column", "2", "--no-header")
    assert status == 1 and [r[2] for r in all_fields(out)] == ["ERROR", "PASS"]


def write(tmp_path, text):
    path = tmp_path / "g.txt"
    path.write_text(text)
    return path


def screen_text(tmp_path, text, *args):
    status, out, err = screen(write(tmp_path, text), *args)
    assert err == "", err
    return all_fields(out)


@pytest.mark.parametrize("args, says", [
    (["--sep", ";", "--chopping-format", "generic", "--chopping-column", "2"], "--sep wants"),
    (["--sep", ",", "--chopping-format", "generic", "--chopping-column", "2"], "is also a domain or segment"),
    (["--sep", ","], "describe --chopping-format generic"),
    (["--numbers-from", "2"], "--numbers-from wants 0 or 1"),
    (["--chainsaw-set", "true"], "--chainsaw-set chooses"),
    (["--chopping-format", "chainsaw-benchmark", "--chainsaw-set", "both"], "--chainsaw-set wants"),
    (["--header", "--no-header"], "opposite"),
])
def test_bad_table_options_are_usage_errors(args, says):
    status, out, err = run(["screen", "--choppings", str(CHOPPINGS / "CATH-663.csv"), *SEQ, *args])
    assert (status, out) == (2, "") and says in err, err


def test_csv_and_the_source_column_give_the_tsv_rows(tmp_path):
    a, b = tmp_path / "a.tsv", tmp_path / "b,\"c\".tsv"
    a.write_text("X\t-\t100\t1\t1-100\t1\n")
    b.write_text("Y\t-\t100\t2\t1-40_61-100,41-60\t1\nZ\t-\t100\t1\t1-0\t1\n")
    for path in (a, b):
        _, tsv, _ = screen(path, "--chopping-format", "ted")
        status, out, _ = screen(path, "--chopping-format", "ted", "--format", "csv", "--source-column")
        assert out.endswith("\r\n") and "\n" not in out.replace("\r\n", "")
        parsed = list(csv.reader(io.StringIO(out, newline="")))
        assert parsed[0] == HEADER + ["source"]
        assert [r[:-1] for r in parsed[1:]] == all_fields(tsv)
        assert all(r[-1] == str(path) for r in parsed[1:])
        _, tsv_source, _ = screen(path, "--chopping-format", "ted", "--source-column")
        lines = tsv_source.splitlines()
        assert lines[0].split("\t") == HEADER + ["source"]
        assert [l.split("\t")[:-1] for l in lines[1:]] == all_fields(tsv)
    # The FAIL reason holds commas, the error row's reason too: quoted, read back whole.
    assert any("," in r[4] for r in parsed[1:])


def test_a_residue_map_on_standard_input_names_no_chain():
    path = CHOPPINGS / "2xdqA_merizo-v2.idx"
    status, out, _ = run(["screen", "-q", "--choppings", "-", *SEQ, "--chopping-format", "merizo"],
                         stdin=path.read_bytes())
    [row] = all_fields(out)
    assert status == 1 and "names no chain" in row[4]
