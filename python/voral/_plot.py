"""voral.plot_domains: a screened row's domains as a linear map, drawn with matplotlib.

The conventions are those of every picture of a row that voral draws: one bar of the
numbering's positions, a segment as a box over its positions in its domain's colour
(Okabe-Ito without black, in the order the domains are written), breaks of the
numbering as black ticks, the residues named on round numbers with their chains, the
insertion of a kesto FAIL hatched and its host outlined, and the segments of a mirel FAIL
numbered. matplotlib is imported only when a map is
drawn, so that `import voral` needs no more than NumPy.
"""

import math
import os
from typing import NamedTuple, Optional

import numpy as np

# Colours of domains, in order, then again (Okabe-Ito without black): the viewer scripts'.
from ._voral import DOMAIN_PALETTE

_BAR = (0.35, 0.3)  # bottom and height of the bar, on a y axis from 0 to 1


class _Roles(NamedTuple):
    insertion: int = -1
    host: int = -1
    lone: int = -1
    caption: str = ""


def _matplotlib():
    try:
        import matplotlib.patches
        import matplotlib.pyplot
    except ImportError as e:
        raise ImportError("voral.plot_domains needs matplotlib, which is not installed "
                          "(Debian: python3-matplotlib; pip: matplotlib)") from e
    return matplotlib.pyplot, matplotlib.patches


def _label(residue) -> str:
    chain = "" if residue.chain == " " else residue.chain
    insertion = "" if residue.insertion == " " else residue.insertion
    return f"{chain}{residue.number}{insertion}"


def _place(domains, numbering):
    """A DomainMap of voral.Domain records on a numbering (a RESIDUE_DTYPE array or a
    DsspTable): each boundary at the position of the same residue, -1 where there is none."""
    from . import DomainMap, MapSegment, Residue
    numbering = getattr(numbering, "numbering", numbering)
    if not isinstance(numbering, np.ndarray) or numbering.dtype.names != ("number", "chain", "insertion"):
        raise TypeError("plot_domains: numbering must be a voral.RESIDUE_DTYPE array or a DsspTable")
    at, breaks = {}, numbering["chain"] == "!"
    for p, (n, c, i) in enumerate(numbering.tolist()):
        if not breaks[p]:
            at.setdefault((n, c, i), p)
    positions = [p for p in range(len(numbering)) if not breaks[p]]
    segments = []
    for d, domain in enumerate(domains):
        for s in domain.segments:
            if s.kind == "range":
                start = at.get(tuple(s.start), -1)
                end = at.get(tuple(s.end), -1)
            else:
                chosen = [p for p in positions if s.kind == "all" or numbering["chain"][p] == s.start.chain]
                start, end = (chosen[0], chosen[-1]) if chosen else (-1, -1)
            matched = start >= 0 and end >= 0
            segments.append(MapSegment(d, Residue(*s.start), Residue(*s.end), start if matched else -1,
                                       end if matched else -1, matched, s.kind))
    return DomainMap(tuple(d.id for d in domains), tuple(segments), numbering, "",
                     domains[0].structure_file if domains else "")


def _roles(row, domains) -> _Roles:
    if row is None:
        return _Roles()
    insertion = host = lone = -1
    caption = []
    if row.kesto == "FAIL" and row.insertion is not None:
        insertion = domains.index(row.insertion) if row.insertion in domains else -1
        host = domains.index(row.host) if row.host in domains else -1
        ratio = f", ratio {row.ratio:.2f}" if row.ratio is not None else ""
        caption.append(f"kesto FAIL: insertion {row.insertion} ({row.insertion_size}) "
                       f"in the gap of {row.host} ({row.host_size}){ratio}")
    if row.mirel == "FAIL" and len(domains) == 1:
        lone = 0
        caption.append(f"mirel FAIL: {domains[0]} in {row.segments} segments")
    return _Roles(insertion, host, lone, "; ".join(caption))


