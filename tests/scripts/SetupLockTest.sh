#!/usr/bin/env bash
# scripts/setup against a stand-in apt-get that is refused for a held package
# lock a given number of times: setup waits for the lock, hands apt its lock
# timeout, and gives up with a clear message once its time is over.
set -uo pipefail

setup="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

mkdir -p "$scratch/bin"
# Every package reads as missing.
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$scratch/bin/sudo"
cat >"$scratch/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$FAKE_APT_CALLS"
count=$(($(cat "$FAKE_APT_COUNT" 2>/dev/null || echo 0) + 1))
echo "$count" >"$FAKE_APT_COUNT"
if [ "$count" -le "$FAKE_APT_REFUSALS" ]; then
  echo "$FAKE_APT_ERROR" >&2
  exit 100
fi
exit 0
FAKE
chmod +x "$scratch/bin/"*

# run NAME REFUSALS ERROR TIMEOUT EXPECTED_STATUS EXPECTED_STDERR_TEXT EXPECTED_CALLS
run() {
  local name="$1" refusals="$2" error="$3" timeout="$4" want_status="$5" want_text="$6" want_calls="$7"
  rm -f "$scratch/calls" "$scratch/count"
  local status=0
  FAKE_APT_CALLS="$scratch/calls" FAKE_APT_COUNT="$scratch/count" FAKE_APT_REFUSALS="$refusals" \
    FAKE_APT_ERROR="$error" REZEPTA_APT_LOCK_TIMEOUT="$timeout" REZEPTA_APT_LOCK_RETRY=0 \
    PATH="$scratch/bin:$PATH" "$setup" >"$scratch/out" 2>"$scratch/err" || status=$?
  local calls
  calls="$(wc -l <"$scratch/calls" 2>/dev/null || echo 0)"
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL $name: status $status, expected $want_status"; failures=$((failures + 1))
  fi
  if [ -n "$want_text" ] && ! grep -qF "$want_text" "$scratch/err"; then
    echo "FAIL $name: stderr lacks \"$want_text\":"; cat "$scratch/err"; failures=$((failures + 1))
  fi
  if [ "$calls" -ne "$want_calls" ]; then
    echo "FAIL $name: $calls calls of apt-get, expected $want_calls"; failures=$((failures + 1))
  fi
  if grep -qv -- "-o DPkg::Lock::Timeout=$timeout " "$scratch/calls" 2>/dev/null; then
    echo "FAIL $name: an apt-get call without the lock timeout:"; cat "$scratch/calls"
    failures=$((failures + 1))
  fi
}

lock="E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4711 (apt-get)"
# Refused twice for the lock, then update and install run.
run "lock released" 2 "$lock" 30 0 "" 4
# The lock stays held beyond the time given.
run "lock held" 1000 "$lock" 0 1 "gave up after 0 s" 1
# Any other failure ends at once.
run "other failure" 1 "E: Unable to locate package qt6-base-dev" 30 1 "'apt-get update' failed" 1

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "setup lock handling: all cases passed"
