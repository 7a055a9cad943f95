"""Domain maps on screened rows (keep_map) and voral.plot_domains: what is drawn, where,
in which colour, and what is said; checked on the artists and on the rendered pixels."""

import os
import re
import subprocess
import sys

import matplotlib
import numpy as np
import pytest

import voral
from conftest import SOURCE

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

EXAMPLES = SOURCE / "examples"
DSSP = EXAMPLES / "dssp"
FLAP = EXAMPLES / "1hpv_flap.domains"
PIECES = EXAMPLES / "1ubi_pieces.domains"


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def rgb(hex_colour):
    return tuple(int(hex_colour[k:k + 2], 16) / 255 for k in (1, 3, 5))


def segments(ax):
    return sorted((p for p in ax.patches if (p.get_gid() or "").startswith("segment ")),
                  key=lambda p: int(p.get_gid().split()[1]))


def texts(ax, gid):
    return [t for t in ax.texts if t.get_gid() == gid]


@pytest.mark.parametrize("screen", [
    lambda **kw: voral.screen(FLAP, dssp=DSSP, **kw),
    lambda **kw: voral.screen_many([FLAP], dssp=DSSP, **kw)[0],
    lambda **kw: next(voral.iter_screen([FLAP], dssp=DSSP, **kw)),
    lambda **kw: voral.screen_source(FLAP, "domain-file", dssp=DSSP, **kw)[0],
])
def test_rows_carry_their_map_only_when_asked(screen):
    assert screen().map is None
    m = screen(keep_map=True).map
    assert isinstance(m, voral.DomainMap)
    assert m.domains == ("1hpv-A1", "1hpv-A2", "1hpv-B")
    # 1hpv: chain A 1-99 at positions 0-98, the break at 99, chain B 1-99 at 100-198
    assert [(s.domain, s.start, s.end, s.matched, s.kind) for s in m.segments] == [
        (0, 0, 41, True, "range"), (0, 58, 98, True, "range"), (1, 42, 57, True, "range"),
        (2, 100, 198, True, "range")]
    assert m.segments[1].first == voral.Residue(59, "A", " ")
    assert m.numbering.dtype == voral.RESIDUE_DTYPE and len(m.numbering) == 199
    assert tuple(m.numbering[99]) == (0, "!", " ")
    assert m.numbering_path.endswith("1hpv.dssp")
    assert m.structure_path.endswith("pdb/1hpv.pdb")


def test_a_row_without_a_map_says_why(tmp_path):
    row = voral.screen(FLAP, dssp=tmp_path, keep_map=True)
    assert row.error and row.map is None
    with pytest.raises(voral.Error, match=r"the row of .*1hpv_flap.domains is an ERROR without a map "
                                          r"\(no DSSP file 1hpv.dssp in "):
        voral.plot_domains(row)
    with pytest.raises(voral.Error, match="has no map: screen it with keep_map=True"):
        voral.plot_domains(voral.screen(FLAP, dssp=DSSP))


def test_a_kesto_fail_is_drawn_with_its_insertion_host_break_and_numbers(tmp_path):
    row = voral.screen(FLAP, dssp=DSSP, keep_map=True)
    ax = voral.plot_domains(row)
    boxes = segments(ax)
    assert [(b.get_x(), b.get_width()) for b in boxes] == [(0, 42), (58, 41), (42, 16), (100, 99)]
    colours = [voral.DOMAIN_PALETTE[d] for d in (0, 0, 1, 2)]
    assert [b.get_facecolor()[:3] for b in boxes] == [pytest.approx(rgb(c)) for c in colours]
    assert [b.get_hatch() for b in boxes] == [None, None, "///", None]  # the insertion
    assert [b.get_linewidth() > 1.5 for b in boxes] == [True, True, False, False]  # the host
    assert [line.get_xdata()[0] for line in ax.lines if line.get_gid() == "break"] == [99.5]
    legend = [t.get_text() for t in ax.get_legend().get_texts()]
    assert legend == ["1hpv-A1 (host)", "1hpv-A2 (insertion)", "1hpv-B"]
    caption = texts(ax, "caption")[0].get_text()
    assert "insertion 1hpv-A2 (16)" in caption and "1hpv-A1 (83)" in caption and "ratio 5.19" in caption
    assert texts(ax, "segment number") == []  # mirel passed

    # What reaches the picture: each domain's colour in the middle of its box.
    png = tmp_path / "flap.png"
    ax.figure.savefig(png, dpi=100)
    image = plt.imread(png)
    to_pixels = ax.transData.transform
    for x, colour in [(20, colours[0]), (120, colours[3])]:
        px, py = to_pixels((x, 0.5))
        pixel = image[int(image.shape[0] - py), int(px)][:3]
        assert tuple(pixel) == pytest.approx(rgb(colour), abs=0.02), (x, colour)


