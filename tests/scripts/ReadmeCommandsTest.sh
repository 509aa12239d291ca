#!/usr/bin/env bash
# The README's build, install and package commands, run as written in a fresh
# copy of the source tree (the files git knows, as they stand): scripts/run
# (with --build-only, which builds what it builds and starts nothing), then
# `cmake --install build-run --prefix "$HOME/.local"` and
# `cd build-run && cpack -G DEB`. The package then passes lintian without an
# error, a warning or a hardening remark.
set -uo pipefail

source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
clone="$scratch/rezepta"
export HOME="$scratch/home"
mkdir -p "$clone" "$HOME"
export CMAKE_BUILD_PARALLEL_LEVEL="${REZEPTA_JOBS:-8}"

fail() {
  echo "FAIL: $*"
  exit 1
}

if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 tar -cf - --no-recursion --ignore-failed-read) | tar -xf - -C "$clone" ||
    fail "cannot copy the source tree"
else
  tar -cf - -C "$source_dir" --exclude='./build*' . | tar -xf - -C "$clone" ||
    fail "cannot copy the source tree"
fi

cd "$clone"
scripts/run --build-only >"$scratch/run.log" 2>&1 || {
  tail -n 40 "$scratch/run.log"
  fail "scripts/run --build-only"
}

cmake --install build-run --prefix "$HOME/.local" >"$scratch/install.log" 2>&1 || {
  cat "$scratch/install.log"
  fail "cmake --install"
}
for file in bin/rezepta bin/rezepta-convert share/applications/org.rezepta.Rezepta.desktop \
  share/man/man1/rezepta.1.gz share/man/man1/rezepta-convert.1.gz \
  share/doc/rezepta/copyright share/doc/rezepta/changelog.gz; do
  [ -f "$HOME/.local/$file" ] || fail "cmake --install did not install $file"
done
"$HOME/.local/bin/rezepta-convert" --help >/dev/null || fail "the installed rezepta-convert does not run"

(cd build-run && cpack -G DEB) >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  fail "cpack -G DEB"
}
package="build-run/rezepta_1.2_amd64.deb"
[ -f "$package" ] || fail "cpack wrote no $package"

if ! command -v lintian >/dev/null; then
  fail "lintian is not installed (scripts/setup installs it)"
fi
# -I also shows the remarks of the hardening checks, which are infos.
lintian -I --fail-on error,warning "$package" >"$scratch/lintian.log" 2>&1
status=$?
grep -v '^running with root privileges' "$scratch/lintian.log"
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"
if grep -E -q 'hardening-no-(relro|bindnow|pie)' "$scratch/lintian.log"; then
  fail "lintian found a binary linked without the hardening flags"
fi
# Whether a binary calls a checked string function depends on what the
# optimiser can prove, so lintian's remark on them says little: the flags
# themselves must be on every compilation of the programs.
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
  if grep '"command"' build-run/compile_commands.json | grep -v -q -- "$flag"; then
    fail "a file was compiled without $flag"
  fi
done
echo "PASS"
