#!/usr/bin/env bash
# The test suite built with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (preset asan, build/asan). A finding stops the
# program that makes it, and so fails its test. Arguments go to CTest.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
echo "== sanitizer build (preset asan)"
cmake --preset asan >/dev/null
cmake --build --preset asan

# LeakSanitizer stops the process with ptrace to scan it at exit. Where
# ptrace is refused (a container without CAP_SYS_PTRACE, Yama scope 3, a
# process already traced) every program would fail for a reason that is not
# ours. A probe that leaks on purpose shows whether leak checks work here;
# when they do not, the run goes on without them and says so.
leaks=1
probe=build/asan/lsan_probe
printf 'int *volatile p;\nint main() { p = new int[4]; p = nullptr; return 0; }\n' \
  | c++ -x c++ -g -fsanitize=address - -o "$probe"
if probe_out=$("$probe" 2>&1); then
  leaks=0
elif ! grep -q "detected memory leaks" <<<"$probe_out"; then
  leaks=0
fi
if [ "$leaks" = 0 ]; then
  echo "WARNING: LeakSanitizer does not work on this machine (ptrace refused?); leak checks are off for this run:" >&2
  grep -m 3 "LeakSanitizer\|HINT" <<<"$probe_out" >&2 || true
fi

# Programs the tests start (the runner) inherit these.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=$leaks}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "== tests under the sanitizers"
ctest --preset asan "$@"
