"""voral screen --choppings end to end: every table format read to the same verdicts,
sequential numbering against real DSSP files, malformed lines as ERROR rows, standard
input, gzip, shards and the options' usage errors."""
import gzip
import os
import random

import pytest

from voral_run import DATA, all_fields, rows, run

CHOPPINGS = DATA / "choppings"
MD5 = "ab63df12971e6813b64e4508d3163b9f"

# One chain, A1L157 of the pipeline's Chainsaw file (1-119_210-252,120-209: domain 2 in
# the gap of domain 1), written in each format. By hand: host 119 + 43 = 162 positions,
# insertion 90, 162/90 = 1.8 > 1.6, so kesto FAILs; two domains, so mirel PASSes.
SAME_CHAIN = {
    "ted": f"A1L157\t{MD5}\t253\t2\t1-119_210-252,120-209\t0.053\n",
    "ted-consensus": f"A1L157\t{MD5}\t253\t2\t0\t0\t1-119_210-252,120-209\tna\tna\n",
    "ted-domains": "A1L157_TED01\tx\thigh\t1-119_210-252\nA1L157_TED02\tx\thigh\t120-209\n",
    "cath-b": "1abcA01 v4_2_0 1.10.8.10 1-119:A,210-252:A\n1abcA02 v4_2_0 1.10.8.20 120-209:A\n",
    "ecod": ("#uid\tecod_domain_id\tmanual_rep\tt_id\tpdb\tchain\tpdb_range\tseqid_range\n"
             "1\te1abcA1\tAUTO\t1.1.1\t1abc\tA\tA:1-119,A:210-252\tA:1-119\n"
             "2\te1abcA2\tAUTO\t1.1.1\t1abc\tA\tA:120-209\tA:120-209\n"),
    "generic": "A1L157;1-119/210-252|120-209\n",
}
GENERIC = ["--id-column", "1", "--chopping-column", "2", "--domain-sep", "|", "--segment-sep", "/"]


def screen(tmp_path, text, *args, name="t.tsv"):
    path = tmp_path / name
    path.write_text(text)
    return run(["screen", "-q", "--choppings", str(path), *args])


@pytest.mark.parametrize("fmt", sorted(SAME_CHAIN))
def test_every_format_gives_the_chains_verdict(tmp_path, fmt):
    named = ["--chopping-format", fmt] + (GENERIC if fmt == "generic" else [])
    # Named or recognised from the header or the lines' shape (generic is never guessed).
    for args in [named] + ([[]] if fmt != "generic" else []):
        if fmt == "generic":
            text = SAME_CHAIN[fmt].replace(";", "\t")
        else:
            text = SAME_CHAIN[fmt]
        status, out, err = screen(tmp_path, text, "--numbering", "sequential", *args)
        assert (status, err) == (0, ""), args
        [row] = all_fields(out)
        assert row[0] == row[1] and row[0] in ("A1L157", "1abcA")
        assert row[2:4] == ["FAIL", "PASS"]
        assert row[6] == "90" and row[8] == "162" and row[9].startswith("1.7999")


def test_sequential_numbering_agrees_with_the_dssp_files_of_real_choppings():
    """Chainsaw's expected choppings and Merizo's, screened against mkdssp's files of
    the same chains found by the table's chain id, and with sequential numbering."""
    base = ["screen", "-q", "--choppings", str(CHOPPINGS / "chainsaw_merizo_expected.tsv"),
            "--chopping-format", "generic", "--id-column", "1", "--chopping-column", "4"]
    s1, by_dssp, e1 = run(base + ["--dssp", str(CHOPPINGS)])
    s2, sequential, e2 = run(base + ["--numbering", "sequential"])
    assert (s1, e1, s2, e2) == (0, "", 0, "", )
    dssp_rows, seq_rows = all_fields(by_dssp), all_fields(sequential)
    assert [r[0] for r in dssp_rows] == ["AF-A0A1W2PQ64-F1-model_v4", "5yclA", "2xdqA"]
    # The AlphaFold model is numbered 1..194: both give the same row, every field. By
    # hand: the gap of 7-40_95-193 starts at 41, and 42-91 starts at 42, so no domain
    # starts the gap and kesto passes (a run must begin right after the host's segment).
    assert dssp_rows[0] == seq_rows[0]
    assert dssp_rows[0][2:5] == ["PASS", "PASS", ""]
    # 5yclA (two one-piece domains) and 2xdqA pass both ways; 2xdqA's missing 163-191 is
    # one break line in the DSSP file and 29 positions sequentially, which no test reads.
    for d, s in zip(dssp_rows[1:], seq_rows[1:]):
        assert d[2:4] == s[2:4] == ["PASS", "PASS"]


