"""Protein structure files and domain assignments, read and screened by voral's C++ library.

Readers::

    read_domains(path)   domain description file -> list of Domain
    read_dssp(path)      DSSP file (classic form, plain or gzip) -> DsspTable
    read_ca(path)        PDB file -> CaTrace (Calpha coordinates and residue numbers)

Screens::

    screen(domain_file)       kesto's and mirel's verdicts -> ScreenResult
    screen_many(paths, jobs)  the same for many files, in parallel, in input order
    iter_screen(paths, jobs)  the same, row by row, for paths by the million
    screen_source(path, kind) every input of a CathDomall file or a list -> ScreenResults
    input_kinds()             the kinds of screen_source, as `voral screen` has them

Chopping tables and strings (TED, consensus, CATH-B, ECOD, generic)::

    parse_chopping(text)            "7-40_95-193,42-91" -> list of Domain
    screen_chopping(text, numbering) one chain's chopping -> ScreenResult
    screen_chopping_many(texts)     a column of choppings -> dict of NumPy arrays
    screen_choppings(path)          every chain of a table, row by row, streamed

Pictures::

    plot_domains(row)         a row's domains on its numbering, drawn with matplotlib

A reader that fails, or a bad argument, raises voral.Error (an argument of the wrong
type: TypeError); a file the screens cannot screen gives the verdict ERROR with its reason. Blank chain identifiers and insertion
codes are ' ' in every result.
"""

import itertools
import os
from dataclasses import dataclass
from typing import Iterable, Iterator, NamedTuple, Optional, Tuple, Union

import numpy as np


class Error(Exception):
    """A file that cannot be read as asked, or a failure the library reported.

    The message names the file. status is the exit status voral's programs end with
    for the same failure, or None where they have no such failure.
    """

    status: Optional[int] = None


#: NumPy dtype of residue-number arrays: number, chain, insertion code.
RESIDUE_DTYPE = np.dtype([("number", "<i4"), ("chain", "<U1"), ("insertion", "<U1")])


class Residue(NamedTuple):
    """A residue number as structure files write it: 27, 'A', ' ' is residue A 27."""

    number: int
    chain: str
    insertion: str


class Segment(NamedTuple):
    """One piece of a domain.

    kind is 'range' (start to end, both included), 'chain' (the whole chain
    start.chain; number 0, insertion '?') or 'all' (the whole structure; chain and
    insertion '?'). reverse is True where the file marks the segment REVERSE.
    """

    start: Residue
    end: Residue
    reverse: bool
    kind: str


class Transformation(NamedTuple):
    """The rigid-body transformation of a domain: rotation rows and translation.

    The identity and zero unless the domain file gives one.
    """

    rotation: Tuple[Tuple[float, float, float], ...]
    translation: Tuple[float, float, float]


class Domain(NamedTuple):
    """One domain of a domain description file.

    structure_file is the name the file gives, or where the directories lookup found it.
    """

    id: str
    structure_file: str
    segments: Tuple[Segment, ...]
    transformation: Transformation


@dataclass(frozen=True, eq=False)
class DsspTable:
    """The residue table of a DSSP file, one entry per residue line, break lines included.

    numbering: RESIDUE_DTYPE array; a break line is (0, '!', ' ').
    aa, ss: one-letter amino-acid codes and secondary-structure states ('<U1' arrays).
    acc: solvent accessibility (int32). phi, psi: torsion angles in degrees (float32).
    ca: Calpha coordinates in angstrom, N x 3 (float32). is_break: True on break lines.
    """

    numbering: np.ndarray
    aa: np.ndarray
    ss: np.ndarray
    acc: np.ndarray
    phi: np.ndarray
    psi: np.ndarray
    ca: np.ndarray
    is_break: np.ndarray

    def __len__(self) -> int:
        return len(self.numbering)


class Numbering(NamedTuple):
    """The positions the screens place domain boundaries on, as voral.read_numbering
    reads them from a DSSP file or a structure: path is the file read, residues a
    RESIDUE_DTYPE array with one entry per position of the DSSP file, break lines
    included as (0, '!', ' '), as DsspTable.numbering has them.
    """

    path: str
    residues: np.ndarray


