"""TED's per-domain measures of a pandas column, against the published rows of TED's
domain-annotation pipeline (tests/data/measures, see its README)."""
import gzip
import io

import numpy as np
import pandas as pd
import pytest

import voral
from conftest import DATA

MEASURES = DATA / "measures"


def published():
    t = pd.read_csv(MEASURES / "final_results.subset.tsv", sep="\t", dtype=str, keep_default_na=False)
    t["model"] = [str(MEASURES / "models" / (i.rsplit("_", 1)[0] + ".pdb")) for i in t.uniprot_id]
    return t


def test_measures_stand_on_the_filtered_index_with_the_published_values():
    t = published()
    rows = t.iloc[::-3]  # filtered and reversed: labels out of order
    got = voral.measure_domains(rows.model, rows.chopping, jobs=3)
    assert isinstance(got, pd.DataFrame) and got.index.equals(rows.index)
    joined = rows.join(got, rsuffix="_voral")
    assert (joined.md5_domain == joined.md5_domain_voral).all()
    for column in ("packing_density", "normed_radius_gyration", "avg_plddt"):
        assert (joined[column + "_voral"].map(repr) == joined[column]).all(), column
    assert (joined.nres_domain_voral == joined.nres_domain.astype(float)).all()
    assert (joined.num_segments_voral == joined.num_segments.astype(float)).all()
    globular = (joined.packing_density.astype(float) >= 10.333) & (joined.normed_radius_gyration.astype(float) < 0.356)
    assert (joined.globular == globular).all()
    assert joined.reason.isna().all()


def test_missing_values_are_nan_or_none_with_a_reason():
    model = MEASURES / "models" / "A0A004.pdb"
    got = voral.measure_domains(model, ["5-80_112-216", None, np.nan, "1-5,7-9", "x-y"])
    assert got["md5_domain"][0] == "7a8fedbaeb851331b56f5e3047299eab"
    assert np.isnan(got["packing_density"][1:]).all() and all(v is None for v in got["md5_domain"][1:])
    assert list(got["reason"][1:4]) == ["no chopping", "no chopping", "the chopping holds 2 domains; a row measures one"]
    assert got["reason"][4].startswith('segment "x-y" is not a residue range')
    lost = voral.measure_domains(["no/such.pdb"], ["1-5"])
    assert lost["reason"][0].startswith("no/such.pdb: ") and np.isnan(lost["avg_plddt"][0])


def test_bad_arguments_raise():
    s = pd.Series(["1-5"], index=[7])
    with pytest.raises(voral.Error, match="structures is a Series on another index"):
        voral.measure_domains(pd.Series(["a.pdb"], index=[8]), s)
    with pytest.raises(voral.Error, match="one path or one per chopping"):
        voral.measure_domains(["a.pdb", "b.pdb"], ["1-5"])
    with pytest.raises(TypeError, match="is one string"):
        voral.measure_domains("a.pdb", "1-5")


# --- voral.measure: `voral measure` over one source ---------------------------------

TABLE = MEASURES / "final_results.subset.tsv"
MODELS = MEASURES / "models"


def test_measure_frame_filtered_on_its_index_holds_the_published_values():
    df = voral.measure(TABLE, structures=MODELS, jobs=2, dataframe=True)
    assert list(df.columns) == list(voral.MEASURE_COLUMNS) == list(voral.MeasureRow._fields)
    t = published()
    # TED's filter on its own published values picks the same rows, by label.
    ted_globular = t[(t.packing_density.astype(float) >= 10.333) & (t.normed_radius_gyration.astype(float) < 0.356)]
    picked = df[df.globular.astype(bool) & (df.avg_plddt >= 70)]
    assert list(picked.index) == [i for i in ted_globular.index if float(t.avg_plddt[i]) >= 70]
    assert (picked.domain == t.uniprot_id[picked.index]).all()
    for column in ("packing_density", "normed_radius_gyration", "avg_plddt"):
        assert (picked[column].map(repr) == t[column][picked.index]).all(), column
    assert (picked.md5_domain == t.md5_domain[picked.index]).all()
    assert df.dssp_helices.isna().all() and df.reason.isna().all() and df.role.isna().all()
    # With DSSP files for three of the ten models: A0A009DWF5_01's counts, as its file's
    # codes give them by hand (H 8-15, 19-35, G 36-38, H 93-113; five runs of E).
    counted = voral.measure(TABLE, structures=MODELS, dssp=MEASURES / "dssp", dataframe=True)
    assert tuple(counted.loc[1, ["dssp_helices", "dssp_strands"]]) == (4.0, 5.0)
    assert counted.dssp_helices.notna().sum() == 4 and counted.reason.notna().sum() == 14