def test_structure_files_give_the_rows_of_the_dssp_files_made_from_them():
    """The same real choppings numbered from the PDB files themselves (--structures, read
    with gemmi) and from the classic DSSP files mkdssp made of them: every field alike."""
    base = ["screen", "-q", "--choppings", str(CHOPPINGS / "chainsaw_merizo_expected.tsv"),
            "--chopping-format", "generic", "--id-column", "1", "--chopping-column", "4"]
    s1, by_dssp, e1 = run(base + ["--dssp", str(CHOPPINGS)])
    s2, by_structure, e2 = run(base + ["--structures", str(DATA / "numbering")])
    assert (s1, e1, s2, e2) == (0, "", 0, "")
    assert len(all_fields(by_dssp)) == 3
    assert all_fields(by_structure) == all_fields(by_dssp)


def test_a_chain_id_that_names_no_dssp_file_is_an_error_row_by_that_id():
    status, out, _ = run(["screen", "-q", "--choppings", str(CHOPPINGS / "dap_chopping_chainsaw.txt"),
                          "--dssp", str(CHOPPINGS)])
    assert status == 1
    first = all_fields(out)[0]
    assert first[:4] == ["O75821", "O75821", "ERROR", "ERROR"] and "O75821" in first[4]


MALFORMED = [  # (line, what its ERROR row's reason says)
    (f"a\t{MD5}\t100\t2\t1-50,40-90\t0.5", "line 2: domains a_01 and a_02 both hold residue 40"),
    (f"c\t{MD5}\tabc\t1\t1-50\t0.2", 'line 3: the residue count "abc" is not a count'),
    (f"d\t{MD5}\t100\t2\t1-50\t0.2", "line 4: the domain count 2 disagrees with the 1 domains"),
    (f"e\t{MD5}\t100\t1\t1-x\t0.2", "line 5: "),
    (f"f\t{MD5}\t100\t1\t1-50", "line 6: the line has 5 fields"),
    (f"g\t{MD5}\t100\t1\t1-200\t0.1", "residue 200 of g_01 is past the chain's 100 residues"),
    (f"h\t{MD5}\t100\t1\t0-50\t0.1", "residue 0 of h_01 is below 1: sequential numbering starts at 1"),
    (f"i\t{MD5}\t100\t1\t5A-50\t0.1", "residue 5A of i_01 has an insertion code"),
]


def test_malformed_lines_are_error_rows_naming_their_line_and_the_run_goes_on(tmp_path):
    good = f"ok\t{MD5}\t100\t1\t1-20_30-40_50-60_70-80\t0.1"
    empty = f"none\t{MD5}\t100\t0\tNULL\t0.1"
    text = "\n".join([good] + [line for line, _ in MALFORMED] + [empty]) + "\n"
    status, out, err = screen(tmp_path, text, "--numbering", "sequential")
    assert status == 1 and err == ""
    got = rows(out)
    assert got[0] == ["ok", "ok", "PASS", "FAIL", "ok_01 is the only domain, in 4 segments"]
    for row, (line, says) in zip(got[1:], MALFORMED):
        name = line.split("\t")[0]
        assert row[:4] == [name, name, "ERROR", "ERROR"]
        assert row[4].startswith(says), (line, row[4])
    assert got[-1] == ["none", "none", "PASS", "NONE", "no domain"]


