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
    # The evening stays: the girls on show kept by preservative, the room's photo shared once a
    # day, and nothing lost to aging by a player who sells before she leaves.
    [ "$(col preserved)" -ge 1 ] || fail "no preservative used"
    [ "$(col shares)" -eq 2 ] || fail "$(col shares) photos shared in two evenings"
    [ "$(col lost)" -eq 0 ] || fail "$(col lost) girls lost to aging"
    ;;
  absent)
    "$tool" simulate --days 10 --policy absent --seed 3 --out "$out"
    # Day 0 played, days 1..7 away, back on days 8 and 9.
    days=$(awk -F, 'NR>1{print $2}' "$out/sessions.csv" | sort -n | uniq | tr '\n' ' ')
    [ "$days" = "0 8 9 " ] || fail "sessions on days: $days"
    [ "$(col grown_total)" -ge 1 ] || fail "no girls grown"
    # The girls left on show age while she is away: the first session back finds them old.
    at() { awk -F, -v c="$1" -v d="$2" 'NR==1{for(i=1;i<=NF;i++) if($i==c) k=i; next} $2==d{print $k}' "$out/sessions.csv"; }
    [ "$(at lost 0 | tail -1)" -eq 0 ] || fail "lost to aging before the week away"
    [ "$(at lost 8 | head -1)" -ge 1 ] || fail "nothing aged during the week away"
    ;;
  *) fail "unknown policy" ;;
esac
echo "simulate-check ($policy): 1 passed, 0 failed"
