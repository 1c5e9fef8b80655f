#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors

"""tovaki --set and --print against the same work done by hand with mtools.

On one sparse 8 GiB FAT32 image holding a Windows 95 MSDOS.SYS (read-only,
system, hidden), alternately, RUNS times each:
  set:   tovaki --drive C=IMAGE --set BootMenu=N (one process, its flushes
         included), against mtype, an edit with sed, mattrib -r -s -h,
         mcopy -o, mattrib +r +s +h (five processes);
  print: tovaki --drive C=IMAGE --print, against mtype | grep =.
Prints the medians of the whole processes (start to exit) and of the CPU
time they took, and their ratios.
The image lies in TMPDIR (the disk, so the flushes cost what they cost).

Usage: python3 bench/cli_bench.py TOVAKI [RUNS]   (default RUNS: 21)
Needs mkfs.fat (dosfstools) and mtools.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MSDOS_SYS = (
    b"[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\nHostWinBootDrv=C\r\n\r\n"
    b"[Options]\r\nBootMulti=1\r\nBootGUI=1\r\nBootMenu=0\r\nNetwork=1\r\n"
    + b";" + b"x" * 70 + b"\r\n" * 18
)


def run(*args, **kw):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, **kw)


def timed(fn):
    """Wall time of fn and the CPU time of the processes it ran."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    fn()
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)


def begin(doc, prefix):
    """TOVAKI and RUNS from the command line (else the usage, doc), the
    environment of a script with no display, and a work folder."""
    if len(sys.argv) < 2:
        sys.exit(doc)
    tovaki = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return tovaki, runs, env, tempfile.mkdtemp(prefix=prefix)


def main():
    tovaki, runs, env, work = begin(__doc__, "tovaki-cli-bench-")
    try:
        img = os.path.join(work, "c.img")
        run("mkfs.fat", "-C", "-F", "32", "-n", "WIN95", img, str(8 * 1024 * 1024))
        src = os.path.join(work, "MSDOS.SYS")
        with open(src, "wb") as f:
            f.write(MSDOS_SYS)
        run("mcopy", "-i", img, src, "::MSDOS.SYS", env=env)
        run("mattrib", "-i", img, "+r", "+s", "+h", "::MSDOS.SYS", env=env)
        text = os.path.join(work, "edit.txt")
        drive = "C=" + img

        def tovaki_set(n):
            run(tovaki, "--drive", drive, "--set", "BootMenu=%d" % n, env=env)

        def mtools_set(n):
            with open(text, "wb") as out:
                subprocess.run(["mtype", "-i", img, "::MSDOS.SYS"], check=True, stdout=out, env=env)
            run("sed", "-i", "s/^BootMenu=[0-9]*/BootMenu=%d/" % n, text)
            run("mattrib", "-i", img, "-r", "-s", "-h", "::MSDOS.SYS", env=env)
            run("mcopy", "-o", "-i", img, text, "::MSDOS.SYS", env=env)
            run("mattrib", "-i", img, "+r", "+s", "+h", "::MSDOS.SYS", env=env)

        def tovaki_print():
            run(tovaki, "--drive", drive, "--print", env=env)

        def mtools_print():
            mtype = subprocess.Popen(["mtype", "-i", img, "::MSDOS.SYS"], stdout=subprocess.PIPE, env=env)
            grep = subprocess.Popen(["grep", "="], stdin=mtype.stdout, stdout=subprocess.DEVNULL)
            mtype.stdout.close()
            if grep.wait() != 0 or mtype.wait() != 0:
                raise RuntimeError("mtype | grep failed")

        pairs = {
            "set": (tovaki_set, mtools_set, "mtools cycle (5 processes)"),
            "print": (lambda n: tovaki_print(), lambda n: mtools_print(), "mtype | grep"),
        }
        # Once each first: the caches warm, every tool found.
        for ours, theirs, _ in pairs.values():
            ours(1)
            theirs(1)
        times = {k: ([], []) for k in pairs}
        for i in range(runs):
            for key, (ours, theirs, _) in pairs.items():
                # Alternating which goes first, so neither always follows the other.
                if i % 2:
                    times[key][1].append(timed(lambda: theirs(i % 2)))
                    times[key][0].append(timed(lambda: ours(i % 2)))
                else:
                    times[key][0].append(timed(lambda: ours(i % 2)))
                    times[key][1].append(timed(lambda: theirs(i % 2)))
        for key, (_, _, label) in pairs.items():
            for what, i in (("whole process", 0), ("CPU", 1)):
                a = statistics.median(t[i] for t in times[key][0]) * 1000
                b = statistics.median(t[i] for t in times[key][1]) * 1000
                print(f"--{key:6s} {what:13s} tovaki {a:7.2f} ms   {label} {b:7.2f} ms   ratio {a / b:.2f}x "
                      f"(medians of {runs})")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
