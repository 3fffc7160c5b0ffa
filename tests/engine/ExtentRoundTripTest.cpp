// Generated round trips of the data's extent and step: files whose ~W range and STEP disagree with
// their data in every way a real file does (a STOP short of the data, a STRT past the first depth,
// STOP before STRT, a range wider than the data, STEP 0, a STEP that is no number or missing or
// not the data's), with and without a stray last line, wrapped or not, logged either way, are
// rewritten alone and merged in pairs with the settings the editor gives them. Every sample of
// every input must come out at its own depth, and what corrected the header must be told.
#include "CombineTestSupport.h"

#include "manipulate/Editor.h"

#include <cstdio>
#include <map>
#include <random>

namespace corvalet::engine::test {
namespace {

using ExtentRoundTrip = CombineFixture;

enum class HeaderKind {
    Agrees,
    StopShort,
    StrtPastFirst,
    StopBeforeStrt,
    Wider,
    StepZero,
    StepNaN,
    StepMissing,
    StepOff
};
constexpr int kHeaderKinds = 9;

struct Sample {
    double depth = 0;
    std::vector<double> values; // one per curve, internal NULL for a missing one
};

// One generated input: its text and the samples it holds (its stray line aside).
struct Input {
    std::string name;
    std::vector<std::string> curves;
    std::vector<Sample> samples;
    HeaderKind kind = HeaderKind::Agrees;
    double step = 0; // the data's own, signed by their direction
    bool stray = false;
    bool jitter = false; // depths within 1 % of the step off their rows (STEP 0 only)
    std::string text;
};

std::string fixed(double value, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// The ~W range and STEP lines of the kind asked for, around data from `first` to `last`.
std::string wellLines(HeaderKind kind, double first, double last, double step)
{
    const auto item = [](const char* mnem, const std::string& value) {
        return " " + std::string(mnem) + ".M " + value + " : \r\n";
    };
    std::string strt = fixed(first, 4);
    std::string stop = fixed(last, 4);
    std::string stepText = fixed(step, 4);
    switch (kind) {
    case HeaderKind::StopShort:
        stop = fixed(first + (last - first) / 3, 4);
        break;
    case HeaderKind::StrtPastFirst:
        strt = fixed(first + (last - first) / 2, 4);
        break;
    case HeaderKind::StopBeforeStrt:
        stop = fixed(first - step, 4);
        break;
    case HeaderKind::Wider:
        strt = fixed(first - 4 * step, 4);
        stop = fixed(last + 4 * step, 4);
        break;
    case HeaderKind::StepZero:
        stepText = "0.0000";
        break;
    case HeaderKind::StepNaN:
        stepText = "NaN";
        break;
    case HeaderKind::StepOff:
        stepText = fixed(step * 1.25, 6);
        break;
    default:
        break;
    }
    std::string lines = item("STRT", strt) + item("STOP", stop);
    if (kind != HeaderKind::StepMissing)
        lines += item("STEP", stepText);
    return lines;
}

Input generate(std::mt19937& random, const std::string& name, std::vector<std::string> curves, double start,
               double step, int rows, HeaderKind kind)
{
    std::uniform_int_distribution<int> value(0, 99999);
    std::uniform_int_distribution<int> percent(0, 99);
    Input in;
    in.name = name;
    in.curves = std::move(curves);
    in.kind = kind;
    in.step = step;
    const bool wrapped = percent(random) < 25;
    in.jitter = kind == HeaderKind::StepZero && std::fabs(step) > 0.1 && percent(random) < 50;
    in.stray = rows >= 3 && percent(random) < 25;
    std::string data;
    for (int i = 0; i < rows; ++i) {
        Sample s;
        // Jitter of 0.0003 at most, as depths of half feet written in metres to four decimals.
        s.depth = std::round((start + step * i + (in.jitter && i % 3 == 1 ? 0.0003 : 0.0)) * 1e4) / 1e4;
        std::string line = fixed(s.depth, 4);
        line += wrapped ? "\r\n" : " ";
        for (std::size_t c = 0; c < in.curves.size(); ++c) {
            const bool missing = percent(random) < 8;
            s.values.push_back(missing ? N : value(random) / 100.0);
            line += (c > 0 ? " " : "") + (missing ? std::string("-999.25") : fixed(s.values.back(), 2));
        }
        data += line + "\r\n";
        in.samples.push_back(std::move(s));
    }
    if (in.stray) {
        // A last line that runs back against the data's order.
        const double depth = step > 0 ? -999.25 : start + 5000;
        std::string line = fixed(depth, 4) + (wrapped ? "\r\n" : " ");
        for (std::size_t c = 0; c < in.curves.size(); ++c)
            line += std::string(c > 0 ? " " : "") + "1.00";
        data += line + "\r\n";
    }
    std::string curveItems = " DEPT.M : DEPTH\r\n";
    for (const std::string& curve : in.curves)
        curveItems += " " + curve + ".UNIT : CURVE " + curve + "\r\n";
    in.text = std::string("~VERSION INFORMATION\r\n VERS. 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n") +
              (wrapped ? " WRAP. YES : MULTIPLE LINES PER DEPTH STEP\r\n" : " WRAP. NO : ONE LINE PER DEPTH STEP\r\n") +
              "~WELL INFORMATION\r\n" + wellLines(kind, in.samples.front().depth, in.samples.back().depth, step) +
              " NULL. -999.25 : NULL VALUE\r\n COMP. ACME : COMPANY\r\n WELL. ROUND TRIP : WELL\r\n"
              " FLD. NORTH : FIELD\r\n LOC. 1-2-3 : LOCATION\r\n SRVC. LOGGERS : SERVICE COMPANY\r\n"
              " DATE. 2024-01-01 : LOG DATE\r\n UWI. 100000000001 : UNIQUE WELL ID\r\n~CURVE INFORMATION\r\n" +
              curveItems + "~A\r\n" + data;
    return in;
}

// The samples of the new file by depth (to the four decimals written), each row's values.
std::map<long long, std::vector<double>> writtenRows(const std::string& path, int channels)
{
    std::map<long long, std::vector<double>> rows;
    const std::vector<double> depths = writtenField(path, 1);
    std::vector<std::vector<double>> fields;
    for (int c = 0; c < channels; ++c)
        fields.push_back(writtenField(path, c + 2));
    for (std::size_t r = 0; r < depths.size(); ++r) {
        std::vector<double> values;
        for (int c = 0; c < channels; ++c)
            values.push_back(fields[std::size_t(c)][r]);
        rows[std::llround(depths[r] * 1e4)] = values;
    }
    return rows;
}

// Every sample of `in` stands in the new file at its depth (within the 0.0003 a jittered depth
// lies off its row), in the channels from `firstChannel` on.
void expectEverySample(const Input& in, const std::map<long long, std::vector<double>>& rows, int firstChannel)
{
    for (const Sample& s : in.samples) {
        const long long key = std::llround(s.depth * 1e4);
        auto it = rows.find(key);
        for (long long d = 1; it == rows.end() && in.jitter && d <= 3; ++d) {
            it = rows.find(key - d);
            if (it == rows.end())
                it = rows.find(key + d);
        }
        ASSERT_NE(it, rows.end()) << in.name << ": no row at " << s.depth;
        for (std::size_t c = 0; c < s.values.size(); ++c)
            EXPECT_DOUBLE_EQ(it->second[std::size_t(firstChannel) + c], s.values[c])
                << in.name << " " << in.curves[c] << " at " << s.depth;
    }
}

bool told(const platform::ScriptedDialogs& dialogs, const std::string& fragment)
{
    for (const platform::DialogCall& call : dialogs.calls())
        if (call.title == kInputNotesTitle && call.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

// What a note must say of an input of this kind.
void expectTold(const platform::ScriptedDialogs& dialogs, const Input& in)
{
    switch (in.kind) {
    case HeaderKind::StopShort:
    case HeaderKind::StrtPastFirst:
    case HeaderKind::StopBeforeStrt:
        EXPECT_TRUE(told(dialogs, "The ~W range of " + in.name)) << in.name;
        break;
    case HeaderKind::StepZero:
    case HeaderKind::StepNaN:
    case HeaderKind::StepMissing:
    case HeaderKind::StepOff:
        EXPECT_TRUE(told(dialogs, "The ~W STEP of " + in.name)) << in.name;
        break;
    default:
        break;
    }
    if (in.stray) {
        EXPECT_TRUE(told(dialogs, " of " + in.name + " lies outside the depths of its data")) << in.name;
    }
}

constexpr double kSteps[] = {0.1, 0.125, 0.1524, 0.25, 0.5, 1.0, 0.0254, 2.0};

TEST_F(ExtentRoundTrip, EveryInputAloneComesOutWithEverySampleAtItsDepth)
{
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> stepPick(0, int(std::size(kSteps)) - 1);
    std::uniform_int_distribution<int> rowCount(2, 60);
    std::uniform_int_distribution<int> kindPick(0, kHeaderKinds - 1);
    std::uniform_int_distribution<int> startPick(1000, 30000);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int n = 0; n < 48; ++n) {
        const double step = kSteps[stepPick(random)] * (coin(random) ? 1 : -1);
        const HeaderKind kind = static_cast<HeaderKind>(n < kHeaderKinds ? n : kindPick(random));
        const int curves = 1 + n % 3;
        std::vector<std::string> names;
        for (int c = 0; c < curves; ++c)
            names.push_back("C" + std::to_string(c + 1));
        const Input in = generate(random, "well-" + std::to_string(n) + ".las", names, startPick(random) / 10.0, step,
                                  rowCount(random), kind);
        SCOPED_TRACE(in.name + "\n" + in.text);
        open();
        const std::string path = dir.file(in.name);
        core::test::writeFile(path, in.text);
        ASSERT_TRUE(editor->loadSlot(0, path));
        setPrd(prdRow::Wrap, "No");
        dialogs.clearCalls();
        const std::string out = dir.file("new-" + in.name);
        const core::Result r = run(out);
        ASSERT_TRUE(r.ok()) << r.describe();
        expectEverySample(in, writtenRows(out, curves), 0);
        expectTold(dialogs, in);
        // The new file states the step it holds: the data's own.
        EXPECT_NEAR(std::fabs(readBack(out, curves).info.wellStep), std::fabs(step), 1e-9);
    }
}

// Two inputs of one well merged, each with its own curves, its own step (a whole number of the
// finer one's) and a header of its own kind, loaded in either order: the new file takes the finer
// step and holds every sample of both at its depth.
TEST_F(ExtentRoundTrip, TwoInputsMergedComeOutWithEverySampleOfBothAtItsDepth)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> stepPick(0, int(std::size(kSteps)) - 1);
    std::uniform_int_distribution<int> rowCount(2, 40);
    std::uniform_int_distribution<int> kindPick(0, kHeaderKinds - 1);
    std::uniform_int_distribution<int> startPick(1000, 30000);
    std::uniform_int_distribution<int> offsetPick(-30, 60);
    std::uniform_int_distribution<int> coin(0, 1);
    const int ratios[] = {1, 2, 5};
    for (int n = 0; n < 24; ++n) {
        const double fine = kSteps[stepPick(random)];
        const double coarse = fine * ratios[n % 3];
        const double start = startPick(random) / 10.0;
        const Input a = generate(random, "fine-" + std::to_string(n) + ".las", {"GR", "SP"}, start, fine,
                                 rowCount(random), static_cast<HeaderKind>(kindPick(random)));
        const Input b =
            generate(random, "coarse-" + std::to_string(n) + ".las", {"RHOB"}, start + offsetPick(random) * fine,
                     coarse * (coin(random) ? 1 : -1), rowCount(random), static_cast<HeaderKind>(kindPick(random)));
        SCOPED_TRACE(a.text + "\n" + b.text);
        open();
        const std::string pathA = dir.file(a.name);
        const std::string pathB = dir.file(b.name);
        core::test::writeFile(pathA, a.text);
        core::test::writeFile(pathB, b.text);
        const bool fineFirst = coin(random) != 0;
        ASSERT_TRUE(editor->loadSlot(0, fineFirst ? pathA : pathB));
        ASSERT_TRUE(editor->loadSlot(1, fineFirst ? pathB : pathA));
        EXPECT_DOUBLE_EQ(platform::leadingNumber(settingsGrid().text(prdRow::SampleRate, kPrdSettingCol)),
                         std::round(fine * 1e4) / 1e4)
            << "the finer step of the two";
        setPrd(prdRow::Wrap, "No");
        dialogs.clearCalls();
        const std::string out = dir.file("merged-" + std::to_string(n) + ".las");
        const core::Result r = run(out);
        ASSERT_TRUE(r.ok()) << r.describe();
        const auto rows = writtenRows(out, 3);
        expectEverySample(a, rows, fineFirst ? 0 : 1);
        expectEverySample(b, rows, fineFirst ? 2 : 0);
        expectTold(dialogs, a);
        expectTold(dialogs, b);
    }
}

} // namespace
} // namespace corvalet::engine::test
