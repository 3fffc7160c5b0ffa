#include "platform/Result.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

namespace corvalet::platform {
namespace {

TEST(Result, KeepsTheProgramsOutcomeNumbers)
{
    EXPECT_EQ(outcomeNumber(Outcome::Done), -1);
    EXPECT_EQ(outcomeNumber(Outcome::Failed), 0);
    EXPECT_EQ(outcomeNumber(Outcome::Cancelled), 1);
    EXPECT_TRUE(Result::done().ok());
    EXPECT_TRUE(Result::cancellation().cancelled());
    EXPECT_FALSE(Result::failure("x"));
}

TEST(Result, DescribeNamesEveryKnownPlace)
{
    struct Case {
        const char* name;
        Result result;
        std::string expected;
    };
    const std::string longLine(100, '9');
    const Case cases[] = {
        {"message only", Result::failure("Too few values"), "Too few values"},
        {"file", Result::failure("Cannot read", "/data/a.las"), "Cannot read (/data/a.las)"},
        {"line and raw line", Result::failure("Too few values", "a.las").at(42, "~A", "1000.5 2.3"),
         "Too few values (a.las, line 42, ~A: \"1000.5 2.3\")"},
        {"long raw line cut", Result::failure("Bad").at(3, "", longLine),
         "Bad (line 3, \"" + longLine.substr(0, 60) + "...\" (100 characters))"},
        {"line breaks and NUL in a raw line", Result::failure("Bad").at(3, "~W", std::string("A\r\nB\0C", 6)),
         "Bad (line 3, ~W: \"A??B?C\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.describe(), c.expected);
    }
}

TEST(Log, AScopedSinkRecordsAndPutsTheEarlierOneBack)
{
    RecordingLog outer;
    const ScopedLogSink outerGuard(outer);
    {
        RecordingLog inner;
        const ScopedLogSink innerGuard(inner);
        logError("startup", "could not read para.ini");
        EXPECT_TRUE(inner.contains("para.ini"));
    }
    logError("shutdown", "could not delete x.cer");
    ASSERT_EQ(outer.entries().size(), 1U);
    EXPECT_EQ(outer.entries()[0].where, "shutdown");
}

} // namespace
} // namespace corvalet::platform
