#!/bin/sh
# The launchers of bin/: karven starts with the configuration tree beside it,
# a task takes its parameter file as its argument or on standard input.
bin="$1"
fail=0
check() { # description, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1"; echo "  expected: $2"; echo "  actual:   $3"; fail=1
  fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work"
unset ZUN_PATH KARVEN_SHARE KARVEN_DAFS KARVEN_DAFSout KARVEN_EPH

check "karven -v" "VORLAN Version: v1.0 (karven)" "$("$bin/karven" -v 2>&1)"
check "karven -v status" 0 "$("$bin/karven" -v >/dev/null 2>&1; echo $?)"

out=$("$bin/primes" "$work/missing.par" 2>&1); status=$?
check "a missing parameter file" "2 primes: cannot read the parameter file $work/missing.par" "$status $out"
out=$("$bin/Stakel" a b 2>&1); status=$?
check "two arguments" "2" "$status"
out=$("$bin/interpolate" -h 2>&1); status=$?
check "-h of a task" "0 usage: interpolate [parameter-file]  (or: interpolate < parameter-file)" "$status $out"

# Stakel through its launcher, a parameter file as argument, an error exit.
printf 'P$\n1.0\nNITER$\n1\nEXPANSION$\n9\nIN$\nin\nOUT$\nout\nGUESS$\n0\n' > "$work/bad.par"
out=$(cd "$work" && "$bin/Stakel" bad.par 2>&1); status=$?
check "Stakel refuses an expansion of 9" "1" "$status"
case $out in *"E-STAKEL,  Invalid expansion"*) ;; *) check "Stakel's message" "Invalid expansion" "$out" ;; esac

[ $fail = 0 ] && echo "launchers: all checks passed"
exit $fail
