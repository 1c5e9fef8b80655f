#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Every source, script and build file of the project names its licence and
# its copyright holders in its first lines (after a #! line or an XML
# declaration), so that no file can leave the project without them.
# Files not yet committed count too: a new file is caught before it lands.
# Usage: licence_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

list_files() {
  if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    # An unpacked source tree: everything but build trees and packaging output.
    find . \( -path ./.git -o -path './build*' -o -path './obj-*' \
        -o -path ./debian/tmp -o -path ./debian/tovaki -o -path ./debian/.debhelper \) -prune \
        -o -type f -print | sed 's|^\./||'
  fi
}

# A file needs the lines when its name says it is code, a build or packaging
# file, a form, an image drawn as text, a manual page, or when it starts with #!.
needs_header() {
  case "$1" in
    *.c|*.cpp|*.h|*.hpp|*.cmake|*/CMakeLists.txt|CMakeLists.txt|*.sh|*.py) return 0 ;;
    *.ui|*.svg|*.xml|*.desktop|*.[1-8]|.ci/*|debian/rules|debian/control) return 0 ;;
  esac
  head -c 2 "$1" | grep -qa '^#!'
}

# AppStream metadata must be under a permissive licence of its own (its
# metadata_license); everything else is the program's.
licence_of() {
  case "$1" in
    *.metainfo.xml) echo FSFAP ;;
    *) echo GPL-3.0-or-later ;;
  esac
}

missing=0
while IFS= read -r f; do
  [ -f "$f" ] || continue   # deleted but not yet committed
  needs_header "$f" || continue
  top=$(head -n 4 "$f")
  if ! grep -qF "SPDX-License-Identifier: $(licence_of "$f")" <<<"$top" ||
     ! grep -Eq 'Copyright \(C\) [0-9]{4}([-, ]+[0-9]{4})* The Tovaki authors' <<<"$top"; then
    echo "no licence lines at the top of $f" >&2
    missing=$((missing + 1))
  fi
done < <(list_files)

if [ "$missing" -ne 0 ]; then
  echo "$missing file(s) lack the two lines
  SPDX-License-Identifier: GPL-3.0-or-later   (FSFAP for AppStream metainfo)
  Copyright (C) 2026 The Tovaki authors
in their first lines, in the file's comment syntax." >&2
  exit 1
fi
echo "every source, script and build file names its licence"
