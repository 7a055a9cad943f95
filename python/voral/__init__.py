"""Protein structure files and domain assignments, read and screened by voral's C++ library.

Readers::

    read_domains(path)   domain description file -> list of Domain
    read_dssp(path)      DSSP file (classic form, plain or gzip) -> DsspTable (.to_dataframe())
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
    screen_chopping_many(texts)     a pandas column of choppings -> DataFrame on its index
                                    (a list or an array -> dict of NumPy arrays)
    screen_choppings(path)          every chain of a table (a path or a file object), streamed
    measure_domains(paths, texts)   TED's per-domain measures of a column of choppings
    measure(source, structures=DIR) TED's measures of every domain of a table, CathDomall file
                                    or domain files, as `voral measure` -> columns, or MeasureRows

Pictures::

    plot_domains(row)         a row's domains on its numbering, drawn with matplotlib

A reader that fails, or a bad argument, raises voral.Error, a ValueError (an argument of
the wrong type: TypeError); a file that cannot be opened or read raises voral.FileError,
also the OSError open() raises for it (FileNotFoundError, PermissionError,
IsADirectoryError, ...); a file the screens cannot screen gives the verdict ERROR with its
reason. Blank chain identifiers and insertion codes are ' ' in every result.
"""

import itertools
import os
import sys
import threading
from dataclasses import dataclass
from typing import Iterable, Iterator, NamedTuple, Optional, Tuple, Union

import numpy as np


def _pandas(function: str):
    try:
        import pandas
    except ImportError as e:
        raise ImportError(f"{function} needs pandas, which is not installed "
                          "(Debian: python3-pandas; pip: pandas)") from e
    return pandas


class Error(ValueError):
    """A file that cannot be read as asked, a bad argument value, or a failure the library
    reported.

    The message names the file. status is the exit status voral's programs end with
    for the same failure, or None where they have no such failure.
    """

    status: Optional[int] = None


class FileError(Error, OSError):
    """A file that cannot be opened or read: errno, strerror and filename as OSError has
    them, the message "<filename>: <strerror>" as voral writes it.

    What is raised is the subclass for the errno that open() raises as well
    (FileError.FileNotFoundError, a FileNotFoundError; PermissionError, IsADirectoryError,
    NotADirectoryError alike), else FileError itself.
    """

    __init__ = OSError.__init__  # Error's would leave errno, strerror and filename unset

    def __str__(self) -> str:
        name = self.filename
        if isinstance(name, str):  # undecodable bytes shown as escapes, as in every message
            name = name.encode("utf-8", "surrogateescape").decode("utf-8", "backslashreplace")
        return f"{name}: {self.strerror}"


def _file_error_kinds():
    kinds = {}
    for base in (FileNotFoundError, PermissionError, IsADirectoryError, NotADirectoryError):
        kind = type(base.__name__, (FileError, base), {
            "__module__": __name__, "__qualname__": f"FileError.{base.__name__}",
            "__doc__": f"A voral.FileError that is a {base.__name__}."})
        setattr(FileError, base.__name__, kind)
        kinds[base] = kind
    return kinds


_FILE_ERROR_KINDS = _file_error_kinds()


def _file_error(number: int, filename: str) -> FileError:
    """The FileError of the library's failure to open or read filename (errno number)."""
    kind = _FILE_ERROR_KINDS.get(type(OSError(number, "")), FileError)
    return kind(number, os.strerror(number), filename)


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

    def to_dataframe(self):
        """The table as a pandas DataFrame, a row per residue line: number, chain,
        insertion, aa, ss, acc, phi, psi, ca_x, ca_y, ca_z (the N x 3 ca split into its
        axes) and is_break. Raises ImportError without pandas."""
        pandas = _pandas("DsspTable.to_dataframe")
        columns = {name: self.numbering[name] for name in self.numbering.dtype.names}
        columns.update(aa=self.aa, ss=self.ss, acc=self.acc, phi=self.phi, psi=self.psi)
        columns.update({f"ca_{axis}": self.ca[:, k] for k, axis in enumerate("xyz")})
        columns["is_break"] = self.is_break
        return pandas.DataFrame(columns)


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
    number of segments. domains is the number of domains screened (0 for none), None
    where the input could not be read as domains.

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
    domains: Optional[int] = None
    map: Optional[DomainMap] = None

    @property
    def error(self) -> bool:
        """Whether either screen could not give a verdict."""
        return "ERROR" in (self.kesto, self.mirel)


