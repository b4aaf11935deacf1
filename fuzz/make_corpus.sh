#!/usr/bin/env bash
# Makes the seed corpus of the fuzz targets (fuzz/corpus/<target>/) from the
# project's own test files: the files the unit tests of the image library
# and the interpreter write (kept through KARVEN_TEST_KEEP_FILES), and the
# image files, procedures and command lines of the end-to-end cases.
#   fuzz/make_corpus.sh <build-dir>     (a build holding the unit tests)
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
out=$src/fuzz/corpus
keep=$(mktemp -d)
trap 'rm -rf "$keep"' EXIT

for t in imageio_tests interpreter_tests; do
  (cd "$keep" && KARVEN_TEST_KEEP_FILES=$keep/files "$build/tests/$t" >/dev/null 2>&1) || true
done

# add <target> <file> [last-byte]: a copy named by its contents' hash;
# files over 64 KB are left out. With a last byte, that byte replaces the
# file's last one (the targets choose their reading by it).
add() {
  local target=$1 file=$2 last=${3:-}
  local size
  size=$(stat -c %s "$file")
  [ "$size" -gt 0 ] && [ "$size" -le 65536 ] || return 0
  mkdir -p "$out/$target"
  local tmp=$keep/seed
  cp "$file" "$tmp"
  if [ -n "$last" ]; then
    printf "\\x$(printf %02x "$last")" | dd of="$tmp" bs=1 seek=$((size - 1)) conv=notrunc status=none
  fi
  cp "$tmp" "$out/$target/$(sha1sum "$tmp" | cut -c1-40)"
}

# add_text <target> <text>: one line as a seed.
add_text() {
  local target=$1 text=$2
  [ -n "$text" ] || return 0
  mkdir -p "$out/$target"
  printf '%s' "$text" >"$keep/line"
  cp "$keep/line" "$out/$target/$(sha1sum "$keep/line" | cut -c1-40)"
}

files=$(find "$keep/files" "$src/tests/e2e/cases" -type f 2>/dev/null)
for f in $files; do
  head=$(head -c 8 "$f" | tr -d '\0')
  case "$head" in
    VORLAN*) add image_header "$f" ;;
    "SIMPLE  "*|XTENSION) for m in 0 1 2; do add fits "$f" "$m"; done ;;
    *)
      # the data files of the ACCEPT tests, once for each reading
      case "$f" in
        */AcceptTest.*) for m in 0 1 2 3 4 5 6 7 8 9; do add accept "$f" $((48 + m)); done ;;
      esac ;;
  esac
done

# Command lines and formulas from the end-to-end cases and the procedures of
# the tests.
lines=$(find "$src/tests/e2e/cases" "$src/tests/fixtures" -name stdin -o -name '*.olvu' -o -name '*.zib' \
          -o -name '*.pro' | xargs cat | tr -d '\r' | sort -u)
while IFS= read -r line; do
  [ ${#line} -le 512 ] || continue
  add_text command "$line"
  # formulas: what LET assigns, IF tests and COMPUTE reads
  formula=$(printf '%s' "$line" | sed -n -E \
    -e 's/^ *(ZIB\\)?LET +[^ ]+ +([^/]*[^ /]).*$/\2/ip' \
    -e 's/^ *(ZIB\\)?(ELSE +)?IF +(.*[^ ]) +THEN *$/\3/ip')
  add_text formula "$formula"
done <<<"$lines"

# and the formulas of the expression tests' tables ({"formula", value})
grep -ohE '\{"[^"]+",' "$src"/tests/unit/interpreter/expressions_*_test.cpp | sed -E 's/^\{"(.*)",$/\1/' |
  sort -u | while IFS= read -r formula; do add_text formula "$formula"; done

for t in "$out"/*; do
  echo "$(basename "$t"): $(ls "$t" | wc -l) seeds"
done
