#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz corpus: one small project per check rule, extreme
values the checks accept, and the file-format variants (versions, line ends, separators)."""
import os
import shutil

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "corpus")

BASE = {1: "A", 3: "2000", 4: "180", 5: "10", 6: "ja", 7: "nee", 8: "Beton", 9: "1296",
        18: "0", 19: "Grote ruimte", 20: "Winkel", 21: "Kiosk", 22: "300", 23: "500", 26: "0"}
EXHAUST = {12: "24", 13: "30", 14: "12", 16: "o.b.v. detectie"}
MECH = {15: "40", 13: "30", 14: "4", 16: "o.b.v. detectie"}
MEZZANINE = {1: "Tussen", 2: "Tussenvloer", 3: "400", 4: "4.5", 5: "ja", 6: "nee", 8: "4.5",
             9: "4.5", 10: "40", 11: "180", 12: "0", 13: "0"}
ROOM = {1: "Winkel", 2: "Ruimte beglaasd", 3: "200", 4: "4", 5: "nee", 6: "ja", 8: "3.5",
        9: "3", 10: "10", 11: "25", 12: "1.5", 13: "0.5"}


def variant(*groups, **changes):
    cells = dict(BASE)
    for group in groups:
        cells.update(group)
    for key, value in changes.items():
        cells[int(key[1:])] = value
    return cells


def project(variants, rooms=(), version="1.2", eol="\r\n", rows=36, room_rows=14, bom=False):
    lines = []
    if version is not None:
        lines.append("bestandsversie: " + version)
    lines += ["Fuzz", "Zaad"]
    lines += [str(len(variants) + 1), str(rows)]
    for cells in variants:
        lines += [cells.get(r, "") for r in range(1, rows)]
    lines += [str(max(len(rooms), 1) + 1), str(room_rows)]
    for cells in list(rooms) or [{}]:
        lines += [cells.get(r, "") for r in range(1, room_rows)]
    text = eol.join(lines) + eol
    return (b"\xef\xbb\xbf" + text.encode("utf-8")) if bom else text.encode("cp1252")


def with_rows(base, **changes):
    cells = dict(base)
    for key, value in changes.items():
        cells[int(key[1:])] = value
    return cells


SEEDS = {
    "basis": project([variant()]),
    # Extreme values that the checks accept.
    "halopp_klein": project([variant(r3="0.000001", r4="0.004")]),
    "halopp_groot": project([variant(r3="30000", r4="5000")]),
    "halhoogte_laag": project([variant(r5="0.01", r26="0", r18="0")]),
    "halhoogte_hoog": project([variant(r5="10000", r26="50", r18="50")]),
    "halopp_1e9": project([variant(r3="1e9", r4="1e5")]),
    "rwa_1e9": project([variant(EXHAUST, r12="1e9", r13="1e9")]),
    "brand_snel": project([variant(r22="10", r23="10")]),
    "brand_1s": project([variant(r22="1", r23="1")]),
    "brand_traag": project([variant(r22="50000", r23="50000")]),
    "rwa_groot": project([variant(EXHAUST, r12="50000", r13="50000", r14="50000")]),
    "rwa_klein": project([variant(EXHAUST, r12="0.000001", r13="0.000001", r14="1")]),
    "mech_groot": project([variant(MECH, r15="5000")]),
    "helling": project([variant(r10="50", r11="25")]),
    "sprinkler": project([variant(r7="ja", r28="50", r29="68")]),
    "sprinkler_extreem": project([variant(r7="ja", r28="1", r29="1e6")]),
    "groeistop": project([variant(r24="300 s"), variant(r1="B", r24="4 MW")]),
    "stapelhoogte": project([variant(r21="2,40 m stapelhoogte")]),
    "tussenvloer": project([variant(r19="Tussen")], [MEZZANINE]),
    "aangrenzend": project([variant(r19="Winkel")], [ROOM]),
    "aangrenzend_open": project([variant(r19="Winkel")],
                                [with_rows(ROOM, r2="Ruimte niet-beglaasd", r12="0", r13="0")]),
    "ruimte_klein": project([variant(r19="Winkel")],
                            [with_rows(ROOM, r3="0.000001", r4="0.1", r8="0.1", r9="0.1",
                                       r10="0.1", r11="0.001", r12="0", r13="0")]),
    # One seed per rule that refuses a variant or a room.
    "regel_vluchtweg": project([variant(r26="9")]),
    "regel_brandniveau": project([variant(r18="9.5")]),
    "regel_stapelhoogte_getal": project([variant(r21="hoog m stapelhoogte")]),
    "regel_stapel_ruimte": project([variant(r19="Winkel", r21="3.5 m stapelhoogte")], [ROOM]),
    "regel_rwa_detectie": project([variant(EXHAUST, r6="nee")]),
    "regel_toevoer": project([variant(EXHAUST, r13="")]),
    "regel_afvoerpunt": project([variant(EXHAUST, r14="0")]),
    "regel_combinatie": project([variant(EXHAUST, r15="20")]),
    "regel_tussenvloer_opp": project([variant(r19="Tussen", r3="600")], [MEZZANINE]),
    "regel_tussenvloer_niveau": project([variant(r19="Tussen", r18="1")], [MEZZANINE]),
    "regel_sprinkler_groeistop": project([variant(r7="ja", r24="300 s")]),
    "regel_naam_dubbel": project([variant(), variant()]),
    "regel_geen_naam": project([variant(r1="")]),
    "regel_ruimte_onbekend": project([variant(r19="Nergens")]),
    "regel_jaNee": project([variant(r6="misschien")]),
    "regel_geen_getal": project([variant(r3="abc")]),
    "regel_te_groot": project([variant(r3="30001")]),
    "regel_geheel": project([variant(r14="1.5")]),
    "regel_conversie": project([variant(r5="10,5")]),
    "regel_ruimte_dubbel": project([variant(r19="Winkel")], [ROOM, ROOM]),
    "regel_ruimte_opening": project([variant(r19="Winkel")], [with_rows(ROOM, r11="40")]),
    "regel_ruimte_balkon": project([variant(r19="Winkel")], [with_rows(ROOM, r13="2")]),
    "regel_ruimte_hoogte": project([variant(r19="Winkel")], [with_rows(ROOM, r8="5")]),
    "regel_ruimte_opp": project([variant(r19="Winkel")], [with_rows(ROOM, r3="300")]),
    "regel_tussenvloer_opening": project([variant(r19="Tussen")], [with_rows(MEZZANINE, r8="4")]),
    "regel_hal_zonder_installatie": project([variant(r3="30000", r6="nee")]),
    # Names that must not choose where a file goes.
    "naam_pad": project([variant(r1="x/../../y"), variant(r1="..\\..\\z")]),
    "naam_controle": project([variant(r1="a\tb\x01c")]),
    # File-format variants.
    "versie_10": project([variant()], version="1.0"),
    "versie_11": project([variant()], version="1.1"),
    "zonder_versie": project([variant()], version=None, rows=31),
    "regeleinde_lf": project([variant()], eol="\n"),
    "regeleinde_cr": project([variant()], eol="\r"),
    "utf8_bom": project([variant(r1="Hal é€")], bom=True),
    "kort": b"bestandsversie: 1.2\r\nP\r\nO\r\n2\r\n2\r\nA\r\n2\r\n2\r\nR\r\n",
}


def main():
    os.makedirs(corpus, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(corpus, name + ".vul"), "wb") as f:
            f.write(data)
    for example in sorted(os.listdir(os.path.join(here, "..", "..", "examples"))):
        shutil.copy(os.path.join(here, "..", "..", "examples", example),
                    os.path.join(corpus, "voorbeeld_" + example))


if __name__ == "__main__":
    main()