def test_a_chain_written_one_domain_a_line_is_one_row():
    """cath-alphaflow's Chainsaw table writes 5yh0J one domain a line (ndom 2 on each):
    one chain, its two domains against mkdssp's file of the PDB entry's chain."""
    status, out, err = run(["screen", "-q", "--choppings", str(CHOPPINGS / "cath_alphaflow_chainsaw_domain_list.tsv"),
                            "--dssp", str(DATA / "numbering"), "-j2"])
    assert (status, err) == (0, "")
    assert [r[:4] for r in rows(out)] == [["5yntA", "5yntA", "PASS", "PASS"], ["5yh0J", "5yh0J", "PASS", "PASS"]]


def test_a_chain_written_twice_in_a_row_is_an_error_row(tmp_path):
    whole = f"a\t{MD5}\t100\t2\t1-50,51-90\t0.1\n"
    status, out, _ = screen(tmp_path, whole + whole, "--numbering", "sequential")
    assert status == 1
    assert rows(out) == [["a", "a", "ERROR", "ERROR",
                          "line 1: the domain count 2 disagrees with the 4 domains of chain a's lines 1 to 2"]]


SPLIT_CHAIN = {  # a chain's rows, another chain's, then the first chain's again (line 3)
    "ted-domains": ("P1", "P2", "P1_TED01\tx\thigh\t1-50\nP2_TED01\tx\thigh\t1-40\nP1_TED02\tx\thigh\t60-90\n"),
    "cath-b": ("1abcA", "1abcB", "1abcA01 v4_2_0 1.10.8.10 1-50:A\n1abcB01 v4_2_0 1.10.8.10 1-40:B\n"
                                 "1abcA02 v4_2_0 1.10.8.20 60-90:A\n"),
    "ecod": ("1abcA", "1abcB", "1\te1abcA1\tx\t1.1\t1abc\tA\tA:1-50\tA:1-50\n2\te1abcB1\tx\t1.1\t1abc\tB\tB:1-40\tB:1-40\n"
                               "3\te1abcA2\tx\t1.1\t1abc\tA\tA:60-90\tA:60-90\n"),
}


@pytest.mark.parametrize("fmt", sorted(SPLIT_CHAIN))
def test_a_chain_split_by_another_is_one_error_row_naming_both_lines(tmp_path, fmt):
    """No row screens line 1's domain as if it were the whole chain: the chain is one
    ERROR row, where it first stands."""
    first, other, text = SPLIT_CHAIN[fmt]
    status, out, _ = screen(tmp_path, text, "--numbering", "sequential", "--chopping-format", fmt)
    got = rows(out)
    assert status == 1
    assert [r[:4] for r in got] == [[first, first, "ERROR", "ERROR"], [other, other, "PASS", "PASS"]]
    assert got[0][4] == (f"line 3: chain {first} comes back after other chains (its first line is line 1): "
                         "a chain's lines stand together")


@pytest.mark.parametrize("fmt, line", [
    ("ted", f"X\t{MD5}\t100\t{{n}}\t{{chopping}}\t0.1\n"),
    ("ted-consensus", f"X\t{MD5}\t100\t{{n}}\t0\t0\t{{chopping}}\tna\tna\n"),
    ("generic", "X\t{chopping}\n"),
])
def test_a_chain_line_that_comes_back_is_an_error_row_naming_both_lines(tmp_path, fmt, line):
    """Lines X, Y, X: X's first line was written as it came (a table streams); its
    second, which contradicts it (1-50_71-100,51-70 FAILs kesto, 1-100 passes), is an
    ERROR row naming both lines, and the run's status says so."""
    fail = line.format(n=2, chopping="1-50_71-100,51-70")
    y = line.format(n=1, chopping="1-100").replace("X", "Y", 1)
    again = line.format(n=1, chopping="1-100")
    args = ["--chopping-format", fmt] + (["--chopping-column", "2"] if fmt == "generic" else [])
    status, out, _ = screen(tmp_path, fail + y + again, "--numbering", "sequential", *args)
    assert status == 1
    got = rows(out)
    assert [r[:4] for r in got] == [["X", "X", "FAIL", "PASS"], ["Y", "Y", "PASS", "PASS"],
                                    ["X", "X", "ERROR", "ERROR"]]
    assert got[2][4] == ("line 3: chain X comes back after other chains (its first line is line 1): "
                         "a chain's lines stand together")


