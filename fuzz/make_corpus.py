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
        # Boot seeds: the first sectors alone, and an MBR whose first
        # partition starts right behind it.
        write("fat_boot_fuzzer", "fat12-floppy", images["fat12-floppy"][:32768])
        write("fat_boot_fuzzer", "fat16", images["fat16"][:512])
        write("fat_boot_fuzzer", "fat32", images["fat32"][:1024])
        floppy = images["fat12-floppy"]
        mbr = bytearray(512)
        mbr[446:462] = struct.pack("<BBBBBBBBII", 0x80, 0, 0, 0, 0x01, 0, 0, 0, 1, len(floppy) // 512)
        mbr[510:512] = b"\x55\xaa"
        write("fat_boot_fuzzer", "mbr-fat12", bytes(mbr) + floppy[:16384])


if __name__ == "__main__":
    main()
