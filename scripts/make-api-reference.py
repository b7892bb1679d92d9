#!/usr/bin/env python3
"""Writes the script API reference (Markdown) from the binding declarations.

    make-api-reference.py SOURCE_ROOT NOTES_FILE OUT.md

Reads SOURCE_ROOT/script/pkg/scriptexport.pkg and the files it pulls in, in registration
order (paths from SOURCE_ROOT, as tolua++ reads them: $pfile a whole file, $cfile the
lines of a C++ header between its tolua_begin and tolua_end markers), and lists constants
(with the values their headers give), classes (with their bases, fields and functions)
and global functions. NOTES_FILE adds hand-written text to entries: blocks that open with a line
"## Class:function", "## function" or "## Class" (the text below it up to the next "##"
is merged under that entry; "handler(...)" lines describe a handler's arguments) and a
leading block before the first "##" that opens the reference. A note naming no declared
entry is an error, so notes cannot silently go stale.

check-api-reference.py compares the result with what the bindings really register.
"""
import re
import sys
from pathlib import Path

ROOT_PACKAGE = "script/pkg/scriptexport.pkg"


class Entry:
    def __init__(self, name, comment):
        self.name = name
        self.comment = comment
        self.bases = []
        self.fields = []      # (declaration, name)
        self.functions = {}   # name -> [signatures], in declaration order
        self.values = []      # enum values: (name, number)
        self.is_module = False


def strip_comment(line):
    return line.split("//", 1)[0].rstrip()


def exported_lines(header):
    """The lines of a C++ header that tolua++ takes with $cfile: those between a
    tolua_begin and a tolua_end marker."""
    blocks = re.findall(r"^[^\n]*\btolua_begin\b[^\n]*\n(.*?)^[^\n]*\btolua_end\b", header, re.M | re.S)
    return "".join(blocks).splitlines()


def read_declarations(root):
    """Declaration lines of every pulled-in file, in order, with the comment block that
    precedes each one."""
    lines = []

    def read(path, text_lines=None):
        comment = []
        if text_lines is None:
            text_lines = (root / path).read_text(encoding="utf-8").splitlines()
        for raw in text_lines:
            text = raw.strip()
            pulled = re.match(r'\$([pc])file\s+"([^"]+)"', text)
            if pulled and pulled.group(1) == "p":
                read(pulled.group(2))
            elif pulled:
                read(pulled.group(2), exported_lines((root / pulled.group(2)).read_text(encoding="utf-8")))
            elif text.startswith("//"):
                comment.append(text[2:].strip())
            elif text.startswith("$") or not text:
                comment = [] if not text else comment
            else:
                lines.append((strip_comment(text), " ".join(comment)))
                comment = []

    read(ROOT_PACKAGE)
    return lines


def split_function(declaration):
    """(name, signature) of a function declaration, or None for a field. A native name
    renamed for scripts ("native @ name(...)") gives the script's name."""
    declaration = re.sub(r"\w+\s*@\s*", "", declaration)
    # The binding passes the state itself; a lua_Object is any script value.
    declaration = re.sub(r"\blua_State\s*\*\s*\w+\s*(,\s*)?", "", declaration)
    declaration = re.sub(r"\blua_Object\b", "value", declaration)
    match = re.match(r"(.*?)([~\w]+)\s*\((.*)\)\s*(const)?\s*;$", declaration)
    if not match:
        return None
    return match.group(2), declaration.rstrip(";")


def parse(root):
    """Enums, classes and modules (tables of functions, kept with the classes, marked
    is_module), and the global functions."""
    enums, classes, globals_ = [], [], Entry("globals", "")
    current = None
    outer = []  # the modules around a module inside another
    for text, comment in read_declarations(root):
        one_line_enum = re.match(r"enum\s+(\w+)\s*\{(.*)\}\s*;$", text)
        if one_line_enum and current is None:
            enums.append(Entry(one_line_enum.group(1), comment))
            add_enum_values(enums[-1], one_line_enum.group(2))
            continue
        opening = re.match(r"(class|struct|enum|module)\s+(\w+)\s*(?::\s*(.*?))?\s*\{?\s*(\}\s*;)?$", text)
        if opening and current is not None and current.is_module and opening.group(1) == "module":
            # A module inside a module: its own entry, named by its path ("engine.save").
            outer.append(current)
            current = Entry(f"{current.name}.{opening.group(2)}", comment)
            current.is_module = True
            classes.append(current)
            continue
        if opening and current is None:
            kind, name, bases = opening.group(1), opening.group(2), opening.group(3)
            current = Entry(name, comment)
            current.is_module = kind == "module"
            if bases:
                current.bases = [b.replace("public", "").strip() for b in bases.split(",")]
            (enums if kind == "enum" else classes).append(current)
            if opening.group(4):
                current = None
            continue
        if text.startswith("}"):
            current = outer.pop() if outer else None
            continue
        if current is not None and current in enums:
            add_enum_values(current, text)
            continue
        owner = current or globals_
        function = split_function(text)
        if function:
            owner.functions.setdefault(function[0], []).append(function[1])
        else:
            owner.fields.append((text.rstrip(";"), re.findall(r"\w+", text)[-1]))
    return enums, classes, globals_


