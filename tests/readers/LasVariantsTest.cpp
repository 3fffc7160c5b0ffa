// LAS files as they circulate between companies: a byte-order mark, TABs, a DLM item, comment
// lines in ~A, ~C items that break the grammar, wrapped data of one, two or three depth steps.
// Every reader (the analysis, the section readers, the sample reader, the editor, the listing
// loader, the log viewer and the command line) reads each as the same samples as the plain file
// it stands for; the checker names each variant's defect without calling the data broken. The
// files that cannot be read as intended are refused by every reader with the true reason.
#include "checker/LasChecker.h"
#include "core/AppState.h"
#include "core/FileAnalysis.h"
#include "core/HeaderLines.h"
#include "core/LasText.h"
#include "core/Records.h"
#include "core/SectionIndex.h"
#include "core/SectionReaders.h"
#include "engine/SampleReader.h"
#include "manipulate/ChannelGrid.h"
#include "manipulate/EditorTestSupport.h"
#include "manipulate/InputSlots.h"
#include "platform/EventPump.h"
#include "reports/AnalysisLoader.h"
#include "viewer/LogData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// environ is the inherited environment, which runCorvalet copies with its display and per-user
// variables removed before handing it to the spawned program.
extern char** environ;

using namespace corvalet;
namespace fs = std::filesystem;

namespace {

// Builds the path of a fixture in the variants folder under the CORVALET_FIXTURES root. The file's
// existence is not checked, so a misspelt name fails only where a reader opens it.
std::string variant(const std::string& name)
{
    return std::string(CORVALET_FIXTURES) + "/variants/" + name;
}

// One case of the parameterised suites: the variant file, the file whose samples it must read as,
// and what sets the two apart in the checker's report and the curve items.
struct Variant {
    const char* file;
    const char* plain;
    // The checker's Failed lines (line, fragment), in order; it gives no Error line.
    std::vector<std::pair<std::int64_t, std::string>> failed;
    // The curves (from 0, the depth) whose name is not the plain file's, with the name read.
    std::map<int, std::string> names;
    // -1, the default, leaves every description as the plain file's. expectedCurveItems clears
    // description column 3 only for an index of 0 or more.
    int withoutDescription = -1; // the curve whose item gives no description
};

// The list is built once, as a function-local static, so both suites instantiated below take the
// same cases and the strings they point to live for the whole run. A case with an empty failed
// list expects the checker to report no problem at all, because the checker test compares the
// problem count exactly.
const std::vector<Variant>& variants()
{
    // Curve indices in the names map count from 0 with the depth at 0, so {1, "UNKNOWN"} is the
    // first curve after the depth. The wrapped files pair with their own unwrapped files rather
    // than plain.las.
    static const std::vector<Variant> all = {
        {"utf8-bom.las", "plain.las", {{1, "begins with a UTF-8 byte-order mark"}}, {}},
        {"tabs.las", "plain.las", {{5, "a TAB where LAS separates with blanks"}, {6, "12 more lines hold a TAB"}}, {}},
        {"dlm-comma.las", "plain.las", {{4, "DLM \"COMMA\""}}, {}},
        {"dlm-tab.las", "plain.las", {{4, "DLM \"TAB\""}}, {}},
        {"dlm-space.las", "plain.las", {}, {}},
        {"comments-in-data.las",
         "plain.las",
         {{23, "a comment line inside ~A"}, {24, "2 more comment lines inside ~A"}},
         {}},
        {"curve-without-mnemonic.las", "plain.las", {{18, "without a mnemonic"}}, {{1, "UNKNOWN"}}},
        {"curve-mnemonic-period.las", "plain.las", {{19, "the mnemonic \".ILD\" begins with a \".\""}}, {{2, ".ILD"}}},
        {"curve-without-colon.las", "plain.las", {{20, "a ~C item without the \":\""}}, {}, 3},
        {"wrapped-one-step.las", "unwrapped-one-step.las", {}, {}},
        {"wrapped-two-steps.las", "unwrapped-two-steps.las", {}, {}},
        {"wrapped-three-steps.las", "unwrapped-three-steps.las", {}, {}},
    };
    return all;
}

// Scans a file, records a non-fatal failure if the scan fails, and still returns the record as the
// scan left it, so the test goes on comparing whatever fields were set.
core::FileInfoRec scanned(const std::string& path)
{
    core::FileInfoRec rec;
    const core::Result r = core::scanLasFile(rec, path);
    EXPECT_TRUE(r.ok()) << r.describe();
    return rec;
}

// Reads the ~C section as rows of four strings. The table's first index picks the field and the
// second the row, so table(2, r) is row r's value. A returned count of zero or less gives an empty
// list.
std::vector<std::vector<std::string>> curveItems(const std::string& path)
{
    core::TextTable table;
    const int n = core::readCurveSection(table, path, 'C');
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < n; ++r)
        out.push_back({table(0, r), table(1, r), table(2, r), table(3, r)});
    return out;
}

