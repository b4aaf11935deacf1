#!/bin/sh
# Starts karven with the configuration tree installed beside it, unless the
# caller has chosen its own (ZUN_PATH, KARVEN_DAFS, KARVEN_DAFSout, KARVEN_EPH).
here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd)
top=$(dirname -- "$here")
: "${KARVEN_SHARE:=$top/share/karven}"
: "${ZUN_PATH:=$KARVEN_SHARE}"
: "${KARVEN_DAFS:=$KARVEN_SHARE/data}"
: "${KARVEN_DAFSout:=${HOME:-.}/.karven/results}"
: "${KARVEN_EPH:=$KARVEN_SHARE/data}"
export KARVEN_SHARE ZUN_PATH KARVEN_DAFS KARVEN_DAFSout KARVEN_EPH
if [ -n "$HOME" ]; then
  mkdir -p "$HOME/.karven/log" "$HOME/.karven/tmp" "$HOME/.karven/procedures" 2>/dev/null
fi
mkdir -p "$KARVEN_DAFSout" 2>/dev/null
program="$top/libexec/karven/karven"
if [ ! -x "$program" ]; then
  echo "karven: the program is not built yet ($program)" >&2
  exit 127
fi
exec "$program" "$@"
