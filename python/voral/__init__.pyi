"""Type stub of the voral package: the records of __init__.py and the functions of the
extension voral._voral, for editors and type checkers."""

import os
from typing import IO, Any, Dict, Iterable, Iterator, List, Literal, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

_Path = Union[str, os.PathLike[str]]
# What a screen says: '-' where it was not run; mirel says NONE of a file without domains.
_Verdict = Literal["PASS", "FAIL", "ERROR", "-"]
_MirelVerdict = Literal["PASS", "FAIL", "ERROR", "NONE", "-"]
_SegmentKind = Literal["range", "chain", "all"]
# The names of input_kinds(), screen_source's kind=.
_InputKindName = Literal["domain-file", "files-from", "cath-domall", "choppings"]
# screen_choppings' format= and numbering=, as the library names them.
_ChoppingFormat = Literal["ted", "ted-consensus", "ted-domains", "cath-b", "ecod", "merizo-benchmark",
                          "chainsaw-benchmark", "merizo", "af-domain-ids", "generic"]
_NumberingKind = Literal["files", "sequential"]

__version__: str

class Error(ValueError):
    status: Optional[int]

# Raised as a subclass that is also open()'s OSError for its errno (FileNotFoundError, ...).
class FileError(Error, OSError): ...

RESIDUE_DTYPE: np.dtype
DOMAIN_PALETTE: Tuple[str, ...]
ROW_COLUMNS: Tuple[str, ...]
MEASURE_COLUMNS: Tuple[str, ...]

class Residue(NamedTuple):
    number: int
    chain: str
    insertion: str

class Segment(NamedTuple):
    start: Residue
    end: Residue
    reverse: bool
    kind: _SegmentKind

class Transformation(NamedTuple):
    rotation: Tuple[Tuple[float, float, float], ...]
    translation: Tuple[float, float, float]

class Domain(NamedTuple):
    id: str
    structure_file: str
    segments: Tuple[Segment, ...]
    transformation: Transformation

class DsspTable:
    numbering: npt.NDArray[np.void]
    aa: npt.NDArray[np.str_]
    ss: npt.NDArray[np.str_]
    acc: npt.NDArray[np.int32]
    phi: npt.NDArray[np.float32]
    psi: npt.NDArray[np.float32]
    ca: npt.NDArray[np.float32]
    is_break: npt.NDArray[np.bool_]
    def __init__(self, numbering: npt.NDArray[np.void], aa: npt.NDArray[np.str_],
                 ss: npt.NDArray[np.str_], acc: npt.NDArray[np.int32],
                 phi: npt.NDArray[np.float32], psi: npt.NDArray[np.float32],
                 ca: npt.NDArray[np.float32], is_break: npt.NDArray[np.bool_]) -> None: ...
    def __len__(self) -> int: ...
    def to_dataframe(self) -> Any:
        """The table as a pandas DataFrame, ca split into ca_x, ca_y, ca_z; ImportError without pandas."""

class Numbering(NamedTuple):
    path: str
    residues: npt.NDArray[np.void]

class CaTrace(NamedTuple):
    xyz: npt.NDArray[np.float64]
    numbering: npt.NDArray[np.void]
    sequence: str

class MapSegment(NamedTuple):
    domain: int
    first: Residue
    last: Residue
    start: int  # -1 where the numbering lacks the boundary
    end: int
    matched: bool
    kind: _SegmentKind

class DomainMap:
    domains: Tuple[str, ...]
    segments: Tuple[MapSegment, ...]
    numbering: npt.NDArray[np.void]
    numbering_path: str
    structure_path: str
    def __init__(self, domains: Tuple[str, ...], segments: Tuple[MapSegment, ...],
                 numbering: npt.NDArray[np.void], numbering_path: str, structure_path: str) -> None: ...

class ScreenResult(NamedTuple):
    input: str
    code: str
    kesto: _Verdict
    mirel: _MirelVerdict
    reason: str
    insertion: Optional[str] = ...
    insertion_size: Optional[int] = ...
    host: Optional[str] = ...
    host_size: Optional[int] = ...
    ratio: Optional[float] = ...  # kesto's single-precision quotient, compared with 1.6
    segments: Optional[int] = ...
    domains: Optional[int] = ...  # None where the input could not be read as domains
    map: Optional[DomainMap] = ...  # with keep_map=True
    @property
    def error(self) -> bool: ...

class InputKind(NamedTuple):
    name: _InputKindName
    help: str

