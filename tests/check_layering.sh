#!/usr/bin/env bash
# The core folders build and test without a display or a terminal: they
# must not include Qt or curses headers.
set -u
root=${1:-.}
status=0
for dir in pex/model pex/files pex/ops pex/dialogs pex/doc pex/batch pex/reference \
           lomaxa/core lomaxa/ops lomaxa/shell lomaxa/batch lomaxa/reference; do
  if [ ! -d "$root/$dir" ]; then
    echo "core folder $dir is missing"
    status=1
    continue
  fi
  hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*|n?curses(w)?\.h|ncursesw/[^>]*)>' \
           "$root/$dir" --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "GUI or terminal header in core folder $dir:"
    echo "$hits"
    status=1
  fi
done
exit $status