def test_ecod_chains_of_several_characters(tmp_path):
    """ECOD's pdb_range names chains of mmCIF-era entries with up to 4 characters. They
    are read; sequential numbering (one unnamed chain) screens them, while a DSSP
    numbering, which names a chain by one character, cannot place them: an ERROR row."""
    text = ("#uid\tecod_domain_id\tmanual_rep\tt_id\tpdb\tchain\tpdb_range\tseqid_range\n"
            "1\te6abcSM1\tx\t1.1\t6abc\tSM\tSM:1-119,SM:210-252\tSM:1-162\n"
            "2\te6abcSM2\tx\t1.1\t6abc\tSM\tSM:120-209\tSM:163-252\n")
    status, out, err = screen(tmp_path, text, "--numbering", "sequential")
    assert (status, err) == (0, "")
    [row] = all_fields(out)
    assert row[:4] == ["6abcSM", "6abcSM", "FAIL", "PASS"]  # SAME_CHAIN's verdict
    status, out, err = screen(tmp_path, text, "--dssp", str(CHOPPINGS))
    assert status == 1
    assert rows(out) == [["6abcSM", "6abcSM", "ERROR", "ERROR",
                          "the ranges of 6abcSM are of chain 'SM', a name of more than one character, "
                          "which a DSSP numbering (one character a chain) cannot hold"]]


def test_stdin_gzip_jobs_and_shards_give_the_same_rows(tmp_path):
    one = (CHOPPINGS / "dap_chopping_chainsaw.txt").read_bytes()
    # Seven copies, each chain named apart: a chain that came back would be an error.
    table = b"".join(b"\n".join(b"%d-%s" % (k, line) if line else line for line in one.split(b"\n"))
                     for k in range(7))
    plain = tmp_path / "t.tsv"
    plain.write_bytes(table)
    packed = tmp_path / "t.tsv.gz"
    packed.write_bytes(gzip.compress(table))
    base = ["screen", "-q", "--numbering", "sequential"]
    whole = run(base + ["--choppings", str(plain), "-j1"])
    assert whole[0] == 0 and len(all_fields(whole[1])) == 35
    assert run(base + ["--choppings", str(packed), "-j2"]) == whole
    assert run(base + ["--choppings", "-", "-j3"], stdin=gzip.compress(table)) == whole
    for source, stdin in [(str(packed), None), ("-", table)]:
        parts = [run(base + ["--choppings", source, "--shard", f"{k}/3"], stdin=stdin) for k in (1, 2, 3)]
        assert [r for _, out, _ in parts for r in all_fields(out)] == all_fields(whole[1])


def test_chains_given_again_blocks_later_are_told_at_every_jobs(tmp_path):
    # 30,000 chains, some hundred blocks of the engine: every 997th line gives the chain
    # of the line 400 before again (a block or two back), whichever worker reads which.
    lines, again = [], {}
    for n in range(1, 30001):
        k = n - 400 if n % 997 == 0 else n
        if k != n:
            again[n] = k
        lines.append(f"c{k}\t{MD5}\t253\t2\t1-119_210-252,120-209\t0.053\n")
    packed = tmp_path / "t.tsv.gz"
    packed.write_bytes(gzip.compress("".join(lines).encode()))
    base = ["screen", "-q", "--numbering", "sequential", "--chopping-format", "ted", "--choppings", str(packed)]
    whole = run(base + ["-j1"])
    got = all_fields(whole[1])
    assert len(got) == 30000 and [r[0] for r in got] == [f"c{again.get(n, n)}" for n in range(1, 30001)]
    told = {n: r[4] for n, r in enumerate(got, 1) if r[2] == "ERROR"}
    assert sorted(told) == sorted(again)
    assert all(f"(its first line is line {again[n]})" in why for n, why in told.items())
    for jobs in ("2", "8", "64"):
        assert run(base + ["-j" + jobs]) == whole, jobs


