"""The type stub __init__.pyi says what the module has: the same records with the same
fields in the same order, and the same functions with the same arguments."""

import ast
import dataclasses
import inspect

import voral
from conftest import SOURCE

STUB = ast.parse((SOURCE / "python" / "voral" / "__init__.pyi").read_text())


def stub_classes():
    return {node.name: node for node in STUB.body if isinstance(node, ast.ClassDef)}


def stub_functions():
    return {node.name: node for node in STUB.body if isinstance(node, ast.FunctionDef)}


def split_top_level(text):
    """text cut at the commas outside brackets."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        depth += c in "[(" and 1 or c in "])" and -1 or 0
        if c == "," and depth == 0:
            parts.append(text[start:i].strip())
            start = i + 1
    parts.append(text[start:].strip())
    return [p for p in parts if p]


def literal(text):
    try:
        return ast.literal_eval(text)
    except (ValueError, SyntaxError):
        return text  # a default that is not a literal is compared as written


def runtime_parameters(function):
    """(name, keyword only, default or inspect.Parameter.empty) of each argument. The
    extension's functions say theirs in the first line of their docstring."""
    try:
        return [(p.name, p.kind == p.KEYWORD_ONLY, p.default)
                for p in inspect.signature(function).parameters.values()]
    except ValueError:
        pass
    first = function.__doc__.splitlines()[0]
    inside = first[first.index("(") + 1:first.rindex(") ->")]
    out, keyword_only = [], False
    for part in split_top_level(inside):
        if part == "*":
            keyword_only = True
            continue
        name = part.split(":")[0].split("=")[0].strip()
        default = literal(part.split("=", 1)[1].strip()) if "=" in part else inspect.Parameter.empty
        out.append((name, keyword_only, default))
    return out


def stub_parameters(node):
    args = node.args
    positional = args.posonlyargs + args.args
    defaults = [inspect.Parameter.empty] * (len(positional) - len(args.defaults)) + args.defaults
    out = [(a.arg, False, d) for a, d in zip(positional, defaults)]
    out += [(a.arg, True, d if d is not None else inspect.Parameter.empty)
            for a, d in zip(args.kwonlyargs, args.kw_defaults)]
    return [(name, kw, d if d is inspect.Parameter.empty else ast.literal_eval(d)) for name, kw, d in out]


def stub_constants():
    return {node.target.id for node in STUB.body if isinstance(node, ast.AnnAssign)}


def test_the_stub_and_the_module_name_the_same_things():
    public = {name for name in voral.__all__ if name[0].isupper() or callable(getattr(voral, name))}
    in_stub = set(stub_classes()) | set(stub_functions())
    assert stub_constants() <= set(voral.__all__)
    assert public - stub_constants() == in_stub


def test_records_have_the_stubs_fields_in_order():
    for name, node in stub_classes().items():
        fields = [s.target.id for s in node.body if isinstance(s, ast.AnnAssign)]
        record = getattr(voral, name)
        if hasattr(record, "_fields"):
            assert list(record._fields) == fields, name
        elif dataclasses.is_dataclass(record):
            assert [f.name for f in dataclasses.fields(record)] == fields, name
        else:
            assert issubclass(record, Exception) and fields == ["status"], name


def test_functions_take_the_stubs_arguments():
    for name, node in stub_functions().items():
        assert runtime_parameters(getattr(voral, name)) == stub_parameters(node), name
