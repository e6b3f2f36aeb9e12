/*
 * Pins down how tab-separated table text is read: how it is trimmed and split into lines, which
 * line becomes which record, and how a cell turns into a number or a list. The parameterised cell
 * test puts one cell at a time into a small table, reads it as the wanted kind and folds the value
 * or the error into one string, so good and bad input share one comparison. The other tests check
 * line splitting, record counts, line numbers and the wording of errors.
 */
#include "game/data/text_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/data/my_tools.h"

namespace game {
namespace {

TEST(MyTools, SplitTxtTrimsTheTextAndSplitsAtLineFeedsOnly) {
    // The outer blanks go, but a carriage return before an inner line feed stays, and so does the
    // empty line before the 3.
    EXPECT_EQ(MyTools::splitTxt("\n  head\r\n1\t2\r\n\n3 \n\n"),
              (std::vector<std::string>{"head\r", "1\t2\r", "", "3"}));
    // Text made of blanks alone gives one empty line, not an empty vector.
    EXPECT_EQ(MyTools::splitTxt(" \n "), (std::vector<std::string>{""}));
}

TEST(TextTable, HeaderIsSkippedEvenWhenItHoldsNumbers) {
    const TextTable table("1\t2\t3\n4\t5\t6\n7\t8\t9\n", "t.txt");
    ASSERT_EQ(table.rowCount(), 2u);
    EXPECT_EQ(table.row(0).integer(0, "a"), 4);
    EXPECT_EQ(table.row(1).integer(2, "c"), 9);
}

TEST(TextTable, HeaderOnlyHasNoRecordsAndAMissingRecordIsAnError) {
    const TextTable table("id\tname\n", "Datas/BuffData.txt");
    EXPECT_EQ(table.rowCount(), 0u);
    try {
        table.row(0);
        FAIL() << "no record line";
    } catch (const TableError& e) {
        EXPECT_NE(std::string(e.what()).find("Datas/BuffData.txt"), std::string::npos) << e.what();
    }
}

TEST(TextTable, LineNumbersCountLinesTrimmedOffTheFront) {
    const TextTable table("\n\nhead\nx\n1\tbad\n", "f.txt");
    EXPECT_EQ(table.row(0).lineNumber(), 4);
    EXPECT_EQ(table.row(1).lineNumber(), 5);
}

struct CellCase {
    const char* cell;
    enum Kind { Integer, Number, List, Pair } kind;
    const char* expected; // the values read, or "!" and a part of the error
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << '"' << c.cell << '"'; }

std::string join(const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
}

class TextTableCell : public testing::TestWithParam<CellCase> {};

TEST_P(TextTableCell, ReadsStrictlyAndNamesWhatIsWrong) {
    const CellCase& c = GetParam();
    const TextTable table(std::string("header\nfirst\t") + c.cell + "\tlast\n", "Datas/T.txt");
    const TextTable::Row& row = table.row(0);
    std::string got;
    try {
        switch (c.kind) {
        case CellCase::Integer: got = std::to_string(row.integer(1, "field")); break;
        case CellCase::Number: {
            std::ostringstream s;
            s << row.number(1, "field");
            got = s.str();
            break;
        }
        case CellCase::List: got = join(row.integerList(1, "field")); break;
        case CellCase::Pair: {
            auto [a, b] = row.integerListPair(1, "field");
            got = join(a) + "|" + join(b);
            break;
        }
        }
    } catch (const TableError& e) {
        got = std::string("!") + e.what();
        EXPECT_NE(got.find("Datas/T.txt line 2, column 2 (field)"), std::string::npos) << got;
    }
    // A leading exclamation mark means an error is expected; adding 1 to the pointer skips the
    // mark, and the rest need only occur somewhere in the message.
    if (c.expected[0] == '!') {
        ASSERT_EQ(got[0], '!') << "read " << got;
        EXPECT_NE(got.find(c.expected + 1), std::string::npos) << got;
    } else {
        EXPECT_EQ(got, c.expected);
    }
}

// The same minus sign means different things by kind: "-1,2" read as a list starts with -1, while
// "-3,4" read as a pair has an empty left list, hence empty entry 1.
INSTANTIATE_TEST_SUITE_P(Cases, TextTableCell, testing::Values(
    CellCase{"12", CellCase::Integer, "12"},
    CellCase{" -3 \r", CellCase::Integer, "-3"},
    CellCase{"", CellCase::Integer, "!found nothing"},
    CellCase{"1.5", CellCase::Integer, "!\"1.5\" is not a whole number"},
    CellCase{"+4", CellCase::Integer, "!not a whole number"},
    CellCase{"12x", CellCase::Integer, "!not a whole number"},
    CellCase{"99999999999", CellCase::Integer, "!out of range"},
    CellCase{"0.055", CellCase::Number, "0.055"},
    CellCase{"10", CellCase::Number, "10"},
    CellCase{"1,5", CellCase::Number, "!\"1,5\" is not a number"},
    CellCase{"nan", CellCase::Number, "!not a number"},
    CellCase{"inf", CellCase::Number, "!not a number"},
    CellCase{"0,1,2", CellCase::List, "0,1,2"},
    CellCase{" 4 , 5", CellCase::List, "4,5"},
    CellCase{"-1,2", CellCase::List, "-1,2"},
    CellCase{"0,,2", CellCase::List, "!empty entry 2"},
    CellCase{"0,1,", CellCase::List, "!empty entry 3"},
    CellCase{"0,a", CellCase::List, "!\"a\" is not a whole number"},
    CellCase{"0,1,2-3,4", CellCase::Pair, "0,1,2|3,4"},
    CellCase{"5-5", CellCase::Pair, "5|5"},
    CellCase{"0,1,2", CellCase::Pair, "!not two comma lists joined by \"-\""},
    CellCase{"0,1-", CellCase::Pair, "!empty entry 1"},
    CellCase{"-3,4", CellCase::Pair, "!empty entry 1"},
    CellCase{"1-2-3", CellCase::Pair, "!not two comma lists"}));

TEST(TextTable, AMissingColumnNamesTheFieldAndTheColumnsThereAre) {
    const TextTable table("h\n1\t2\n", "Datas/LevelData.txt");
    try {
        // Index 8 is column 9 in the message, since indices count from zero and messages from one.
        table.row(0).integer(8, "ballNum");
        FAIL() << "column 9 is missing";
    } catch (const TableError& e) {
        EXPECT_STREQ(e.what(), "Datas/LevelData.txt line 2, column 9 (ballNum): missing; the line has only 2 columns");
    }
}

} // namespace
} // namespace game
