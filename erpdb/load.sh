#!/usr/bin/env bash
# Loads the stand-in ERP database into an empty database: schema, routines, demo data.
# Usage: load.sh SOCKET_DIR PORT DATABASE
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SOCK=$1; PORT=$2; DB=$3
for f in "$HERE"/[0-9]*.sql; do
  [ -e "$f" ] || continue
  # As the caller, who can read the files (root reaches the server user's socket).
  env PGOPTIONS="-c client_min_messages=warning" /usr/lib/postgresql/15/bin/psql -X -q -v ON_ERROR_STOP=1 -h "$SOCK" -p "$PORT" -U postgres -d "$DB" -f "$f" >/dev/null
done