def read_ca(path: _Path, chain: Optional[str] = None) -> CaTrace:
    """Read the Calpha atoms of a PDB file (plain or gzip) as a voral.CaTrace."""

def read_dssp(path: _Path) -> DsspTable:
    """Read the residue table of a DSSP file (classic form, plain or gzip)."""

def read_numbering(path: _Path) -> Numbering:
    """Read the residue numbering of classic or mmCIF DSSP or of an mmCIF or PDB structure."""

def read_domains(path: _Path, *, log: Optional[IO[str]] = None) -> List[Domain]:
    """Read a domain description file (plain or gzip) as a list of voral.Domain."""

def screen(domain_file: _Path, *, dssp: Optional[_Path] = None,
           dssp_dirs: Optional[_Path] = None, structures: Optional[_Path] = None,
           kesto: bool = True, mirel: bool = True, lenient: bool = False, keep_map: bool = False) -> ScreenResult:
    """Screen one domain description file with kesto and mirel.

    Raises voral.Error for both screens off, dssp with dssp_dirs, a dssp or structures
    that is not a directory or a dssp_dirs that cannot be opened; TypeError for an argument of the
    wrong type."""

def screen_many(paths: Iterable[_Path], *, jobs: int = 0, dssp: Optional[_Path] = None,
                dssp_dirs: Optional[_Path] = None, structures: Optional[_Path] = None,
                kesto: bool = True, mirel: bool = True,
                lenient: bool = False, keep_map: bool = False) -> List[ScreenResult]:
    """Screen many domain description files; one voral.ScreenResult each, in input order.

    Raises voral.Error for jobs outside 0..1024 and the errors of screen, TypeError for
    paths that is one path or not iterable, or an item that is not a path."""

def iter_screen(paths: Iterable[_Path], *, jobs: int = 0, window: int = 0,
                dssp: Optional[_Path] = None, dssp_dirs: Optional[_Path] = None,
                structures: Optional[_Path] = None, kesto: bool = True, mirel: bool = True,
                lenient: bool = False, keep_map: bool = False) -> Iterator[ScreenResult]:
    """The rows of screen_many one by one, reading paths a window ahead.

    Raises at the call what screen_many raises, and TypeError for a window not int."""

def screen_source(source: _Path, kind: _InputKindName = "cath-domall", *, jobs: int = 0,
                  dssp: Optional[_Path] = None, dssp_dirs: Optional[_Path] = None,
                  structures: Optional[_Path] = None, kesto: bool = True, mirel: bool = True,
                  lenient: bool = False, null_separated: bool = False,
                  keep_map: bool = False) -> List[ScreenResult]:
    """Screen every input of one source of a kind of input_kinds(); the rows in order.

    Raises voral.Error for a source that cannot be read, an unknown kind and the errors
    of screen_many, TypeError for an argument of the wrong type."""

def input_kinds() -> List[InputKind]:
    """The kinds of input the screens take, as `voral screen --help` lists them."""

def parse_chopping(text: str, style: str = "ted", *, chain_id: str = "",
                   domain_sep: Optional[str] = None, segment_sep: Optional[str] = None) -> List[Domain]:
    """A chopping string as domains: style 'ted' (domain_sep ',' between domains,
    segment_sep '_' between segments), 'cath-b' or 'ecod' (one domain, segment_sep ','
    between segments).

    Raises voral.Error for a malformed string, an unknown style, separators a range could
    hold, or a range of a chain of several characters ('SM:9-163'), which a Domain's
    boundaries cannot hold."""

def screen_chopping(chopping: str, *, numbering: object = "sequential",
                    nres: Optional[float] = None, chain_id: str = "", style: str = "ted",
                    domain_sep: Optional[str] = None, segment_sep: Optional[str] = None,
                    dssp: Optional[_Path] = None, dssp_dirs: Optional[_Path] = None,
                    structures: Optional[_Path] = None, kesto: bool = True, mirel: bool = True,
                    lenient: bool = False, keep_map: bool = False,
                    max_residues: int = 100000) -> ScreenResult:
    """One chain's chopping screened against numbering: 'sequential', 'files' (found by
    chain_id through dssp, dssp_dirs, structures or $VORALDIR), a numbering file's path,
    or a record with a .residues RESIDUE_DTYPE array.

    Raises voral.Error for a bad argument (a numbering that is no file, nres not a whole
    number), TypeError for a numbering of another type."""