class CaTrace(NamedTuple):
    """The Calpha atoms of a PDB file, in file order.

    xyz: coordinates in angstrom, N x 3, to the thousandth the library reads them in
    (truncated toward zero). numbering: RESIDUE_DTYPE array. sequence: one-letter codes.
    """

    xyz: np.ndarray
    numbering: np.ndarray
    sequence: str


class MapSegment(NamedTuple):
    """One segment of a DomainMap.

    domain indexes DomainMap.domains; first and last are the boundaries as the domain
    file wrote them; start and end the 0-based positions on the numbering, both
    included, or -1 (and matched False) where the numbering lacks a boundary. kind is
    Segment's: 'range', 'chain' or 'all'.
    """

    domain: int
    first: Residue
    last: Residue
    start: int
    end: int
    matched: bool
    kind: str


@dataclass(frozen=True, eq=False)
class DomainMap:
    """The domains of a screened assignment placed on the numbering they were screened
    against: what voral.plot_domains and the viewer scripts of `voral screen` draw.

    domains: the identifiers, in the order written. segments: MapSegment, domain by
    domain. numbering: RESIDUE_DTYPE array, one entry per position, a break being
    (0, '!', ' '). numbering_path: the file it came from; structure_path: the structure
    file the assignment names ('' when none).
    """

    domains: Tuple[str, ...]
    segments: Tuple[MapSegment, ...]
    numbering: np.ndarray
    numbering_path: str
    structure_path: str


class ScreenResult(NamedTuple):
    """The verdicts on one domain description file.

    kesto and mirel are 'PASS', 'FAIL', 'ERROR' or '-' (not run); mirel is 'NONE' for a
    file without domains. reason says why a verdict is FAIL or ERROR. code is the
    protein's PDB code ('' when it is not known).

    The numbers of the reason, None where they do not apply: for a kesto FAIL the first
    small insertion met (insertion, its size insertion_size in DSSP positions), the
    discontinuous domain in whose gap it stands (host, host_size), and ratio, host_size /
    insertion_size as kesto computes it, in single precision, and compares it with 1.6
    (an exact 8:5 is 1.600000023841858 and fails); for a mirel FAIL the lone domain's
    number of segments.

    map is the DomainMap of the row when the screen was asked for it (keep_map=True)
    and got as far as the numbering, else None.
    """

    input: str
    code: str
    kesto: str
    mirel: str
    reason: str
    insertion: Optional[str] = None
    insertion_size: Optional[int] = None
    host: Optional[str] = None
    host_size: Optional[int] = None
    ratio: Optional[float] = None
    segments: Optional[int] = None
    map: Optional[DomainMap] = None

    @property
    def error(self) -> bool:
        """Whether either screen could not give a verdict."""
        return "ERROR" in (self.kesto, self.mirel)


class InputKind(NamedTuple):
    """A kind of input: name is voral.screen_source's kind= (and the option of
    `voral screen` without its '--'), help says what a source of it is."""

    name: str
    help: str


# The extension builds the records above; it comes last.
from ._voral import (  # noqa: E402
    _chopping_rows, input_kinds, parse_chopping, read_ca, read_domains, read_dssp, read_numbering,
    screen, screen_chopping, screen_chopping_many, screen_many, screen_source)