class MeasureRow(NamedTuple):
    """One domain measured, as `voral measure` writes it (its columns are MEASURE_COLUMNS).

    domain, chain and chopping (TED form) name it; nres_domain and num_segments come from
    the chopping, residues is how many of its residues the structure holds with a CA atom;
    md5_domain, packing_density, normed_radius_gyration and avg_plddt are TED's values
    (the same text as its tables), globular TED's flag; compactness and radius_gyration
    the library's Calpha measures (angstrom); dssp_helices and dssp_strands the DSSP
    counts (with dssp=). kesto and mirel are the chain's verdicts, role 'insertion' or
    'host' (a kesto FAIL) or 'lone' (mirel's), reason why a value is missing or the row
    is an ERROR. A value that is missing is None (an empty text too).
    """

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
    kesto: str
    mirel: str
    role: Optional[str]
    reason: Optional[str]

    @property
    def error(self) -> bool:
        """Whether the domain could not be measured or its chain screened."""
        return self.residues is None or "ERROR" in (self.kesto, self.mirel)


class InputKind(NamedTuple):
    """A kind of input: name is voral.screen_source's kind= (and the option of
    `voral screen` without its '--'), help says what a source of it is."""

    name: str
    help: str


# The extension builds the records above; it comes last.
from ._voral import (  # noqa: E402
    MEASURE_COLUMNS, ROW_COLUMNS, _chopping_columns, _chopping_rows, _measure_columns, _measure_rows,
    _measure_table, input_kinds, parse_chopping, read_ca,
    read_domains, read_dssp,
    read_numbering, screen, screen_chopping, screen_many, screen_source)
from ._voral import __version__  # noqa: E402 -- the library's, voral::version()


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


def screen_chopping_many(choppings, *, numbering="sequential", nres=None, chain_ids=None,
                         style: str = "ted", domain_sep: Optional[str] = None,
                         segment_sep: Optional[str] = None, jobs: int = 0, dssp=None, dssp_dirs=None,
                         structures=None, kesto: bool = True, mirel: bool = True,
                         lenient: bool = False, max_residues: int = 100000):
    """Screen many choppings at once: a pandas column gives a DataFrame on its index, any
    other sequence (a list, a NumPy array) a dict of NumPy arrays.

    Each chopping is screened as voral.screen_chopping screens it, by jobs threads (0: one
    per core) without the interpreter's lock: numbering 'sequential' (the default), a
    numbering file or record for all, or 'files', each chain's own found by its id
    (chain_ids) through dssp, dssp_dirs, structures or $VORALDIR. None or NaN is no
    chopping, as NULL is (kesto PASS, mirel NONE). nres, optional, holds each chain's
    residue count (None or NaN: not known; a count that is not a whole number raises
    voral.Error); chain_ids, optional, names the rows (input). Columns given as pandas
    Series must stand on the choppings' index: rows are paired by label, never by
    position. style, domain_sep and segment_sep are parse_chopping's. Under sequential
    numbering a chain of more than max_residues residues is an ERROR row.

    The columns, one entry per chopping: input (the chain id), kesto and mirel ('<U5':
    PASS, FAIL, ERROR, NONE, -), reason, insertion and host (str, None where none),
    insertion_size, host_size and segments (float64, NaN where the screen did not FAIL),
    ratio (float32, NaN) and domains (float64: the domains screened, NaN where the
    chopping could not be read). A missing value is NaN or None, never -1 or ''.

        df = df.join(voral.screen_chopping_many(df.chopping, nres=df.nres, chain_ids=df.chain_id))
    """
    return _on_choppings_index(
        "screen_chopping_many", choppings, dict(nres=nres, chain_ids=chain_ids),
        lambda choppings, nres, chain_ids: _chopping_columns(
            choppings, numbering=numbering, nres=nres, chain_ids=chain_ids, style=style,
            domain_sep=domain_sep, segment_sep=segment_sep, jobs=jobs, dssp=dssp, dssp_dirs=dssp_dirs,
            structures=structures, kesto=kesto, mirel=mirel, lenient=lenient, max_residues=max_residues))


def _on_choppings_index(function: str, choppings, columns, compute):
    """compute(choppings, **columns): for a pandas Series of choppings, with the columns
    that go with it (Series on its index) as values in its order, and the result a
    DataFrame on its index; for any other sequence, as given."""
    pandas = sys.modules.get("pandas")  # a Series exists only where pandas was imported
    if pandas is not None and isinstance(choppings, pandas.DataFrame):
        raise TypeError(f"{function}: choppings is a DataFrame; give its chopping column")
    if pandas is None or not isinstance(choppings, pandas.Series):
        return compute(choppings, **columns)
    index = choppings.index
    values = {name: _on_index(pandas, column, index, name, function) for name, column in columns.items()}
    out = compute(choppings.to_numpy(dtype=object, na_value=None), **values)
    return pandas.DataFrame(out, index=index, copy=False)


