#!/usr/bin/env bash
# Drives the real MyCADEditor on a fresh Xvfb display with real keys and mouse: R and two
# rectangles, C and a connector between their side connection points, Ctrl+Z and Ctrl+Y,
# a second, loose connector across the first, then one rectangle moved with the mouse and
# Ctrl+S. Pictures of the window show the connector, its undoing and redoing, the line jump
# where the two cross, then the connector following; the mycad tool reads the file.
# usage: e2e_editor.sh path/to/MyCADEditor path/to/editor_check path/to/mycad
set -euo pipefail
app=$1
check=$2
tool=$3
source "$(dirname "$0")/e2e_setup.sh"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
app=$1; check=$2; work=$3
source "$4"
open_editor diagram.mycad

key r
click $(at 40 40); moveto $(at 90 80); click $(at 140 120)
key r
click $(at 240 40); moveto $(at 290 80); click $(at 340 120)
key c
drag $(at 140 80) $(at 170 80) $(at 210 80) $(at 240 80)
click $(at 420 300)   # on the empty page: nothing selected, no handles over the lines
shot connected
"$check" "$work/connected.png" dark 90 40 dark 290 120 dark 160 80 dark 190 80 dark 220 80
key ctrl+z
shot undone
"$check" "$work/undone.png" dark 90 40 dark 290 120 light 160 80 light 190 80 light 220 80
key ctrl+y
click $(at 420 300)   # the restored connector comes back selected
shot redone
"$check" "$work/redone.png" dark 90 40 dark 290 120 dark 160 80 dark 190 80 dark 220 80

# A loose connector straight down across the first one: the first one's run at y = 80 leaves
# a gap of 16 pixels at x = 190 under a half circle of radius 8 (the jump at zoom 1).
key c
drag $(at 190 30) $(at 190 60) $(at 190 100) $(at 190 130)
click $(at 420 300)
shot crossed
"$check" "$work/crossed.png" dark 190 40 dark 190 120 dark 170 80 dark 210 80 \
  light 186 80 light 194 80 dark 186 73 dark 194 73 light 180 73 light 200 73

drag $(at 290 100) $(at 290 120) $(at 290 140) $(at 290 160)
click $(at 420 320)
# Only what the move changed is repainted; the jump over the loose connector stays. The
# editor routes around shapes: the connector runs on to the moved box's margin (10 units)
# and turns down there.
shot moved
"$check" "$work/moved.png" dark 290 100 dark 290 180 light 290 40 \
  dark 144 80 dark 236 140 dark 220 80 dark 230 110 light 160 140 \
  light 186 80 light 194 80 dark 186 73 dark 194 73
key ctrl+s
for _ in $(seq 50); do [ -s "$work/diagram.mycad" ] && break; sleep 0.2; done
DRIVE
chmod +x "$work/drive.sh"
timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/drive.sh" "$app" "$check" "$work" "$here/xdo.sh"

# The saved drawing: two rectangles, one connector attached at both ends and a loose one.
info=$("$tool" info "$work/diagram.mycad")
echo "$info"
grep -q "TMyRectangle: 2" <<<"$info"
grep -q "TMyLinkLine: 2" <<<"$info"
grep -q "Connectors: 1 attached at both ends, 0 at one end, 1 free" <<<"$info"
