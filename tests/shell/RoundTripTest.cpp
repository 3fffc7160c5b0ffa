// Generated LAS files rewritten through the command line (File1= Output=, as an unattended user
// runs it) and read back with a reader of the test's own: every sample of the input stands at its
// depth in the new file, to the decimals the new file is written with, whatever its width, sign,
// notation or NULL; the index keeps its kind, unit and (for a time) its name; the version follows
// the layout; no two curves share a name.
#include "ShellFixture.h"

#include "shell/CommandMode.h"
#include "support/GeneratedLas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>

using namespace corvalet;
using namespace corvalet::shell::test;
using corvalet::test::GeneratedLas;
using corvalet::test::ReadBackLas;

namespace {

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A curve renamed to keep its name apart ("GR_1") is still the curve of that name.
std::string baseName(const std::string& mnemonic)
{
    const std::size_t underscore = mnemonic.rfind('_');
    if (underscore == std::string::npos || underscore + 1 == mnemonic.size())
        return mnemonic;
    for (std::size_t i = underscore + 1; i < mnemonic.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(mnemonic[i])))
            return mnemonic;
    return mnemonic.substr(0, underscore);
}

// Checks the new file `out` against the generated input `in`.
void expectFaithful(const GeneratedLas& in, const ReadBackLas& out)
{
    // The version the ~W layout follows: LAS 1.2 for a 1.2 input, 2.0 for every other.
    const double vers = std::strtod(out.item(out.versionItems, "VERS").c_str(), nullptr);
    EXPECT_DOUBLE_EQ(vers, in.version == "1.2" ? 1.2 : 2.0);

    // The index: DEPT in the input's own length unit, or TIME in the input's own time unit.
    ASSERT_EQ(out.mnemonics.size(), in.curves.size() + 1);
    EXPECT_EQ(out.mnemonics[0], in.lengthIndex ? "DEPT" : "TIME");
    EXPECT_EQ(upper(out.units[0]), upper(in.indexUnit));
    for (const char* item : {"STRT", "STOP", "STEP"})
        EXPECT_EQ(upper(out.item(out.wellUnits, item)), upper(in.indexUnit)) << item;

    // No two curves share a name; each curve keeps its own (told apart by a suffix).
    std::set<std::string> names;
    for (const std::string& m : out.mnemonics)
        EXPECT_TRUE(names.insert(upper(m)).second) << "two curves named " << m;
    for (std::size_t c = 0; c < in.curves.size(); ++c)
        EXPECT_EQ(baseName(out.mnemonics[c + 1]), in.curves[c].mnemonic);

    // Every input step at its depth, every sample to the new file's decimals.
    ASSERT_GE(out.decimals, 0);
    const double half = 0.5 * std::pow(10.0, -out.decimals);
    const double step = std::fabs(in.depths[1] - in.depths[0]);
    const double depthTolerance = std::max(1e-4, 1e-4 * step);
    for (std::size_t r = 0; r < in.depths.size(); ++r) {
        const double depth = in.depths[r];
        const auto nearest = std::min_element(out.rows.begin(), out.rows.end(), [&](const auto& a, const auto& b) {
            return std::fabs(a.front() - depth) < std::fabs(b.front() - depth);
        });
        ASSERT_NE(nearest, out.rows.end());
        ASSERT_LE(std::fabs(nearest->front() - depth), depthTolerance) << "no row at depth " << in.depthTexts[r];
        ASSERT_EQ(nearest->size(), in.curves.size() + 1) << "at depth " << in.depthTexts[r];
        for (std::size_t c = 0; c < in.curves.size(); ++c) {
            const double v = in.curves[c].values[r];
            const double got = (*nearest)[c + 1];
            if (v == in.nullValue)
                EXPECT_EQ(got, in.nullValue) << in.curves[c].mnemonic << " at " << in.depthTexts[r];
            else
                EXPECT_LE(std::fabs(got - v), half * (1 + 1e-9) + 1e-9 * std::fabs(v))
                    << in.curves[c].mnemonic << " at " << in.depthTexts[r] << ": \"" << in.curves[c].texts[r]
                    << "\" came back as " << got;
        }
    }
}

struct RoundTrip : ::testing::Test {
    Installation inst;
    platform::MemorySettings settings;
    platform::ScriptedDialogs dialogs;
    ScratchDir work;
    std::ostringstream out;

    void SetUp() override { inst.shipDefaults(); }

    // Rewrites `in` as the command line does and reads the new file back.
    ReadBackLas rewrite(const GeneratedLas& in, const std::string& name)
    {
        const std::string input = (work.path() / (name + ".las")).string();
        const std::string output = (work.path() / (name + "-new.las")).string();
        writeFile(input, in.text());
        const int status = shell::runCommandLine(inst.services(settings, dialogs),
                                                 {"File1=" + input, "Output=" + output}, work.path(), out);
        EXPECT_EQ(status, shell::exitStatus::Written) << inst.errors.str();
        return corvalet::test::readBackLas(readFile(output));
    }
};

TEST_F(RoundTrip, GeneratedFilesComeBackSampleForSampleAtTheirDepths)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const GeneratedLas in = corvalet::test::randomLas(rng);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + in.indexMnemonic + "." + in.indexUnit + " STEP " +
                     in.stepText + " VERS " + in.version + "\n" + in.text().substr(0, 600));
        expectFaithful(in, rewrite(in, "generated-" + std::to_string(seed)));
        if (HasFatalFailure())
            return;
    }
}

} // namespace