def _on_index(pandas, column, index, name: str, function: str):
    """A column that goes with choppings on index, as values in the choppings' order."""
    if not isinstance(column, pandas.Series):
        return column
    if not column.index.equals(index):
        raise Error(f"{function}: {name} is a Series on another index than the choppings': "
                    f"give columns of one DataFrame, or {name}.reindex(choppings.index)")
    if name == "nres" and pandas.api.types.is_numeric_dtype(column.dtype):
        return column.to_numpy(dtype="float64", na_value=np.nan)
    return column.to_numpy(dtype=object, na_value=None)


def measure_domains(structures, choppings, *, chain: Optional[str] = None, jobs: int = 0):
    """TED's per-domain measures of choppings, each against its structure: a pandas column
    of choppings gives a DataFrame on its index, any other sequence a dict of NumPy arrays.

    structures is one path (a PDB or mmCIF file, plain or gzip) for every chopping, or one
    per chopping (a Series on the choppings' index, or a sequence in their order); each
    file is read once, however many rows name it, by jobs threads (0: one per core)
    without the interpreter's lock. chain names the chain measured (None: the file's only
    chain). A chopping is one domain, its segments split by '_' ("5-80_112-216"); None or
    NaN is no chopping.

    The columns, one entry per chopping: nres_domain, num_segments and residues (float64),
    md5_domain (str), packing_density, normed_radius_gyration and avg_plddt (float64, the
    values of TED's tables: avg_plddt to four decimals), globular (TED's flag: bool, None
    where it cannot be told), compactness and radius_gyration (the library's compactness
    of the domain's Cα atoms, Å) and reason (why a value is missing, or None). A missing
    value is NaN or None; a structure that cannot be read gives its rows the reason.

        df = df.join(voral.measure_domains(df.model_path, df.chopping))
    """
    return _on_choppings_index(
        "measure_domains", choppings, dict(structures=structures),
        lambda choppings, structures: _measure_columns(structures, choppings, chain=chain, jobs=jobs))


def measure(source, kind: str = "choppings", *, structures=None, dssp=None, jobs: int = 0,
            kesto: bool = True, mirel: bool = True, format: Optional[str] = None,
            ted_levels: Optional[str] = None, stream: bool = False, dataframe: bool = False):
    """TED's measures of every domain of one source, as `voral measure` gives them: a row
    per domain, in input order.

    source is a path (or '-' for standard input), or a file object open for reading (text
    or binary, plain or gzip, read as a stream; not for 'domain-file'), of kind
    'choppings' (a chopping table,
    any format, plain or gzip: format and ted_levels as voral.screen_choppings takes
    them), 'cath-domall', 'files-from' (a list of domain files) or 'domain-file'.
    structures is the folder of the chains' structures (mmCIF or PDB, gzip or not, found by
    the chain's id as `voral screen --structures` finds them); domain files may name their
    own instead. dssp is a folder of DSSP files (classic, or mkdssp's mmCIF with its
    _dssp_struct_summary) for the DSSP counts. jobs worker
    threads (0: one per core) measure without the interpreter's lock. kesto and mirel
    choose the screens whose verdicts the rows carry.

    Returns the columns (MEASURE_COLUMNS), one NumPy array each: counts and measures
    float64 with NaN where missing, kesto and mirel '<U5', the texts and globular objects
    (None where missing); with dataframe=True a pandas DataFrame of them. With stream=True,
    an iterator of MeasureRow, of which only a window is held however large the source.
    A structure that cannot be found or read gives its domains ERROR rows; a source that
    cannot be read raises voral.Error.

        df = voral.measure("ted.tsv.gz", structures="models", dataframe=True)
        df[df.globular & (df.avg_plddt >= 70)]
    """
    fed = not isinstance(source, (str, os.PathLike)) and callable(getattr(source, "read", None))
    if not fed and not isinstance(source, (str, os.PathLike)):
        raise TypeError(f"measure: source must be a path (str or os.PathLike) or a file object, not "
                        f"{type(source).__name__}")
    if fed and kind == "domain-file":
        raise Error("measure: a domain file names its structures by paths beside it: give its path, "
                    "not a file object")
    options = dict(kind=kind, structures=structures, dssp=dssp, jobs=jobs, kesto=kesto, mirel=mirel,
                   format=format, ted_levels=ted_levels)
    if stream:
        if dataframe:
            raise Error("measure: stream=True gives MeasureRows; dataframe=True goes without it")
        if fed:
            return _StreamRows(source, "measure", lambda pipe: _measure_rows(pipe, **options))
        return _measure_rows(source, **options)
    pandas = _pandas("measure(dataframe=True)") if dataframe else None
    if fed:
        columns = _fed_table(source, "measure", lambda pipe: _measure_table(pipe, **options))
    else:
        columns = _measure_table(source, **options)
    return pandas.DataFrame(columns, copy=False) if dataframe else columns


