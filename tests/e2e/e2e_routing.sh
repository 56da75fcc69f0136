#!/usr/bin/env bash
# Routing around shapes in the real MyCADEditor on a fresh Xvfb display: eight process
# boxes in two rows of four, dragged out with the Flowchart bar, and connectors drawn from
# the first box of each row to the last, whose straight way would cross the two boxes
# between; they run around them. Then a box of the top row is dragged onto the connector
# between the rows: while the mouse holds it the preview shows the connector's new route,
# and after the release the connector runs around the box.
# usage: e2e_routing.sh path/to/MyCADEditor path/to/editor_check
set -euo pipefail
app=$1
check=$2
source "$(dirname "$0")/e2e_setup.sh"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
app=$1; check=$2; work=$3
source "$4"
open_editor routes.mycad
# The Flowchart bar's process button (the bar stands beside the palette).
process="60 47"
for y in 40 200; do
  for x in 40 180 320 460; do
    click $process
    drag $(at $x $y) $(at $((x + 40)) $((y + 20))) $(at $((x + 80)) $((y + 40)))
  done
done
# From the first box's right side to the last box's left side of each row, and from the
# first box of the top row down to the first of the bottom row.
for y in 60 220; do
  key c
  drag $(at 120 $y) $(at 200 $y) $(at 400 $y) $(at 460 $y)
  click $(at 600 500)
done
key c
drag $(at 80 80) $(at 80 140) $(at 80 200)
click $(at 600 500)
shot routed
# Nothing runs through the boxes between; the routes pass them above or below.
"$check" "$work/routed.png" light 220 60 light 360 60 light 220 220 light 360 220 dark 80 140
around() {
  "$check" "$work/$1.png" darkin $2 2>/dev/null || "$check" "$work/$1.png" darkin $3
}
for y in 60 220; do around routed "270 $((y - 50)) 310 $((y - 21))" "270 $((y + 21)) 310 $((y + 50))"; done
# The third box of the top row onto the connector between the rows.
press $(at 360 60)
moveto $(at 250 100)
moveto $(at 80 140)
sleep 0.5
shot dragging
release
click $(at 600 500)
shot moved
"$check" "$work/moved.png" light 80 140 light 360 60
around moved "20 125 39 155" "121 125 170 155"
DRIVE
chmod +x "$work/drive.sh"
timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/drive.sh" "$app" "$check" "$work" "$here/xdo.sh"
