#!/usr/bin/env bash
# A flowchart in the real MyCADEditor on a fresh Xvfb display, with real keys and mouse: a
# process box dragged out with the Flowchart bar, its words typed in place after a double
# click, a decision diamond, a connector between them with "yes" typed on it, then the box
# moved and the drawing saved. The mycad tool reads both labels and the attached connector
# back from the file. With a screen scale (QT_SCALE_FACTOR) the same flowchart is drawn on a
# screen as many times larger: every position scales, and the grid lines stay one pixel wide.
# usage: e2e_flowchart.sh path/to/MyCADEditor path/to/editor_check path/to/mycad [scale]
set -euo pipefail
app=$1
check=$2
tool=$3
scale=${4:-1}
source "$(dirname "$0")/e2e_setup.sh"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
app=$1; check=$2; work=$3; scale=$5
source "$4"
export QT_SCALE_FACTOR=$scale
# Screen pixels of the positions given at scale 1; words stay as they are.
scaled() { awk -v s="$scale" 'BEGIN { for (i = 1; i < ARGC; i++) printf "%s ", (ARGV[i] ~ /^-?[0-9]+$/ ? int(ARGV[i] * s + 0.5) : ARGV[i]); print "" }' "$@"; }
open_editor flow.mycad
at() { local p; read -r -a p < <(scaled "$1" "$2"); echo $((OX + p[0])) $((OY + p[1])); }
shotcheck() { local f=$1; shift; read -r -a args < <(scaled "$@"); "$check" "$work/$f.png" "${args[@]}"; }
dblclick() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.2; xdotool click --repeat 2 --delay 80 1; sleep 0.5; }
# Window positions of the Flowchart bar's first buttons (the bar stands beside the palette).
process=$(scaled 60 47); decision=$(scaled 60 79)
# Grid lines at 20, 60 and 100 pixels: on a screen of scale 1.5 an image stretched from
# scale 1 would make the first and the last two pixels wide.
shotcheck start thin 20 310 thin 60 310 thin 100 310

click $process
drag $(at 40 40) $(at 120 80) $(at 200 120)
dblclick $(at 120 100)
xdotool type --delay 50 "Check input"; sleep 0.3
key Return
click $decision
drag $(at 300 30) $(at 380 80) $(at 460 130)
# From the box's right side to the diamond's left corner, straight along y = 80.
key c
drag $(at 200 80) $(at 230 80) $(at 270 80) $(at 300 80)
click $(at 420 400)
dblclick $(at 250 80)
xdotool type --delay 50 "yes"; sleep 0.3
key Return
click $(at 420 400)
shot labelled
shotcheck labelled dark 40 80 dark 200 60 dark 380 30 dark 300 80 dark 220 80 dark 280 80 \
  darkin 90 70 150 95 darkin 238 70 262 92
# The words and the diamond's edges are drawn at the screen's own resolution.
if [ "$scale" = 1.5 ]; then shotcheck labelled finer 90 70 150 95 finer 300 30 380 80; fi
# The box goes down; the connector follows it.
drag $(at 60 50) $(at 60 100) $(at 60 150) $(at 60 200)
click $(at 420 400)
shot moved
shotcheck moved dark 40 240 light 40 80 dark 380 30 darkin 90 230 150 255
key ctrl+s
for _ in $(seq 50); do [ -s "$work/flow.mycad" ] && break; sleep 0.2; done
DRIVE
chmod +x "$work/drive.sh"
# The screen grows with the scale, so that the window has room for the same layout.
screen=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 1280 * s, 1024 * s }')
timeout 150 xvfb-run -a -s "-screen 0 ${screen}x24" "$work/drive.sh" "$app" "$check" "$work" "$here/xdo.sh" "$scale"

"$tool" info "$work/flow.mycad" --json > "$work/info.json"
python3 - "$work/info.json" <<'PY'
import json, sys
info = json.load(open(sys.argv[1]))
labels = {(l["class"], l["label"]) for l in info["labels"]}
assert labels == {("TMyFlowShape", "Check input"), ("TMyLinkLine", "yes")}, labels
assert info["classes"] == {"TMyFlowShape": 2, "TMyLinkLine": 1}, info["classes"]
assert info["connectors"] == {"both_ends_attached": 1, "one_end_attached": 0, "free": 0}, info["connectors"]
PY
