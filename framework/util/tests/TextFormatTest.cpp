/*
 * Runs TextFormat::Format over two tables, one of formats with their expected text and one of
 * formats that must throw FormatException. Each row becomes a test of its own through TEST_P, with
 * the arguments held as a vector of FormatArg. The date rows share three fixed values, two of them
 * built by changing the first, so a change to Afternoon also reaches the rows of Midnight and
 * Local. A last test calls the variadic form and looks into the message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/errors/FormatException.h"
#include "framework/errors/KVStatusCode.h"
#include "framework/util/TextFormat.h"

using KVKit::DateTime;
using KVKit::DateTimeKind;
using KVKit::FormatArg;
using KVKit::TextFormat;

namespace {

// The hour 14 tells the 12-hour from the 24-hour clock, and the one-digit month, day, minute and
// second show where a pattern pads with zeros.
DateTime Afternoon() {
    DateTime d;
    d.Year = 2026;
    d.Month = 3;
    d.Day = 7;
    d.Hour = 14;
    d.Minute = 4;
    d.Second = 5;
    // In units of 100 ns: 1230000 / 10000000 = 0.123 s.
    d.Ticks = 1230000;  // .123
    d.Kind = DateTimeKind::Utc;
    return d;
}

struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

class TextFormatCases : public testing::TestWithParam<FormatCase> {};

TEST_P(TextFormatCases, FormatsInvariantCulture) {
    const auto& c = GetParam();
    EXPECT_EQ(TextFormat::Format(c.format, c.args), c.expected) << c.format;
}

// Hour 0 must read 12 on the 12-hour clock. With no fraction, fff still writes 000, while FFFFFFF
// drops the digits and the dot before them.
DateTime Midnight() {
    DateTime d = Afternoon();
    d.Hour = 0;
    d.Ticks = 0;
    return d;
}

DateTime Local() {
    DateTime d = Afternoon();
    d.Kind = DateTimeKind::Local;
    // -330 minutes are -(5 * 60 + 30), written as -05:30 by both zzz and K.
    d.OffsetMinutes = -330;
    return d;
}

// In {{{0}}} the first two braces give one literal brace, then {0} is the item and the last pair
// gives the closing literal. Only the first colon of an item starts the pattern, so hh:mm:ss may
// hold more. D3 counts digits without the sign: -7 gives -007. A result that rounds to zero loses
// its minus, as -0.04 does with 0.0. The smallest 64-bit integer is written as a difference
// because its digits alone do not fit a signed literal.
INSTANTIATE_TEST_SUITE_P(
    Table, TextFormatCases,
    testing::Values(
        // Plain items, escapes, alignment, reuse and order of arguments.
        FormatCase{"no items", {}, "no items"}, FormatCase{"{0} and {1}", {"a", 2}, "a and 2"},
        FormatCase{"{1}{0}{1}", {"x", "y"}, "yxy"}, FormatCase{"{{0}} {{{0}}}", {7}, "{0} {7}"},
        FormatCase{"[{0,5}|{0,-5}]", {42}, "[   42|42   ]"},
        FormatCase{"{0}|{1}|{2}", {nullptr, true, false}, "|True|False"},
        FormatCase{"{0}", {KVKit::KVStatusCode::FILE_NOT_FOUND}, "FILE_NOT_FOUND"},
        // Integers.
        FormatCase{"{0:D2}", {5}, "05"}, FormatCase{"{0:D2}", {123}, "123"}, FormatCase{"{0:D3}", {-7}, "-007"},
        FormatCase{"{0:N0}", {1234567}, "1,234,567"}, FormatCase{"{1:N0}", {"", -1234}, "-1,234"},
        FormatCase{"{0:N2}", {1000}, "1,000.00"}, FormatCase{"{0:X}", {255}, "FF"}, FormatCase{"{0:x4}", {255}, "00ff"},
        FormatCase{"{0}", {18446744073709551615ULL}, "18446744073709551615"},
        FormatCase{"{0}", {-9223372036854775807LL - 1}, "-9223372036854775808"},
        // Floating point: shortest round trip by default, standard and custom patterns.
        FormatCase{"{0}", {0.1}, "0.1"}, FormatCase{"{0}", {1.5f}, "1.5"}, FormatCase{"{0}", {100.0}, "100"},
        FormatCase{"{0}", {1e20}, "1E+20"}, FormatCase{"{0}", {0.00001}, "1E-05"}, FormatCase{"{0}", {-2.25}, "-2.25"},
        FormatCase{"{0:F2}", {3.14159}, "3.14"}, FormatCase{"{0:F0}", {2.7}, "3"},
        FormatCase{"{0:N1}", {1234.56}, "1,234.6"}, FormatCase{"{0:P1}", {0.256}, "25.6 %"},
        FormatCase{"{0:E2}", {12345.0}, "1.23E+004"}, FormatCase{"{0:0.0}", {2.26}, "2.3"},
        FormatCase{"{0:0.0}", {7}, "7.0"}, FormatCase{"{0:0.0}", {-0.04}, "0.0"}, FormatCase{"{0:0.##}", {1.5}, "1.5"},
        FormatCase{"{0:#.##}", {0.5}, ".5"}, FormatCase{"{0:00}", {7}, "07"},
        FormatCase{"{0:#,##0}", {1234567.8}, "1,234,568"}, FormatCase{"{0:0%}", {0.25}, "25%"},
        FormatCase{"{0:0.0 'pts'}", {3.0}, "3.0 pts"},
        // Dates: custom patterns and standard letters.
        FormatCase{"{0:hh:mm:ss.fff}", {Afternoon()}, "02:04:05.123"},
        FormatCase{"{0:hh:mm:ss.fff}", {Midnight()}, "12:04:05.000"},
        FormatCase{"{0:yyyy-MM-ddTHH:mm:ss}", {Afternoon()}, "2026-03-07T14:04:05"},
        FormatCase{"{0:yyyy-MM-ddTHH:mm:ss.FFFFFFFK}", {Afternoon()}, "2026-03-07T14:04:05.123Z"},
        FormatCase{"{0:yyyy-MM-ddTHH:mm:ss.FFFFFFFK}", {Midnight()}, "2026-03-07T00:04:05Z"},
        FormatCase{"{0:HH:mm zzz K}", {Local()}, "14:04 -05:30 -05:30"},
        FormatCase{"{0:dddd d MMM yy h tt}", {Afternoon()}, "Saturday 7 Mar 26 2 PM"},
        FormatCase{"{0:G}", {Afternoon()}, "03/07/2026 14:04:05"},
        FormatCase{"{0}", {Afternoon()}, "03/07/2026 14:04:05"},
        FormatCase{"{0:s}", {Afternoon()}, "2026-03-07T14:04:05"}, FormatCase{"{0:'day' d}", {Afternoon()}, "day 7"}));

struct BadCase {
    const char* format;
    std::vector<FormatArg> args;
};

class TextFormatErrors : public testing::TestWithParam<BadCase> {};

TEST_P(TextFormatErrors, ThrowFormatException) {
    const auto& c = GetParam();
    EXPECT_THROW(TextFormat::Format(c.format, c.args), KVKit::FormatException) << c.format;
}

// Q is tried with a number and with a date, as the two read their patterns differently. 999 and
// 99999999999 are proper digits and fail by their size alone.
INSTANTIATE_TEST_SUITE_P(Table, TextFormatErrors,
                         testing::Values(BadCase{"{1}", {"only one"}},  // more placeholders than arguments
                                         BadCase{"{0}", {}},            // no arguments at all
                                         BadCase{"{0", {1}},            // unterminated item
                                         BadCase{"{}", {1}},            // no index
                                         BadCase{"{a}", {1}},           // index not a number
                                         BadCase{"close } alone", {}},  // lone closing brace
                                         BadCase{"{0,x}", {1}},         // bad alignment
                                         BadCase{"{0:D2}", {1.5}},      // D needs an integer
                                         BadCase{"{0:Q}", {1}},         // unknown specifier
                                         BadCase{"{0:Q}", {Afternoon()}},
                                         BadCase{"{0:D999}", {1}},       // precision beyond the limit
                                         BadCase{"{99999999999}", {1}},  // huge index
                                         BadCase{"{0:'open}", {1.0}}));  // unterminated quote

// The table rows register as Table/TextFormatErrors, so this plain TEST does not clash with the
// fixture of that name.
TEST(TextFormatErrors, MessageNamesTheMissingArgument) {
    try {
        TextFormat::Format("{0} of {2}", "a", "b");
        FAIL() << "expected FormatException";
    } catch (const KVKit::FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("{2}"), std::string::npos) << e.what();
    }
}

}  // namespace
