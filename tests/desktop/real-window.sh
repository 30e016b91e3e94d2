#!/usr/bin/env bash
# The desktop game in a real window on a virtual X server, played with real X mouse and key events:
# the story skipped, the launch advert closed with Escape, the shop opened and left by its close
# button. After each step the window's pixels, read back through the X server, must show that
# screen (the nearest of the headless runner's pictures of every screen). The session is recorded
# with --record and replayed headless on a copy of the save it started from: both saves must end
# the same. M mutes, and the mute and the window's place are there at the next launch; a window
# made wider than the game keeps the game's shape between black bars, and clicks still land.
#
# Usage: real-window.sh BUILD_DIR. Exits 77 (skipped) where no X server can be started.
set -uo pipefail
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$build/desktop/jarbloom"
tool="$build/tools/jarbloom-tool"
pixels=(/usr/bin/python3 "$here/window_pixels.py")

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
for program in Xvfb xdotool xwd; do
  command -v "$program" >/dev/null || skip "$program is not installed (scripts/packages.txt lists it)"
done
/usr/bin/python3 -c 'import PIL' 2>/dev/null || skip "Debian's python3-pil is not installed"

work="$(mktemp -d /tmp/jarbloom-window-XXXXXX)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number of its own, told by the server once it listens.
Xvfb -displayfd 3 -screen 0 1280x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy

# A player past the room's tutorials who has not read the story yet.
save="$work/save"
mkdir -p "$save"
for key in tutorial2 tutorial3 tutorial4 tutorial5 tutorial6; do
  "$tool" save set "$save" "$key" bool true >/dev/null || fail "cannot prepare the save"
done
cp -r "$save" "$work/replay-save"
cp -r "$save" "$work/reference-save"

# Design points (320 x 568, origin bottom left) of the story's skip button, the advert's close
# button, the room's shop button, the can opener's buy button and its quantity popup's confirm
# button, and the shop's close button; the headless run checks each is what it should be before
# the window is played with them, and buys the same can opener.
cat >"$work/reference.script" <<'EOF'
wait 3
expect-picture skip.png
screenshot REF/story.png
tap 270 536
wait 4.5
expect-text 关闭
screenshot REF/advert.png
tap 274 540
wait 1
expect-picture homemenu2.png
screenshot REF/room.png
tap 200 78
wait 1.5
expect-picture text_shop.png
expect-picture close_yellow.png
screenshot REF/shop.png
tap 267 415
wait 1
expect-text 1个
tap 240 274
wait 1
EOF
sed -i "s|REF/|$work/|" "$work/reference.script"
"$game" --headless --seed 7 --save-dir "$work/reference-save" --script "$work/reference.script" >"$work/reference.log" 2>&1 ||
  fail "the headless pictures of each screen: $(cat "$work/reference.log")"
refs=(story="$work/story.png" advert="$work/advert.png" room="$work/room.png" shop="$work/shop.png")

"$game" --save-dir "$save" --record "$work/session.script" --seed 7 >"$work/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^jarbloom$' 2>/dev/null | head -1)"
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window opened: $(cat "$work/game.log")"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled jarbloom"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT

# Ends the game as a desktop's session manager does (SIGTERM): it must save and exit 0.
stop_game() {  # LOG
  kill -TERM "$game_pid"
  wait "$game_pid"
  local code=$?
  game_pid=""
  [ "$code" = 0 ] || fail "the game ended with $code: $(cat "$work/$1")"
}

click() {  # design x, design y
  local px py
  px=$(/usr/bin/python3 -c "print(round($X + $1 / 320 * $WIDTH))")
  py=$(/usr/bin/python3 -c "print(round($Y + (568 - $2) / 568 * $HEIGHT))")
  xdotool mousemove "$px" "$py" click 1
}
# Waits (up to 20 s) until the window shows `screen`.
shows() {
  local screen="$1" seen=""
  for _ in $(seq 40); do
    xwd -root -silent >"$work/root.xwd" || fail "xwd cannot read the screen"
    seen="$("${pixels[@]}" which "$work/root.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" "${refs[@]}")"
    # Nearest, and near: a fade to black is nearer the dark advert than the room, but not near.
    if [ "${seen%% *}" = "$screen" ] && /usr/bin/python3 -c "import sys; sys.exit(0 if float('${seen#* }'.split()[0].split(':')[1]) < 12 else 1)"; then
      echo "on screen: $seen"
      return 0
    fi
    sleep 0.5
  done
  "${pixels[@]}" crop "$work/root.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" "$work/seen.png"
  fail "the window does not show the $screen (nearest: $seen)"
}

# Waits (up to 10 s) until the desktop settings file holds `pattern`.
settings_say() {
  local pattern="$1"
  for _ in $(seq 20); do
    grep -q "$pattern" "$save/desktop.json" 2>/dev/null && return 0
    sleep 0.5
  done
  fail "$2: $(cat "$save/desktop.json")"
}

