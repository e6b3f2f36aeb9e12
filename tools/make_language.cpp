// Writes the shipped language table assets/Datas/LanguageData.txt from its readable source
// tools/language/strings.json. The same source always gives the same bytes.
//
//   make_language            rewrite the table
//   make_language --check    only report whether the table is up to date (exit 1 if not)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <unistd.h>

#include "game/data/language_source.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as empty text, the same as an empty file. With --check, a
// missing table therefore counts as different from any non-empty generated text instead of raising
// an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Beside the target, synced, then renamed over it: a crash never leaves half a table.
void writeFileAtomically(const fs::path& file, const std::string& text) {
    // The temporary file sits in the target's own folder because a rename can't cross file
    // systems.
    const fs::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + temp.string());
    size_t done = 0;
    while (done < text.size()) {
        // One write may take only part of the text, so the loop resumes at done. If 4096 of 10000
        // bytes are accepted, the next call starts at byte 4096 and asks for 5904.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + temp.string());
        }
        done += static_cast<size_t>(n);
    }
    // The result is kept so the descriptor is closed on both outcomes. A failed sync throws before
    // the rename, which leaves the previous table in place.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) throw std::runtime_error("cannot sync " + temp.string());
    fs::rename(temp, file);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path assets = MJ_SOURCE_ASSETS;
    // The default paths hang off the compiled-in assets folder: /x/assets gives
    // /x/tools/language/strings.json.
    fs::path source = assets.parent_path() / "tools" / "language" / "strings.json";
    fs::path out = assets / "Datas" / "LanguageData.txt";
    bool check = false;

    CLI::App app{"Writes the language table from its readable source."};
    app.add_option("--source", source, "the readable source (JSON)");
    app.add_option("--out", out, "the table to write");
    app.add_flag("--check", check, "compare only; exit 1 when the table differs from the source");
    CLI11_PARSE(app, argc, argv);

    try {
        const auto entries = game::LanguageSource::load(source);
        const std::string table = game::LanguageSource::tableText(entries);
        // The check builds the full table and compares it byte for byte, then returns before any
        // folder or file is created.
        if (check) {
            if (readFile(out) != table) {
                std::cerr << out.string() << " is out of date with " << source.string() << "; run make_language\n";
                return 1;
            }
            std::cout << out.string() << " is up to date (" << entries.size() << " keys)\n";
            return 0;
        }
        fs::create_directories(out.parent_path());
        writeFileAtomically(out, table);
        std::cout << "wrote " << out.string() << " (" << entries.size() << " keys)\n";
    } catch (const std::exception& e) {
        std::cerr << "make_language: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
