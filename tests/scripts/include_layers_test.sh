#!/usr/bin/env bash
# Who may include whom. The core's folders stand in layers, each including only those below
# it, so any of them can be taken with what lies beneath it and nothing above: the watch
# window (clock/) on top, then the menu, then the skin and the settings, then the pictures,
# and platform/platform.h under them all. A back-end includes the core, platform.h and, on
# POSIX systems, what the POSIX back-ends share (platform/posix/), never another back-end;
# only the Linux launcher (platform/linux/) sees both Linux back-ends, to start one. Every
# quoted include of the tree is checked against that table; one outside it fails the test
# with its file and line.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

core="clock menu skin settings assets platform/platform.h"

# allowed FOLDER: the folders (or single headers) that FOLDER's files may include.
allowed() {
  case "$1" in
    assets) echo "assets platform/platform.h" ;;
    settings) echo "settings platform/platform.h" ;;
    skin) echo "skin assets platform/platform.h" ;;
    menu) echo "menu skin settings assets platform/platform.h" ;;
    clock) echo "clock menu skin settings assets platform/platform.h" ;;
    platform/posix) echo "platform/posix $core" ;;
    platform/x11) echo "platform/x11 platform/posix $core" ;;
    platform/wayland) echo "platform/wayland platform/posix $core" ;;
    platform/win32) echo "platform/win32 $core" ;;
    platform/linux) echo "platform/linux platform/x11 platform/wayland platform/posix $core" ;;
  esac
}

# True when the include names a file of a folder of the tree; a
# system or generated header (product_info.h, the Wayland protocols) is no folder's.
in_tree() { [[ "$1" == */* ]]; }

failures=0
# A new folder under platform/ takes its place in the table before it holds code.
for folder in platform/*/; do
  folder=${folder%/}
  if [[ -z "$(allowed "$folder")" ]]; then
    echo "$folder/ has no place among the layers"
    failures=$((failures + 1))
  fi
done
for folder in assets settings skin menu clock platform/posix platform/x11 platform/wayland \
  platform/win32 platform/linux; do
  read -r -a may <<<"$(allowed "$folder")"
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")
    in_tree "$target" || continue
    ok=0
    for m in "${may[@]}"; do
      if [[ "$target" == "$m" || "$target" == "$m"/* ]]; then ok=1; break; fi
    done
    if ((!ok)); then
      echo "$file:$line: $folder/ may not include $target"
      failures=$((failures + 1))
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' --include='*.c' '^#include "' "$folder")
done
if ((failures)); then
  echo "$failures fault(s) in the layers"
  exit 1
fi
echo "every include keeps to the layers"
