// The new file's text keeps the encoding its inputs' text came in. A UTF-8 file that says so with
// its byte-order mark and holds text outside ASCII (a mnemonic "TºC") was rewritten without the
// mark, and readers that go by the mark read the new file's mnemonic as Windows-1252 ("TÂºC").
#include "CombineTestSupport.h"

#include "manipulate/Editor.h"
#include "platform/ByteOrderMark.h"

namespace corvalet::engine::test {
namespace {

using TextEncodingRun = CombineFixture;

bool beginsWithMark(const std::string& path)
{
    return core::test::readFile(path).starts_with(platform::kUtf8ByteOrderMark);
}

TEST_F(TextEncodingRun, TheNewFileBeginsWithTheUtf8MarkWhereItsTextCameWithIt)
{
    const std::string marked = core::test::readFile(fixture("engine/utf8-mark-mnemonic.las"));
    const std::string unmarked(platform::withoutUtf8Mark(marked));
    // The same file in ASCII: "TC" for "TºC", "SUDFELD" for "SÜDFELD".
    std::string ascii = marked;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"T\xC2\xBA"
                                                                       "C",
                                                                       "TC "},
                                   {"S\xC3\x9C"
                                    "DFELD",
                                    "SUDFELD "}})
        for (std::size_t at = ascii.find(from); at != std::string::npos; at = ascii.find(from))
            ascii.replace(at, from.size(), to);
    // A second input in Windows-1252 ("Ü" as the byte DC), its mnemonic "RHÜB".
    const std::string windows = "~VERSION INFORMATION\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~WELL INFORMATION\r\n"
                                " STRT.M 200.0 :\r\n STOP.M 201.0 :\r\n STEP.M 0.25 :\r\n NULL. -999.25 :\r\n"
                                "~CURVE INFORMATION\r\n DEPT.M :\r\n RH\xDC"
                                "B.G/C3 :\r\n~A\r\n200 2.1\r\n200.25 2.2\r\n200.5 2.3\r\n200.75 2.4\r\n201 2.5\r\n";
    const struct {
        const char* name;
        std::vector<std::string> inputs;
        bool mark;
        std::string mnemonic; // of a ~C line of the new file
    } cases[] = {
        {"UTF-8 text with its mark",
         {marked},
         true,
         "T\xC2\xBA"
         "C"},
        {"the same text without the mark",
         {unmarked},
         false,
         "T\xC2\xBA"
         "C"},
        {"ASCII text with a mark", {ascii}, false, "TC"},
        {"UTF-8 and Windows-1252 text together",
         {marked, windows},
         false,
         "RH\xDC"
         "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        for (std::size_t k = 0; k < c.inputs.size(); ++k) {
            const std::string in = dir.file("input" + std::to_string(k) + ".las");
            core::test::writeFile(in, c.inputs[k]);
            ASSERT_TRUE(editor->loadSlot(int(k), in));
        }
        state.quietMode = true;
        const std::string out = dir.file("encoded-out.las");
        std::filesystem::remove(out);
        ASSERT_TRUE(run(out).ok());
        state.quietMode = false;
        EXPECT_EQ(beginsWithMark(out), c.mark);
        bool found = false;
        for (const std::string& line : fileLines(out))
            found = found || platform::trimBlanks(line).starts_with(c.mnemonic + ".");
        EXPECT_TRUE(found) << "the mnemonic's bytes are the input's";
        for (int i = 0; i < 5; ++i) {
            EXPECT_DOUBLE_EQ(sampleAt(out, 200 + 0.25 * i, 2), 40 + i);
            EXPECT_DOUBLE_EQ(sampleAt(out, 200 + 0.25 * i, 3), 60.5 + i);
        }
    }
}

} // namespace
} // namespace corvalet::engine::test
