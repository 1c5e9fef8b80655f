#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors

"""tovaki --set on a qcow2 image against the QEMU programs it runs, alone.

On one 64 MiB FAT16 disk converted to qcow2, holding a Windows 95
MSDOS.SYS, first counts the QEMU programs one tovaki --set starts (through
counting wrappers on PATH), then, alternately, RUNS times each:
  tovaki --drive C=IMAGE --set BootMenu=N (one whole process);
  the same QEMU programs run one after the other by hand: qemu-img info,
  qemu-img check, and each qemu-nbd (read-only, then read-write) started on
  a socket until it greets, then ended (no reads, no writes).
Prints the count, the medians and their ratio.

Usage: python3 bench/served_set_bench.py TOVAKI [RUNS]   (default RUNS: 21)
Needs qemu-utils, mkfs.fat (dosfstools) and mtools.
"""
import os
import shutil
import socket
import statistics
import subprocess
import time

from cli_bench import begin, run

MSDOS_SYS = b"[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\nBootMulti=1\r\nBootGUI=1\r\nBootMenu=0\r\n"


def served_once(image, sock, writable):
    """qemu-nbd started on a socket, until its greeting, then ended."""
    args = ["qemu-nbd", "-k", sock, "-f", "qcow2", image]
    if not writable:
        args.insert(1, "--read-only")
    server = subprocess.Popen(args, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while True:
        try:
            with socket.socket(socket.AF_UNIX) as s:
                s.connect(sock)
                s.recv(18)  # NBDMAGIC, IHAVEOPT, the flags: the image is open
            break
        except (FileNotFoundError, ConnectionRefusedError):
            if time.monotonic() > deadline:
                raise
            time.sleep(0.0005)
    server.terminate()  # it closes the image as it ends
    server.wait(10)


def main():
    tovaki, runs, env, work = begin(__doc__, "tovaki-served-bench-")
    try:
        raw = os.path.join(work, "c.img")
        image = os.path.join(work, "c.qcow2")
        run("mkfs.fat", "-C", "-F", "16", "-n", "WIN95", raw, str(64 * 1024))
        src = os.path.join(work, "MSDOS.SYS")
        with open(src, "wb") as f:
            f.write(MSDOS_SYS)
        run("mcopy", "-i", raw, src, "::MSDOS.SYS", env=env)
        run("mattrib", "-i", raw, "+r", "+s", "+h", "::MSDOS.SYS", env=env)
        run("qemu-img", "convert", "-f", "raw", "-O", "qcow2", raw, image)
        sock = os.path.join(work, "nbd.sock")

        # The count, through wrappers (the walls let them write the count
        # through TOVAKI_WALL_OPENINGS).
        wrappers = os.path.join(work, "bin")
        os.mkdir(wrappers)
        count = os.path.join(work, "started")
        for program in ("qemu-img", "qemu-nbd"):
            real = shutil.which(program)
            path = os.path.join(wrappers, program)
            with open(path, "w") as f:
                f.write('#!/bin/sh\necho %s >> "%s"\nexec %s "$@"\n' % (program, count, real))
            os.chmod(path, 0o755)
        counted = dict(env, PATH=wrappers + ":" + env.get("PATH", ""), TOVAKI_WALL_OPENINGS=work)
        run(tovaki, "--drive", "C=" + image, "--set", "BootMenu=1", env=counted)
        with open(count) as f:
            started = f.read().split()

        def tovaki_set(n):
            run(tovaki, "--drive", "C=" + image, "--set", "BootMenu=%d" % n, env=env)

        def alone(n):
            run("qemu-img", "info", "--output=json", "-f", "qcow2", "--", image)
            run("qemu-img", "check", "-q", "-f", "qcow2", "--", image)
            served_once(image, sock, False)
            served_once(image, sock, True)

        tovaki_set(0)
        alone(0)
        ours, theirs = [], []
        for i in range(runs):
            pair = [(ours, tovaki_set), (theirs, alone)]
            for times, fn in pair if i % 2 else reversed(pair):
                start = time.perf_counter()
                fn(i % 2)
                times.append(time.perf_counter() - start)
        a = statistics.median(ours) * 1000
        b = statistics.median(theirs) * 1000
        print(f"QEMU processes per --set: {len(started)} ({', '.join(started)})")
        print(f"--set on qcow2: tovaki {a:7.2f} ms   the same QEMU programs alone {b:7.2f} ms   "
              f"ratio {a / b:.2f}x (medians of {runs})")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