// The curves of the plain file as the section reader gives the variant's: mnemonic, unit, value
// and description of each, with the variant's names and its missing description.
std::vector<std::vector<std::string>> expectedCurveItems(const Variant& v)
{
    // Starts from the plain file's items and patches only what the variant changes. The keys of
    // names and withoutDescription must lie inside the plain file's curve list, since operator[]
    // does no range check.
    std::vector<std::vector<std::string>> out = curveItems(variant(v.plain));
    for (const auto& [curve, name] : v.names)
        out[static_cast<std::size_t>(curve)][0] = name;
    if (v.withoutDescription >= 0)
        out[static_cast<std::size_t>(v.withoutDescription)][3].clear();
    return out;
}

// The values of a file's ~A section in their order, whatever their layout.
std::vector<std::string> asciiValues(const std::string& path)
{
    // Skips every line up to and including the first that starts with ~A or ~a, then splits the
    // rest on whitespace. Wrapped and unwrapped data therefore give the same flat list. Without
    // such a line, getline exhausts the stream and the list comes back empty.
    std::istringstream text(core::test::readFile(path));
    std::string line;
    while (std::getline(text, line) && !(line.size() > 1 && line[0] == '~' && (line[1] == 'A' || line[1] == 'a'))) {
    }
    std::vector<std::string> values;
    for (std::string value; text >> value;)
        values.push_back(value);
    return values;
}

// status is the child's exit code, left at -1 where the spawn failed or the child did not exit
// normally. errors holds everything the child wrote to standard output and standard error.
struct Exit {
    int status = -1;
    std::string errors;
};

// Runs the workbench's command line without a display, with settings and per-user files of
// its own under `home`.
Exit runCorvalet(const std::vector<std::string>& arguments, const fs::path& home)
{
    // Each dropped name ends in '=', so rfind(name, 0) == 0 matches only that exact variable,
    // never another variable whose name merely begins with the same letters.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool dropped = false;
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=",
                                 "CORVALET_HOME=", "CORVALET_DATA="})
            dropped = dropped || entry.rfind(name, 0) == 0;
        if (!dropped)
            env.push_back(entry);
    }
    // The three per-user variables removed above are set again, to folders under home and to the
    // source tree's data, so the child's settings and files stay inside the scratch folder.
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("CORVALET_HOME=" + (home / "user").string());
    env.push_back(std::string("CORVALET_DATA=") + CORVALET_SOURCE_DIR + "/data");
    // argv[0] is the executable's own path, followed by the caller's arguments. argv and envp
    // point into args and env, which must outlive posix_spawn, and both arrays end in the null
    // pointer that exec expects.
    std::vector<std::string> args{CORVALET_EXE};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The file actions run in order in the child. Standard input becomes /dev/null, so a prompt
    // reads end of file at once instead of waiting. Standard error opens errors.txt, truncated
    // each run, and standard output is then duplicated from it, so both streams go to the one
    // file.
    const std::string errors = (home / "errors.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    pid_t pid = 0;
    Exit exit;
    // waitpid blocks until the child ends. A child killed by a signal keeps status at -1, and the
    // error file is read whether or not the spawn succeeded.
    if (posix_spawn(&pid, CORVALET_EXE, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    exit.errors = core::test::readFile(errors);
    return exit;
}

// A NaN compares equal to a NaN: the viewer shows a gap for each NULL.
void expectSameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    // The sizes are asserted first so the loop never indexes past the shorter vector. A NaN
    // expected in b is tested with isnan because NaN never equals itself under EXPECT_EQ.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(b[i]))
            EXPECT_TRUE(std::isnan(a[i])) << "row " << i;
        else
            EXPECT_EQ(a[i], b[i]) << "row " << i;
    }
}

