#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors

"""Writes the fuzzers' seed corpus from images made by mkfs.fat and mtools.

Run from anywhere: python3 fuzz/make_corpus.py. Needs dosfstools, mtools.
"""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def run(*args, **kw):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, **kw)


def make(tmp, name, fat, kib, extra=()):
    path = os.path.join(tmp, name)
    run("mkfs.fat", "-C", "-F", str(fat), "-n", "TOVAKI95", *extra, path, str(kib))
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
    files = {
        "IO.SYS": b"i" * 3000,
        "MSDOS.SYS": b"[Options]\r\nBootMulti=1\r\nBootGUI=1\r\nNetwork=0\r\n" + b";" + b"x" * 1100 + b"\r\n",
        "COMMAND.COM": b"c" * 5000,
        "Long File Name.txt": b"l" * 700,
    }
    for fname, data in files.items():
        src = os.path.join(tmp, "src")
        with open(src, "wb") as f:
            f.write(data)
        run("mcopy", "-o", "-i", path, src, "::" + fname, env=env)
    run("mattrib", "-i", path, "+r", "+s", "+h", "::MSDOS.SYS", env=env)
    # Files below the root, for the oracle that checks every other file.
    run("mmd", "-i", path, "::WINDOWS", "::WINDOWS/SYSTEM", env=env)
    for fname, data in {"WINDOWS/WIN.INI": b"w" * 2500, "WINDOWS/SYSTEM/USER.EXE": b"u" * 1500}.items():
        src = os.path.join(tmp, "src")
        with open(src, "wb") as f:
            f.write(data)
        run("mcopy", "-o", "-i", path, src, "::" + fname, env=env)
    with open(path, "rb") as f:
        return f.read()


def boot(image):
    """Where the FAT copies lie: (bytes per sector, reserved sectors, FAT count, sectors per FAT)."""
    bps = struct.unpack_from("<H", image, 11)[0]
    reserved = struct.unpack_from("<H", image, 14)[0]
    fats = image[16]
    per_fat = struct.unpack_from("<H", image, 22)[0] or struct.unpack_from("<I", image, 36)[0]
    return bps, reserved, fats, per_fat


def first_free_fat16(image):
    """The first cluster the only or first FAT16 copy calls free."""
    bps, reserved, _, _ = boot(image)
    c = 2
    while struct.unpack_from("<H", image, reserved * bps + 2 * c)[0] != 0:
        c += 1
    return c


def refused_volumes(tmp):
    """Volumes a save must refuse, or write in a way of their own."""
    out = {}
    # FAT copies that differ where the save would take its clusters.
    image = bytearray(make(tmp, "e.img", 16, 16 * 1024, ("-s", "4")))
    bps, reserved, _, per_fat = boot(image)
    struct.pack_into("<H", image, (reserved + per_fat) * bps + 2 * first_free_fat16(image), 0xFFF7)
    out["fat16-fats-differ"] = bytes(image)
    # One FAT that calls IO.SYS's first cluster free.
    image = bytearray(make(tmp, "f.img", 16, 16 * 1024, ("-s", "4", "-f", "1")))
    bps, reserved, _, per_fat = boot(image)
    root = (reserved + per_fat) * bps
    first = struct.unpack_from("<H", image, root + 32 + 26)[0]  # behind the volume label
    struct.pack_into("<H", image, reserved * bps + 2 * first, 0)
    out["fat16-one-fat-free-start"] = bytes(image)
    # FAT32 with mirroring off, FAT 1 active, in the boot sector and its backup.
    image = bytearray(make(tmp, "g.img", 32, 40 * 1024, ("-s", "1")))
    backup = struct.unpack_from("<H", image, 50)[0]
    for at in (0, backup * 512):
        image[at + 40] = 0x81
    out["fat32-mirroring-off"] = bytes(image)
    return out


def vhd_footer(size):
    """A fixed VHD footer for a disk of `size` bytes, its checksum right."""
    footer = bytearray(512)
    footer[0:8] = b"conectix"
    struct.pack_into(">II", footer, 8, 2, 0x00010000)
    struct.pack_into(">Q", footer, 16, 0xFFFFFFFFFFFFFFFF)
    struct.pack_into(">QQ", footer, 40, size, size)
    struct.pack_into(">I", footer, 60, 2)
    struct.pack_into(">I", footer, 64, ~sum(footer) & 0xFFFFFFFF)
    return bytes(footer)


def mbr(entries):
    """A partition table of (type, first LBA, sector count) entries."""
    sector = bytearray(512)
    for i, (kind, first, count) in enumerate(entries):
        struct.pack_into("<BBBBBBBBII", sector, 446 + 16 * i, 0x80 if i == 0 else 0, 0, 0, 0, kind, 0, 0, 0,
                         first, count)
    sector[510:512] = b"\x55\xaa"
    return sector


def chunks(image, block=512):
    """The image's non-zero blocks as (offset u32, length u16, bytes) records."""
    out = bytearray()
    at = 0
    while at < len(image):
        if image[at:at + block].strip(b"\0"):
            end = at + block
            while end < len(image) and end - at < 0xFFFF - block and image[end:end + block].strip(b"\0"):
                end += block
            out += struct.pack("<IH", at, end - at) + image[at:end]
            at = end
        else:
            at += block
    return bytes(out)


def write(fuzzer, name, data):
    folder = os.path.join(CORPUS, fuzzer)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        images = {
            "fat12-floppy": make(tmp, "a.img", 12, 1440),
            "fat16": make(tmp, "b.img", 16, 16 * 1024, ("-s", "4")),
            "fat16-4096": make(tmp, "c.img", 16, 32 * 1024, ("-S", "4096", "-s", "1")),
            "fat32": make(tmp, "d.img", 32, 40 * 1024, ("-s", "1")),
        }
        for name, image in images.items():
            write("fat_volume_fuzzer", name, chunks(image))
        for name, image in refused_volumes(tmp).items():
            write("fat_volume_fuzzer", name, chunks(image))
        # Boot seeds: the first sectors alone, and an MBR whose first
        # partition starts right behind it.
        write("fat_boot_fuzzer", "fat12-floppy", images["fat12-floppy"][:32768])
        write("fat_boot_fuzzer", "fat16", images["fat16"][:512])
        write("fat_boot_fuzzer", "fat32", images["fat32"][:1024])
        floppy = images["fat12-floppy"]
        sectors = len(floppy) // 512
        write("fat_boot_fuzzer", "mbr-fat12", bytes(mbr([(0x01, 1, sectors)])) + floppy[:16384])
        # Refused: partitions that overlap, a volume larger than its partition.
        write("fat_boot_fuzzer", "mbr-overlap", bytes(mbr([(0x01, 1, sectors), (0x83, 64, 64)])) + floppy[:16384])
        write("fat_boot_fuzzer", "mbr-volume-past-partition",
              bytes(mbr([(0x01, 1, sectors // 2)])) + floppy[:16384])
        # Raw disks that carry a format's magic, and a sound VHD footer.
        qcow2_code = mbr([(0x01, 1, sectors)])
        qcow2_code[0:8] = b"QFI\xfb\0\0\0\x03"
        write("fat_boot_fuzzer", "mbr-qcow2-magic", bytes(qcow2_code) + floppy[:16384])
        cookie = bytearray(floppy[:16384])
        cookie[-512:-504] = b"conectix"
        write("fat_boot_fuzzer", "fat12-vhd-cookie", bytes(cookie))
        write("fat_boot_fuzzer", "fat12-vhd-footer", floppy[:16384] + vhd_footer(16384))


if __name__ == "__main__":
    main()
