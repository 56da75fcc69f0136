#!/usr/bin/env bash
# Starts the real Project1 on a fresh Xvfb display, lets it photograph its own window
# once it is shown, and checks the pixels of the picture.
# usage: e2e_screenshot.sh path/to/Project1 path/to/mycad_e2e_check
set -euo pipefail
app=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's settings and recovery copies stay inside this run.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
here=$(cd "$(dirname "$0")" && pwd)
# Used only when the program is built with the sanitizers.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"

MYCAD_SCREENSHOT="$work/Project1.png" QT_QPA_PLATFORM=xcb \
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$app"
"$check" "$work/Project1.png"
if [ -n "${MYCAD_E2E_KEEP:-}" ]; then cp "$work/Project1.png" "$MYCAD_E2E_KEEP"; fi