def test_a_mirel_fail_numbers_its_segments_on_a_given_axes():
    fig, ax = plt.subplots()
    row = voral.screen(PIECES, dssp=DSSP, keep_map=True)
    assert voral.plot_domains(row, ax=ax, title="pieces") is ax
    numbers = texts(ax, "segment number")
    assert [t.get_text() for t in numbers] == ["1", "2", "3", "4"]
    for t, box in zip(numbers, segments(ax)):  # each number over the middle of its box
        assert t.get_position()[0] == box.get_x() + box.get_width() / 2
    assert "in 4 segments" in texts(ax, "caption")[0].get_text()
    assert ax.get_title() == "pieces"


def test_domains_with_a_numbering_are_placed_as_the_screen_places_them(tmp_path):
    from_row = segments(voral.plot_domains(voral.screen(FLAP, dssp=DSSP, keep_map=True)))
    domains = voral.read_domains(FLAP)
    for numbering in (voral.read_dssp(DSSP / "1hpv.dssp"), voral.read_dssp(DSSP / "1hpv.dssp").numbering):
        ax = voral.plot_domains(domains, numbering)
        boxes = segments(ax)
        assert [(b.get_x(), b.get_width(), b.get_facecolor()) for b in boxes] == \
            [(b.get_x(), b.get_width(), b.get_facecolor()) for b in from_row]
        assert all(b.get_hatch() is None for b in boxes)  # no verdict, no roles

    # A boundary the numbering lacks: not drawn, and named.
    odd = tmp_path / "odd.domains"
    (tmp_path / "x.pdb").write_text("")
    odd.write_text("x.pdb 1hpv-A { A 1 _ to A 50 _ }\nx.pdb 1hpv-C { A 60 _ to A 120 _ CHAIN B }\n")
    ax = voral.plot_domains(voral.read_domains(odd), voral.read_dssp(DSSP / "1hpv.dssp"))
    assert [(b.get_x(), b.get_width()) for b in segments(ax)] == [(0, 50), (100, 99)]
    assert texts(ax, "caption")[0].get_text() == "not on the numbering: A60-A120 (1hpv-C)"


@pytest.mark.parametrize("args, error, says", [
    ((FLAP,), TypeError, "domains with a numbering"),
    ((42,), TypeError, "domains with a numbering"),
    (([], np.zeros(3)), TypeError, "RESIDUE_DTYPE"),
])
def test_wrong_sources_are_refused(args, error, says):
    with pytest.raises(error, match=says):
        voral.plot_domains(*args)
    row = voral.screen(FLAP, dssp=DSSP, keep_map=True)
    with pytest.raises(TypeError, match="numbering goes with a list of domains"):
        voral.plot_domains(row, row.map.numbering)


def test_without_matplotlib_import_works_and_plotting_names_it():
    code = ("import sys; sys.modules['matplotlib'] = None\n"
            "import voral\n"
            f"row = voral.screen({str(FLAP)!r}, dssp={str(DSSP)!r}, keep_map=True)\n"
            "try:\n"
            "    voral.plot_domains(row)\n"
            "except ImportError as e:\n"
            "    print('ImportError:', e)\n")
    p = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=os.environ)
    assert p.returncode == 0, p.stderr
    assert p.stdout.startswith("ImportError: voral.plot_domains needs matplotlib"), p.stdout


