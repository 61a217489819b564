#!/usr/bin/env python3
"""Writes the seeds of part_files_fuzz: small part folders as --deel writes them, packed into one
input each (deel.tsv, then deel_banden.bin from its magic on; parts separated by
"\\n@@deel@@\\n"). The band files are kept to a few times so the seeds stay small. The seed
echte_delen is not made here: it holds the two parts of a real run of three samples of
demo0.vul (--studie with --deel 1/2 and 2/2), bands and all."""
import os

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "corpus_delen")
SEPARATOR = b"\n@@deel@@\n"
STUDY = "ea3c16fca1e61cab090bbe26f53194ef4b768c0c72b815e1cd4bbef62facd392"
OTHER = "0" * 64
HEADER = "monster\trij22\trij12\tontdekken_s\tblokkade_s\taset_s\tvoldoet"
LINES = {
    1: "1\t243.82596339463853\t21.926080771881217\t229\t\t971\tja",  # never blocked
    2: "2\t150\t24.5\t\t\t\tongeldig",  # an invalid sample: empty results
    3: "3\t116.16640592830467\t29.325183339229888\t141\t1223\t1059\tja",
    4: "4\t80.25\t12\t95\t600\t310\tnee",
}


def varint(value):
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def histogram(bins):
    out = varint(len(bins))
    previous = None
    for bin_, count in bins:
        if previous is None:
            out += varint((bin_ << 1) ^ (bin_ >> 63) if bin_ >= 0 else ((-bin_) << 1) - 1)
        else:
            out += varint(bin_ - previous)
        out += varint(count)
        previous = bin_
    return out


def bands(identity, k, n, times):
    out = b"QVXBAND1" + identity.encode() + varint(k) + varint(n) + varint(len(times))
    for height, temperature in times:
        out += histogram(height) + histogram(temperature)
    return out + b"QVXEINDE"


def part(identity, k, n, samples, numbers, times):
    lines = ["onzekerheid_deel\t2", "studie\t" + identity, "deel\t%d/%d" % (k, n),
             "monsters\t%d" % samples, HEADER] + [LINES[i] for i in numbers]
    lines.append("einde\t%d" % len(numbers))
    return ("\n".join(lines) + "\n").encode() + bands(identity, k, n, times)


def valid_times(valid):
    # Three stored times: heights in cm, temperatures in 0.1 degree bins.
    if valid == 0:
        return [([], []), ([], []), ([], [])]
    if valid == 1:
        return [([(1800, 1)], [(200, 1)]), ([(1750, 1)], [(215, 1)]), ([(-3, 1)], [(900, 1)])]
    return [([(1800, valid)], [(200, valid)]),
            ([(1700, 1), (1760, valid - 1)], [(210, valid - 1), (230, 1)]),
            ([(0, 1), (1200, valid - 1)], [(450, valid)])]


SEEDS = {
    "een_deel": part(STUDY, 1, 1, 4, [1, 2, 3, 4], valid_times(3)),
    "twee_delen": part(STUDY, 1, 2, 3, [1, 3], valid_times(2)) + SEPARATOR
                  + part(STUDY, 2, 2, 3, [2], valid_times(0)),
    "drie_delen_omgekeerd": part(STUDY, 3, 3, 4, [3], valid_times(1)) + SEPARATOR
                            + part(STUDY, 2, 3, 4, [2], valid_times(0)) + SEPARATOR
                            + part(STUDY, 1, 3, 4, [1, 4], valid_times(2)),
    "deel_ontbreekt": part(STUDY, 1, 2, 3, [1, 3], valid_times(2)),
    "deel_dubbel": part(STUDY, 1, 2, 3, [1, 3], valid_times(2)) + SEPARATOR
                   + part(STUDY, 1, 2, 3, [1, 3], valid_times(2)),
    "andere_studie": part(STUDY, 1, 2, 3, [1, 3], valid_times(2)) + SEPARATOR
                     + part(OTHER, 2, 2, 3, [2], valid_times(0)),
    "zonder_banden": part(STUDY, 1, 1, 4, [1, 2, 3, 4], valid_times(3)).split(b"QVXBAND1")[0],
    "te_veel_geteld": part(STUDY, 1, 1, 4, [1, 2, 3, 4], valid_times(4)),
}

os.makedirs(corpus, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(corpus, name), "wb") as f:
        f.write(data)