def test_measure_streams_rows_and_gives_arrays_without_pandas(tmp_path):
    table = tmp_path / "t.tsv"
    table.write_text("A0A009DWL0\tx\t100\t1\t36-63\t0.5\nP99999\tx\t90\t1\t1-90\t0.5\n")
    rows = list(voral.measure(table, structures=MODELS, stream=True))
    assert [type(r) for r in rows] == [voral.MeasureRow] * 2
    assert (rows[0].packing_density, rows[0].avg_plddt, rows[0].nres_domain, rows[0].globular) == \
        (9.5, 57.4225, 28, False)
    assert not rows[0].error and rows[1].error
    assert rows[1].domain == "P99999_01" and rows[1].md5_domain is None and "P99999" in rows[1].reason
    arrays = voral.measure(table, structures=MODELS)
    assert arrays["packing_density"].dtype == np.float64 and np.isnan(arrays["packing_density"][1])
    assert list(arrays["kesto"]) == ["PASS", "ERROR"] and arrays["md5_domain"][1] is None


def test_a_stream_left_early_ends_its_run():
    rows = voral.measure(TABLE, structures=MODELS, stream=True, jobs=2)
    assert next(rows).domain == "A0A009DWL0_01"
    rows.close()  # the run stops; nothing more comes
    with pytest.raises(StopIteration):
        next(rows)


@pytest.mark.parametrize("call, error", [
    (lambda: voral.measure(TABLE), voral.Error),  # a table names no structure
    (lambda: voral.measure(TABLE, kind="tables", structures=MODELS), voral.Error),
    (lambda: voral.measure(TABLE, structures=MODELS, jobs=-1), voral.Error),
    (lambda: voral.measure(TABLE, structures="/nonexistent"), voral.Error),
    (lambda: voral.measure(MEASURES / "nonexistent.tsv", structures=MODELS), voral.Error),
    (lambda: voral.measure(7, structures=MODELS), TypeError),
    (lambda: voral.measure(io.StringIO(""), kind="domain-file", structures=MODELS), voral.Error),
])
def test_measure_refuses_bad_arguments(call, error):
    with pytest.raises(error):
        call()


class FailingReader(io.StringIO):
    """Gives its first line, then fails."""

    def read(self, size=-1):
        if self.tell() == 0:
            return super().readline()
        raise OSError("the disk went away")


def test_measure_reads_file_objects_as_it_reads_their_path():
    text = TABLE.read_bytes()
    want = voral.measure(TABLE, structures=MODELS, dataframe=True)
    with open(TABLE) as f:
        got = voral.measure(f, structures=MODELS, jobs=2, dataframe=True)
    pd.testing.assert_frame_equal(got, want)
    # gzip bytes, filtered on the frame's index as a user would
    picked = voral.measure(io.BytesIO(gzip.compress(text)), structures=MODELS, dataframe=True)
    globular = picked[picked.globular.astype(bool)]
    assert list(globular.index) == list(want[want.globular.astype(bool)].index)
    assert (globular.md5_domain == want.md5_domain[globular.index]).all()
    streamed = list(voral.measure(io.StringIO(text.decode()), structures=MODELS, stream=True))
    assert [r.domain for r in streamed] == list(want.domain)
    with pytest.raises(voral.Error, match=r"^<StringIO>: not a chopping table"):
        voral.measure(io.StringIO("what\tis\nthis\n"), structures=MODELS)


def test_a_file_object_that_fails_is_an_error_after_the_rows_before():
    lines = TABLE.read_text().splitlines(keepends=True)
    with pytest.raises(voral.Error, match="^measure: reading <FailingReader> failed: the disk went away"):
        voral.measure(FailingReader("".join(lines)), structures=MODELS)
    rows = voral.measure(FailingReader("".join(lines)), structures=MODELS, stream=True)
    with pytest.raises(voral.Error, match="^measure: reading <FailingReader> failed"):
        for _ in rows:
            pass
