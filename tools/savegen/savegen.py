#!/usr/bin/env python3
"""Turns the schema of the save records into C++: one header for each record and one source file for them all."""

import argparse
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

# The numbers below this one belong to the base class.
FIRST_CHANGE_NUMBER = 3

SCALARS = {
    "int": ("int", "0"),
    "uint": ("std::uint32_t", "0"),
    "long": ("std::int64_t", "0"),
    "double": ("double", "0"),
    "bool": ("bool", "false"),
    "text": ("std::string", '""'),
}

RECORD_LINE = re.compile(r"record (\w+)(?: version (\d+))?( root)?")
FIELD_LINE = re.compile(r"(amount +)?(\w+)(\[(\d*)\])? +(\w+)(?: *= *(\S+))?")
NUMBERS = {"int", "uint", "long", "double"}
BANNER = "// Generated from src/generated/io2/records.schema. Change that file, not this one.\n"


class SchemaError(Exception):
    pass


def capitalized(label):
    return label[0].upper() + label[1:]


@dataclass
class Field:
    label: str
    type: str
    is_array: bool
    length: int
    default: str | None
    comment: str
    is_amount: bool = False

    @property
    def name(self):
        return capitalized(self.label)

    @property
    def getter(self):
        return "get" + self.name

    @property
    def holds_records(self):
        return self.type not in SCALARS

    @property
    def is_scalar(self):
        return not self.is_array and not self.holds_records

    @property
    def is_inline(self):
        """Whether it travels inside its record's own entry."""
        return self.is_scalar or self.length > 0

    @property
    def cpp_type(self):
        if self.holds_records:
            return f"VEZRecordArray<{self.type}>" if self.is_array else f"Ref<{self.type}>"
        value_type = SCALARS[self.type][0]
        return f"VEZValueArray<{value_type}>" if self.is_array else value_type


@dataclass
class Record:
    name: str
    version: str
    is_root: bool
    comment: list[str]
    fields: list[Field] = field(default_factory=list)
    retired: list[str] = field(default_factory=list)

    @property
    def scalars(self):
        return [each for each in self.fields if each.is_scalar]

    @property
    def members(self):
        return [each for each in self.fields if not each.is_scalar]


def parse_field(code, comment):
    match = FIELD_LINE.fullmatch(code)
    if not match:
        raise SchemaError("expected a type and a label")
    amount, type_name, brackets, length, label, default = match.groups()
    parsed = Field(label, type_name, bool(brackets), int(length or 0), default, comment, bool(amount))
    if parsed.is_amount and (type_name not in NUMBERS or not parsed.is_inline):
        raise SchemaError("only a number, or a fixed array of numbers, is an amount")
    if parsed.holds_records and parsed.length:
        raise SchemaError("an array of records has no fixed length")
    if default and not parsed.is_inline:
        raise SchemaError("only a scalar or a fixed array has a default")
    return parsed


def parse(path):
    records, comments = [], []
    for number, line in enumerate(path.read_text().splitlines(), start=1):
        code, _, comment = (piece.strip() for piece in line.partition("#"))
        try:
            if match := RECORD_LINE.fullmatch(code):
                records.append(Record(match[1], match[2] or "1", bool(match[3]), comments))
            elif code and not records:
                raise SchemaError("expected a record")
            elif code.startswith("retired "):
                records[-1].retired += code.split()[1:]
            elif code:
                records[-1].fields.append(parse_field(code, comment))
        except SchemaError as error:
            raise SchemaError(f"{path}:{number}: {error}") from None
        comments = comments + [comment] if comment and not code else []
    return records


def check(records):
    names = {record.name for record in records}
    for record in records:
        labels = [each.label for each in record.fields] + record.retired
        if not record.fields:
            raise SchemaError(f"{record.name} has no fields")
        if len(set(labels)) != len(labels):
            raise SchemaError(f"{record.name} uses a label twice")
        for each in record.fields:
            if each.holds_records and each.type not in names:
                raise SchemaError(f"{record.name}.{each.label} has the unknown type {each.type}")


def doc(each):
    return [f"    /// {each.comment}"] if each.comment else []


def constants(record):
    lines = [f'    static constexpr char s_ClassVersion[] = "{record.version}";']
    lines += ["    static const std::uint32_t s_ClassNameHash;", ""]
    for number, each in enumerate(record.fields, start=FIRST_CHANGE_NUMBER):
        lines.append(f"    static constexpr int kModifiedBit{each.name} = {number};")
    lines.append("")
    for label in [each.label for each in record.fields] + record.retired:
        lines.append(f'    static constexpr char kFieldLabel{capitalized(label)}[] = "{label}";')
    return lines


