#!/usr/bin/env bash
# Every quoted include names a file from the repository's root
# ("pex/ops/duplicates.h") or a file of the including file's own folder.
set -u
root=${1:-.}
shift || true
status=0
cd "$root" || exit 2
while IFS= read -r file; do
  dir=$(dirname "$file")
  while IFS= read -r name; do
    if [ ! -f "$name" ] && [ ! -f "$dir/$name" ]; then
      echo "$file: \"$name\" is neither rooted at the repository nor in $dir"
      status=1
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done < <(find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
exit $status
