#include "platform/Steps.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

using namespace corvalet::platform;

TEST(Steps, AFailingStepIsLoggedAndTheNextStillRuns)
{
    RecordingLog log;
    ScopedLogSink sink(log);
    std::vector<int> ran;
    EXPECT_TRUE(runStep("startup.first", [&] { ran.push_back(1); }));
    EXPECT_FALSE(runStep("startup.second", [&] { throw std::runtime_error("settings unreadable"); }));
    EXPECT_FALSE(runStep("startup.third", [&] { throw 42; }));
    EXPECT_TRUE(runStep("startup.fourth", [&] { ran.push_back(4); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].where, "startup.second");
    EXPECT_EQ(entries[0].text, "settings unreadable");
    EXPECT_EQ(entries[1].where, "startup.third");
    EXPECT_EQ(entries[1].text, "an unknown error");
}

TEST(Steps, TheFailureHandlerSeesTheErrorAfterItWasLogged)
{
    RecordingLog log;
    ScopedLogSink sink(log);
    std::string seen;
    bool loggedFirst = false;
    runStep(
        "load", [] { throw std::runtime_error("row 9"); },
        [&](std::exception_ptr error) {
            loggedFirst = log.contains("row 9");
            try {
                std::rethrow_exception(error);
            } catch (const std::runtime_error& e) {
                seen = e.what();
            }
        });
    EXPECT_TRUE(loggedFirst);
    EXPECT_EQ(seen, "row 9");
}

// What the user reads of an error says what went wrong in words: never the name of a library
// routine that some what() texts hold, never a bare type name.
TEST(Steps, AnErrorIsDescribedInWordsWithoutTheLibrarysRoutineNames)
{
    const auto described = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return describeError(std::current_exception());
        }
    };
    EXPECT_EQ(described(std::bad_alloc()), "there was not enough memory");
    EXPECT_EQ(described(std::length_error("basic_string::_M_create")),
              "the data grew beyond what the program can hold");
    EXPECT_EQ(described(std::out_of_range("vector::_M_range_check: __n (which is 9) >= this->size()")),
              "an internal error of the program");
    EXPECT_EQ(described(std::invalid_argument("stoi")), "an internal error of the program");
    EXPECT_EQ(described(std::filesystem::filesystem_error("cannot remove", "/a/b.las",
                                                          std::make_error_code(std::errc::permission_denied))),
              std::make_error_code(std::errc::permission_denied).message() + ": /a/b.las");
    EXPECT_EQ(described(std::runtime_error("The filter has no ~W section")), "The filter has no ~W section");
    EXPECT_EQ(described(42), "an unknown error");
}