def test_chains_past_the_residue_bound_give_the_same_rows_with_or_without_a_report(tmp_path):
    # Each once asked sequential numbering for up to 2^31 positions: 16 GB under --report.
    table = (f"huge\t{MD5}\t2147483647\t2\t1-119_210-252,120-209\t0.053\n"
             f"far\t{MD5}\t2000000001\t2\t1-50,60-2000000000\t0.053\n"
             f"long\t{MD5}\t100001\t2\t1-119_210-252,120-209\t0.053\n"
             + SAME_CHAIN["ted"])
    base = ["--chopping-format", "ted", "--numbering", "sequential", "-j2"]
    status, plain, err = screen(tmp_path, table, *base)
    assert (status, err) == (1, "")
    got = rows(plain)
    assert [r[:4] for r in got] == [["huge", "huge", "ERROR", "ERROR"], ["far", "far", "ERROR", "ERROR"],
                                    ["long", "long", "ERROR", "ERROR"], ["A1L157", "A1L157", "FAIL", "PASS"]]
    assert got[0][4] == "the chain's 2147483647 residues are more than sequential numbering takes (at most 100000)"
    assert got[1][4] == "residue 2000000000 of far_02 is past the 100000 residues that sequential numbering takes at most"
    status, reported, err = screen(tmp_path, table, *base, "--report", str(tmp_path / "r.html"))
    assert (status, err, reported) == (1, "", plain)
    # The bound is the user's to set: A1L157 has 253 residues.
    status, out, _ = screen(tmp_path, table, *base, "--max-residues", "252")
    assert status == 1 and rows(out)[3][4] == ("the chain's 253 residues are more than sequential numbering takes "
                                               "(at most 252)")


@pytest.mark.parametrize("args, says", [
    (["--chopping-format", "tedd"], "--chopping-format wants ted, ted-consensus"),
    (["--ted-levels", "high,lowest"], "--ted-levels wants levels high, medium and low"),
    (["--chopping-format", "ted", "--ted-levels", "high"], "--ted-levels chooses levels"),
    (["--id-column", "2"], "describe --chopping-format generic"),
    (["--chopping-format", "generic"], "wants --chopping-column N"),
    (["--chopping-format", "generic", "--chopping-column", "0"], "--chopping-column wants a column number"),
    (["--chopping-format", "generic", "--chopping-column", "x2"], "--chopping-column wants a column number"),
    (["--chopping-format", "generic", "--chopping-column", "2", "--domain-sep", ",,"], "--domain-sep wants one"),
    (["--chopping-format", "generic", "--chopping-column", "2", "--segment-sep", ","], "the same character"),
    (["--numbering", "dssp2"], "--numbering"),
    (["--max-residues", "0"], "--max-residues"),
    (["--max-residues", "2147483648"], "--max-residues"),
])
def test_bad_option_values_are_usage_errors(args, says):
    status, out, err = run(["screen", "--choppings", str(CHOPPINGS / "dap_chopping_chainsaw.txt"), *args])
    assert (status, out) == (2, "")
    assert says in err and "usage: voral screen" in err


def test_chopping_options_need_a_table_and_a_table_goes_alone():
    status, _, err = run(["screen", "--chopping-format", "ted", str(CHOPPINGS / "x.domains")])
    assert status == 2 and "go with --choppings FILE" in err
    status, _, err = run(["screen", "--choppings", str(CHOPPINGS / "dap_chopping_chainsaw.txt"),
                          str(CHOPPINGS / "x.domains")])
    assert status == 2 and "--choppings screens its own chains" in err


