// One shipped configuration table: its text trimmed, a header line that is never read,
// then one record per line in tab-separated columns. Numbers are read strictly; anything
// missing or broken throws TableError naming the file, the line and the column.
//
//   TextTable table(text, "assets/Datas/BuffData.txt");
//   for (size_t i = 0; i < table.rowCount(); ++i) buff.id = table.row(i).integer(0, "id");
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/table_error.h"

namespace game {

class TextTable {
public:
    // One record line. Columns count from 0 as the table layouts do; messages show them
    // from 1, as editors do, together with the field's name.
    class Row {
    public:
        size_t columnCount() const { return columns_.size(); }
        int lineNumber() const { return lineNumber_; } // line in the file, from 1

        int integer(size_t column, std::string_view field) const;
        float number(size_t column, std::string_view field) const; // "." decimal point, finite
        std::vector<int> integerList(size_t column, std::string_view field) const; // "1,2,3"
        // Two comma lists joined by "-" ("0,1,2-3,4"); both must be there and non-empty.
        std::pair<std::vector<int>, std::vector<int>> integerListPair(size_t column, std::string_view field) const;

        [[noreturn]] void fail(size_t column, std::string_view field, const std::string& problem) const;

    private:
        friend class TextTable;
        Row(const TextTable& table, int lineNumber) : table_(&table), lineNumber_(lineNumber) {}
        std::string_view cell(size_t column, std::string_view field) const;
        std::vector<int> parseList(std::string_view text, size_t column, std::string_view field) const;
        int parseInteger(std::string_view text, size_t column, std::string_view field) const;

        const TextTable* table_;
        int lineNumber_;
        std::vector<std::string_view> columns_;
    };

    // `origin` names the table in errors (its file path).
    TextTable(std::string text, std::string origin);
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    const std::string& origin() const { return origin_; }
    size_t rowCount() const { return rows_.size(); }
    // Record `index`: 0 is the first line after the header. Throws TableError when the
    // table has no such line.
    const Row& row(size_t index) const;

private:
    std::string text_;
    std::string origin_;
    std::vector<Row> rows_;
};

} // namespace game
