#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them for a number of seconds, gently:
#   tools/fuzz.sh project_file_fuzz|calculate_fuzz|study_file_fuzz|part_files_fuzz SECONDS [libFuzzer options...]
# The seed corpus of the project targets is tests/fuzz/corpus (tests/fuzz/make_corpus.py writes
# it), of the study-file reader tests/fuzz/corpus_studie, of the part folders
# tests/fuzz/corpus_delen (tests/fuzz/make_part_corpus.py); what the fuzzer
# learns goes to build/fuzz/corpus/TARGET, what it finds to build/fuzz/findings. Keep a finding,
# once mended, in tests/fuzz/findings/TARGET/: ./test.sh replays it and the corpus from then on.
# Timeouts are generous: the machine may be shared.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:?doel: project_file_fuzz, calculate_fuzz, study_file_fuzz of part_files_fuzz}"
seconds="${2:?aantal seconden}"
shift 2
seeds=corpus
case "$target" in
  project_file_fuzz) per_input=60; max_len=65536 ;;
  calculate_fuzz) per_input=120; max_len=4096 ;;
  study_file_fuzz) per_input=60; max_len=16384; seeds=corpus_studie ;;
  part_files_fuzz) per_input=60; max_len=65536; seeds=corpus_delen ;;
  *) echo "Onbekend doel: $target" >&2; exit 64 ;;
esac
# clang 14 with libFuzzer, next to what every build needs.
"$here/tools/install-deps.sh" clang libclang-rt-14-dev
build="$here/build/fuzz"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARVELIX_FUZZ=ON -DQUARVELIX_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 --target "$target"
work="$build/corpus/$target"
mkdir -p "$work" "$build/findings"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen QUARVELIX_NO_OPEN=1
exec nice -n 19 "$build/bin/$target" "$work" "$here/tests/fuzz/$seeds" \
  -max_total_time="$seconds" -timeout="$per_input" -max_len="$max_len" \
  -artifact_prefix="$build/findings/$target-" -print_final_stats=1 "$@"