def measure_domains(structures: Union[_Path, Iterable[Optional[_Path]]], choppings: Iterable[Optional[str]], *,
                    chain: Optional[str] = None, jobs: int = 0) -> Any:
    """TED's per-domain measures of choppings, each against its structure: for a pandas
    Series a DataFrame on its index, else a dict of arrays (nres_domain, num_segments,
    residues, md5_domain, packing_density, normed_radius_gyration, avg_plddt, globular,
    compactness, radius_gyration, reason); missing values NaN or None.

    Raises voral.Error for a bad argument (structures on another index, jobs out of
    range), TypeError for an item that is not str, None or NaN."""

class MeasureRow(NamedTuple):
    domain: Optional[str]
    chain: str
    chopping: Optional[str]
    nres_domain: Optional[int]
    num_segments: Optional[int]
    residues: Optional[int]
    md5_domain: Optional[str]
    packing_density: Optional[float]
    normed_radius_gyration: Optional[float]
    avg_plddt: Optional[float]
    globular: Optional[bool]
    compactness: Optional[float]
    radius_gyration: Optional[float]
    dssp_helices: Optional[int]
    dssp_strands: Optional[int]
    kesto: _Verdict
    mirel: _MirelVerdict
    role: Optional[Literal["insertion", "host", "lone"]]
    reason: Optional[str]
    @property
    def error(self) -> bool: ...

def measure(source: Union[_Path, IO[str], IO[bytes]], kind: _InputKindName = "choppings", *, structures: Optional[_Path] = None,
            dssp: Optional[_Path] = None, jobs: int = 0, kesto: bool = True, mirel: bool = True,
            format: Optional[_ChoppingFormat] = None, ted_levels: Optional[str] = None, stream: bool = False,
            dataframe: bool = False) -> Any:
    """TED's measures of every domain of one source, a row per domain in input order, as
    `voral measure` gives them: a dict of arrays (MEASURE_COLUMNS; missing values NaN or
    None), a pandas DataFrame with dataframe=True, or an iterator of MeasureRow with
    stream=True.

    Raises voral.Error for a bad argument (an unknown kind, a table without structures,
    jobs out of range) and for a source that cannot be read, TypeError for a source that
    is not a path, ImportError for dataframe=True without pandas."""

def screen_chopping_many(choppings: Iterable[Optional[str]], *, numbering: object = "sequential",
                         nres: Optional[npt.ArrayLike] = None,
                         chain_ids: Optional[Iterable[str]] = None, style: str = "ted",
                         domain_sep: Optional[str] = None, segment_sep: Optional[str] = None,
                         jobs: int = 0, dssp: Optional[_Path] = None, dssp_dirs: Optional[_Path] = None,
                         structures: Optional[_Path] = None, kesto: bool = True, mirel: bool = True,
                         lenient: bool = False, max_residues: int = 100000) -> Any:
    """Many choppings screened in threads: for a pandas Series a DataFrame on its index,
    else a dict of arrays (input, kesto, mirel, reason, insertion, insertion_size, host,
    host_size, ratio, segments, domains), one entry each; missing values NaN or None.

    Raises voral.Error for a bad argument (a Series on another index than the choppings',
    nres not a whole number), TypeError for an item that is not str, None or NaN."""

def screen_choppings(path: Union[_Path, IO[str], IO[bytes]], *, format: Optional[_ChoppingFormat] = None,
                     ted_levels: Optional[str] = None, id_column: Optional[int] = None,
                     chopping_column: Optional[int] = None, domain_sep: str = ",",
                     segment_sep: str = "_", sep: Optional[str] = None, header: Optional[bool] = None,
                     numbers_from: Optional[int] = None, chainsaw_set: Optional[str] = None,
                     numbering: _NumberingKind = "files", jobs: int = 0,
                     dssp: Optional[_Path] = None, dssp_dirs: Optional[_Path] = None,
                     structures: Optional[_Path] = None, kesto: bool = True, mirel: bool = True,
                     lenient: bool = False, keep_map: bool = False,
                     max_residues: int = 100000) -> Iterator[ScreenResult]:
    """Every chain of a chopping table (a path or a file object) screened, the rows one by
    one while it streams.

    Raises voral.Error at the call for a bad argument, and when the rows are taken for a
    table that cannot be read."""

def plot_domains(source: Union[ScreenResult, DomainMap, Sequence[Domain]],
                 numbering: Union[npt.NDArray[np.void], DsspTable, None] = None, *,
                 ax: Any = None, title: Optional[str] = None) -> Any:
    """Draw domains on their numbering as one bar of positions; the matplotlib Axes.

    Raises ImportError without matplotlib, voral.Error for a row without a map,
    TypeError for a source of another kind."""
