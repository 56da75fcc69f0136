#!/usr/bin/env bash
# Starts the real Project1 on a fresh Xvfb display, lets it photograph its own window
# once it is shown, and checks the pixels of the picture.
# usage: e2e_screenshot.sh path/to/Project1 path/to/mycad_e2e_check
set -euo pipefail
app=$1
check=$2
source "$(dirname "$0")/e2e_setup.sh"

MYCAD_SCREENSHOT="$work/Project1.png" QT_QPA_PLATFORM=xcb \
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$app"
"$check" "$work/Project1.png"
if [ -n "${MYCAD_E2E_KEEP:-}" ]; then cp "$work/Project1.png" "$MYCAD_E2E_KEEP"; fi
