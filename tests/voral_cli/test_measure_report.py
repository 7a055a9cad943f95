"""voral measure --report end to end: the file it leaves, or does not leave. What the
page shows is tests/browser's."""
import gzip
import json
import re

from voral_run import DATA, run

MEASURES = DATA / "measures"
MODELS = MEASURES / "models"
PUBLISHED = MEASURES / "final_results.subset.tsv"  # TED pipeline's own rows for these models


def page_chains(html):
    """The page's chains, each [chain, [rows]], as its script reads them."""
    data = re.search(r'<script type="application/json" id="voral-chains">(.*?)</script>', html, re.S).group(1)
    return json.loads(data)


def test_the_report_replaces_its_file_once_the_run_ends_and_only_then(tmp_path):
    report = tmp_path / "r.html"
    report.write_text("old")
    cut = tmp_path / "cut.tsv.gz"
    cut.write_bytes(gzip.compress(PUBLISHED.read_bytes())[:600])
    status, _, err = run(["measure", "--choppings", str(cut), "--structures", str(MODELS), "--report", str(report),
                          "-q"])
    assert status != 0 and "cut.tsv.gz" in err
    assert report.read_text() == "old"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["cut.tsv.gz", "r.html"]

    status, out, _ = run(["measure", "--choppings", str(PUBLISHED), "--structures", str(MODELS), "--report",
                          str(report), "-q"])
    assert status == 0
    chains = page_chains(report.read_text())
    # One entry a chain, its domains in the order of the rows, each row's first column its domain.
    domains = [line.split("\t")[0] for line in out.splitlines()[1:]]
    assert [r[0] for _, rows in chains for r in rows] == domains
    assert len(chains) == len({d.rsplit("_", 1)[0] for d in domains})
    assert sorted(p.name for p in tmp_path.iterdir()) == ["cut.tsv.gz", "r.html"]


def test_a_report_that_cannot_be_written_is_a_usage_error(tmp_path):
    base = ["measure", "--choppings", str(PUBLISHED), "--structures", str(MODELS)]
    status, out, err = run(base + ["--report", str(tmp_path / "no" / "r.html")])
    assert (status, out) == (2, "")
    assert f"--report {tmp_path / 'no' / 'r.html'}" in err
    status, out, err = run(base + ["--report", str(tmp_path / "o"), "-o", str(tmp_path / "o")])
    assert (status, out) == (2, "")
    assert "are one file" in err
