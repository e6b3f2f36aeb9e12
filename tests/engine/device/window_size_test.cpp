/*
 * Checks that WindowSize::parse turns a text such as 750x1334 into a width and a height, or
 * returns nothing and fills in the error string. The messages are compared whole, so rewording one
 * means changing the table here too. Each row starts with its own empty error string, so no
 * message carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/window.h"

namespace eng {
namespace {

TEST(WindowSizeTest, ReadsWidthByHeightInPixels) {
    struct Case {
        const char* text;
        int width, height;
    };
    // Either case of the x is accepted, and 64 and 16384 are themselves allowed sizes.
    for (const Case& c : {Case{"750x1334", 750, 1334}, Case{"1080X1920", 1080, 1920}, Case{"64x64", 64, 64},
                          Case{"16384x16384", 16384, 16384}}) {
        std::string error;
        const auto size = WindowSize::parse(c.text, error);
        ASSERT_TRUE(size) << c.text << ": " << error;
        EXPECT_EQ(size->width, c.width) << c.text;
        EXPECT_EQ(size->height, c.height) << c.text;
    }
}

TEST(WindowSizeTest, ABadSizeSaysWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Text that does not read as two numbers gets the format message, and a readable size out of
    // range gets the limits. 99999999999 does not fit a 32-bit int and counts as unreadable.
    const Case cases[] = {
        {"", "--window: expected WIDTHxHEIGHT in pixels, e.g. 750x1334, not ''"},
        {"750", "--window: expected WIDTHxHEIGHT in pixels, e.g. 750x1334, not '750'"},
        {"750x", "--window: expected WIDTHxHEIGHT in pixels, e.g. 750x1334, not '750x'"},
        {"x1334", "--window: expected WIDTHxHEIGHT in pixels, e.g. 750x1334, not 'x1334'"},
        {"-750x1334", "--window: expected WIDTHxHEIGHT in pixels, e.g. 750x1334, not '-750x1334'"},
        {"750x1334x2", "--window: expected WIDTHxHEIGHT in pixels, e.g. 750x1334, not '750x1334x2'"},
        {"750 x 1334", "--window: expected WIDTHxHEIGHT in pixels, e.g. 750x1334, not '750 x 1334'"},
        {"99999999999x1", "--window: expected WIDTHxHEIGHT in pixels, e.g. 750x1334, not '99999999999x1'"},
        {"0x0", "--window: '0x0': each side must be 64 to 16384 pixels"},
        {"750x20000", "--window: '750x20000': each side must be 64 to 16384 pixels"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WindowSize::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

} // namespace
} // namespace eng
