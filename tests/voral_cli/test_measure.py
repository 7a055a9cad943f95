"""voral measure end to end: TED's published measures of real AlphaFold models read back
as the same text, ERROR rows with the run going on, DSSP counts, domain files, the kesto
roles, jsonl and csv, and the command's usage errors."""
import csv
import gzip
import io
import json
import shutil

import pytest

from voral_run import DATA, EXAMPLES, run

MEASURES = DATA / "measures"
MODELS = MEASURES / "models"
PUBLISHED = MEASURES / "final_results.subset.tsv"  # TED pipeline's own rows for these models
COLUMNS = ["domain", "chain", "chopping", "nres_domain", "num_segments", "residues", "md5_domain",
           "packing_density", "normed_radius_gyration", "avg_plddt", "globular", "compactness",
           "radius_gyration", "dssp_helices", "dssp_strands", "kesto", "mirel", "role", "reason"]


def table(tsv):
    lines = tsv.splitlines()
    assert lines[0].split("\t") == COLUMNS
    rows = [dict(zip(COLUMNS, line.split("\t"))) for line in lines[1:]]
    assert all(len(line.split("\t")) == len(COLUMNS) for line in lines[1:])
    return rows


def published():
    with open(PUBLISHED, newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def test_the_published_table_reads_back_as_teds_own_text():
    status, out, err = run(["measure", "--choppings", str(PUBLISHED), "--structures", str(MODELS)])
    assert status == 0, err
    assert err.startswith("voral: 18 domains in ")
    rows = table(out)
    expected = published()
    assert [r["domain"] for r in rows] == [e["uniprot_id"] for e in expected]  # input order
    for r, e in zip(rows, expected):
        for column in ["chopping", "md5_domain", "nres_domain", "num_segments", "packing_density",
                       "normed_radius_gyration", "avg_plddt"]:
            assert r[column] == e[column], (r["domain"], column)
        assert r["residues"] == r["nres_domain"]  # AlphaFold models hold every residue
        globular = float(e["packing_density"]) >= 10.333 and float(e["normed_radius_gyration"]) < 0.356
        assert r["globular"] == ("true" if globular else "false")
        assert r["chain"] == e["uniprot_id"].rsplit("_", 1)[0]
        assert (r["kesto"], r["mirel"], r["role"], r["reason"]) == ("PASS", "PASS", "", "")


def test_a_gzipped_table_on_standard_input_and_gzipped_models_measure_alike(tmp_path):
    models = tmp_path / "models"
    models.mkdir()
    for pdb in MODELS.glob("*.pdb"):
        (models / (pdb.name + ".gz")).write_bytes(gzip.compress(pdb.read_bytes()))
    plain = run(["measure", "--choppings", str(PUBLISHED), "--structures", str(MODELS), "-q"])
    zipped = run(["measure", "--choppings", "-", "--structures", str(models), "-q", "-j", "2"],
                 stdin=gzip.compress(PUBLISHED.read_bytes()))
    # A0A004 is read from its mmCIF form in MODELS and from its PDB form here.
    assert zipped == plain and plain[0] == 0


def test_shards_and_workers_keep_the_input_order(tmp_path):
    # The published table forty times over, each copy's chains named apart and their
    # models linked under those names: a table of some blocks, which the shards divide.
    models = tmp_path / "models"
    models.mkdir()
    lines = PUBLISHED.read_text().splitlines()
    table_lines = [lines[0]]
    for k in range(40):
        for line in lines[1:]:
            domain = line.split("\t", 1)[0]
            chain, number = domain.rsplit("_", 1)
            if not (models / f"{chain}x{k}.pdb").exists():
                (models / f"{chain}x{k}.pdb").symlink_to(MODELS / f"{chain}.pdb")
            table_lines.append(f"{chain}x{k}_{number}\t" + line.split("\t", 1)[1])
    big = tmp_path / "t.tsv"
    big.write_text("\n".join(table_lines) + "\n")
    base = ["measure", "--choppings", str(big), "--structures", str(models), "-q"]
    whole = run(base + ["-j", "1"])[1]
    assert len(whole.splitlines()) == 1 + 40 * 18
    assert run(base + ["-j", "8"])[1] == whole
    halves = [run(base + ["--shard", f"{k}/2", "-o", str(tmp_path / f"{k}.tsv")]) for k in (1, 2)]
    assert all(h == (0, "", "") for h in halves)
    first, second = ((tmp_path / f"{k}.tsv").read_text().splitlines() for k in (1, 2))
    assert first[0] == second[0] and first + second[1:] == whole.splitlines()
    assert 1 < len(first) < len(whole.splitlines())  # each shard measured a part
    sourced = [line.split("\t") for line in run(["measure", "--choppings", str(PUBLISHED), "--structures",
                                                  str(MODELS), "-q", "--source-column"])[1].splitlines()]
    assert sourced[0] == COLUMNS + ["source"]
    assert {tuple(r[-1:]) for r in sourced[1:]} == {(str(PUBLISHED),)} and len(sourced[1]) == len(COLUMNS) + 1


def test_a_chain_without_structure_or_chopping_gives_error_rows_and_the_run_goes_on(tmp_path):
    chains = tmp_path / "t.tsv"
    chains.write_text("A0A009DWL0\tx\t100\t1\t36-63\t0.5\n"
                      "P99999\tx\t100\t2\t1-40,41-90\t0.5\n"
                      "A0A009DWF5\tx\t100\t1\t4-x113\t0.5\n"
                      "A0A009DXE7\tx\t100\t2\t6-101,149-187\t0.5\n")
    status, out, err = run(["measure", "--choppings", str(chains), "--structures", str(MODELS)])
    assert status == 1, err
    rows = table(out)
    assert [(r["domain"], r["kesto"], r["mirel"]) for r in rows] == [
        ("A0A009DWL0_01", "PASS", "PASS"),
        ("P99999_01", "ERROR", "ERROR"), ("P99999_02", "ERROR", "ERROR"),  # one row a domain
        ("", "ERROR", "ERROR"),  # a chopping that does not parse: no domain is known
        ("A0A009DXE7_01", "PASS", "PASS"), ("A0A009DXE7_02", "PASS", "PASS")]
    missing = rows[1]
    assert missing["reason"].startswith(f"no structure file P99999.cif in {MODELS}")
    assert (missing["chopping"], missing["nres_domain"], missing["md5_domain"], missing["packing_density"]) == \
        ("1-40", "40", "", "")
    assert rows[3]["chain"] == "A0A009DWF5" and rows[3]["reason"].startswith("line 3: ")
    assert rows[4]["packing_density"] == "11.5"
    assert "; 3 ERROR (3 not measured)" in err


def test_a_structure_that_cannot_be_read_is_named(tmp_path):
    models = tmp_path / "models"
    models.mkdir()
    (models / "A0A009DWL0.pdb").write_bytes(b"\x1f\x8b not gzip at all")
    status, out, _ = run(["measure", "--choppings", str(PUBLISHED), "--structures", str(models), "-q"])
    assert status == 1
    first = table(out)[0]
    assert first["domain"] == "A0A009DWL0_01" and str(models / "A0A009DWL0.pdb") in first["reason"]
    assert first["md5_domain"] == "" and first["kesto"] == "ERROR"


def test_a_domain_partly_absent_is_measured_over_what_is_there(tmp_path):
    # edge_cases/baseline.pdb is A0A009DWL0_01 (residues 36-63) cut out of its model; the
    # pipeline measured it as 9.5, 0.418, 57.4225 (edge_cases.tsv).
    shutil.copy(MEASURES / "edge_cases" / "baseline.pdb", tmp_path / "X.pdb")
    (tmp_path / "t.tsv").write_text("X\tx\t100\t1\t30-70\t0.5\n")
    status, out, _ = run(["measure", "--choppings", str(tmp_path / "t.tsv"), "--structures", str(tmp_path), "-q"])
    [row] = table(out)
    assert (row["nres_domain"], row["residues"], row["packing_density"], row["normed_radius_gyration"],
            row["avg_plddt"]) == ("41", "28", "9.5", "0.418", "57.4225")
    assert f"13 of its 41 residues have no CA atom in {tmp_path / 'X.pdb'}; measured over those present" in \
        row["reason"]
    # Its ends are not in the structure's numbering: the screens cannot place it.
    assert (row["kesto"], row["mirel"], status) == ("ERROR", "ERROR", 1)
    assert "not screened: " in row["reason"]


def dssp_runs(path, first, last):
    """Helices (maximal runs of one of H, G, I) and strands (runs of E) over residues
    first..last of a classic DSSP file, read here apart from the library."""
    lines = path.read_text().splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("  #  RESIDUE")) + 1
    codes = [line[16] for line in lines[start:] if line[13] != "!" and first <= int(line[5:10]) <= last]
    runs = [c for k, c in enumerate(codes) if k == 0 or c != codes[k - 1]]
    return sum(c in "HGI" for c in runs), runs.count("E")


