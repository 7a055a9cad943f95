"""Protein structure files and domain assignments, read and screened by voral's C++ library.

Readers::

    read_domains(path)   domain description file -> list of Domain
    read_dssp(path)      DSSP file (classic form, plain or gzip) -> DsspTable
    read_ca(path)        PDB file -> CaTrace (Calpha coordinates and residue numbers)

Screens::

    screen(domain_file)       kesto's and mirel's verdicts -> ScreenResult
    screen_many(paths, jobs)  the same for many files, in parallel, in input order

A reader that fails, or a bad argument, raises voral.Error; a file the screens cannot
screen gives the verdict ERROR with its reason. Blank chain identifiers and insertion
codes are ' ' in every result.
"""

from dataclasses import dataclass
from typing import NamedTuple, Optional, Tuple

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


class CaTrace(NamedTuple):
    """The Calpha atoms of a PDB file, in file order.

    xyz: coordinates in angstrom, N x 3, to the thousandth the library reads them in
    (truncated toward zero). numbering: RESIDUE_DTYPE array. sequence: one-letter codes.
    """

    xyz: np.ndarray
    numbering: np.ndarray
    sequence: str


class ScreenResult(NamedTuple):
    """The verdicts on one domain description file.

    kesto and mirel are 'PASS', 'FAIL', 'ERROR' or '-' (not run); mirel is 'NONE' for a
    file without domains. reason says why a verdict is FAIL or ERROR. code is the
    protein's PDB code ('' when it is not known).
    """

    input: str
    code: str
    kesto: str
    mirel: str
    reason: str

    @property
    def error(self) -> bool:
        """Whether either screen could not give a verdict."""
        return "ERROR" in (self.kesto, self.mirel)


# The extension builds the records above; it comes last.
from ._voral import read_ca, read_domains, read_dssp, screen, screen_many  # noqa: E402

__all__ = [
    "Error", "RESIDUE_DTYPE", "Residue", "Segment", "Transformation", "Domain",
    "DsspTable", "CaTrace", "ScreenResult",
    "read_ca", "read_domains", "read_dssp", "screen", "screen_many",
]
