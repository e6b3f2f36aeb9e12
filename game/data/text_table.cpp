/*
 * Cuts a table into rows and cells once, in the constructor, and turns cells into numbers only
 * when a caller asks. The cells are views into text_, and a row points back to its table for the
 * name used in errors, so rows are usable only while the table lives. The number and list readers
 * fetch their text through cell, which checks the column, then parse it strictly; a problem ends
 * in fail, which throws TableError. A blank line inside the table remains a row with one empty
 * cell, so it counts in the row index.
 */
#include "game/data/text_table.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "game/data/my_tools.h"

namespace game {

namespace {

// Around a number, spaces and a line's carriage return are allowed; nothing else is.
std::string_view trimNumber(std::string_view text) {
    // A tab is left out because it separates columns and cannot occur inside a cell.
    auto space = [](char c) { return c == ' ' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

TextTable::TextTable(std::string text, std::string origin) : text_(std::move(text)), origin_(std::move(origin)) {
    // The text is trimmed as a whole; count the lines trimmed off its front so messages
    // still name the line an editor shows.
    const std::string_view all(text_);
    // The views must point into the member text_, since the parameter has been moved from and ends
    // with the constructor.
    const std::string_view trimmed = MyTools::trim(all);
    int lineNumber = 1;
    for (size_t i = 0; i < static_cast<size_t>(trimmed.data() - all.data()); ++i) {
        if (all[i] == '\n') ++lineNumber;
    }

    size_t start = 0;
    bool header = true;
    while (true) {
        const size_t end = trimmed.find('\n', start);
        const std::string_view line = trimmed.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // lineNumber is already this row's own line, as it rises once per line, header included.
        // An empty text is one header line and gives no rows.
        if (!header) {
            Row row(*this, lineNumber);
            size_t from = 0;
            while (true) {
                const size_t tab = line.find('\t', from);
                row.columns_.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
                if (tab == std::string_view::npos) break;
                from = tab + 1;
            }
            rows_.push_back(std::move(row));
        }
        header = false;
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++lineNumber;
    }
}

const TextTable::Row& TextTable::row(size_t index) const {
    if (index >= rows_.size()) {
        throw TableError(origin_ + ": record line " + std::to_string(index + 1) + " after the header is missing (the table has " +
                         std::to_string(rows_.size()) + ")");
    }
    return rows_[index];
}

void TextTable::Row::fail(size_t column, std::string_view field, const std::string& problem) const {
    throw TableError(table_->origin_ + " line " + std::to_string(lineNumber_) + ", column " +
                     std::to_string(column + 1) + " (" + std::string(field) + "): " + problem);
}

std::string_view TextTable::Row::cell(size_t column, std::string_view field) const {
    if (column >= columns_.size()) {
        fail(column, field, "missing; the line has only " + std::to_string(columns_.size()) + " columns");
    }
    return columns_[column];
}

int TextTable::Row::parseInteger(std::string_view text, size_t column, std::string_view field) const {
    const std::string_view digits = trimNumber(text);
    if (digits.empty()) fail(column, field, "a whole number is expected, found nothing");
    int value = 0;
    // from_chars takes a minus but no plus, and stops at the first character that does not fit.
    // The check that end reached the last character is what refuses "12x" and "3.5".
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) fail(column, field, quoted(digits) + " is out of range");
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        fail(column, field, quoted(digits) + " is not a whole number");
    }
    return value;
}

int TextTable::Row::integer(size_t column, std::string_view field) const {
    return parseInteger(cell(column, field), column, field);
}

float TextTable::Row::number(size_t column, std::string_view field) const {
    const std::string_view digits = trimNumber(cell(column, field));
    if (digits.empty()) fail(column, field, "a number is expected, found nothing");
    float value = 0.f;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) fail(column, field, quoted(digits) + " is out of range");
    // from_chars also reads "inf" and "nan" as floats, so the finite check is needed to refuse
    // them.
    if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
        fail(column, field, quoted(digits) + " is not a number");
    }
    return value;
}

std::vector<int> TextTable::Row::parseList(std::string_view text, size_t column, std::string_view field) const {
    std::vector<int> values;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Checked before parsing so the message can give the entry: "1,,2" fails at entry 2 and
        // "1,2," at entry 3.
        if (trimNumber(item).empty()) {
            fail(column, field, "list " + quoted(text) + " has an empty entry " + std::to_string(values.size() + 1));
        }
        values.push_back(parseInteger(item, column, field));
        if (comma == std::string_view::npos) return values;
        start = comma + 1;
    }
}

std::vector<int> TextTable::Row::integerList(size_t column, std::string_view field) const {
    return parseList(cell(column, field), column, field);
}

std::pair<std::vector<int>, std::vector<int>> TextTable::Row::integerListPair(size_t column, std::string_view field) const {
    const std::string_view text = cell(column, field);
    const size_t dash = text.find('-');
    // Exactly one dash is allowed, so these lists cannot hold negative numbers: "-1-2" has two
    // dashes and is refused. In "0,1,2-3,4" the dash at index 5 gives 0,1,2 and 3,4.
    if (dash == std::string_view::npos || text.find('-', dash + 1) != std::string_view::npos) {
        fail(column, field, quoted(text) + " is not two comma lists joined by \"-\"");
    }
    // The left list is read first. "-3" passes the dash check but fails here, because its left
    // half is an empty entry.
    return {parseList(text.substr(0, dash), column, field), parseList(text.substr(dash + 1), column, field)};
}

} // namespace game