def test_dssp_counts_come_from_the_chains_dssp_file_and_are_empty_without_one():
    status, out, _ = run(["measure", "--choppings", str(PUBLISHED), "--structures", str(MODELS),
                          "--dssp", str(MEASURES / "dssp"), "-q"])
    assert status == 0
    counted = 0
    for r in table(out):
        dssp = MEASURES / "dssp" / (r["chain"] + ".dssp")
        if dssp.exists():
            first, last = map(int, r["chopping"].split("-"))
            assert (int(r["dssp_helices"]), int(r["dssp_strands"])) == dssp_runs(dssp, first, last)
            counted += 1
        else:
            assert (r["dssp_helices"], r["dssp_strands"]) == ("", "")
            assert r["reason"].startswith(f"no DSSP counts: no DSSP file {r['chain']}.dssp in ")
    assert counted == 4
    # By hand from A0A009DWF5.dssp, residues 4-113: helices H 8-15, H 19-35, G 36-38 (a run
    # of another code is another helix) and H 93-113; strands E 4-6, 44-46, 56-62, 65-73
    # and 78-86.
    assert "\t4\t5\tPASS" in out.splitlines()[2]


def test_dssp_counts_from_mkdssps_mmcif_summary_equal_its_classic_files(tmp_path):
    # The same mkdssp run wrote both forms of A0A009DWF5 and A0A009DXE7 (tests/data/README.md).
    for name in ("A0A009DWF5", "A0A009DXE7"):
        shutil.copy(MEASURES / "dssp_mmcif" / f"{name}.cif.gz", tmp_path)
    # mkdssp's default mmCIF (_struct_conf, no summary) is refused with a remark.
    shutil.copy(DATA / "numbering" / "1r19.cif.gz", tmp_path / "A0A009DWL0.cif.gz")
    args = ["measure", "--choppings", str(PUBLISHED), "--structures", str(MODELS), "-q"]
    _, classic, _ = run(args + ["--dssp", str(MEASURES / "dssp")])
    status, out, err = run(args + ["--dssp", str(tmp_path)])
    assert status == 0, err
    want = {r["domain"]: r for r in table(classic)}
    chains = {}
    for r in table(out):
        chains[r["chain"]] = chains.get(r["chain"], 0) + 1
        if r["chain"] in ("A0A009DWF5", "A0A009DXE7"):
            assert (r["dssp_helices"], r["dssp_strands"]) == (want[r["domain"]]["dssp_helices"],
                                                              want[r["domain"]]["dssp_strands"])
            assert r["dssp_helices"] != "" and r["reason"] == want[r["domain"]]["reason"]
        elif r["chain"] == "A0A009DWL0":
            assert (r["dssp_helices"], r["dssp_strands"]) == ("", "")
            assert "mkdssp's mmCIF without _dssp_struct_summary" in r["reason"]
    assert chains["A0A009DWF5"] + chains["A0A009DXE7"] >= 2 and chains["A0A009DWL0"] >= 1