// A test's name for the fixture of each case: "dlm-comma.las" gives "dlm_comma".
std::string caseName(std::string_view file)
{
    // gtest allows only letters, digits and underscores in a parameterised test's name, hence the
    // cut at the last '.' and the '-' to '_' swap. For example, "wrapped-one-step.las" gives
    // "wrapped_one_step".
    std::string name(file.substr(0, file.rfind('.')));
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

// gtest finds this PrintTo by argument-dependent lookup, so a failure message names the case by
// its file instead of dumping the struct's bytes.
void PrintTo(const Variant& v, std::ostream* out)
{
    *out << v.file;
}

class LasVariant : public ::testing::TestWithParam<Variant> { };

// Joins the editor fixture, whose open(), dialogs and state the editor test uses, with the
// parameter interface, so the editor test takes the same variant list.
struct LasVariantEditor : manipulate::test::EditorFixture, ::testing::WithParamInterface<Variant> { };

// The checker's problem lines, one a line, for a failure message.
std::string problemTexts(const checker::CheckReport& report)
{
    // Used only to explain a failure-count mismatch; a report with no problems gives an empty
    // string.
    std::string text;
    for (const checker::Problem& p : report.problems)
        text += "line " + std::to_string(p.line) + ": " + p.text + "\n";
    return text;
}

} // namespace

// Both suites take the one variant list and name each case after its file, so a failure reads as,
// for example, Files/LasVariant.TheCheckerNamesItsDefectAndNoBrokenData/tabs.
INSTANTIATE_TEST_SUITE_P(Files, LasVariant, ::testing::ValuesIn(variants()),
                         [](const auto& variant) { return caseName(variant.param.file); });
INSTANTIATE_TEST_SUITE_P(Files, LasVariantEditor, ::testing::ValuesIn(variants()),
                         [](const auto& variant) { return caseName(variant.param.file); });

TEST_P(LasVariant, TheAnalysisFindsThePlainFilesLayoutAndRange)
{
    const Variant& v = GetParam();
    // Both files are scanned independently. Every field compared must agree even where the
    // variant's text carries a byte-order mark, TABs, a DLM item or comment lines.
    const core::FileInfoRec got = scanned(variant(v.file));
    const core::FileInfoRec plain = scanned(variant(v.plain));
    EXPECT_EQ(got.valuesPerStep, plain.valuesPerStep);
    EXPECT_EQ(got.strt, plain.strt);
    EXPECT_EQ(got.stop, plain.stop);
    EXPECT_EQ(got.step, plain.step);
    EXPECT_EQ(got.nullText, plain.nullText);
    EXPECT_EQ(got.rangeUnit, plain.rangeUnit);
    EXPECT_EQ(got.versText, plain.versText);
    EXPECT_EQ(got.firstDataDepth, plain.firstDataDepth);
    EXPECT_EQ(got.lastDataDepth, plain.lastDataDepth);
    EXPECT_EQ(got.firstColDecimals, plain.firstColDecimals);
    // Wrapped variants are recognised by their file-name prefix, so a new wrapped fixture must
    // keep it. Their partners are unwrapped, which is why wrapText and linesPerStep are checked
    // against fixed values rather than against plain.
    if (std::string_view(v.file).starts_with("wrapped")) {
        // The depth alone on its line, then three lines of seven values.
        EXPECT_EQ(got.wrapText, "YES");
        EXPECT_EQ(got.linesPerStep, 4);
    } else {
        EXPECT_EQ(got.wrapText, "NO");
        EXPECT_EQ(got.linesPerStep, 1);
    }
}

TEST_P(LasVariant, TheSectionReadersReadThePlainFilesItems)
{
    const Variant& v = GetParam();
    const std::string path = variant(v.file);
    const std::string plain = variant(v.plain);
    // The variant's ~C items must equal the plain file's once the expected name and description
    // changes are applied, the value column included.
    EXPECT_EQ(curveItems(path), expectedCurveItems(v));

    core::AppState state;
    core::initGlobals(state);
    // The variant goes into slot 0 and the plain file into slot 1 of one AppState. The counts are
    // asserted equal first, so the loop's indices into curveInfo[0] stay in range.
    ASSERT_EQ(core::readCurveSectionsOfInputs(state, path, 0), core::readCurveSectionsOfInputs(state, plain, 1));
    for (std::size_t i = 0; i < state.curveInfo[1].size(); ++i) {
        const auto it = v.names.find(static_cast<int>(i));
        // curveInfo counts from 0 with the depth at 0, the same base as names, so the index is
        // looked up unshifted.
        EXPECT_EQ(state.curveInfo[0][i].mnem, it == v.names.end() ? state.curveInfo[1][i].mnem : it->second);
        EXPECT_EQ(state.curveInfo[0][i].unit, state.curveInfo[1][i].unit);
    }

    // status is an output that both calls overwrite and is never checked. Only the returned value
    // and the units are compared, item by item.
    for (const char* mnem : {"VERS", "STRT", "STOP", "STEP", "NULL", "WELL"}) {
        std::string status;
        std::string unit;
        std::string plainUnit;
        EXPECT_EQ(core::getHeaderItem(path, mnem, "", status, unit),
                  core::getHeaderItem(plain, mnem, "", status, plainUnit))
            << mnem;
        EXPECT_EQ(unit, plainUnit) << mnem;
    }
    core::TextTable order;
    core::TextTable plainOrder;
    // Column 1 of rows 1 to 6 of the section order must match the plain file's, so a byte-order
    // mark or a broken ~C item must not change what the order table holds.
    ASSERT_TRUE(core::getSectionOrder(state, path, order));
    ASSERT_TRUE(core::getSectionOrder(state, plain, plainOrder));
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(order(1, row), plainOrder(1, row)) << row;
}

