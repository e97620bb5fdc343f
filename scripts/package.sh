#!/usr/bin/env bash
# Builds the Debian package from build/default (CPack, DEB generator) into
# build/package/, then checks it with lintian: an error fails the script,
# warnings are listed (README "Deploying" says which stay and why).
#   VORTA_PACKAGE_BUILD=0  use build/default as it is (already built)
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
if [ "${VORTA_PACKAGE_BUILD:-1}" != 0 ]; then
  bash scripts/build.sh
fi
OUT="$ROOT/build/package"
rm -rf "$OUT"
mkdir -p "$OUT"
# Same mtimes and no build user in the files: the package depends only on
# the sources.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
cpack --config build/default/CPackConfig.cmake -B "$OUT" >"$OUT/cpack.log" 2>&1 || {
  cat "$OUT/cpack.log" >&2
  exit 1
}
deb=$(ls "$OUT"/*.deb)
echo "$deb"
if command -v lintian >/dev/null; then
  # Runs as root in CI containers; lintian refuses that without --allow-root.
  lintian --allow-root --fail-on error "$deb" >"$OUT/lintian.txt" 2>&1 || {
    cat "$OUT/lintian.txt" >&2
    echo "lintian found errors in $deb" >&2
    exit 1
  }
  sed 's/^/lintian: /' "$OUT/lintian.txt"
else
  echo "lintian is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
