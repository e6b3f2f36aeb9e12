// Writes the shipped balancing tables into a folder (normally assets/Datas):
//   make_tables assets/Datas
// The output is the same byte for byte on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/shipped_tables.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_tables OUTDIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const tools::TableFile& table : tools::makeShippedTables()) {
        const std::filesystem::path file = out / table.name;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            std::cerr << "make_tables: cannot create " << file.parent_path() << ": " << ec.message() << "\n";
            return 1;
        }
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << table.text;
        stream.close();
        if (!stream) {
            std::cerr << "make_tables: cannot write " << file << "\n";
            return 1;
        }
        std::cout << "wrote " << file.string() << "\n";
    }
    return 0;
}