def test_domain_files_take_the_structure_each_domain_names(tmp_path):
    (tmp_path / "models").mkdir()
    shutil.copy(MODELS / "A0A009DXE7.pdb", tmp_path / "models")
    domains = tmp_path / "A0A009DXE7.domains"
    domains.write_text("models/A0A009DXE7.pdb A0A009DXE7_01 { A 6 _ to A 101 _ }\n"
                       "models/A0A009DXE7.pdb A0A009DXE7_02 { A 149 _ to A 187 _ }\n")
    status, out, err = run(["measure", str(domains), "-q"])
    assert status == 0, err
    rows = table(out)
    expected = [e for e in published() if e["uniprot_id"].startswith("A0A009DXE7")]
    assert [(r["domain"], r["md5_domain"], r["packing_density"], r["normed_radius_gyration"], r["avg_plddt"])
            for r in rows] == [(e["uniprot_id"], e["md5_domain"], e["packing_density"],
                                e["normed_radius_gyration"], e["avg_plddt"]) for e in expected]


def test_the_domains_of_a_kesto_fail_are_its_insertion_and_host(tmp_path):
    example = tmp_path / "ex"
    shutil.copytree(EXAMPLES, example)
    status, out, _ = run(["measure", "1hpv_flap.domains", "1ubi.domains", "-q"], cwd=example)
    assert status == 0
    rows = table(out)
    assert [(r["domain"], r["kesto"], r["mirel"], r["role"]) for r in rows] == [
        ("1hpv-A1", "FAIL", "PASS", "host"), ("1hpv-A2", "FAIL", "PASS", "insertion"),
        ("1hpv-B", "FAIL", "PASS", ""), ("1ubi", "PASS", "PASS", "")]
    # The screen's own verdicts on the same files, in the structures' numbering.
    _, screened, _ = run(["screen", "--structures", "pdb", "1hpv_flap.domains", "1ubi.domains", "-q"], cwd=example)
    assert [line.split("\t")[2:4] for line in screened.splitlines()[1:]] == [["FAIL", "PASS"], ["PASS", "PASS"]]