def plot_domains(source, numbering=None, *, ax=None, title: Optional[str] = None):
    """Draw domains on their numbering as one bar of positions; returns the matplotlib Axes.

    source is a row of voral.screen (or of any screen) screened with keep_map=True, a
    voral.DomainMap, or a list of voral.Domain (from voral.read_domains) together with
    numbering, a RESIDUE_DTYPE array or a voral.DsspTable. Each segment is a box over
    its positions in its domain's colour (DOMAIN_PALETTE, in the order the domains are
    written); breaks of the numbering are black ticks; the axis is ticked on round
    residue numbers, with their chains where there are several. For a row, the
    insertion of a kesto FAIL is hatched and its host outlined in black, the segments of
    a mirel FAIL are numbered, and a caption gives the sizes and the ratio. Segments whose
    boundaries the numbering lacks cannot be placed; the caption names them.

        r = voral.screen("1hpv_flap.domains", dssp="dssp", keep_map=True)
        voral.plot_domains(r).figure.savefig("1hpv_flap.png")

    Draws on ax when given, else on a new figure. Raises ImportError without matplotlib,
    voral.Error for a row without a map, TypeError for a source of another kind.
    """
    from . import DomainMap, Error, ScreenResult
    row = None
    if isinstance(source, (ScreenResult, DomainMap)) and numbering is not None:
        raise TypeError("plot_domains: numbering goes with a list of domains, not with a row or a DomainMap")
    if isinstance(source, ScreenResult):
        if source.map is None and source.error:
            raise Error(f"plot_domains: the row of {source.input} is an ERROR without a map ({source.reason})")
        if source.map is None:
            raise Error(f"plot_domains: the row of {source.input} has no map: screen it with keep_map=True")
        row, dmap = source, source.map
    elif isinstance(source, DomainMap):
        dmap = source
    elif numbering is not None:
        dmap = _place(list(source), numbering)
    else:
        raise TypeError("plot_domains: give a row screened with keep_map=True, a DomainMap, "
                        "or domains with a numbering")
    plt, patches = _matplotlib()
    if ax is None:
        # Constrained: the legend, the axis label and the caption stay inside the figure
        # that savefig writes; the legend beside the bar has a line per domain.
        _, ax = plt.subplots(figsize=(8, max(2.4, 1.0 + 0.2 * len(dmap.domains))), layout="constrained")
    return _draw(ax, patches, dmap, _roles(row, list(dmap.domains)),
                 title if title is not None else (row.input if row is not None else ""))


