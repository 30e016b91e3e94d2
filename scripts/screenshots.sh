#!/usr/bin/env bash
# The README's pictures, taken by the headless runner from the game as it is built now, so they
# follow the art when it changes:
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR] [LANG]
#   (defaults: build/, docs/screenshots/ and zh; the English set goes to docs/screenshots/en/)
# Each is half the design frame (320 x 568) to keep the repository small.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$here/docs/screenshots}"
lang="${3:-zh}"
# The desktop advert's close button, in the language of the run (the strings tables' message.advert.close).
close="$(sed -n 's/^message\.advert\.close,//p' "$here/content/strings/$lang.csv")"
game="$build/desktop/jarbloom"
work="$(mktemp -d /tmp/jarbloom-screenshots-XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
run() {  # SAVE_DIR SCRIPT_TEXT
  printf '%s\n' "$2" >"$work/script"
  "$game" --headless --lang "$lang" --size 320x568 --clock 1768467600 --seed 3 --save-dir "$1" --script "$work/script"
}

# A new player's first screen: the story, its text half typed.
mkdir -p "$work/new"
run "$work/new" "wait 6
expect-picture skip.png
screenshot $out/story.png"

# The busiest room: forty grown girls; a girl's popup; the town; the workshop.
"$here/scripts/busy-room-save.sh" "$work/room" "$build" >/dev/null
run "$work/room" "tap-text $close
wait 1
zoom 160 300 1.6
wait 0.5
screenshot $out/room.png
tap 190 290
wait 1
expect-picture close_yellow.png
screenshot $out/popup.png
tap-picture close_yellow.png
wait 1
tap-picture homemenu3.png
wait 3
expect-picture townfooter0.png
screenshot $out/town.png
tap-picture townfooter2.png
wait 2
tap-picture homemenu1.png
wait 1.5
expect-picture create.png
screenshot $out/workshop.png"

# The settings panel from the gear in the room's header, and its about page.
run "$work/room" "tap-text $close
wait 1
tap-picture settings.png
wait 1
expect-picture slider_knob.png
screenshot $out/settings.png
tap-picture button_wide.png
wait 0.6
expect-picture popupbg_settings.png
screenshot $out/about.png"
ls -l "$out"
