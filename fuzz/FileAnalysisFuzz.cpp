// The analysis of a LAS file and the detection of its kind, with the two repairs offered there
// (the export's ~Curve line, bare LF line ends). A failed or refused repair leaves the file as it
// was; the bare-LF repair gives exactly the input with a CR before every bare LF, and a second
// repair of its output changes nothing.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "core/FileAnalysis.h"
#include "core/FileKinds.h"
#include "core/Records.h"
#include "platform/Dialogs.h"
#include "platform/LineReader.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace corvalet;

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string withCrBeforeBareLf(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r'))
            out += '\r';
        out += s[i];
    }
    return out;
}

std::int64_t firstBareLf(std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r'))
            return std::int64_t(i) + 1;
    return 0;
}

} // namespace

CORVALET_FUZZ_TARGET(FileAnalysis)
{
    auto& env = fuzz::environment();
    env.scratch.clear();
    corvalet::fuzz::FuzzInput provider(data, size);
    const bool answerYes = provider.flag();
    const bool lasName = provider.flag();
    const std::string text = provider.rest();
    const std::string path = env.scratch.put(lasName ? "input.las" : "input.txt", text);

    core::FileInfoRec rec;
    const core::Result scanned = core::scanLasFile(rec, path);
    if (scanned.ok()) {
        FUZZ_EXPECT(rec.dataStartPos >= 1 && rec.dataStartPos <= std::int64_t(text.size()) + 1);
        FUZZ_EXPECT(rec.lastStepPos >= 0 && rec.lastStepPos <= std::int64_t(text.size()) + 1);
        FUZZ_EXPECT(rec.linesPerStep >= 1);
    }
    core::DataWrap wrap;
    core::Result problem;
    (void)core::detectDataWrap(path, wrap, &problem);
    std::vector<std::int64_t> ends;
    std::vector<std::string> masks;
    (void)core::countDataCols(path, 20, ends, masks);
    // Fields found: one end column and one mask each; none found: the end column 0 alone.
    FUZZ_EXPECT(ends.size() == masks.size() || (masks.empty() && ends == std::vector<std::int64_t>{0}));
    {
        platform::LineReader lines(text);
        platform::Line line;
        int n = 0;
        while (lines.next(line) && n++ < 50) {
            std::vector<std::int64_t> e;
            std::vector<std::string> m;
            (void)core::splitFieldsToArray(line.text, e, m);
            (void)core::awkSplitLine(line.text, ",");
        }
    }

    FUZZ_EXPECT(core::hasLfOnlyLines(path) == firstBareLf(text));
    (void)core::checkLineEnds(path);
    (void)core::sniffLas(path);
    (void)core::sniffAsciiSaveType(path);
    (void)core::isPrimaryIndexFile(path);
    (void)core::isSurveyReport(path);

    // Kind detection may offer the export repair; either answer leaves a whole file behind.
    platform::ScriptedDialogs dialogs;
    dialogs.answerMsg(answerYes ? platform::MsgResult::Yes : platform::MsgResult::No);
    const core::FileKind kind = core::detectFileKind(path, dialogs);
    (void)core::fileKindLabel(kind);
    const std::string afterKind = contents(path);
    if (!answerYes || dialogs.calls().empty())
        FUZZ_EXPECT(afterKind == text);
    else
        FUZZ_EXPECT(afterKind.size() <= text.size() + 6);

    const std::string repaired = env.scratch.path("repaired.las");
    FUZZ_EXPECT(core::convertBareLf(path, repaired).ok());
    FUZZ_EXPECT(contents(path) == afterKind);
    const std::string expected = withCrBeforeBareLf(afterKind);
    FUZZ_EXPECT(contents(repaired) == expected);
    FUZZ_EXPECT(core::convertBareLf(repaired, repaired).ok());
    FUZZ_EXPECT(contents(repaired) == expected);
    FUZZ_EXPECT(core::hasLfOnlyLines(repaired) == 0);
    return 0;
}