def test_the_palette_is_the_one_of_the_viewer_scripts():
    header = (SOURCE / "include" / "voral" / "viewer_scripts.h").read_text()
    block = re.search(r"domain_palette = \{(.*?)\};", header, re.S)[1]
    assert tuple(re.findall(r'"(#[0-9A-F]{6})"', block)) == voral.DOMAIN_PALETTE


def test_a_chopping_row_in_sequential_numbering_is_drawn_on_its_chain():
    # Chainsaw's chopping of 5yclA read as sequence positions: two domains, nres 131.
    row = voral.screen_chopping("7-71,74-140", numbering="sequential", nres=140, chain_id="5yclA",
                                keep_map=True)
    assert row.map is not None and len(row.map.numbering) == 140
    boxes = segments(voral.plot_domains(row))
    assert [(b.get_x(), b.get_width()) for b in boxes] == [(6, 65), (73, 67)]
    assert [b.get_facecolor()[:3] for b in boxes] == [pytest.approx(rgb(c)) for c in voral.DOMAIN_PALETTE[:2]]


AF_MODEL = SOURCE / "tests" / "data" / "choppings" / "AF-A0A1W2PQ64-F1-model_v4.dssp"


def af_row():
    """An AlphaFold model's chain with a kesto FAIL and four segments past its 194
    residues: long ids in the legend, and a caption wider than the figure."""
    return voral.screen_chopping("7-40_92-193,41-91,300-310_320-330_340-350_360-370", numbering=AF_MODEL,
                                 chain_id="AF-A0A1W2PQ64-F1-model_v4", lenient=True, keep_map=True)


@pytest.mark.parametrize("row", [lambda: voral.screen(FLAP, dssp=DSSP, keep_map=True), af_row], ids=["1hpv", "AF"])
def test_a_default_savefig_holds_all_that_is_drawn(tmp_path, row):
    ax = voral.plot_domains(row())
    png = tmp_path / "map.png"
    ax.figure.savefig(png)
    height, width = plt.imread(png).shape[:2]
    renderer = ax.figure.canvas.get_renderer()
    [caption] = texts(ax, "caption")
    drawn = [ax.get_legend(), ax.xaxis.label, ax.title, caption, *ax.get_xticklabels()]
    for artist in drawn:
        box = artist.get_window_extent(renderer)
        assert 0 <= box.x0 and box.x1 <= width and 0 <= box.y0 and box.y1 <= height, artist
    # The caption stands below the axis label; the AlphaFold one wraps rather than runs off.
    assert caption.get_window_extent(renderer).y1 <= ax.xaxis.label.get_window_extent(renderer).y0
    if "AF-" in caption.get_text():
        assert caption.get_text().count("\n") == 3  # verdict, what is not on the numbering (two lines), numbering


def test_the_axis_names_chains_and_residues():
    ax = voral.plot_domains(voral.screen(FLAP, dssp=DSSP, keep_map=True))
    ax.figure.canvas.draw()
    # Ticks on round residue numbers, each at the middle of its residue's position:
    # 1hpv's chain A is at positions 0-98, its chain B at 100-198.
    ticks = [(t.get_position()[0], t.get_text()) for t in ax.get_xticklabels()]
    assert ticks == [(19.5, "A 20"), (39.5, "A 40"), (59.5, "A 60"), (79.5, "A 80"),
                     (119.5, "B 20"), (139.5, "B 40"), (159.5, "B 60"), (179.5, "B 80")]
    assert ax.get_xlabel() == "chain and residue"
    assert texts(ax, "caption")[0].get_text().endswith("positions of the numbering of 1hpv.dssp")
    one_chain = voral.plot_domains(af_row())
    one_chain.figure.canvas.draw()
    assert one_chain.get_xlabel() == "residue of chain A"
    assert [t.get_text() for t in one_chain.get_xticklabels()][:3] == ["20", "40", "60"]
    sequential = voral.plot_domains(voral.screen_chopping("7-71,74-140", nres=140, keep_map=True))
    assert sequential.get_xlabel() == "residue"