def add_enum_values(enum, text):
    """Appends the values listed in text ("a = 1, b, c = 5"), numbered as C numbers them:
    an explicit number, else one more than the value before."""
    for item in filter(None, (v.strip() for v in text.split(","))):
        name, _, number = (part.strip() for part in item.partition("="))
        if number:
            value = int(number, 0)
        else:
            value = enum.values[-1][1] + 1 if enum.values else 0
        enum.values.append((name, value))


def read_notes(path):
    intro, notes, key = [], {}, None
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            key = line[3:].strip()
            notes[key] = []
        elif key is None:
            intro.append(line)
        else:
            notes[key].append(line)
    return "\n".join(intro).strip(), {k: "\n".join(v).strip() for k, v in notes.items()}


def lua_name(entry, name):
    """The name scripts use: constructors are new (with new_local and the class called as a
    function), destructors delete."""
    if name == entry.name:
        return "new"
    return "delete" if name.startswith("~") else name


def lua_calls(entry, name, signatures):
    """One line a signature, as a script writes the call, then what it returns."""
    calls = []
    for signature in signatures:
        head, arguments = signature[:signature.index("(")], signature[signature.index("(") + 1:signature.rindex(")")]
        result = head[:-len(name)].replace("static ", "").strip()
        if name == entry.name:
            calls.append(f"{name}:new({arguments}) -> {name}*   (also {name}:new_local, {name}(...))")
        elif name.startswith("~"):
            calls.append("object:delete()")
        elif entry.name == "globals":
            calls.append(f"{name}({arguments}) -> {result}")
        elif entry.is_module:
            calls.append(f"{entry.name}.{name}({arguments}) -> {result}")
        elif head.startswith("static "):
            calls.append(f"{entry.name}:{name}({arguments}) -> {result}")
        else:
            calls.append(f"object:{name}({arguments}) -> {result}")
    return calls


def anchor(name):
    return name.lower().replace(":", "").replace(".", "").replace("~", "")


def write(enums, classes, globals_, intro, notes, out):
    used = set()

    def note(key):
        used.add(key)
        return notes.get(key, "")

    doc = ["# Script API reference", "",
           "Generated from script/pkg/*.pkg and docs/lua-api-notes.md; do not edit.", ""]
    if intro:
        doc += [intro, ""]
    doc += ["## Contents", "", "- [Constants](#constants)", "- [Global functions](#global-functions)"]
    doc += [f"- [{c.name}](#{anchor(c.name)})" for c in classes]
    doc += ["", "## Constants", "", "Each enum's values are global numbers.", ""]
    for enum in enums:
        doc.append(f"- `{enum.name}`: " + ", ".join(f"`{v}` = {n}" for v, n in enum.values))
    doc += ["", "## Global functions", ""]
    doc += function_list(globals_, note)
    for cls in classes:
        doc += ["", f"## {cls.name}", ""]
        if cls.is_module:
            doc += ["A table of functions (not a class).", ""]
        if cls.bases:
            doc.append("Derives from " + ", ".join(f"[{b}](#{anchor(b)})" for b in cls.bases) + ".")
            doc.append("")
        if cls.comment:
            doc += [cls.comment, ""]
        extra = note(cls.name)
        if extra:
            doc += [extra, ""]
        if cls.fields:
            doc.append("Fields: " + ", ".join(f"`{d}`" for d, _ in cls.fields) + ".")
            doc.append("")
        doc += function_list(cls, note)

    stale = sorted(set(notes) - used)
    if stale:
        sys.exit("make-api-reference: notes name no declared entry: " + ", ".join(stale))
    Path(out).parent.mkdir(parents=True, exist_ok=True)
    Path(out).write_text("\n".join(doc) + "\n", encoding="utf-8")


def function_list(entry, note):
    lines = []
    for name, signatures in entry.functions.items():
        key = name if entry.name == "globals" else f"{entry.name}{'.' if entry.is_module else ':'}{lua_name(entry, name)}"
        lines.append(f"### {key}")
        lines.append("")
        lines += [f"    {call}" for call in lua_calls(entry, name, signatures)]
        lines.append("")
        extra = note(key)
        if extra:
            lines += [extra, ""]
    return lines


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    root, notes_file, out = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    enums, classes, globals_ = parse(root)
    intro, notes = read_notes(notes_file)
    write(enums, classes, globals_, intro, notes, out)


if __name__ == "__main__":
    main()
