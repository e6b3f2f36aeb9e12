// Renders every sound effect and music loop of the game into a folder, from scratch and
// the same way every time (run by the build into <build>/audio).
//
//   synth --out build/audio                 # everything
//   synth --out /tmp/a --only sfx/ui_click  # one clip, to listen to
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/synth/catalog.h"
#include "tools/synth/wav_file.h"

// Picks the clips, then lets several threads render them from one shared queue, each clip to its
// own WAV file. Bad usage found here exits with 2, a failed clip with 1.
int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> only;
    bool list = false;
    // hardware_concurrency may return 0 when the count is unknown, and at least one job is needed.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    CLI::App cli{"Renders the game's sound effects and music as WAV files."};
    cli.add_option("--out", out, "folder to write into (sfx/, level/ and music/ below it)");
    cli.add_option("--only", only, "render only these clips, e.g. sfx/ui_click");
    cli.add_option("--jobs", jobs, "clips rendered at once")->check(CLI::Range(1u, 64u));
    cli.add_flag("--list", list, "print the clip names and stop");
    CLI11_PARSE(cli, argc, argv);

    const auto& recipes = synth::catalog();
    if (list) {
        for (const auto& r : recipes) std::puts(r.name.c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "synth: --out is required\n");
        return 2;
    }
    std::vector<const synth::ClipRecipe*> work;
    for (const auto& r : recipes) {
        if (only.empty() || std::find(only.begin(), only.end(), r.name) != only.end()) work.push_back(&r);
    }
    // One unknown name stops the run before anything is rendered, even if the other names match.
    for (const std::string& name : only) {
        if (std::none_of(recipes.begin(), recipes.end(), [&](const auto& r) { return r.name == name; })) {
            std::fprintf(stderr, "synth: there is no clip called \"%s\" (see --list)\n", name.c_str());
            return 2;
        }
    }

    // The longest first, so the music does not queue behind the effects.
    std::stable_sort(work.begin(), work.end(), [](const auto* a, const auto* b) {
        // True sorts above false, so music comes first; the stable sort keeps catalogue order
        // within both groups.
        return (a->kind == synth::ClipKind::Music) > (b->kind == synth::ClipKind::Music);
    });
    std::atomic<size_t> next{0};
    std::atomic<size_t> written{0};
    std::mutex failures;
    std::vector<std::string> errors;
    auto worker = [&] {
        // Each next++ claims one index atomically, so no two workers render the same clip. A
        // worker ends when its index is past the list.
        for (size_t i = next++; i < work.size(); i = next++) {
            const synth::ClipRecipe& recipe = *work[i];
            // An exception leaving a thread would end the whole program. Caught here, it costs one
            // clip and the worker goes on.
            try {
                const std::string bytes = synth::encodeWav(synth::render(recipe));
                if (synth::writeIfChanged(std::filesystem::path(out) / (recipe.name + ".wav"), bytes)) ++written;
            } catch (const std::exception& e) {
                std::lock_guard lock(failures);
                errors.push_back(recipe.name + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> threads;
    // Counting starts at 1 because the main thread works too: 8 jobs and 3 clips start 2 extra
    // threads.
    for (unsigned j = 1; j < std::min<size_t>(jobs, work.size()); ++j) threads.emplace_back(worker);
    worker();
    // After the joins no worker can touch the captured locals, so errors is read below without the
    // lock.
    for (auto& t : threads) t.join();

    for (const std::string& e : errors) std::fprintf(stderr, "synth: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    std::printf("synth: %zu clips in %s (%zu rewritten)\n", work.size(), out.c_str(), written.load());
    return 0;
}
