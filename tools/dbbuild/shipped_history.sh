#!/usr/bin/env bash
# Prints the fingerprints of every shipped report template version in the git history (each
# distinct tree of tools/report_templates reachable from REV, default HEAD), as the lines of
# db/shipped_templates.txt: each version's generator is built and run, and `dbbuild shipped`
# fingerprints what it drew.
#
#   tools/dbbuild/shipped_history.sh DBBUILD [REV]
#
# The fingerprints are those of the libxlsxwriter installed here (a workbook is written a little
# differently by another version): run it where installations were built to add theirs.
set -euo pipefail
dbbuild=$(realpath "$1")
rev=${2:-HEAD}
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
work=$(mktemp -d -t qk-shipped.XXXXXX)
trap 'rm -rf "$work"' EXIT
declare -A seen=()
for commit in $(git rev-list "$rev"); do
  tree=$(git rev-parse -q --verify "$commit:tools/report_templates" 2>/dev/null) || continue
  [ -n "${seen[$tree]:-}" ] && continue
  seen[$tree]=1
  dir="$work/$tree"
  mkdir -p "$dir/src" "$dir/out"
  git archive "$commit" tools/report_templates | tar -x -C "$dir/src"
  if ! g++ -std=c++20 -O1 -w "$dir"/src/tools/report_templates/*.cpp -lxlsxwriter -o "$dir/draw"; then
    echo "shipped_history: the generator of $commit does not build; skipped" >&2
    continue
  fi
  if ! "$dir/draw" "$dir/out" >/dev/null; then
    echo "shipped_history: the generator of $commit failed; skipped" >&2
    continue
  fi
  "$dbbuild" shipped "$dir/out" >"$dir/lines"
done
cat "$work"/*/lines | LC_ALL=C sort -u
