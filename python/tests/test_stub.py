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


def runtime_parameters(function):
    """(name, keyword only, default or inspect.Parameter.empty) of each argument, as
    inspect.signature gives them: every public function has one."""
    return [(p.name, p.kind == p.KEYWORD_ONLY, p.default)
            for p in inspect.signature(function).parameters.values()]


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


def stub_aliases():
    """The stub's private aliases (_Verdict = Literal[...]) by name, as written."""
    return {node.targets[0].id: ast.unparse(node.value) for node in STUB.body if isinstance(node, ast.Assign)}


def test_the_stub_and_the_module_name_the_same_things():
    public = {name for name in voral.__all__ if name[0].isupper() or callable(getattr(voral, name))}
    in_stub = set(stub_classes()) | set(stub_functions())
    constants = {name for name in stub_constants() if not name.startswith("__")}
    assert constants <= set(voral.__all__)
    assert public - constants == in_stub
    assert all(hasattr(voral, name) for name in stub_constants())


def test_records_have_the_stubs_fields_in_order():
    for name, node in stub_classes().items():
        fields = [s.target.id for s in node.body if isinstance(s, ast.AnnAssign)]
        record = getattr(voral, name)
        if hasattr(record, "_fields"):
            assert list(record._fields) == fields, name
        elif dataclasses.is_dataclass(record):
            assert [f.name for f in dataclasses.fields(record)] == fields, name
        else:
            assert issubclass(record, Exception) and set(fields) <= {"status"}, name
            bases = [ast.unparse(b) for b in node.bases]
            assert [b.__qualname__ for b in record.__bases__] == bases, name


def test_screen_results_have_the_commands_columns():
    # The stub's ScreenResult checked above against the record, the record here against
    # the library's table of a row's fields; the row's map is Python's own.
    assert voral.ScreenResult._fields == voral.ROW_COLUMNS + ("map",)


def test_functions_take_the_stubs_arguments():
    for name, node in stub_functions().items():
        assert runtime_parameters(getattr(voral, name)) == stub_parameters(node), name


def test_the_stubs_input_kinds_are_the_modules():
    names = [k.name for k in voral.input_kinds()]
    assert stub_aliases()["_InputKindName"] == "Literal[" + ", ".join(map(repr, names)) + "]"


def test_the_stubs_table_words_are_the_librarys():
    from voral import _voral
    for alias, names in (("_ChoppingFormat", _voral._CHOPPING_FORMATS), ("_NumberingKind", _voral._NUMBERING_KINDS)):
        assert stub_aliases()[alias] == "Literal[" + ", ".join(map(repr, names)) + "]"
    # screen_choppings' docstring lists the formats as the library's messages do.
    formats = list(_voral._CHOPPING_FORMATS)
    listed = ", ".join(formats[:-1]) + " or " + formats[-1]
    assert listed in " ".join(voral.screen_choppings.__doc__.split())