TEST_P(LasVariant, TheSampleReaderReadsThePlainFilesSamples)
{
    const Variant& v = GetParam();
    const core::FileInfoRec got = scanned(variant(v.file));
    const core::FileInfoRec plain = scanned(variant(v.plain));
    ASSERT_EQ(got.valuesPerStep, plain.valuesPerStep);
    // valuesPerStep counts the depth, so a file with a depth and three curves gives three
    // channels.
    const int channels = got.valuesPerStep - 1;
    ASSERT_GT(channels, 0);
    // At the file's own step every sample goes to its row; at twice it they are averaged.
    for (const double factor : {1.0, 2.0}) {
        SCOPED_TRACE(std::to_string(factor) + " x its step");
        const auto read = [&](const core::FileInfoRec& rec) {
            core::AppState state;
            core::initGlobals(state);
            platform::NullEventPump pump;
            platform::RecordingPointerDisplay pointer;
            engine::SampleReadRequest request;
            request.firstChannel = 0;
            request.lastChannel = channels - 1;
            request.strt = rec.lowDepth;
            request.stop = rec.highDepth;
            // The file's step may be negative where its depths fall. The request runs from
            // lowDepth to highDepth, so it needs the step's magnitude.
            request.step = std::fabs(rec.step) * factor;
            core::SampleMatrix matrix;
            // One row per output step, plus one: a range of 10 at step 0.5 gives lround(20) + 1 =
            // 21 rows. Every cell starts as internalNull, so a row the reader never fills stays
            // visible as such.
            matrix.redim(channels - 1, static_cast<int>(std::lround((request.stop - request.strt) / request.step)) + 1,
                         core::internalNull);
            const core::Result r = engine::readFileIntoArray({state, pump, pointer}, rec, request, matrix);
            EXPECT_TRUE(r.ok()) << r.describe();
            std::vector<std::vector<double>> samples;
            for (int c = 0; c < channels; ++c) {
                const auto column = matrix.channel(c);
                // A column's first row sits at index 1, as the odd-fields test's channel(1)[r + 1]
                // also shows, so element 0 is dropped before the comparison.
                samples.emplace_back(column.begin() + 1, column.end());
            }
            return samples;
        };
        const auto samples = read(got);
        EXPECT_EQ(samples, read(plain));
        // Checks that the first depth's row was actually filled, so two matrices left entirely at
        // internalNull cannot pass the equality above.
        EXPECT_NE(samples[0][0], core::internalNull);
    }
}

TEST_P(LasVariantEditor, TheEditorLoadsItAsThePlainFile)
{
    manipulate::Editor& e = open();
    const Variant& v = GetParam();
    // The plain file is loaded first so that the variant's curves land in the grid columns after
    // it. The n + j column indices below rely on this order.
    ASSERT_TRUE(e.loadSlot(0, variant(v.plain)));
    ASSERT_TRUE(e.loadSlot(1, variant(v.file)));
    // No dialog at all: loading the variant must neither warn nor refuse.
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(e.lastRefusal(), manipulate::LoadRefusal::None);
    const core::FileInfoRec& plain = state.fileInfo[0];
    const core::FileInfoRec& got = state.fileInfo[1];
    EXPECT_EQ(got.lowDepth, plain.lowDepth);
    EXPECT_EQ(got.highDepth, plain.highDepth);
    EXPECT_EQ(got.valuesPerStep, plain.valuesPerStep);
    // Every curve of the file is offered in the channel grid, in the columns after the plain
    // file's.
    const int n = manipulate::slotCurveCount(state, 0);
    ASSERT_EQ(manipulate::slotCurveCount(state, 1), n);
    for (int j = 1; j <= n; ++j) {
        // j counts the curves from 1, and names counts from 0 with the depth at 0, so the same
        // number is used for both without a shift.
        const auto it = v.names.find(j);
        EXPECT_EQ(e.srd(1).text(manipulate::slotRow::Mnem, n + j),
                  it == v.names.end() ? e.srd(0).text(manipulate::slotRow::Mnem, j) : it->second);
        EXPECT_EQ(e.srd(1).text(manipulate::slotRow::Unit, n + j), e.srd(0).text(manipulate::slotRow::Unit, j));
        EXPECT_EQ(e.srd(4).checkState(manipulate::srdRow::Use, n + j), platform::CheckState::Checked);
    }
}

