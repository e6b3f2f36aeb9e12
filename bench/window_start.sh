#!/usr/bin/env bash
# The windowed game's start per renderer: the wall time from launch to the lobby's first
# frame on screen (the second frame shown; the first is the start-up scene's black one),
# median of 7 starts, and the peak resident memory over 10 seconds in the lobby.
#   bench/window_start.sh [GAME]      # needs a display: under Xvfb, `xvfb-run -s "-screen 0 1280x1600x24" ...`
# Renderers: "default" is what the game picks itself, "software" SDL's software renderer
# on a plain memory framebuffer, "opengl" SDL's GL renderer. A temporary data and cache
# folder is used; the first of the seven starts finds the picture cache empty.
set -euo pipefail
GAME=$(realpath "${1:-build/game}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Prints the wall clock as each of the first frames is shown.
cat > "$tmp/present_clock.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>
static int shown;
void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    if (shown < 2) {
        struct timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        fprintf(stderr, "present %d at %lld\n", ++shown, (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    }
}
C
cc -shared -fPIC -O2 -o "$tmp/present_clock.so" "$tmp/present_clock.c" -ldl
export XDG_CACHE_HOME="$tmp/cache" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
run() { # renderer, extra arguments...
    local renderer=$1
    shift
    case $renderer in
    default) "$@" ;;
    software) SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$@" ;;
    *) SDL_RENDER_DRIVER=$renderer "$@" ;;
    esac
}
"$GAME" --headless --data-dir "$tmp/data" --frames 1 >/dev/null 2>&1 # the save exists, as on any later start
for renderer in default software opengl; do
    times=()
    rm -rf "$tmp/cache"
    for _ in 1 2 3 4 5 6 7; do
        start=$(date +%s%N)
        shown=$(run "$renderer" env LD_PRELOAD="$tmp/present_clock.so" "$GAME" --data-dir "$tmp/data" --frames 3 2>&1 >/dev/null |
            awk '/^present 2 at/ {print $4}')
        times+=($(((shown - start) / 1000000)))
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p)
    run "$renderer" /usr/bin/time -v -o "$tmp/time.txt" "$GAME" --data-dir "$tmp/data" --frames 600 >/dev/null 2>&1
    rss=$(awk '/Maximum resident/ {print $6}' "$tmp/time.txt")
    echo "$renderer: launch to the lobby's first frame ${median} ms (starts: ${times[*]}); peak RSS $((rss / 1024)) MB"
done
