# Real mouse input and window pictures for the end-to-end tests, on the X display in use.
# Source it, then set win to the window id; positions are in the window's client area.
click() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.3; }
press() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.2; }
moveto() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.1; }
release() { xdotool mouseup 1; sleep 0.4; }
# Presses at the first point, moves through the others and releases at the last.
drag() {
  press "$1" "$2"; shift 2
  while [ $# -gt 2 ]; do moveto "$1" "$2"; shift 2; done
  moveto "$1" "$2"; release
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
shot() { import -window "$win" "$work/$1.png"; }
# Starts the editor ($app) on $work/FILE and waits for its window: win, the control's
# top-left OX OY in it (read from the first picture, start.png) and at X Y, the window
# position of control point (X, Y). The editor is ended with the script.
open_editor() {
  QT_QPA_PLATFORM=xcb "$app" "$work/$1" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  win=$(timeout 60 xdotool search --sync --onlyvisible --name "$1.* - MyCADEditor\$" | head -n 1)
  sleep 1
  xdotool windowfocus --sync "$win"
  shot start
  read -r OX OY < <("$check" "$work/start.png" origin)
}
at() { echo $((OX + $1)) $((OY + $2)); }
