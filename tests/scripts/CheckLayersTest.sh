#!/usr/bin/env bash
# scripts/check-layers over small source trees: includes downward and within a
# folder pass, and platform/ from a program's entry file; an include upward, one between folders of the same row and a
# folder outside the table fail, each named with its file and line.
set -uo pipefail

check="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# run NAME EXPECTED_STATUS EXPECTED_OUTPUT FILE=LINES...
run() {
  local name="$1" expected_status="$2" expected_output="$3"
  shift 3
  local tree="$scratch/$name"
  mkdir -p "$tree"
  for entry in "$@"; do
    local file="${entry%%=*}"
    mkdir -p "$tree/$(dirname "$file")"
    printf '%b' "${entry#*=}" >"$tree/$file"
  done
  local output status
  output="$("$check" "$tree" 2>/dev/null)"
  status=$?
  if [ "$status" -ne "$expected_status" ] || [ "$output" != "$expected_output" ]; then
    echo "FAIL $name: status $status (expected $expected_status), output:"
    echo "$output"
    echo "expected:"
    echo "$expected_output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

run Downward 0 "" \
  'app/A.cpp=#include "app/A.h"\n#include "storage/S.h"\n#include "base/B.h"\n' \
  'ui/W.cpp=#include "app/A.h"\n#include "resources/R.h"\n#include <QWidget>\n' \
  'storage/S.h=#pragma once\n#include "records/R.h"\n' \
  'convert/ConvertMain.cpp=#include "platform/HeadlessPlatform.h"\n#include "storage/S.h"\n'
run PlatformOutsideAProgram 1 "convert/Converter.cpp:1: convert -> platform" \
  'convert/Converter.cpp=#include "platform/PosixPlatform.h"\n'
run Upward 1 "search/Sort.h:3: search -> app" \
  'search/Sort.h=#pragma once\n\n#include "app/Workspace.h"\n'
run SameRow 1 "storage/DataFile.cpp:2: storage -> print" \
  'storage/DataFile.cpp=#include "storage/DataFile.h"\n#include "print/PrintLayout.h"\n'
run SpacedDirective 1 "base/Bytes.h:1: base -> records" \
  'base/Bytes.h=  #  include "records/Record.h"\n'
run UnknownFolder 1 "extra/X.cpp: folder extra has no place among the layers" \
  'extra/X.cpp=#include "base/B.h"\n'

[ "$failures" -eq 0 ]