def _draw(ax, patches, dmap, roles: _Roles, title: str):
    import matplotlib
    size = max(len(dmap.numbering), 1)
    bottom, height = _BAR
    ax.add_patch(patches.Rectangle((0, bottom), size, height, facecolor="#EEEEEE", edgecolor="none",
                                   gid="numbering"))
    for p in np.flatnonzero(dmap.numbering["chain"] == "!"):
        ax.plot([p + 0.5, p + 0.5], [bottom - 0.08, bottom + height + 0.08], color="black", linewidth=1.5,
                gid="break")
    unplaced = []
    number = 0
    for k, s in enumerate(dmap.segments):
        if s.domain == roles.lone:
            number += 1
        if not s.matched:
            unplaced.append(f"{_label(s.first)}-{_label(s.last)} ({dmap.domains[s.domain]})")
            continue
        left, right = min(s.start, s.end), max(s.start, s.end) + 1
        box = patches.Rectangle((left, bottom), right - left, height,
                                facecolor=DOMAIN_PALETTE[s.domain % len(DOMAIN_PALETTE)], gid=f"segment {k}",
                                edgecolor="black" if s.domain in (roles.insertion, roles.host) else "white",
                                linewidth=2.0 if s.domain == roles.host else 0.8,
                                hatch="///" if s.domain == roles.insertion else None)
        ax.add_patch(box)
        if s.domain == roles.lone:
            ax.text((left + right) / 2, bottom + height + 0.05, str(number), ha="center", va="bottom",
                    gid="segment number")
    handles = []
    for d, name in enumerate(dmap.domains):
        role = " (insertion)" if d == roles.insertion else " (host)" if d == roles.host else ""
        handles.append(patches.Patch(facecolor=DOMAIN_PALETTE[d % len(DOMAIN_PALETTE)],
                                     edgecolor="black" if role else "none",
                                     hatch="///" if d == roles.insertion else None, label=name + role))
    if handles:
        ax.legend(handles=handles, loc="upper left", bbox_to_anchor=(1.01, 1.0), frameon=False,
                  fontsize="small")
    ax.set_xlim(0, size)
    ax.set_ylim(0, 1)
    ax.set_yticks([])
    for side in ("left", "right", "top"):
        ax.spines[side].set_visible(False)
    chains = sorted({c for c in dmap.numbering["chain"].tolist() if c != "!"})
    ax.xaxis.set_major_locator(_residue_ticks(dmap.numbering))
    ax.xaxis.set_major_formatter(_residue_labels(dmap.numbering, len(chains) > 1))
    chain = chains[0] if len(chains) == 1 else " "
    ax.set_xlabel("chain and residue" if len(chains) > 1 else f"residue of chain {chain}" if chain != " "
                  else "residue")
    lines = [roles.caption] if roles.caption else []
    if unplaced:
        lines.append("not on the numbering: " + ", ".join(unplaced))
    source = os.path.basename(dmap.numbering_path)
    if source:
        lines.append(f"positions of the numbering of {source}")
    caption = "\n".join(lines)
    if caption:
        # Below the axis label, left-aligned with the bar, and wrapped to the figure's
        # width (long AlphaFold ids make captions wider than any figure) before the
        # layout makes room for it.
        points = matplotlib.rcParams["font.size"] * 0.833  # "small"
        room = ax.figure.get_figwidth() * 72 - 36
        caption = "\n".join(_wrapped(line, points, room) for line in caption.split("\n"))
        ax.annotate(caption, xy=(0, 0), xycoords=("axes fraction", ax.xaxis.label), xytext=(0, -4),
                    textcoords="offset points", va="top", ha="left", fontsize=points, gid="caption")
    if title:
        ax.set_title(title, fontsize="medium")
    return ax


def _wrapped(line: str, size: float, room: float) -> str:
    """line broken at blanks into lines at most room points wide in the font of size points."""
    from matplotlib.font_manager import FontProperties
    from matplotlib.textpath import TextToPath
    font, measure = FontProperties(size=size), TextToPath()
    out, current = [], ""
    for word in line.split(" "):
        longer = f"{current} {word}" if current else word
        if current and measure.get_text_width_height_descent(longer, font, ismath=False)[0] > room:
            out.append(current)
            longer = word
        current = longer
    return "\n".join(out + [current])


def _round_step(least: float) -> int:
    """1, 2 or 5 times a power of ten, the first at least least."""
    power = 10 ** math.floor(math.log10(max(1.0, least)))
    return next(m * power for m in (1, 2, 5, 10) if m * power >= least)


def _tick_positions(numbering, room: int):
    """Ticks on round residue numbers, at most about room of them along the bar, each at
    the middle of its residue's position, as the report's map has them."""
    size = len(numbering)
    step = _round_step(size / max(room, 1))
    positions, last = [], -math.inf
    for p, (number, chain, insertion) in enumerate(numbering.tolist()):
        if chain == "!" or insertion != " " or number % step or p - last < size / (2 * max(room, 1)):
            continue  # numbers that restart or jump, as chains do, stay apart
        last = p
        positions.append(p + 0.5)
    return positions


def _residue_labels(numbering, with_chain: bool):
    """A tick's label: the residue at its position, with its chain where there are several."""
    import matplotlib.ticker

    def label(x, _):
        p = int(x)
        if not 0 <= p < len(numbering) or numbering["chain"][p] == "!":
            return ""
        number, chain = int(numbering["number"][p]), numbering["chain"][p]
        return f"{chain} {number}" if with_chain else str(number)
    return matplotlib.ticker.FuncFormatter(label)


def _residue_ticks(numbering):
    """A matplotlib locator of round residue numbers, as many as the axis has room for
    when it is drawn (at most ten)."""
    import matplotlib.ticker

    class ResidueTicks(matplotlib.ticker.Locator):
        def __call__(self):
            return _tick_positions(numbering, min(10, self.axis.get_tick_space()))

    return ResidueTicks()
