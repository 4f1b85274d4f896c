#!/usr/bin/env python3
"""Writes data/bg2items.tv and data/bg2spells.tv from the gathered name lists.

Usage: tools/make_data_files.py [--lists DIR] [--out DIR]

The lists (UTF-8 CSV, see their README.md) default to ../shared/lists beside the
repository. Each output record is one line, "CODE",number,"Text", in Windows-1252;
a character Windows-1252 cannot hold becomes its nearest plain letter.
"""

import argparse
import collections
import csv
import re
import sys
import unicodedata
from pathlib import Path

ITEM_CAPACITY = 5001
SPELL_CAPACITY = 501

# Second field of a spell record: 10 x type + level.
PRIEST, WIZARD, SPECIAL = 0, 1, 2
# Symbolic names of SPELL.IDS that belong to a castable priest or wizard spell.
SPELL_SYMBOL_PREFIXES = {"SPPR": "CLERIC_", "SPWI": "WIZARD_"}
SMALL_WORDS = {"of", "the", "from", "to", "and", "vs", "a", "in", "on"}


def to_windows1252(text):
    """The text's Windows-1252 bytes, each missing character replaced by its plain letter."""
    out = bytearray()
    for ch in text:
        try:
            out += ch.encode("cp1252")
            continue
        except UnicodeEncodeError:
            pass
        plain = "".join(c for c in unicodedata.normalize("NFKD", ch)
                        if not unicodedata.combining(c))
        out += plain.encode("cp1252", errors="replace") if plain else b"?"
    return bytes(out)


def record(code, number, text):
    for field in (code, text):
        if '"' in field or "\n" in field or "\r" in field:
            sys.exit(f"{code}: a field holds a double quote or a line break: {field!r}")
    return b'"' + to_windows1252(code) + b'",' + str(number).encode() + b',"' + \
        to_windows1252(text) + b'"\r\n'


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def name_from_symbol(symbol, prefix):
    """CLERIC_CIRCLE_OF_PROTECTION -> Circle of Protection."""
    words = symbol[len(prefix):].lower().split("_")
    return " ".join(w if i and w in SMALL_WORDS else w.capitalize() for i, w in enumerate(words))


def item_records(lists):
    rows = read_csv(lists / "bg2_items.csv")
    if len(rows) > ITEM_CAPACITY:
        sys.exit(f"{len(rows)} items do not fit the item table of {ITEM_CAPACITY}")
    out = []
    for row in rows:
        code, kind = row["resref"], int(row["kind"])
        if not 1 <= len(code) <= 8 or kind not in (0, 1, 2):
            sys.exit(f"bad item row: {row}")
        out.append(record(code, kind, row["name"]))
    return out, rows


def spell_level(resref):
    return int(resref[4]) if resref[4:5].isdigit() else 0


def spell_records(lists):
    named = read_csv(lists / "bg2_spells_iesdp_tobspells.csv")
    ids = read_csv(lists / "bg2_spell_ids_iesdp.csv")
    spells = {}  # resref -> (type, level, name); the first name found wins

    def add(resref, kind, level, name):
        if resref not in spells and 1 <= level <= 9:
            spells[resref] = (kind, level, name)

    for row in named:
        resref = row["resref"]
        if resref.startswith("SPPR"):
            add(resref, PRIEST, spell_level(resref), row["name"])
        elif resref.startswith("SPWI"):
            add(resref, WIZARD, spell_level(resref), row["name"])
    # Priest and wizard spells the spell list leaves out, named after their SPELL.IDS symbol.
    for row in ids:
        resref, symbol = row["resref"], row["symbol"]
        prefix = SPELL_SYMBOL_PREFIXES.get(resref[:4])
        if prefix and symbol.startswith(prefix) and "DELETED" not in symbol:
            kind = PRIEST if resref.startswith("SPPR") else WIZARD
            add(resref, kind, spell_level(resref), name_from_symbol(symbol, prefix))
    # Special spells: the wild surges and the class abilities. They have no spell level of
    # their own and carry level 1.
    for row in named:
        if row["resref"].startswith("SPWM"):
            add(row["resref"], SPECIAL, 1, row["name"])
    for row in ids:
        resref, symbol = row["resref"], row["symbol"]
        if resref.startswith("SPCL"):
            add(resref, SPECIAL, 1, name_from_symbol(symbol, ""))

    order = sorted(spells, key=lambda r: (spells[r][0], r))
    if len(order) > SPELL_CAPACITY:
        sys.exit(f"{len(order)} spells do not fit the spell table of {SPELL_CAPACITY}")
    return [record(r, 10 * spells[r][0] + spells[r][1], spells[r][2]) for r in order], spells


def source_summary(rows):
    counts = collections.Counter()
    for row in rows:
        for part in row["source"].split(" ; "):
            match = re.match(r"(\S+@[0-9a-f]+:\S+)", part.strip())
            counts[match.group(1) if match else part.strip()] += 1
    return counts


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lists", type=Path, default=root.parent / "shared" / "lists")
    parser.add_argument("--out", type=Path, default=root / "data")
    args = parser.parse_args()

    items, item_rows = item_records(args.lists)
    spells, spell_table = spell_records(args.lists)
    (args.out / "bg2items.tv").write_bytes(b"".join(items))
    (args.out / "bg2spells.tv").write_bytes(b"".join(spells))

    print(f"bg2items.tv: {len(items)} records")
    for source, count in source_summary(item_rows).most_common():
        print(f"  {count:5}  {source}")
    kinds = collections.Counter(kind for kind, _, _ in spell_table.values())
    print(f"bg2spells.tv: {len(spells)} records "
          f"({kinds[PRIEST]} priest, {kinds[WIZARD]} wizard, {kinds[SPECIAL]} special)")


if __name__ == "__main__":
    main()
