#!/usr/bin/env bash
# A whole editing session in the real MyCADEditor on a fresh Xvfb display, with real keys
# and mouse: a second layer, four boxes drawn by dragging, a diamond, four connectors, a
# text box with words typed into it, a connector's colour and arrow changed in the property
# panel, and the layer deleted. The drawing is saved after every step; undoing
# every step gives back, file by file, each saved drawing in turn, and redoing them all
# gives them back again. Pictures of the window are checked along the way.
# usage: e2e_session.sh path/to/MyCADEditor path/to/editor_check path/to/mycad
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
open_editor session.mycad
# Window positions of the panels' controls at the window's fixed size of 1180 x 860.
line_colour="878 273"; arrow="1010 576"; add_layer="858 817"; delete_layer="1110 817"
steps=0
# Saves the drawing as the state after the steps made so far.
save() {
  rm -f "$work/session.mycad"
  xdotool windowfocus --sync "$win"   # a closed dialog takes the focus with it
  key ctrl+s
  for _ in $(seq 50); do [ -s "$work/session.mycad" ] && break; sleep 0.2; done
  [ -s "$work/session.mycad" ] || shot "unsaved-$1"
  cp "$work/session.mycad" "$work/$1"
}
step() { steps=$((steps + 1)); save "step$steps.mycad"; }
# A dialog of the program, found by its title, clicked at a point of its own.
dialog_click() {
  local d
  d=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1)
  xdotool mousemove --window "$d" "$2" "$3"; sleep 0.2; xdotool click 1; sleep 0.4
}

click $add_layer   # the new layer takes the shapes
save step0.mycad
key r; drag $(at 40 40) $(at 90 70) $(at 140 100); step
key r; drag $(at 240 40) $(at 290 70) $(at 340 100); step
key r; drag $(at 240 200) $(at 290 230) $(at 340 260); step
key r; drag $(at 40 200) $(at 90 230) $(at 140 260); step
key g
for p in "480 60" "540 110" "480 160" "420 110"; do click $(at $p); done
click $(at 480 60); step
key c; drag $(at 140 70) $(at 190 70) $(at 240 70); step
key c; drag $(at 290 100) $(at 290 150) $(at 290 200); step
key c; drag $(at 240 230) $(at 190 230) $(at 140 230); step
key c; drag $(at 340 70) $(at 380 90) $(at 420 110); step
# The new text box opens its label editor over itself at once: Escape leaves it empty, F2
# opens the editor again and Enter keeps the words typed, each edit one undo step.
key t; drag $(at 40 300) $(at 120 320) $(at 200 340)
key Escape; step
key F2; xdotool type --delay 50 "Start"; sleep 0.3
key Return; step
click $(at 600 400)
shot drawn
"$check" "$work/drawn.png" dark 90 40 dark 290 100 dark 290 260 dark 40 230 dark 480 60 dark 420 110 \
  dark 190 70 dark 290 150 dark 190 230 darkin 360 60 400 120 darkin 40 300 200 340
# The first connector: red, with its head at the end.
click $(at 190 70)
click $line_colour
dialog_click 'Select Color' 60 110; dialog_click 'Select Color' 396 384; step
click $arrow; key Down Down Return; step
click $(at 600 400)
shot styled
"$check" "$work/styled.png" light 190 70 dark 90 40
click $delete_layer; key Return; step
shot deleted
"$check" "$work/deleted.png" light 90 40 light 290 100 light 480 60 light 190 230
echo "$steps" > "$work/steps"

for i in $(seq $((steps - 1)) -1 0); do key ctrl+z; save "undo$i.mycad"; done
shot undone
for i in $(seq 1 "$steps"); do key ctrl+y; save "redo$i.mycad"; done
shot redone
DRIVE
chmod +x "$work/drive.sh"
timeout 170 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/drive.sh" "$app" "$check" "$work" "$here/xdo.sh"

"$check" "$work/undone.png" light 90 40 light 290 100 light 480 60
steps=$(cat "$work/steps")
"$tool" info "$work/step$((steps - 1)).mycad" | tee "$work/info"
grep -q "TMyRectangle: 4" "$work/info"
grep -q "TMyPolygon: 1" "$work/info"
grep -q "TMyText: 1" "$work/info"
grep -q "Connectors: 4 attached at both ends, 0 at one end, 0 free" "$work/info"
failed=0
for i in $(seq 0 $((steps - 1))); do
  cmp -s "$work/step$i.mycad" "$work/undo$i.mycad" || { echo "undo to step $i differs from the saved drawing"; failed=1; }
done
for i in $(seq 1 "$steps"); do
  cmp -s "$work/step$i.mycad" "$work/redo$i.mycad" || { echo "redo to step $i differs from the saved drawing"; failed=1; }
done
exit $failed