def test_a_cathdomall_chain_is_its_entrys_chain_and_measures_as_the_domain_file_does(tmp_path):
    # 1hpv_flap.domains written as a CathDomall line of chain A, beside one of no structure.
    cath = tmp_path / "CathDomall.txt"
    cath.write_text("1hpvA D02 F00  2  A    1 - A   42 -  A   59 - A   99 -  1  A   43 - A   58 -\n"
                    "1zzzA D01 F00  1  A    1 - A   76 -\n")
    status, out, _ = run(["measure", "--cath-domall", str(cath), "--structures", str(EXAMPLES / "pdb"), "-q"])
    assert status == 1
    rows = table(out)
    assert [(r["domain"], r["chain"], r["role"], r["kesto"]) for r in rows] == [
        ("1hpvA01", "1hpvA", "host", "FAIL"), ("1hpvA02", "1hpvA", "insertion", "FAIL"), ("1zzzA01", "1zzzA", "", "ERROR")]
    _, files, _ = run(["measure", str(EXAMPLES / "1hpv_flap.domains"), "-q"])
    by_file = table(files)
    measures = ["chopping", "residues", "md5_domain", "packing_density", "normed_radius_gyration", "avg_plddt",
                "compactness", "radius_gyration"]
    assert [[r[m] for m in measures] for r in rows[:2]] == [[r[m] for m in measures] for r in by_file[:2]]


def test_mirels_lone_domain_is_named(tmp_path):
    # mirel fails a chain of one domain of four or more segments.
    chains = tmp_path / "t.tsv"
    chains.write_text("A0A001\tx\t600\t1\t2-40_50-90_100-143_287-314\t0.5\n"
                      "A0A000\tx\t400\t2\t54-288,290-389\t0.5\n")
    status, out, _ = run(["measure", "--choppings", str(chains), "--structures", str(MODELS), "-q"])
    assert status == 0
    assert [(r["domain"], r["num_segments"], r["kesto"], r["mirel"], r["role"]) for r in table(out)] == [
        ("A0A001_01", "4", "PASS", "FAIL", "lone"),
        ("A0A000_01", "1", "PASS", "PASS", ""), ("A0A000_02", "1", "PASS", "PASS", "")]


def test_jsonl_and_csv_hold_the_same_rows():
    base = ["measure", "--choppings", str(PUBLISHED), "--structures", str(MODELS), "-q"]
    tsv = table(run(base)[1])
    lines = run(base + ["--format", "jsonl"])[1].splitlines()
    records = [json.loads(line) for line in lines]
    assert [list(r) for r in records] == [COLUMNS] * len(tsv)
    first = records[0]
    assert (first["packing_density"], first["avg_plddt"], first["nres_domain"], first["globular"]) == \
        (9.5, 57.4225, 28, False)
    assert first["dssp_helices"] is None and first["role"] is None and first["reason"] == ""
    parsed = list(csv.DictReader(io.StringIO(run(base + ["--format", "csv"])[1], newline="")))
    assert parsed == tsv


@pytest.mark.parametrize("args, says", [
    (["--choppings", str(PUBLISHED)], "give --structures DIR"),
    (["--choppings", str(PUBLISHED), "--structures", "/nonexistent"], "--structures /nonexistent"),
    (["--choppings", str(PUBLISHED), "--structures", str(MODELS), "--format", "text"], "--format"),
    ([], "no input"),
])
def test_usage_errors_name_the_option(args, says):
    status, out, err = run(["measure", *args])
    assert (status, out) == (2, "")
    assert says in err and "usage: voral measure" in err
