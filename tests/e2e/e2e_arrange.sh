#!/usr/bin/env bash
# Arranging and moving around in the real MyCADEditor on a fresh Xvfb display, with real keys
# and mouse: three boxes drawn at different heights, Ctrl+A and Arrange > Align > Align Top
# from the keyboard, then the view scrolled with Space+drag and with a middle-button drag,
# and a right click on a box whose menu's Delete removes it. Pictures show every step; the
# mycad tool reads the saved drawing after each part.
# usage: e2e_arrange.sh path/to/MyCADEditor path/to/editor_check path/to/mycad
set -euo pipefail
app=$1
check=$2
tool=$3
source "$(dirname "$0")/e2e_setup.sh"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
app=$1; check=$2; work=$3; tool=$4
source "$5"
open_editor boxes.mycad
saved() {
  rm -f "$work/boxes.mycad"
  key ctrl+s
  for _ in $(seq 50); do [ -s "$work/boxes.mycad" ] && break; sleep 0.2; done
  "$tool" info "$work/boxes.mycad" --json > "$work/$1.json"
}

for box in "40 40 120 80" "160 100 240 140" "280 160 360 200"; do
  read -r L T R B <<<"$box"
  key r
  click $(at "$L" "$T"); moveto $(at $(((L + R) / 2)) $(((T + B) / 2))); click $(at "$R" "$B")
done
click $(at 500 400)
shot drawn
"$check" "$work/drawn.png" dark 80 40 dark 200 100 dark 320 160 light 200 40 light 320 40

key ctrl+a
key alt+a
key a
key t
click $(at 500 400)
shot aligned
"$check" "$work/aligned.png" dark 80 40 dark 200 40 dark 320 40 dark 200 80 dark 320 80 light 200 140 light 320 200
saved aligned

# Space held and the left button: the page follows the mouse 30 pixels up. The boxes are
# where they were on the page, so on the screen 30 pixels higher.
xdotool keydown space; sleep 0.3
drag $(at 450 500) $(at 450 485) $(at 450 470)
xdotool keyup space; sleep 0.3
shot space_dragged
"$check" "$work/space_dragged.png" at "$OX" $((OY - 30)) dark 80 40 dark 200 40 dark 320 80 light 200 140
# The middle button: 20 pixels back down.
xdotool mousemove --window "$win" $(at 450 470); sleep 0.2
xdotool mousedown 2; sleep 0.2
moveto $(at 450 480); moveto $(at 450 490)
xdotool mouseup 2; sleep 0.4
shot middle_dragged
"$check" "$work/middle_dragged.png" at "$OX" $((OY - 10)) dark 80 40 dark 200 40 dark 320 80 light 200 140
saved panned

# A right click on the middle box; D is Delete in its menu.
xdotool mousemove --window "$win" $(at 200 $((60 - 10))); sleep 0.2
xdotool click 3; sleep 0.6
import -window root "$work/context_menu.png"
key d
click $(at 500 400)
shot deleted
"$check" "$work/deleted.png" at "$OX" $((OY - 10)) dark 80 40 light 200 40 light 200 80 dark 320 40
saved deleted
DRIVE
chmod +x "$work/drive.sh"
timeout 200 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/drive.sh" "$app" "$check" "$work" "$tool" "$here/xdo.sh"

python3 - "$work" <<'PY'
import json, sys
def info(name):
    return json.load(open(f"{sys.argv[1]}/{name}.json"))
# Three boxes 40 high whose bounds end 40 below the top: every top is at 40.
aligned = info("aligned")
assert aligned["classes"] == {"TMyRectangle": 3}, aligned["classes"]
assert aligned["bounds"] == {"min_x": 40, "min_y": 40, "max_x": 360, "max_y": 80}, aligned["bounds"]
# Scrolling moved no shape.
assert info("panned")["bounds"] == aligned["bounds"], info("panned")["bounds"]
deleted = info("deleted")
assert deleted["classes"] == {"TMyRectangle": 2}, deleted["classes"]
assert deleted["bounds"] == aligned["bounds"], deleted["bounds"]
PY
echo "arrange, pan and context menu ok"
