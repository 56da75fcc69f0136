#!/usr/bin/env bash
# Drives the real Project1 on a fresh Xvfb display with real mouse input: "Draw Ractange",
# two presses inside the control, then a drag of the new rectangle. After each step a
# screenshot of the window is checked for the rectangle, its eight handles and its place.
# usage: e2e_mouse.sh path/to/Project1 path/to/mycad_e2e_check
set -euo pipefail
app=$1
check=$2
source "$(dirname "$0")/e2e_setup.sh"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
app=$1; check=$2; work=$3
source "$4"
QT_QPA_PLATFORM=xcb "$app" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
sleep 1
# Positions are in the window's client area; the control's top-left is at (176, 112).

click 472 76                     # "Draw Ractange"
click $((176 + 40)) $((112 + 40))  # first corner at control (40, 40)
moveto $((176 + 100)) $((112 + 90))
click $((176 + 140)) $((112 + 120))  # opposite corner at control (140, 120)
moveto $((176 + 250)) $((112 + 180)) # park the mouse away from the shape
shot drawn
"$check" "$work/drawn.png" rect 40 40 140 120

press $((176 + 90)) $((112 + 80))    # grab the rectangle and drag it by (40, 20)
for step in 1 2 3 4; do moveto $((176 + 90 + step * 10)) $((112 + 80 + step * 5)); done
release
moveto $((176 + 250)) $((112 + 190))
shot moved
"$check" "$work/moved.png" rect 80 60 180 140
DRIVE
chmod +x "$work/drive.sh"
timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/drive.sh" "$app" "$check" "$work" "$here/xdo.sh"
if [ -n "${MYCAD_E2E_KEEP:-}" ]; then cp "$work"/*.png "$MYCAD_E2E_KEEP"/; fi
