// The function table: every function at its number with the caption, default mnemonic and key
// the program's lists and filter files use, one caption and one key each, and the keys found as
// a filter writes them.
#include "functions/CurveFunctionTable.h"

#include "functions/CurveFunctions.h"
#include "functions/FunctionRecord.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace corvalet::functions {
namespace {

TEST(CurveFunctionTable, EveryFunctionStandsAtItsNumberWithItsCaptionMnemonicAndKey)
{
    struct Row {
        const char* caption;
        const char* mnemonic;
        const char* key;
    };
    const Row rows[] = {
        {"Create Conductivity from selected Resistivity", "CILD", "RES2COND"},
        {"Create Resistivity from selected Conductivity", "ILD", "COND2RES"},
        {"Create Porosity from selected Bulk Density", "DPHI", "BULKDEN2PORO"},
        {"Create Bulk Density from selected Porosity", "RHOB", "PORO2BULKDEN"},
        {"Change Density Porosity Matrix", "DPHI", "DENMATRIX"},
        {"Create Porosity from selected Sonic Transit Time", "SPHI", "DT2PORO"},
        {"Create Sonic Transit Time from selected Porosity", "DT", "PORO2DT"},
        {"Change Neutron Porosity Matrix (TNPH CP 1e)", "NPHI", "NPORCP1E"},
        {"Change Neutron Porosity Matrix (NPHI CP 1c)", "NPHI", "NPHICP1c"},
        {"Create Neutron Porosity from Neutron Count Rates", "NPHI", "NEUTCR2PORO"},
        {"Apply Math Function", "", "MATH"},
        {"Min/Max", "", "MINMAX"},
        {"Compute Porosity Average (PHIT)", "", "AVEPORO"},
        {"Replace one value with another", "", "REPLACE"},
        {"Average the Data", "", "AVERAGE"},
        {"Scale Conversions", "", "SCALE"},
    };
    ASSERT_EQ(funTable().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].key);
        const CurveFunction& f = funTable()[i];
        EXPECT_EQ(f.number, int(i));
        EXPECT_EQ(curveFunction(int(i)), &f);
        EXPECT_EQ(f.caption, rows[i].caption);
        EXPECT_EQ(f.mnemonic, rows[i].mnemonic);
        EXPECT_EQ(f.key, rows[i].key);
    }
    EXPECT_EQ(curveFunction(-1), nullptr);
    EXPECT_EQ(curveFunction(functionCount), nullptr);
}

// A caption names the function in the lists and a key in a filter: neither may stand for two.
// Each function builds its coefficients from a record of its own number, and a record of a
// number outside the table is no function.
TEST(CurveFunctionTable, EachFunctionHasItsOwnCaptionAndKeyAndBuildsFromItsRecord)
{
    std::set<std::string> captions;
    std::set<std::string> keys;
    for (const CurveFunction& f : funTable()) {
        SCOPED_TRACE(f.key);
        EXPECT_TRUE(captions.insert(std::string(f.caption)).second);
        EXPECT_TRUE(keys.insert(std::string(f.key)).second);
        EXPECT_EQ(curveFunctionIndex(f.key), f.number);
        const std::string record = platform::numberText(f.number) + "|1|2|3|4| 1|OUT|was :IN ";
        ASSERT_TRUE(parseFunctionRecord(record).function);
        EXPECT_EQ(*parseFunctionRecord(record).function, f.number);
        CurveCoefficients c;
        EXPECT_TRUE(applyCurveFunction(record, c));
        EXPECT_TRUE(c.built);
    }
    const std::string pastTheTable = platform::numberText(functionCount) + "|1|2|3|4| 1|OUT|";
    for (const std::string& record : {std::string("-1|1|2|3|4| 1|OUT|"), pastTheTable}) {
        EXPECT_FALSE(parseFunctionRecord(record).function) << record;
        CurveCoefficients c;
        EXPECT_FALSE(applyCurveFunction(record, c)) << record;
    }
}

TEST(CurveFunctionTable, AKeyIsFoundWithoutRegardToCaseOrBlanks)
{
    struct Case {
        const char* key;
        int index;
    };
    const Case cases[] = {{"RES2COND", 0}, {"nphicp1C", 8}, {" SCALE ", 15}, {"MATH", 10}, {"NOPE", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(curveFunctionIndex(c.key), c.index);
    }
    EXPECT_EQ(functionKeys().substr(0, 20), "RES2COND, COND2RES, ");
}

} // namespace
} // namespace corvalet::functions
