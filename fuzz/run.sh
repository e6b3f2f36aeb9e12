#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang (address and undefined-behaviour
# sanitisers) and runs each for a while on its seed corpus.
#   fuzz/run.sh [seconds per target, default 60] [build folder, default build/fuzz]
# Needs clang and libclang-rt-14-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
BUILD=${2:-build/fuzz}
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined"

# The game and engine libraries, instrumented for coverage but without libFuzzer's main.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_BENCH=OFF -DMJ_WERROR=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $SAN" > /dev/null
cmake --build "$BUILD" --target libgame.a libengine.a -j "$(nproc)"

# The libraries' own link line (sqlite, box2d, SDL...), taken from a tool that uses them.
LIBS=$(ninja -C "$BUILD" -t commands tools/make_tables | tail -1 | sed 's/.*-o tools\/make_tables //; s/ && :$//')

for target in table_reader cloud_text level_results track_map input_script; do
    clang++ -std=c++20 -O1 -g -fsanitize=fuzzer $SAN -I. \
        "fuzz/${target}_fuzz.cpp" -o "$BUILD/${target}_fuzz" $(cd "$BUILD" && for l in $LIBS; do
            case $l in /*|-*) echo "$l" ;; *) echo "$PWD/$l" ;; esac; done)
    corpus="$BUILD/corpus/$target"
    mkdir -p "$corpus"
    cp -n fuzz/corpus/$target/* "$corpus"/ 2>/dev/null || true
    if [ "$target" = table_reader ]; then cp -n assets/Datas/*.txt assets/Datas/Awheels/*.txt "$corpus"/; fi
    echo "== $target: $SECONDS_EACH s"
    "$BUILD/${target}_fuzz" -max_total_time="$SECONDS_EACH" -print_final_stats=1 "$corpus"
done