TEST_P(LasVariant, TheListingLoaderGivesThePlainFilesStatistics)
{
    platform::ScriptedDialogs dialogs;
    reports::AnalysisContext context;
    context.dialogs = &dialogs;
    const Variant& v = GetParam();
    reports::Analysis got;
    reports::Analysis plain;
    const platform::Result r = reports::analyseLas(variant(v.file), "", context, got);
    ASSERT_TRUE(r.ok()) << r.describe();
    ASSERT_TRUE(reports::analyseLas(variant(v.plain), "", context, plain).ok());
    EXPECT_EQ(got.columns, plain.columns);
    EXPECT_EQ(got.stats, plain.stats);
    // The listing's curve table puts the depth at 1, one more than names' base, hence curve + 1.
    // The plain table is patched, not the variant's, so a name the listing gets wrong still shows
    // as a mismatch.
    for (const auto& [curve, name] : v.names)
        plain.curves(reports::curveField::mnemonic, curve + 1) = name;
    EXPECT_EQ(got.curves, plain.curves);
    EXPECT_EQ(got.fromDepth, plain.fromDepth);
    EXPECT_EQ(got.toDepth, plain.toDepth);
    // The shared context's dialogs must stay unused across both analyses: a variant raises no
    // warning.
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_P(LasVariant, TheLogViewerShowsThePlainFilesCurves)
{
    const Variant& v = GetParam();
    viewer::LogData got;
    viewer::LogData plain;
    const core::Result r = viewer::loadLogFile(variant(v.file), got);
    ASSERT_TRUE(r.ok()) << r.describe();
    ASSERT_TRUE(viewer::loadLogFile(variant(v.plain), plain).ok());
    EXPECT_EQ(got.depths, plain.depths);
    EXPECT_EQ(got.wellName, plain.wellName);
    ASSERT_EQ(got.curves.size(), plain.curves.size());
    for (std::size_t c = 0; c < got.curves.size(); ++c) {
        // The viewer keeps the depth in depths and the curves after it from 0, so curve c is key c
        // + 1 in names.
        const auto it = v.names.find(static_cast<int>(c) + 1);
        EXPECT_EQ(got.curves[c].mnem, it == v.names.end() ? plain.curves[c].mnem : it->second);
        EXPECT_EQ(got.curves[c].unit, plain.curves[c].unit);
        // Values are compared through expectSameValues, so a NULL shown as NaN on both sides still
        // counts as equal.
        expectSameValues(got.curves[c].values, plain.curves[c].values);
    }
}

TEST_P(LasVariant, TheCheckerNamesItsDefectAndNoBrokenData)
{
    const Variant& v = GetParam();
    // The expected problems are the same with and without the wrap checks, so turning the wrap
    // checks on must add no problem for any variant.
    for (const bool wrapChecks : {false, true}) {
        SCOPED_TRACE(wrapChecks ? "with the wrap checks" : "without the wrap checks");
        const checker::CheckReport report = checker::checkLasFile(variant(v.file), {wrapChecks, {}});
        ASSERT_TRUE(report.usable) << report.unusable;
        EXPECT_EQ(report.errors(), 0);
        // The problem count must equal the listed Failed lines exactly, so any extra warning fails
        // the case. Each problem is then matched in order, by line and by a fragment of its text.
        ASSERT_EQ(report.problems.size(), v.failed.size());
        for (std::size_t i = 0; i < v.failed.size(); ++i) {
            EXPECT_EQ(report.problems[i].severity, checker::Severity::Failed);
            EXPECT_EQ(report.problems[i].line, v.failed[i].first);
            EXPECT_NE(report.problems[i].text.find(v.failed[i].second), std::string::npos) << report.problems[i].text;
        }
        // The curves the checker reads from the variant must equal those it reads from the plain
        // file with default options.
        EXPECT_EQ(report.curves, checker::checkLasFile(variant(v.plain), {}).curves);
    }
}

TEST_P(LasVariant, TheCommandLineRewritesItAsThePlainFile)
{
    // home holds the child's settings, its error file and both rewritten files.
    core::test::ScratchDir home;
    std::vector<std::string> plainValues;
    std::int64_t plainFailures = 0;
    const Variant& v = GetParam();
    // The plain file runs first, so plainFailures and plainValues are set before the variant is
    // compared against them.
    for (const char* input : {v.plain, v.file}) {
        SCOPED_TRACE(input);
        // For example, the plain pass writes new-plain.las and a variant pass writes new-tabs.las,
        // both in the scratch folder.
        const std::string output = home.file(std::string("new-") + input);
        const Exit exit = runCorvalet({"File1=" + variant(input), "Output=" + output}, home.path());
        // ASSERT stops the test on a non-zero exit and shows the child's combined output.
        ASSERT_EQ(exit.status, 0) << exit.errors;
        const checker::CheckReport report = checker::checkLasFile(output, {});
        EXPECT_EQ(report.errors(), 0) << input;
        // The variant's defect stays behind: the new file is as sound as the plain one's.
        if (input == v.plain)
            plainFailures = report.failures();
        else
            EXPECT_EQ(report.failures(), plainFailures) << problemTexts(report);
        // The new file's values are separated by blanks, and its header says nothing else.
        EXPECT_EQ(core::readDataDelimiter(output), core::DataDelimiter::Blanks);
        std::string status;
        std::string unit;
        // The DLM item read back from the rewritten header must be a single blank.
        EXPECT_EQ(core::getHeaderItem(output, "DLM", "", status, unit), " ");
        if (input == v.plain)
            plainValues = asciiValues(output);
        else
            EXPECT_EQ(asciiValues(output), plainValues);
    }
    // The new file names every curve, those without a mnemonic included.
    EXPECT_EQ(curveItems(home.file(std::string("new-") + v.file)).size(), curveItems(variant(v.plain)).size());
    // A name the grammar does not allow (".ILD") is written without its periods.
    for (const auto& [curve, name] : v.names)
        EXPECT_EQ(curveItems(home.file(std::string("new-") + v.file))[static_cast<std::size_t>(curve)][0],
                  manipulate::writtenMnemonic(name));
}

TEST(LasVariantFilter, AFilterWithAByteOrderMarkShapesTheNewFileAsWithout)
{
    core::test::ScratchDir home;
    std::vector<std::string> outputs;
    // The same plain.las is filtered twice: once with the plain filter file, and once with the
    // filter that is the same apart from its byte-order mark.
    for (const char* filter : {"filter-plain.fil", "filter-utf8-bom.fil"}) {
        SCOPED_TRACE(filter);
        core::TextTable table;
        core::TextTable plain;
        std::string letter = "W";
        // The filter must read, for section letter W, as the plain filter does, with both calls
        // returning -1. The plain filter is read into a fresh table on every pass so that each
        // comparison starts clean.
        ASSERT_EQ(core::readSectionTable(variant(filter), table, letter), -1);
        ASSERT_EQ(core::readSectionTable(variant("filter-plain.fil"), plain, letter), -1);
        EXPECT_EQ(table, plain);

        // Each output name ends in its filter's name plus .las, so the two runs write different
        // files in the one scratch folder.
        outputs.push_back(home.file(std::string("new-") + filter + ".las"));
        const Exit exit = runCorvalet(
            {"File1=" + variant("plain.las"), "Filter=" + variant(filter), "Output=" + outputs.back(), "Dowhat=Filter"},
            home.path());
        ASSERT_EQ(exit.status, 0) << exit.errors;
        EXPECT_EQ(checker::checkLasFile(outputs.back(), {}).errors(), 0);
    }
    // The two rewritten files must match byte for byte.
    EXPECT_EQ(core::test::readFile(outputs[1]), core::test::readFile(outputs[0]));
}

// A file that every reader must refuse, with reason being the fragment each reader's message has
// to contain.
struct Refused {
    const char* file;
    const char* reason;
    std::int64_t line; // 0 where the reason is the file, not a line
    // The fragment the checker's unusable text or Error lines must contain; it is worded
    // differently from reason.
    const char* checker;
    bool wrapChecks;   // the checker names the defect with its wrap checks only
    bool listingReads; // the listing's one-line copy takes it value by value
};

void PrintTo(const Refused& r, std::ostream* out)
{
    *out << r.file;
}

class LasVariantRefused : public ::testing::TestWithParam<Refused> { };

// Only the wrapped-depth-not-alone case sets the two flags: the listing reads that file, and the
// checker finds its defect only with the wrap checks on.
INSTANTIATE_TEST_SUITE_P(
    Files, LasVariantRefused,
    ::testing::Values(Refused{"utf16-le.las", "UTF-16 text (it begins with the byte-order mark FF FE)", 0,
                              "UTF-16 text", false, false},
                      Refused{"utf16-be.las", "UTF-16 text (it begins with the byte-order mark FE FF)", 0,
                              "UTF-16 text", false, false},
                      Refused{"more-values-than-curves.las", "A data line holds 8 values, but ~C lists 4 curves", 22,
                              "the row holds 8 values; ~C lists 4 curves", false, false},
                      Refused{"wrapped-depth-not-alone.las",
                              "its first line holds 7 values, where a wrapped depth step begins with its depth", 40,
                              "does not stand alone", true, true}),
    [](const auto& variant) { return caseName(variant.param.file); });

// What cannot be read as intended is refused, by every reader, for its true reason.
TEST_P(LasVariantRefused, EveryReaderRefusesItForItsReason)
{
    const Refused& c = GetParam();
    core::test::ScratchDir home;
    const std::string path = variant(c.file);
    core::FileInfoRec rec;
    const core::Result scan = core::scanLasFile(rec, path);
    ASSERT_TRUE(scan.failed());
    EXPECT_NE(scan.message.find(c.reason), std::string::npos) << scan.describe();
    EXPECT_EQ(scan.line, c.line);

    viewer::LogData shown;
    // The viewer's message must name the same reason, and the LogData must stay empty, so no
    // partial load survives the refusal.
    const core::Result view = viewer::loadLogFile(path, shown);
    EXPECT_NE(view.message.find(c.reason), std::string::npos) << view.describe();
    EXPECT_TRUE(shown.empty());

    platform::ScriptedDialogs dialogs;
    reports::AnalysisContext context;
    context.dialogs = &dialogs;
    reports::Analysis analysis;
    const platform::Result listed = reports::analyseLas(path, "", context, analysis);
    // For the wrapped-depth-not-alone case the listing reads the file and must succeed; every
    // other case must fail with the same reason.
    if (c.listingReads) {
        EXPECT_TRUE(listed.ok()) << listed.describe();
    } else {
        EXPECT_TRUE(listed.failed());
        EXPECT_NE(listed.message.find(c.reason), std::string::npos) << listed.describe();
    }

    // The verdict joins the unusable text with every Error line, so the expected fragment may
    // appear in either.
    const checker::CheckReport report = checker::checkLasFile(path, {c.wrapChecks, {}});
    std::string verdict = report.unusable;
    for (const checker::Problem& p : report.problems)
        if (p.severity == checker::Severity::Error)
            verdict += p.text + "\n";
    EXPECT_NE(verdict.find(c.checker), std::string::npos) << verdict;

    const std::string output = home.file(std::string("new-") + c.file);
    // The command line must exit with status 1, write the reason to its error file and leave no
    // output file behind.
    const Exit exit = runCorvalet({"File1=" + path, "Output=" + output}, home.path());
    EXPECT_EQ(exit.status, 1);
    EXPECT_NE(exit.errors.find(c.reason), std::string::npos) << exit.errors;
    EXPECT_FALSE(fs::exists(output));
}

struct LasVariantRefusedByEditor : manipulate::test::EditorFixture { };

TEST_F(LasVariantRefusedByEditor, AUtf16FileIsToldAsUtf16Text)
{
    manipulate::Editor& e = open();
    for (const char* file : {"utf16-le.las", "utf16-be.las"}) {
        SCOPED_TRACE(file);
        // The calls are cleared on each pass so that the single-dialog check counts only this
        // file's dialog.
        dialogs.clearCalls();
        EXPECT_FALSE(e.loadSlot(0, variant(file)));
        EXPECT_EQ(e.lastRefusal(), manipulate::LoadRefusal::Utf16Text);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        // The one dialog must name UTF-16 and its byte-order mark and must not mention ~Version,
        // so the refusal is not reported as a header fault.
        EXPECT_NE(dialogs.calls().front().text.find("it is UTF-16 text (it begins with the byte-order mark"),
                  std::string::npos)
            << dialogs.calls().front().text;
        EXPECT_EQ(dialogs.calls().front().text.find("~Version"), std::string::npos);
    }
}

// The log viewer and the rewrite's sample reader read every field alike: a number as that number,
// anything else as a missing sample, and a Ctrl-Z glued to the last value as the end of the text.
TEST(EveryReader, TheLogViewerReadsEachSampleAsTheSampleReaderDoes)
{
    // Twenty-one fields: plain numbers alongside signs, exponents, out-of-range values, unusual
    // spellings and junk. Each field becomes the third column of one row, with the row number as
    // the second.
    const std::vector<std::string> fields{"12.5", "+9.0832", "1.5E1",  "-",       "ERR",  "1.#IND", "NaN",
                                          "inf",  "1e400",   "1e-400", "1.5D+02", "0x1A", "123,42", ".5",
                                          "5.",   "-3",      "12.5x",  "-999.25", "7",    "8.25",   "50.000"};
    // A LAS 2.0 header with CRLF line ends and three curves. Its STRT to STOP at step 0.5 spans
    // exactly the 21 rows, from 1000.0 to 1010.0.
    std::string text = "~VERSION INFORMATION\r\n VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n"
                       " WRAP.   NO : ONE LINE PER DEPTH STEP\r\n"
                       "~WELL INFORMATION\r\n STRT.M   1000.0 : START\r\n STOP.M   1010.0 : STOP\r\n"
                       " STEP.M   0.5 : STEP\r\n NULL.    -999.25 : NULL VALUE\r\n WELL.  ODD FIELDS : WELL\r\n"
                       "~CURVE INFORMATION\r\n DEPT.M : DEPTH\r\n GR.GAPI : GAMMA RAY\r\n ILD.OHMM : RESISTIVITY\r\n"
                       "~A\r\n";
    for (std::size_t r = 0; r < fields.size(); ++r) {
        // std::to_string writes six decimals, so row 1 reads " 1000.500000  2  +9.0832".
        text +=
            " " + std::to_string(1000 + 0.5 * static_cast<double>(r)) + "  " + std::to_string(r + 1) + "  " + fields[r];
        text += r + 1 < fields.size() ? "\r\n" : "\x1a"; // the last value is followed by a Ctrl-Z alone
    }
    core::test::ScratchDir dir;
    const std::string path = dir.file("odd-fields.las");
    core::test::writeFile(path, text);

    viewer::LogData shown;
    const core::Result view = viewer::loadLogFile(path, shown);
    ASSERT_TRUE(view.ok()) << view.describe();
    ASSERT_EQ(shown.rows(), fields.size());

    // The sample reader needs the scan's record of the same file before it can read.
    const core::FileInfoRec rec = scanned(path);
    core::AppState state;
    core::initGlobals(state);
    platform::NullEventPump pump;
    platform::RecordingPointerDisplay pointer;
    engine::SampleReadRequest request;
    // Channels 0 and 1 are the two curves after the depth. They are read at the file's own step,
    // so each field lands in its own row.
    request.firstChannel = 0;
    request.lastChannel = 1;
    request.strt = 1000;
    request.stop = 1010;
    request.step = 0.5;
    core::SampleMatrix matrix;
    // The row range is 1-based, so field r is read back at index r + 1 of the channel.
    matrix.redim(1, static_cast<int>(fields.size()), core::internalNull);
    const core::Result read = engine::readFileIntoArray({state, pump, pointer}, rec, request, matrix);
    ASSERT_TRUE(read.ok()) << read.describe();
    for (std::size_t r = 0; r < fields.size(); ++r) {
        SCOPED_TRACE(fields[r]);
        const double engineValue = matrix.channel(1)[r + 1];
        const double viewerValue = shown.curves[1].values[r];
        // Where the sample reader gives internalNull, the viewer must give NaN. Any number must be
        // equal exactly between the two readers.
        if (engineValue == core::internalNull)
            EXPECT_TRUE(std::isnan(viewerValue)) << viewerValue;
        else
            EXPECT_EQ(viewerValue, engineValue);
        // The second column must read 1 to 21 unharmed, so an odd third field never shifts its
        // neighbour.
        EXPECT_EQ(shown.curves[0].values[r], static_cast<double>(r + 1));
    }
    // The last field, "50.000", is followed by the Ctrl-Z with no line end, and must still read as
    // 50.
    EXPECT_EQ(shown.curves[1].values.back(), 50);
}