shows story
sleep 2.5  # the story's picture stands alone before its text, as in the headless run
click 270 536
shows advert
# Escape closes the advert as its close button does.
xdotool key Escape
shows room
# Escape with no dialog open does nothing.
xdotool key Escape
sleep 0.5
shows room
click 200 78
shows shop
xdotool key m
click 267 415
sleep 1
click 240 274
sleep 1
click 293 541
shows room
sleep 0.5

# A stop as a desktop's session manager sends it: the game saves and ends by itself.
stop_game game.log

grep -q '"muted": true' "$save/desktop.json" || fail "M did not mute: $(cat "$save/desktop.json")"
grep -q '"window"' "$save/desktop.json" || fail "the window's place was not kept: $(cat "$save/desktop.json")"

# The recorded session, replayed headless from the same save, the same clock and seed.
clock="$(sed -n 's/.*--clock \([0-9]*\).*/\1/p' "$work/session.script" | head -1)"
[ -n "$clock" ] || fail "the recording does not say its clock: $(head -3 "$work/session.script")"
grep -q '^down ' "$work/session.script" || fail "the recording has no touch: $(cat "$work/session.script")"
"$game" --headless --clock "$clock" --seed 7 --save-dir "$work/replay-save" --script "$work/session.script" \
  >"$work/replay.log" 2>&1 || fail "the replay failed: $(cat "$work/replay.log")"
"$tool" save dump "$save" >"$work/played.txt"
"$tool" save dump "$work/replay-save" >"$work/replayed.txt"
diff "$work/played.txt" "$work/replayed.txt" >"$work/save.diff" ||
  fail "the replay's save differs from the session's: $(cat "$work/save.diff")"
# The can opener bought in the window, as the headless run bought it.
for key in AmountMoney amountItem1; do
  played="$("$tool" save get "$save" "$key")"
  headless="$("$tool" save get "$work/reference-save" "$key")"
  [ "$played" = "$headless" ] || fail "$key is $played after the window's session, $headless after the headless run"
done
"$tool" save get "$save" endstory | grep -qx true || fail "the story was not left as read"

# The next launch: muted, and where the window was left (moved now to a place of our own).
cat >"$save/desktop.json" <<'EOF'
{ "muted": true, "fullscreen": false, "window": { "x": 100, "y": 60, "width": 450, "height": 799 } }
EOF
"$game" --save-dir "$save" >"$work/game2.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^jarbloom$' 2>/dev/null | head -1)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window at the second launch: $(cat "$work/game2.log")"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "100,60,450,799" ] || fail "the window opened at $X,$Y ${WIDTH}x$HEIGHT, not where it was left"
# The room comes back (no story this time) in the smaller window too.
xdotool key Escape  # the launch advert
shows room
# A window of another shape, wider than the game: the game keeps its shape in the middle, as high
# as the window, with black bars beside it; a click on the picture's button is that button.
resize_window() {  # WIDTH HEIGHT; X Y WIDTH HEIGHT are then the window's geometry
  xdotool windowsize "$window" "$1" "$2"
  for _ in $(seq 20); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH,$HEIGHT" = "$1,$2" ] && break
    sleep 0.25
  done
  [ "$WIDTH,$HEIGHT" = "$1,$2" ] || fail "the window was not resized to $1x$2 (it is ${WIDTH}x$HEIGHT)"
  sleep 1
}
resize_window 700 799
window_x=$X window_w=$WIDTH
WIDTH=$(/usr/bin/python3 -c "print(round(320 * min($window_w / 320, $HEIGHT / 568)))")
X=$((window_x + (window_w - WIDTH) / 2))
shows room
xwd -root -silent >"$work/root.xwd" || fail "xwd cannot read the screen"
"${pixels[@]}" crop "$work/root.xwd" "$window_x" "$Y" "$((X - window_x))" "$HEIGHT" "$work/bar-left.png"
"${pixels[@]}" crop "$work/root.xwd" "$((X + WIDTH))" "$Y" "$((window_x + window_w - X - WIDTH))" "$HEIGHT" "$work/bar-right.png"
for bar in left right; do
  /usr/bin/python3 -c "from PIL import Image; import sys; sys.exit(0 if max(Image.open('$work/bar-$bar.png').convert('L').getextrema()) < 16 else 1)" ||
    fail "the $bar bar beside the game is not black"
done
click 200 78
shows shop
click 293 541
shows room
resize_window 450 799
# Full screen and back (F11, then Alt+Enter): the window's place is the one from before. (With no
# window manager, the X server leaves the window's size alone; only what the game keeps is checked.)
xdotool key F11
settings_say '"fullscreen": true' "F11 did not go full screen"
xdotool key alt+Return
settings_say '"fullscreen": false' "Alt+Enter did not leave full screen"
stop_game game2.log
grep -q '"muted": true' "$save/desktop.json" || fail "the mute was lost: $(cat "$save/desktop.json")"
grep -q '"fullscreen": false' "$save/desktop.json" || fail "Alt+Enter did not leave full screen: $(cat "$save/desktop.json")"
tr -d ' \n' <"$save/desktop.json" | grep -q '"window":{"height":799,"width":450,"x":100,"y":60}' ||
  fail "the window's place was not kept through full screen: $(cat "$save/desktop.json")"
echo "the real window: every screen shown, the recorded session replayed to the same save"
