#!/bin/sh
# Runs jarbloom-tool simulate for a few days and checks that the CSV shows what the policy does.
#   simulate-check.sh TOOL OUT careful|absent
set -eu
tool=$1 out=$2 policy=$3
rm -rf "$out"
# The value of COLUMN in the last row, or in every row (col-all).
col() { awk -F, -v c="$1" 'NR==1{for(i=1;i<=NF;i++) if($i==c) k=i; next} {v=$k} END{print v}' "$out/sessions.csv"; }
fail() { echo "simulate-check ($policy): $*" >&2; exit 1; }
case "$policy" in
  careful)
    "$tool" simulate --days 2 --policy careful --seed 3 --out "$out"
    [ "$(wc -l < "$out/sessions.csv")" -eq 9 ] || fail "two days of four sessions should be 8 rows"
    [ "$(col grown_total)" -ge 2 ] || fail "no girls grown"
    [ "$(col sold)" -ge 2 ] || fail "no girls sold"
    # Sales pay more than the cans and items cost: money at the end above the first session's.
    first=$(awk -F, 'NR==1{for(i=1;i<=NF;i++) if($i=="money") k=i; next} NR==2{print $k}' "$out/sessions.csv")
    [ "$(col money)" -gt "$first" ] || fail "money did not go up ($first -> $(col money))"
    [ "$(col towns)" -ge 2 ] || fail "the second town did not open"
    ;;
  absent)
    "$tool" simulate --days 10 --policy absent --seed 3 --out "$out"
    # Day 0 played, days 1..7 away, back on days 8 and 9.
    days=$(awk -F, 'NR>1{print $2}' "$out/sessions.csv" | sort -n | uniq | tr '\n' ' ')
    [ "$days" = "0 8 9 " ] || fail "sessions on days: $days"
    [ "$(col grown_total)" -ge 1 ] || fail "no girls grown"
    ;;
  *) fail "unknown policy" ;;
esac
echo "simulate-check ($policy): 1 passed, 0 failed"
