#!/usr/bin/env bash
# The manual pages format without a warning from man, and name every option
# that the programs' own usage and help texts name.
#   ManPagesTest.sh PACKAGING_DIR REZEPTA REZEPTA_CONVERT
set -uo pipefail

pages="$1"
rezepta="$2"
convert="$3"
failures=0

# The options ("-o", "--to", …) a usage or help text names.
options_in() {
  grep -o -E '(^|[][ ,])--?[a-z][a-z-]*' | sed -E 's/^[][ ,]//' | sort -u
}

check_page() {
  local page="$1" texts="$2"
  local warnings
  warnings="$(MANWIDTH=80 man --warnings -E UTF-8 -l "$pages/$page" 2>&1 >/dev/null |
    grep -v "can't set the locale")"
  if [ -n "$warnings" ]; then
    echo "FAIL $page: man warns:"
    echo "$warnings"
    failures=$((failures + 1))
  fi
  # The page's text with roff's "\-" as the hyphen it prints.
  local source
  source="$(sed 's/\\-/-/g' "$pages/$page")"
  for option in $(options_in <<<"$texts"); do
    if ! grep -q -F -e "$option" <<<"$source"; then
      echo "FAIL $page does not name $option"
      failures=$((failures + 1))
    fi
  done
}

check_page rezepta.1 "$("$rezepta" --eine-option-die-es-nicht-gibt 2>&1)"
check_page rezepta-convert.1 "$("$convert" --help 2>&1)"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "PASS"
