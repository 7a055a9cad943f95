"""Signatures for the extension's functions, read from the first line of their docstrings.

pybind11 writes a function's arguments, defaults and annotations there,
"read_ca(path: os.PathLike, chain: Optional[str] = None) -> object", but gives it no
__signature__ and allows none to be set; inspect.signature, help() and editors then see
nothing. Each function is wrapped in a Python function that carries the signature, so
that the arguments stay those declared in the C++ binding, written nowhere else.
"""

import ast
import functools
import inspect
import types


def _annotation(source: str, node):
    return inspect.Parameter.empty if node is None else ast.get_source_segment(source, node)


def _default(node):
    return inspect.Parameter.empty if node is None else ast.literal_eval(node)


def _parameters(source: str, args: ast.arguments):
    P = inspect.Parameter
    positional = [(a, P.POSITIONAL_ONLY) for a in args.posonlyargs]
    positional += [(a, P.POSITIONAL_OR_KEYWORD) for a in args.args]
    defaults = [None] * (len(positional) - len(args.defaults)) + list(args.defaults)
    out = [P(a.arg, kind, default=_default(d), annotation=_annotation(source, a.annotation))
           for (a, kind), d in zip(positional, defaults)]
    if args.vararg:
        out.append(P(args.vararg.arg, P.VAR_POSITIONAL))
    out += [P(a.arg, P.KEYWORD_ONLY, default=_default(d), annotation=_annotation(source, a.annotation))
            for a, d in zip(args.kwonlyargs, args.kw_defaults)]
    if args.kwarg:
        out.append(P(args.kwarg.arg, P.VAR_KEYWORD))
    return out


def docstring_signature(function) -> inspect.Signature:
    """The signature pybind11 wrote as the first line of function's docstring.

    Raises ValueError when that line is not one (an overloaded function's
    "f(*args, **kwargs)" is one, and says only that)."""
    head = (function.__doc__ or "").split("\n", 1)[0]
    if not head.startswith(function.__name__ + "("):
        raise ValueError(f"{function.__name__}: the docstring starts with no signature")
    source = f"def {head}: pass"
    try:
        tree = ast.parse(source)
    except SyntaxError as e:
        raise ValueError(f"{function.__name__}: the docstring's signature does not parse: {head}") from e
    node = tree.body[0]
    returns = _annotation(source, node.returns)
    # py::object results: pybind11 knows no better, the docstring and the stub say what.
    return inspect.Signature(_parameters(source, node.args),
                             return_annotation=inspect.Signature.empty if returns == "object" else returns)


def signed(function):
    """function (a pybind11 function) as a Python function with its signature."""
    signature = docstring_signature(function)

    @functools.wraps(function)
    def call(*args, **kwargs):
        return function(*args, **kwargs)

    call.__signature__ = signature
    call.__module__ = "voral"
    call.__doc__ = function.__doc__.partition("\n")[2].lstrip("\n")  # help() shows the signature
    return call


def with_signatures(namespace: dict, names):
    """Replaces each of names in namespace that is an extension function by signed(it).

    A function whose docstring gives no signature that reads (a default that is not a
    literal) stays as it is: the import goes on, and the stub's test names it."""
    for name in names:
        if isinstance(namespace[name], types.BuiltinFunctionType):
            try:
                namespace[name] = signed(namespace[name])
            except ValueError:
                pass
