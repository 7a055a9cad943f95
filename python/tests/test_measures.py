"""TED's per-domain measures of a pandas column, against the published rows of TED's
domain-annotation pipeline (tests/data/measures, see its README)."""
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
