#!/usr/bin/env bash
# Installs what the build needs (Debian), then builds and runs the whole test suite
# twice: a normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build.
# Last, each fuzz target runs for a few seconds over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
install_missing_packages

jobs=$(nproc)
status=0
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600) || status=1
}

echo "== normal build =="
run_suite build/normal -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (ASan + UBSan) =="
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DMYCAD_SANITIZE=ON

echo "== fuzz smoke (libFuzzer, ASan + UBSan) =="
run_fuzz_smoke() {
  local dir=build/fuzz
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMYCAD_FUZZ=ON \
    -DMYCAD_BUILD_TESTS=OFF || return 1
  cmake --build "$dir" -j "$jobs" --target shape_record_fuzzer bmp_fuzzer document_fuzzer mycad_fuzz_seeds || return 1
  # Fresh seeds reach the shape classes registered since the corpus was committed.
  rm -rf "$dir/seeds" && mkdir -p "$dir/findings"
  "$dir/fuzz/mycad_fuzz_seeds" "$dir/seeds" || return 1
  for target in shape_record bmp document; do
    "$dir/fuzz/${target}_fuzzer" -max_total_time=10 -malloc_limit_mb=512 -artifact_prefix="$dir/findings/$target-" \
      "$dir/seeds/$target" "fuzz/corpus/$target" || status=1
  done
}
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" run_fuzz_smoke || status=1

exit $status
