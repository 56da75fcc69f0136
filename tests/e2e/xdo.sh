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
