#!/bin/bash
# The bash completion keeps a blank inside a file name, does not take a file
# name for a pattern, completes the value of --table=FILE, --from=FORMAT and
# --wrap=N as it does after --table, --from and --wrap, and the view of
# --preview= only after its "=".
# completion_test.sh COMPLETION
set -eu
# The completion is the argument; the lint checks that file by itself.
# shellcheck source=/dev/null
source "$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
touch "my notes.txt" other.txt "a[1].txt" a1.txt
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _calclist
  printf '[%s]' "${COMPREPLY[@]}"
}
failed=0
expect() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  if [[ $got != "$want" ]]; then
    echo "calclist $*: got $got, expected $want"
    failed=1
  fi
}
expect '[my notes.txt]' calclist my
expect '[a[1].txt]' calclist 'a['
expect '[my notes.txt]' calclist -t my
expect '[my notes.txt]' calclist --table = my
expect '[my notes.txt]' calclist --table=my
expect '[small][medium][17][21][33]' calclist --wrap =
expect '[small]' calclist --wrap=s
expect '[33]' calclist -w 3
expect '[markdown][man]' calclist --from m
expect '[sections][markdown][man]' calclist --from=
expect '[stack][reader]' calclist --preview =
expect '[reader]' calclist --preview=r
expect '[my notes.txt]' calclist --preview my
expect '[--table]' calclist --ta
exit $failed