def iter_screen(paths: Iterable[Union[str, "os.PathLike[str]"]], *, jobs: int = 0,
                window: int = 0, dssp=None, dssp_dirs=None, structures=None,
                kesto: bool = True, mirel: bool = True, lenient: bool = False,
                keep_map: bool = False) -> Iterator[ScreenResult]:
    """Screen domain description files one window at a time; the rows in input order.

    paths is any iterable (a generator too); it is read window paths ahead of the rows
    given (0: 64 per worker), so only a window of paths and rows is held, however many
    there are. The other arguments are those of voral.screen_many, and are checked at
    the call: a bad one raises voral.Error or TypeError before any path is read.

        for r in voral.iter_screen(open("list.txt").read().split(), jobs=8, dssp="dssp"):
            if r.kesto == "FAIL":
                print(r.input, r.ratio)
    """
    if isinstance(paths, (str, bytes, os.PathLike)):
        raise TypeError("iter_screen: paths is one path; give an iterable of paths")
    if isinstance(window, bool) or not isinstance(window, int):
        raise TypeError(f"iter_screen: window must be int, not {type(window).__name__}")
    if window < 0:
        raise Error(f"iter_screen: window must be 0 (64 per worker) or more, not {window}")
    options = dict(jobs=jobs, dssp=dssp, dssp_dirs=dssp_dirs, structures=structures,
                   kesto=kesto, mirel=mirel, lenient=lenient, keep_map=keep_map)
    screen_many((), **options)  # checks every argument now, not at the first row
    if window == 0:
        window = 64 * (jobs or os.cpu_count() or 1)
    return _windows(iter(paths), window, options)


def _windows(paths: Iterator, window: int, options: dict) -> Iterator[ScreenResult]:
    while True:
        chunk = list(itertools.islice(paths, window))
        if not chunk:
            return
        yield from screen_many(chunk, **options)


def screen_choppings(path: Union[str, "os.PathLike[str]"], *, format: Optional[str] = None,
                     ted_levels: Optional[str] = None, id_column: Optional[int] = None,
                     chopping_column: Optional[int] = None, domain_sep: str = ",",
                     segment_sep: str = "_", numbering: str = "files", jobs: int = 0,
                     dssp=None, dssp_dirs=None, kesto: bool = True, mirel: bool = True,
                     lenient: bool = False, max_residues: int = 100000) -> Iterator[ScreenResult]:
    """Screen every chain of a chopping table; the rows one by one, in table order.

    path is a file, plain or gzip, or '-' for standard input; it is read as a stream while
    jobs worker threads (0: one per core) screen, without the interpreter's lock, so a
    table of any size takes a window of rows of memory. format is ted, ted-consensus,
    ted-domains, cath-b, ecod or generic (None: recognised from the header row or the
    shape of the first lines); ted_levels the consensus levels taken ("high,medium", the
    TED set, by default); generic tables name id_column and chopping_column (1-based) and
    the two separators. numbering 'files' finds each chain's DSSP file by the table's
    chain id (dssp, dssp_dirs or $VORALDIR, as voral.screen); 'sequential' places residue
    n at position n, for chains of at most max_residues residues (a longer one is an ERROR
    row). A row per chain as `voral screen --choppings` writes it: a malformed
    line is an ERROR row naming its line. Bad arguments raise voral.Error or TypeError at
    the call; a table that cannot be read raises voral.Error when its rows are taken.

        for r in voral.screen_choppings("ted.tsv.gz", numbering="sequential", jobs=2):
            if r.kesto == "FAIL":
                print(r.input, r.reason)
    """
    return _chopping_rows(path, format=format, ted_levels=ted_levels, id_column=id_column,
                          chopping_column=chopping_column, domain_sep=domain_sep,
                          segment_sep=segment_sep, numbering=numbering, jobs=jobs, dssp=dssp,
                          dssp_dirs=dssp_dirs, kesto=kesto, mirel=mirel, lenient=lenient,
                          max_residues=max_residues)


from ._plot import DOMAIN_PALETTE, plot_domains  # noqa: E402

__all__ = [
    "Error", "RESIDUE_DTYPE", "Residue", "Segment", "Transformation", "Domain",
    "DsspTable", "Numbering", "CaTrace", "MapSegment", "DomainMap", "ScreenResult", "InputKind",
    "read_ca", "read_domains", "read_dssp", "read_numbering", "screen", "screen_many", "iter_screen",
    "screen_source", "input_kinds", "parse_chopping", "screen_chopping",
    "screen_chopping_many", "screen_choppings", "plot_domains", "DOMAIN_PALETTE",
]