def screen_choppings(path, *, format: Optional[str] = None,
                     ted_levels: Optional[str] = None, id_column: Optional[int] = None,
                     chopping_column: Optional[int] = None, domain_sep: str = ",",
                     segment_sep: str = "_", sep: Optional[str] = None, header: Optional[bool] = None,
                     numbers_from: Optional[int] = None, chainsaw_set: Optional[str] = None,
                     numbering: str = "files", jobs: int = 0,
                     dssp=None, dssp_dirs=None, structures=None, kesto: bool = True,
                     mirel: bool = True, lenient: bool = False,
                     keep_map: bool = False, max_residues: int = 100000) -> Iterator[ScreenResult]:
    """Screen every chain of a chopping table; the rows one by one, in table order.

    path is a file, plain or gzip, or '-' for standard input, or a file object open for
    reading, text or binary (an open file, io.StringIO, io.BytesIO of gzip data); it is
    read as a stream while jobs worker threads (0: one per core) screen, without the
    interpreter's lock, so a table of any size takes a window of rows of memory. format
    is ted, ted-consensus, ted-domains, cath-b, ecod, merizo-benchmark,
    chainsaw-benchmark, merizo, af-domain-ids or generic (None: recognised from the
    header row or the shape of the first lines); ted_levels the consensus levels taken
    ("high,medium", the TED set, by default); generic tables name id_column and
    chopping_column (1-based), the two separators, and sep, what splits fields (',',
    '\t' or ' ' for runs of blanks; None: tabs in a line with one, else blanks). header
    says whether the first line is a header row (None: told by the table); numbers_from
    0 reads 0-based residue numbers one higher (None: the format's own, 0 for
    chainsaw-benchmark, else 1); chainsaw_set 'pred' (default) or 'true' picks
    chainsaw-benchmark's set of domains. numbering 'files' finds each
    chain's DSSP file by the table's chain id (dssp, dssp_dirs, structures or $VORALDIR,
    as voral.screen); 'sequential' places residue n at position n, for chains of at most
    max_residues residues (a longer one is an ERROR row). keep_map gives each
    row its voral.DomainMap (for voral.plot_domains). A row per chain as `voral screen
    --choppings` writes it: a malformed line is an ERROR row naming its line. Bad
    arguments raise voral.Error or TypeError at the call; a table that cannot be read
    raises voral.Error when its rows are taken.

        for r in voral.screen_choppings("ted.tsv.gz", numbering="sequential", jobs=2):
            if r.kesto == "FAIL":
                print(r.input, r.reason)
    """
    options = dict(format=format, ted_levels=ted_levels, id_column=id_column,
                   chopping_column=chopping_column, domain_sep=domain_sep, segment_sep=segment_sep,
                   sep=sep, header=header, numbers_from=numbers_from, chainsaw_set=chainsaw_set,
                   numbering=numbering, jobs=jobs, dssp=dssp, dssp_dirs=dssp_dirs, structures=structures,
                   kesto=kesto, mirel=mirel, lenient=lenient, keep_map=keep_map,
                   max_residues=max_residues)
    if isinstance(path, (str, bytes, os.PathLike)):
        return _chopping_rows(path, **options)
    if callable(getattr(path, "read", None)):
        return _StreamRows(path, "screen_choppings", lambda pipe: _chopping_rows(pipe, **options))
    raise TypeError("screen_choppings: path must be a path (str or os.PathLike) or a file object, not "
                    + type(path).__name__)