def test_a_table_of_no_known_format_stops_with_a_message(tmp_path):
    status, out, err = screen(tmp_path, "just some words\nand more of them here\n", "--numbering", "sequential")
    assert (status, out) == (2, "")
    assert "not a chopping table of a known format" in err and "t.tsv" in err


def test_a_malformed_first_line_does_not_hide_the_tables_format(tmp_path):
    text = f"bad line\nb\t{MD5}\t100\t1\t1-50\t0.3\nc\t{MD5}\t100\t1\t1-60\t0.3\n"
    status, out, _ = screen(tmp_path, text, "--numbering", "sequential")
    got = rows(out)
    assert status == 1 and [r[2] for r in got] == ["ERROR", "PASS", "PASS"]
    assert got[0][4].startswith("line 1: ")


def test_the_readmes_ted_example_prints_what_the_readme_shows():
    import re
    from voral_run import SOURCE
    readme = (SOURCE / "README.md").read_text()
    command, shown = re.search(r"\$ build/tools/voral/voral (screen --choppings [^\n]*)\n(.*?)```", readme, re.S).groups()
    status, out, err = run(command.split(), cwd=SOURCE)
    assert status == 0
    summary = shown.splitlines()[-1]
    assert out == "\n".join(shown.splitlines()[:-1]) + "\n"
    assert re.sub(r"in [0-9.]+ s", "", err) == re.sub(r"in [0-9.]+ s", "", summary) + "\n"


def test_domain_files_take_sequential_numbering():
    """1ubi is numbered 1..76 in its DSSP file: the same rows either way. 1hpv's domains
    lie in two chains, which one sequential numbering cannot hold."""
    from voral_run import EXAMPLES
    files = ["1ubi.domains", "1ubi_pieces.domains", "1hpv.domains"]
    s1, by_dssp, _ = run(["screen", "-q", *files], cwd=EXAMPLES, env={"VORALDIR": str(EXAMPLES)})
    s2, sequential, _ = run(["screen", "-q", "--numbering", "sequential", *files], cwd=EXAMPLES)
    assert (s1, s2) == (0, 1)
    assert all_fields(sequential)[:2] == all_fields(by_dssp)[:2]
    assert rows(sequential)[2] == ["1hpv.domains", "1hpv", "ERROR", "ERROR",
                                   "1hpv-B holds chains A and B: sequential numbering is of one chain"]


# 1ubi_backwards: ubiquitin with residues 1-8 renumbered 9H 9G ... 9A, before residue 9,
# as chymotrypsin's numbering runs (tests/data/README.md says how it was made). By
# position 9H-20 holds residue 9 (position 9), while 9H-9E (positions 1-4) and 9D-76
# (5-76) meet nowhere; by residue number and insertion code it looks the other way round.
BACKWARDS = [("9H-20,9-9", ["ERROR", "ERROR", "line 1: domains 1ubi_backwards_01 and 1ubi_backwards_02 both hold "
                                              "residue A:9"]),
             ("9H-9E,9D-76", ["PASS", "PASS", ""])]


@pytest.mark.parametrize("numbering", ["--dssp", "--structures"])
@pytest.mark.parametrize("chopping, verdict", BACKWARDS)
def test_overlaps_are_judged_on_the_numberings_positions(tmp_path, numbering, chopping, verdict):
    status, out, _ = screen(tmp_path, f"1ubi_backwards\t{MD5}\t76\t2\t{chopping}\t0.1\n",
                            numbering, str(DATA / "numbering"))
    assert rows(out) == [["1ubi_backwards", "1ubi_backwards", *verdict]]
    assert status == (1 if verdict[0] == "ERROR" else 0)