def accessors(each):
    passed = "const std::string&" if each.type == "text" else each.cpp_type
    return doc(each) + [
        f"    {passed} {each.getter}() const {{ return m_{each.name}; }}",
        f"    void set{each.name}({passed} value) {{ store(m_{each.name}, value, kModifiedBit{each.name}); }}",
    ]


def header(record):
    includes = {f"generated/io2/{each.type}.h" for each in record.fields if each.holds_records}
    has_arrays = any(each.is_array for each in record.fields)
    includes.add("engine/saves/VEZArray.h" if has_arrays else "engine/saves/VEZObject.h")

    lines = [BANNER + "#pragma once", ""]
    lines += [f'#include "{path}"' for path in sorted(includes)]
    lines += ["", "namespace driftkin {", ""]
    lines += [f"/// {line}" for line in record.comment]
    lines += [f"class {record.name} final : public VEZObject {{", "public:"]
    lines += constants(record)
    lines += ["", "    using VEZObject::VEZObject;", "", "    static void init();"]
    lines += [f"    static void describe(Members<{record.name}>& m);", ""]
    lines.append("    std::uint32_t getClassNameHash() const override { return s_ClassNameHash; }")
    lines.append("    const char* getClassVersion() const override { return s_ClassVersion; }")
    for each in record.scalars:
        lines += [""] + accessors(each)
    lines += [""] if record.members else []
    for each in record.members:
        lines += doc(each) + [f"    {each.cpp_type} m_{each.name};"]

    lines += ["", "private:"]
    lines += ["    bool canBeRoot() const override { return true; }"] if record.is_root else []
    lines += ["    void createMembers() override;"] if record.members else []
    lines.append("    std::vector<InlineField> inlineFields() override;")
    lines += [""] if record.scalars else []
    for each in record.scalars:
        lines.append(f"    {each.cpp_type} m_{each.name} = {each.default or SCALARS[each.type][1]};")
    return "\n".join(lines + ["};", "", "} // namespace driftkin", ""])


def creation(each):
    if not each.is_array:
        return f"    m_{each.name} = make<{each.type}>(kFieldLabel{each.name}, *this);"
    arguments = [f"kFieldLabel{each.name}", "*this"]
    arguments += [str(each.length)] if each.length else []
    arguments += [each.default] if each.default else []
    return f"    m_{each.name}.create({', '.join(arguments)});"


def definitions(record):
    name = record.name
    lines = [f"static_assert({name}::kModifiedBit{record.fields[-1].name} < VEZObject::kChangeNumberCount);"]
    lines += [f'const std::uint32_t {name}::s_ClassNameHash = Crc::crc("{name}");', ""]
    lines += [f"void {name}::init() {{", f"    SaveDataManager::registerClassDefinition<{name}>();", "}", ""]

    lines.append(f"void {name}::describe([[maybe_unused]] Members<{name}>& m) {{")
    lines += [f"    m.getter(kFieldLabel{each.name}, &{name}::{each.getter});" for each in record.scalars]
    lines += ["}", ""]

    if record.members:
        lines += [f"void {name}::createMembers() {{", *map(creation, record.members), "}", ""]

    lines += [f"std::vector<VEZObject::InlineField> {name}::inlineFields() {{", "    return {"]
    for each in record.fields:
        if each.is_inline:
            amount = ", true" if each.is_amount else ""
            lines.append(f"        {{kModifiedBit{each.name}, kFieldLabel{each.name}, &m_{each.name}{amount}}},")
    return lines + ["    };", "}", ""]


def source(records):
    lines = [BANNER + '#include "generated/io2/Io2Global.h"', ""]
    lines += [f'#include "generated/io2/{record.name}.h"' for record in records]
    lines += ['#include "managers/saves/SaveDataManager.h"', '#include "wire/Crc.h"', "", "namespace driftkin {", ""]
    for record in records:
        lines += definitions(record)
    lines += ["void Io2Global::init() {", *(f"    {record.name}::init();" for record in records), "}"]
    return "\n".join(lines + ["", "} // namespace driftkin", ""])


def write_if_changed(path, text):
    """An untouched file keeps its time, so that nothing that includes it is compiled again."""
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("schema", type=Path)
    parser.add_argument("output", type=Path, help="the folder to write to")
    arguments = parser.parse_args()

    try:
        records = parse(arguments.schema)
        check(records)
    except SchemaError as error:
        sys.exit(str(error))

    arguments.output.mkdir(parents=True, exist_ok=True)
    for record in records:
        write_if_changed(arguments.output / f"{record.name}.h", header(record))
    write_if_changed(arguments.output / "Records.cpp", source(records))


if __name__ == "__main__":
    main()
