#!/usr/bin/env bash
# Checks that every #include of the source tree points down the floors of the house,
# never up:
#
#   main.cpp, host/, cli/     the hosts and the command-line side
#   artwork/                  the generators of our pictures that the build runs
#   program/                  the top floor: where input becomes a command
#   editor/ buffer/ files/ palette/ font/ anim/ help/ pictures/ history/   the subsystems
#   core/                     the ground every subsystem stands on
#   platform/                 the emulated PC
#   data/                     tables
#
# A file may include its own floor or any floor below it; subsystems may include one
# another. Prints each wrong-way include and exits 1 when there is one.
#
#   scripts/check_layering.sh [SOURCE_DIR]   (default: src/ beside this script)
set -euo pipefail

src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)}"

floor_of() {
  case "$1" in
    artwork/*) echo 6 ;;
    main.cpp | host/* | cli/*) echo 5 ;;
    program/*) echo 4 ;;
    editor/* | buffer/* | files/* | palette/* | font/* | anim/* | help/* | pictures/* | history/*) echo 3 ;;
    core/*) echo 2 ;;
    platform/*) echo 1 ;;
    data/*) echo 0 ;;
    *) echo unknown ;;
  esac
}

status=0
while IFS= read -r -d '' file; do
  relative="${file#"$src"/}"
  own="$(floor_of "$relative")"
  if [ "$own" = unknown ]; then
    echo "$relative: not on any floor" >&2
    status=1
    continue
  fi
  while IFS= read -r line; do
    number="${line%%:*}"
    target="$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")"
    floor="$(floor_of "$target")"
    [ "$floor" = unknown ] && continue  # a header beside the file, or outside the tree
    if [ "$floor" -gt "$own" ]; then
      echo "$relative:$number: includes \"$target\", a floor above it" >&2
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)

if [ "$status" -eq 0 ]; then
  echo "Every include points down the floors."
fi
exit "$status"