def test_the_chains_before_an_unreadable_line_are_all_written(tmp_path):
    good = "".join(f"c{k}\t{MD5}\t100\t1\t1-50\t0.1\n" for k in range(1, 31))
    text = good + "x" * (1024 * 1024 + 1) + "\n" + f"after\t{MD5}\t100\t1\t1-50\t0.1\n"
    for args in [[], ["--chopping-format", "ted"], ["-j1"]]:
        status, out, err = screen(tmp_path, text, "--numbering", "sequential", *args)
        assert status == 2 and ":31: line longer than 1048576 bytes" in err, args
        assert [r[0] for r in rows(out)] == [f"c{k}" for k in range(1, 31)], args
    # Within the first lines, read to tell the format, too.
    status, out, err = screen(tmp_path, good[:200].rsplit("\n", 1)[0] + "\n" + "x" * (1024 * 1024 + 1) + "\n",
                              "--numbering", "sequential")
    assert status == 2 and [r[2] for r in rows(out)] == ["PASS"] * good[:200].rsplit("\n", 1)[0].count("\n") + ["PASS"]


def peak_rss_mb(args):
    """voral run with args under /usr/bin/time (output dropped): its status and its peak
    resident size in MB."""
    import shutil
    import subprocess
    from voral_run import VORAL
    if not shutil.which("/usr/bin/time"):
        pytest.skip("no /usr/bin/time to measure with")
    if b"__asan_init" in open(shutil.which(VORAL), "rb").read():
        return None, None  # the sanitizers' shadow and quarantine are no measure
    p = subprocess.run(["/usr/bin/time", "-f", "%M", VORAL, *args], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, timeout=300)
    return p.returncode, int(p.stderr.decode().split()[-1]) / 1024


def test_blank_and_comment_lines_are_never_held(tmp_path):
    """Ten million blank and comment lines (a 10 KB gzip) before and amid a chain's
    lines: they are passed over, the chain's lines still one chain, in bounded memory."""
    path = tmp_path / "t.tsv.gz"
    amid = b"\n# note\n" * 5_000_000
    path.write_bytes(gzip.compress(b"\n" * 5_000_000 + f"a\t{MD5}\t100\t2\t1-50\t0.1\n".encode() + amid +
                                   f"a\t{MD5}\t100\t2\t60-90\t0.1\n".encode()))
    for args in [[], ["--chopping-format", "ted"]]:
        status, peak = peak_rss_mb(["screen", "-q", "--choppings", str(path), "--numbering", "sequential", *args])
        assert peak is None or (status == 0 and peak < 60), (args, peak)
    status, out, _ = run(["screen", "-q", "--choppings", str(path), "--numbering", "sequential"])
    assert status == 0 and rows(out) == [["a", "a", "PASS", "PASS", ""]]


def test_an_id_longer_than_an_id_may_be_is_an_error_row_cut_short(tmp_path):
    text = f"ok\t{MD5}\t100\t1\t1-50\t0.1\n{'L' * 2000}\t{MD5}\t100\t1\t1-50\t0.1\n"
    status, out, _ = screen(tmp_path, text, "--numbering", "sequential")
    assert status == 1
    got = rows(out)
    shown = "L" * 40 + "..."
    assert got[1] == [shown, shown, "ERROR", "ERROR",
                      "line 2: the chain id of 2000 bytes is longer than the 1000 an id may have"]
    for fmt, line in [("cath-b", "1abc" + "A" * 2000 + "01 v 1.1 1-50:A\n"),
                      ("ted-domains", "P" * 2000 + "_TED01\tx\thigh\t1-50\n")]:
        status, out, _ = screen(tmp_path, line, "--numbering", "sequential", "--chopping-format", fmt)
        [row] = rows(out)
        assert row[2] == "ERROR" and "id of 2" in row[4] and len(row[0]) == 43, fmt


def test_a_byte_order_mark_is_not_part_of_the_first_line(tmp_path):
    bom = "\ufeff"
    header = "chain_id\tsequence_md5\tnres\tndom\tchopping\tconfidence\n"
    status, out, err = screen(tmp_path, bom + header + f"a\t{MD5}\t100\t1\t1-50\t0.1\n", "--numbering", "sequential")
    assert (status, err) == (0, "") and rows(out) == [["a", "a", "PASS", "PASS", ""]]
    status, out, _ = screen(tmp_path, bom + f"a\t{MD5}\t100\t1\t1-50\t0.1\n", "--numbering", "sequential")
    assert status == 0 and rows(out)[0][0] == "a"
    cath = tmp_path / "CathDomall.txt"
    cath.write_text(bom + "1ubiA D01 F00  1  A    1 - A   76 -\n")
    status, out, _ = run(["screen", "-q", "--cath-domall", str(cath), "--numbering", "sequential"])
    assert status == 0 and rows(out)[0][:4] == ["1ubiA", "1ubi", "PASS", "PASS"]