class _Feeder:
    """A thread that copies what a file object reads into a pipe, which the library reads
    as it reads a file (path: /dev/fd/N). what names the caller in messages."""

    def __init__(self, stream, what):
        self.what = what
        self.name = getattr(stream, "name", None)
        if not isinstance(self.name, str):
            self.name = f"<{type(stream).__name__}>"
        self._read, self._write = os.pipe()
        self.path = f"/dev/fd/{self._read}"
        self._stream = stream
        self._stop = threading.Event()
        self._failure = []
        self._thread = None
        self.on_failure = lambda: None  # what stops the reader when the stream fails

    def start(self):
        self._thread = threading.Thread(target=self._feed, daemon=True, name=f"voral.{self.what} feeder")
        self._thread.start()

    def _feed(self):
        try:
            while not self._stop.is_set():
                chunk = self._stream.read(1 << 16)
                if not chunk:
                    break
                if isinstance(chunk, str):
                    chunk = chunk.encode("utf-8", "surrogateescape")
                elif not isinstance(chunk, (bytes, bytearray, memoryview)):
                    raise TypeError(f"read() gave {type(chunk).__name__}, not str or bytes")
                view = memoryview(chunk)
                while view:
                    view = view[os.write(self._write, view):]
        except BrokenPipeError:
            pass  # the reader stopped reading
        except BaseException as e:  # noqa: B902 -- said when the rows are taken
            # The rows of the lines before stay; the chain the failure cut is not read.
            self._failure.append(e)
            self.on_failure()
        finally:
            os.close(self._write)
            self._write = None

    def join(self):
        if self._thread is not None:
            self._thread.join()

    def failed(self):
        """voral.Error for a failure to read the stream, which the reader saw as its end."""
        if self._failure:
            return Error(f"{self.what}: reading {self.name} failed: {self._failure[0]}")
        return None

    def named(self, e):
        return Error(str(e).replace(self.path, self.name))

    def close(self):
        self._stop.set()
        if self._thread is None and self._write is not None:
            os.close(self._write)
            self._write = None
        os.close(self._read)


class _StreamRows:
    """The rows of a run that reads a file object through a _Feeder: open_rows(path) starts
    the run on the feeder's pipe."""

    def __init__(self, stream, what, open_rows):
        self._feeder = _Feeder(stream, what)
        self._open = False
        try:
            self._rows = open_rows(self._feeder.path)
        except BaseException:
            self._feeder.close()
            raise
        self._feeder.on_failure = self._rows.cancel
        self._feeder.start()
        self._open = True

    def __iter__(self):
        return self

    def __next__(self):
        if not self._open:
            raise StopIteration
        try:
            return next(self._rows)
        except (StopIteration, Error) as e:
            # A failure to read the stream comes first: the run saw it as the source's end.
            if isinstance(e, StopIteration):
                self._feeder.join()
            self.close()
            failed = self._feeder.failed()
            if failed:
                raise failed from self._feeder._failure[0]
            if isinstance(e, StopIteration):
                raise
            raise self._feeder.named(e) from None

    def close(self):
        if not self._open:
            return
        self._open = False
        self._rows.close()  # the run ends; then nothing reads the pipe, and the copying stops
        self._feeder.close()

    def __del__(self):
        if getattr(self, "_open", False):
            self.close()


def _fed_table(stream, what, read_table):
    """read_table(path) run on a file object through a _Feeder (it must read without the
    interpreter's lock, which the feeder needs)."""
    feeder = _Feeder(stream, what)
    feeder.start()
    error = None
    try:
        table = read_table(feeder.path)
    except Error as e:
        error = feeder.named(e)
    finally:
        feeder.close()  # a copy still waiting on the pipe then stops
        feeder.join()
    # A failure to read the stream comes first: the run saw it as the source's end.
    failed = feeder.failed()
    if failed:
        raise failed from feeder._failure[0]
    if error:
        raise error from None
    return table


from ._plot import DOMAIN_PALETTE, plot_domains  # noqa: E402

__all__ = [
    "Error", "FileError", "RESIDUE_DTYPE", "Residue", "Segment", "Transformation", "Domain",
    "DsspTable", "Numbering", "CaTrace", "MapSegment", "DomainMap", "ScreenResult", "InputKind",
    "read_ca", "read_domains", "read_dssp", "read_numbering", "screen", "screen_many", "iter_screen",
    "screen_source", "input_kinds", "parse_chopping", "screen_chopping",
    "screen_chopping_many", "screen_choppings", "measure_domains", "measure", "MeasureRow", "plot_domains",
    "DOMAIN_PALETTE", "ROW_COLUMNS", "MEASURE_COLUMNS",
]

# The extension's functions say their arguments only in their docstrings.
from ._signatures import with_signatures  # noqa: E402

with_signatures(globals(), __all__)
