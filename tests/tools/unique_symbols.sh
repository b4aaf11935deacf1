#!/bin/sh
# Every routine is defined once across the project's libraries. A stand-in
# body left beside the real one would otherwise be picked by the linker
# whenever its object file happens to be pulled first, silently.
# Usage: unique_symbols.sh <build directory>
set -eu
build=$1
found=0
libs=$(find "$build" -name '*.a' -not -path '*/_deps/*' -not -name 'libgtest*' -not -name 'libgmock*' -not -name 'libbenchmark*')
[ -n "$libs" ] || { echo "unique_symbols: no libraries under $build"; exit 1; }
dups=$(for a in $libs; do
           nm -A --defined-only "$a" 2>/dev/null | awk '$(NF-1) == "T" { print $NF, $1 }'
       done | sort | awk '{ n[$1]++; where[$1] = where[$1] " " $2 }
                          END { for (s in n) if (n[s] > 1) print s ":" where[s] }')
if [ -n "$dups" ]; then
    echo "Routines defined more than once:"
    echo "$dups" | c++filt
    found=1
fi
exit $found
