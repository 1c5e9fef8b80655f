# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# The running program's accessible tree, as the AT-SPI checks walk it.


def walk(node, out):
    """node and every node below it, depth first, into out."""
    out.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out)
    return out
