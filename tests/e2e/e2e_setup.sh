# The common start of the end-to-end scripts; source it after reading the arguments. It
# makes the run's own work folder (removed at the end, its pictures first copied to
# $MYCAD_E2E_KEEP when that is set), keeps the program's settings and recovery copies inside
# it, and gives the sanitizers their leak suppressions: work and here (this folder).
work=$(mktemp -d)
trap '[ -n "${MYCAD_E2E_KEEP:-}" ] && cp "$work"/*.png "$MYCAD_E2E_KEEP"/ 2>/dev/null; rm -rf "$work"' EXIT
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
