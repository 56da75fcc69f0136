#!/usr/bin/env bash
# Autosave in the real MyCADEditor on a fresh Xvfb display: a box drawn with real keys and
# mouse, an autosave (every 2 seconds here), the editor killed with SIGKILL, then a new start
# that offers the drawing back; Return restores it, Ctrl+S saves it to the drawing's own file,
# which the mycad tool reads. Until then the person's own file was never written.
# usage: e2e_autosave.sh path/to/MyCADEditor path/to/editor_check path/to/mycad
set -euo pipefail
app=$1
check=$2
tool=$3
source "$(dirname "$0")/e2e_setup.sh"
export MYCAD_AUTOSAVE_SECONDS=2
recovery="$work/data/MyCAD/MyCADEditor/recovery"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
app=$1; check=$2; work=$3; recovery=$4
source "$5"
open_editor plan.mycad
key r
click $(at 60 60); moveto $(at 120 100); click $(at 180 140)
click $(at 400 400)
shot drawn
"$check" "$work/drawn.png" dark 120 60 dark 120 140
for _ in $(seq 50); do ls "$recovery"/*.mycad >/dev/null 2>&1 && break; sleep 0.2; done
ls "$recovery"/*.mycad
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
[ ! -e "$work/plan.mycad" ] || { echo "the person's file was written"; exit 1; }
ls "$recovery"/*.mycad

# A new start, as after a crash: no file named, the question comes first.
QT_QPA_PLATFORM=xcb "$app" &
pid=$!
ask=$(timeout 60 xdotool search --sync --onlyvisible --name "^Restore Drawing\$" | head -n 1)
sleep 0.5
import -window root "$work/offered.png"
xdotool windowfocus --sync "$ask"
key Return
win=$(timeout 60 xdotool search --sync --onlyvisible --name "plan.mycad.* - MyCADEditor\$" | head -n 1)
sleep 1
xdotool windowfocus --sync "$win"
shot restored
"$check" "$work/restored.png" dark 120 60 dark 120 140 dark 60 100 dark 180 100
if ls "$recovery"/recovery-*-*.mycad 2>/dev/null | grep -v "recovery-$pid-"; then
  echo "the left recovery file is still there"; exit 1
fi
key ctrl+s
for _ in $(seq 50); do [ -s "$work/plan.mycad" ] && break; sleep 0.2; done
key ctrl+q
wait "$pid"
DRIVE
chmod +x "$work/drive.sh"
timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/drive.sh" "$app" "$check" "$work" "$recovery" "$here/xdo.sh"

"$tool" info "$work/plan.mycad" --json > "$work/info.json"
python3 - "$work/info.json" <<'PY'
import json, sys
info = json.load(open(sys.argv[1]))
assert info["classes"] == {"TMyRectangle": 1}, info["classes"]
assert info["bounds"] == {"min_x": 60, "min_y": 60, "max_x": 180, "max_y": 140}, info["bounds"]
PY
# A normal end leaves nothing to restore.
[ -z "$(ls -A "$recovery" 2>/dev/null)" ] || { ls -l "$recovery"; exit 1; }
echo "autosave and restore ok"