def test_a_cathdomall_segment_on_another_chain_is_an_error_row(tmp_path):
    """1hpvB's line with segments on chain A was screened on A as 1hpvB. Chain 0 (a
    structure without chain identifiers) may name any chain."""
    cath = tmp_path / "CathDomall.txt"
    cath.write_text("1hpvB D02 F00  1  A    1 - A   42 -  1  B   43 - B   99 -\n"
                    "1hpv0 D02 F00  1  A    1 - A   99 -  1  B    1 - B   99 -\n")
    status, out, _ = run(["screen", "-q", "--cath-domall", str(cath), "--dssp", str(DATA)])
    got = rows(out)
    assert status == 1
    assert got[0] == ["1hpvB", "1hpv", "ERROR", "ERROR",
                      'line 1: segment 1 of domain 1 starts on chain "A", not on the chain "B" of 1hpvB']
    assert got[1][2:4] == ["PASS", "PASS"]


def test_a_column_of_single_residue_domains_is_warned_of():
    """The chopping column set to nres (column 3 of a ted table): every chain one domain
    of one residue, which screens without an error, so the command warns."""
    base = ["screen", "-q", "--choppings", str(CHOPPINGS / "dap_chopping_chainsaw.txt"), "--numbering", "sequential",
            "--chopping-format", "generic"]
    status, out, err = run(base + ["--chopping-column", "3"])
    assert status == 0 and {r[2] for r in rows(out)} == {"PASS"}
    assert "every domain of the table's first rows is a single residue" in err
    status, _, err = run(base + ["--chopping-column", "5"])
    assert status == 0 and err == ""


@pytest.mark.skipif(not os.access("/usr/bin/igzip", os.X_OK), reason="igzip (Debian's isal) is not installed")
def test_a_large_gzip_table_inflated_by_igzip_reads_as_by_zlib(tmp_path):
    """A table of some megabytes is inflated by igzip in a child of the command: every
    fault of the file (cut short, a wrong CRC, data after the end, a line over the bound
    that stops the reading) gives the rows and message that zlib in the process gives."""
    rng = random.Random(5)
    lines = [f"c{k}\t{rng.getrandbits(128):032x}\t253\t2\t1-119_210-252,120-209\t0.053\n" for k in range(90000)]
    table = gzip.compress("".join(lines).encode())
    assert len(table) > 1 << 20
    crc = bytearray(table)
    crc[-6] ^= 1
    middle = len(lines) // 2
    long_line = gzip.compress("".join(lines[:middle] + ["x" * (2 << 20) + "\n"] + lines[middle:]).encode())
    cases = {"whole": table, "cut": table[:-5000], "crc": bytes(crc), "trailing": table + b"junk\n",
             "padded": table + bytes(600), "members": table + gzip.compress(b"d1\t" + MD5.encode() + b"\t9\t0\tNULL\t0\n"),
             "long_line": long_line}
    base = ["screen", "-q", "-j3", "--numbering", "sequential", "--chopping-format", "ted"]
    for name, data in cases.items():
        path = tmp_path / f"{name}.tsv.gz"
        path.write_bytes(data)
        by_zlib = run(base + ["--choppings", str(path)], env={"VORAL_IGZIP": "off"})
        assert run(base + ["--choppings", str(path)]) == by_zlib, name
        status, out, err = by_zlib
        assert (status == 0) == (name in ("whole", "padded", "members")), (name, err)
        assert len(all_fields(out)) >= middle, name
