#!/usr/bin/env python3
"""Fails when the script API reference misses something the bindings register.

    check-api-reference.py BINDINGS.cpp REFERENCE.md

Reads what the tolua++ output really registers (classes with their bases, functions,
fields and constants, module by module) and checks the reference has an entry for each:
"### Class:function" or "### function" headings, "Derives from" lines, field lists and
constant lists. Prints every missing entry, one a line.
"""
import re
import sys
from pathlib import Path

CONSTRUCTORS = {"new", "new_local", ".call"}


def registrations(bindings):
    """(kind, module, name, extra) for every registration, in order; a module inside
    another is named by its path ("engine.save")."""
    modules = [None]
    found = []
    call = re.compile(r'tolua_(beginmodule|endmodule|cclass|function|variable|constant)\(tolua_S(?:,(.*))?\);')
    for match in call.finditer(bindings):
        kind = match.group(1)
        args = re.findall(r'"([^"]*)"|NULL', match.group(2) or "")
        if kind == "beginmodule":
            name = args[0] if args and args[0] else None
            if name and modules[-1]:
                name = f"{modules[-1]}.{name}"
            modules.append(name)
        elif kind == "endmodule":
            modules.pop()
        else:
            found.append((kind, modules[-1], args[0], args[2] if kind == "cclass" else None))
    return found


def section(reference, name):
    """The text of a class's section, or None."""
    found = re.search(rf"^## {re.escape(name or '')}$(.*?)(?=^## |\Z)", reference, re.M | re.S)
    return found.group(1) if found else None


def derives(reference, name, base):
    base = base.split("::")[-1]
    return re.search(rf"^Derives from .*\[{re.escape(base)}\]", section(reference, name) or "", re.M)


def missing_entries(bindings, reference):
    headings = set(re.findall(r"^### (\S+)$", reference, re.M))
    found = registrations(bindings)
    classes = {name for kind, _, name, _ in found if kind == "cclass"}
    missing = []
    for kind, module, name, base in found:
        # Class functions are written Class:name, those of a plain module table module.name.
        owner = (f"{module}:" if module in classes else f"{module}.") if module else ""
        if kind == "function":
            lua_name = "new" if name in CONSTRUCTORS else name
            if f"{owner}{lua_name}" not in headings:
                missing.append(f"function {owner}{lua_name}")
        elif kind == "cclass":
            if section(reference, name) is None:
                missing.append(f"class {name}")
            elif base and not derives(reference, name, base):
                missing.append(f"base {base} of {name}")
        elif kind == "variable" and re.fullmatch(r"__(\w+)__", name):
            # tolua++ reaches a second base through a field named after it.
            if not derives(reference, module, name[2:-2]):
                missing.append(f"base {name[2:-2]} of {module}")
        elif kind == "variable":
            if not re.search(rf"^Fields: .*\b{re.escape(name)}`", section(reference, module) or "", re.M):
                missing.append(f"field {owner}{name}")
        elif kind == "constant" and f"`{name}` =" not in reference:
            missing.append(f"constant {name}")
    return missing


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    bindings = Path(sys.argv[1]).read_text(encoding="utf-8", errors="replace")
    reference = Path(sys.argv[2]).read_text(encoding="utf-8")
    if "tolua_cclass" not in bindings:
        sys.exit(f"check-api-reference: {sys.argv[1]} registers no class")
    missing = missing_entries(bindings, reference)
    for entry in missing:
        print(f"missing from the reference: {entry}")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
