#!/usr/bin/env bash
# Prepares the busiest room the performance figures are taken on: level 4, 40 grown girls spread
# over the room, the turtle and the robot cleaner, the story and tutorials done, the whole room in
# view. Same values as the room benchmark builds in-process.
#   scripts/busy-room-save.sh DIR [BUILD_DIR]     (BUILD_DIR: default build/)
# DIR is emptied first. The game's first launch seeds the store; the room is written over it.
set -euo pipefail
dir=${1:?usage: busy-room-save.sh DIR [BUILD_DIR]}
build=${2:-"$(cd "$(dirname "$0")/.." && pwd)/build"}
game="$build/desktop/jarbloom"
tool="$build/tools/jarbloom-tool"
epoch=1768467600

rm -rf "$dir"
mkdir -p "$dir"
SDL_AUDIODRIVER=dummy "$game" --headless --software --save-dir "$dir" --clock "$epoch" --seed 12345 --seconds 0 >/dev/null

set_key() { "$tool" save set "$dir" "$@" >/dev/null; }
set_key endstory bool true
for t in 2 3 4 5 6; do set_key "tutorial$t" bool true; done
set_key stagelevel int 4
set_key gametimer int "$epoch"
for slot in $(seq 1 40); do
  column=$(((slot - 1) % 8)) row=$(((slot - 1) / 8))
  set_key "emptyCan$slot" bool true
  set_key "putCanLevel$slot" int 4
  set_key "putcantype$slot" int $(((slot - 1) % 29 + 1))
  set_key "canPositionX$slot" float $((640 + column * 150 + (row % 2) * 60))
  set_key "canPositionY$slot" float $((260 + row * 210))
done
set_key putTurtle3 bool true
set_key turtleSwich bool true
set_key putRunba5 bool true
set_key runbaSwich bool true
set_key amountPutCan int 40
set_key myScale float 0.28
set_key myPositonX float -42
set_key myPositionY float 0
