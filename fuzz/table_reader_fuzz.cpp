// libFuzzer target: any text read as a shipped table either reads or throws TableError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/data/game_data.h"
#include "game/data/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const game::TextTable table(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    for (size_t i = 0; i < table.rowCount(); ++i) {
        const game::TextTable::Row& row = table.row(i);
        // One column past the last is read too, so a row of three is asked for columns 0 to 3.
        // Each getter has its own try, so one refusal does not keep the others from running.
        for (size_t column = 0; column < row.columnCount() + 1; ++column) {
            try { row.integer(column, "integer"); } catch (const game::TableError&) {}
            try { row.number(column, "number"); } catch (const game::TableError&) {}
            try { row.integerList(column, "list"); } catch (const game::TableError&) {}
            try { row.integerListPair(column, "pair"); } catch (const game::TableError&) {}
        }
        try { game::GameData::readLevel(row, true); } catch (const game::TableError&) {}
    }
    // The index just past the last row must be refused with TableError or answered; with an empty
    // table this is row 0.
    try { table.row(table.rowCount()); } catch (const game::TableError&) {}
    return 0;
}
