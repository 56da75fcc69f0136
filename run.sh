#!/usr/bin/env bash
# Installs what the build needs (Debian), builds the release configuration and starts
# Project1, or with "editor" as the first argument MyCADEditor: on $DISPLAY when there is
# one; otherwise on a private Xvfb display, where the program saves a screenshot of its
# window once it is shown and then ends.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
install_missing_packages

program=Project1
dir=app
if [ "${1:-}" = editor ]; then
  program=MyCADEditor
  dir=editor
  shift
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMYCAD_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)" --target "$program"
app=build/release/$dir/$program

if [ -n "${DISPLAY:-}" ]; then
  exec "$app" "$@"
fi

shot=${MYCAD_SCREENSHOT:-$PWD/screenshots/$program.png}
mkdir -p "$(dirname "$shot")"
MYCAD_SCREENSHOT="$shot" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$app" "$@"
echo "No display: $program ran on Xvfb; screenshot of its window: $shot"
