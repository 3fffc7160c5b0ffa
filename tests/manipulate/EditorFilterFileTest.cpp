/*
 * Checks how the editor applies a filter file to a loaded well and how it refuses a faulty one.
 * Each test opens an editor through the fixture (openWithWell or open plus loadSlot) and points
 * the fixture at a filter with useFilter, often a file just made by write. It then calls
 * openFilter, or presses a filter button, and reads the result back through the settings, section
 * order, channel, well and parameter grids, plus the fixture's state and recorded dialog calls.
 * Refusals are checked by the returned result's line, exactly one dialog, and a grids() snapshot
 * that has not changed. The order is always useFilter, then dialogs.clearCalls, then the call
 * whose dialogs are counted.
 */
#include "FilterTestSupport.h"
#include "core/SectionGrid.h"
#include "functions/CurveFunctionTable.h"
#include "functions/FunctionRecord.h"
#include "manipulate/FilterFile.h"
#include "platform/Numbers.h"

namespace corvalet::manipulate {
namespace {

using platform::CheckState;
using platform::DialogKind;
using platform::Grid;

using EditorFilter = test::FilterFixture;

TEST_F(EditorFilter, OutputSettingsAndSectionOrderComeFromTheFilter)
{
    Editor& e = openWithWell();
    // describe() is streamed as the failure text, so a refused filter shows its own reason instead
    // of a bare false.
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();

    // STEP 0.25 runs shallow to deep: STRT 1002 and STOP 1000 are exchanged.
    EXPECT_EQ(setting(prdRow::From), "1000.0");
    EXPECT_EQ(setting(prdRow::To), "1002.0");
    // The rate cell shows one step three ways: 0.25 ft is 0.25 × 12 = 3 inches and 0.25 × 0.3048 =
    // 0.0762 m.
    EXPECT_EQ(setting(prdRow::SampleRate), "3\" 0.2500 f (0.0762 m)");
    // parseSampleRate reads the step back out of that display text in the depth unit shown, so the
    // display and the number it stands for must agree.
    EXPECT_EQ(parseSampleRate(setting(prdRow::SampleRate), setting(prdRow::DepthUnits)), 0.25);
    EXPECT_EQ(setting(prdRow::DepthUnits), "FT");
    EXPECT_EQ(setting(prdRow::DepthOffset), "2.5");
    EXPECT_EQ(setting(prdRow::Direction), "Shallow to Deep");
    EXPECT_EQ(setting(prdRow::Wrap), "NO");
    EXPECT_EQ(setting(prdRow::Vers), "2.0");
    EXPECT_EQ(setting(prdRow::Null), "-999.25");
    EXPECT_EQ(setting(prdRow::FormatDot), "12");
    EXPECT_EQ(setting(prdRow::FormatValue), "30");
    EXPECT_EQ(setting(prdRow::FormatColon), "40");
    EXPECT_EQ(setting(prdRow::DataWidth), "10");
    EXPECT_EQ(setting(prdRow::DataDecimals), "3");
    // The run writes with the format settings.
    EXPECT_EQ(state.dotPos, 12);
    EXPECT_EQ(state.valuePos, 30);
    EXPECT_EQ(state.colonPos, 40);
    EXPECT_EQ(state.dataWidth, 10);
    EXPECT_EQ(state.dataDecimals, 3);
    // The expected tool state is the value the run leaves under ID_MULTIPLE once the filter is in
    // force.
    EXPECT_EQ(toolStates["ID_MULTIPLE"], 1);

    // The filter has no ~A section: the data still comes last and is written.
    const Grid& ord = e.sectionOrderGrid();
    // In the section order grid, row 0 numbers the positions, row 1 holds the section names and
    // row 2 the write check box. Column 0 is skipped by every loop here, and the data section is
    // read from the last column.
    const int last = ord.cols() - 1;
    EXPECT_EQ(ord.cellData(1, last), "~A");
    EXPECT_EQ(ord.checkState(2, last), CheckState::Checked);
    std::vector<std::string> order;
    for (int c = 1; c < ord.cols(); ++c)
        order.push_back(ord.cellData(1, c) + (ord.checkState(2, c) == CheckState::Checked ? "+" : "-"));
    // Each entry is a section name with "+" if checked and "-" if not. ~O is the only section left
    // unwritten, and ~A closes the order even though the filter states no ~A.
    EXPECT_EQ(order, (std::vector<std::string>{"~O-", "~V+", "~W+", "~C+", "~P+", "~A+"}));
    // Position numbers follow the columns, 1 to cols()-1, after the filter has reordered them.
    for (int c = 1; c < ord.cols(); ++c)
        EXPECT_EQ(ord.text(0, c), std::to_string(c));
}

TEST_F(EditorFilter, StepSignDecidesDirectionAndTheLayoutIsChecked)
{
    // Each case is the ~W lines of a filter together with the From, To, rate, direction and layout
    // cells expected after applying it.
    struct Case {
        const char* well;
        const char* from;
        const char* to;
        const char* rate;
        const char* direction;
        const char* layout; // rows 11 to 13
    };
    // Case 1: a negative STEP keeps STRT 5000 in From and gives Deep to Shallow; 0.5 ft shows as 6
    // inches and 0.1524 m. Case 2: the same range with a positive STEP is exchanged so From holds
    // 1000. Case 3: the rate shown is 0.5 m, which is 1.6404 ft and about 20 inches.
    const Case cases[] = {
        {" STRT.FT 5000 : \r\n STOP.FT 1000 : \r\n STEP.FT -0.5 : \r\n DVCP_FILTER. 10 12 40 : \r\n", "5000", "1000",
         "6\" 0.5000 f (0.1524 m)", "Deep to Shallow", "6 15 60"},
        {" STRT.FT 5000 : \r\n STOP.FT 1000 : \r\n STEP.FT 0.5 : \r\n", "1000", "5000", "6\" 0.5000 f (0.1524 m)",
         "Shallow to Deep", "12 30 40"},
        // A STEP of 0 gives the half-foot rate in the STEP's unit (the range in the well's feet).
        {" STRT.FT 100 : \r\n STOP.FT 200 : \r\n STEP.M 0 : \r\n", "100", "200", "20\" 1.6404 f (0.5000 m)",
         "Shallow to Deep", "12 30 40"},
    };
    Editor& e = openWithWell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.well);
        // The layout a case does not state stays from the filter applied before it.
        settingsGrid().setText(prdRow::FormatDot, kPrdSettingCol, "12");
        settingsGrid().setText(prdRow::FormatValue, kPrdSettingCol, "30");
        settingsGrid().setText(prdRow::FormatColon, kPrdSettingCol, "40");
        // Every case filter is a two-line ~V header followed by a ~W section holding the case's
        // lines.
        useFilter(write("case.fil", std::string("~V\r\n VERS. 2.0 : \r\n~W\r\n") + c.well));
        ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
        EXPECT_EQ(setting(prdRow::From), c.from);
        EXPECT_EQ(setting(prdRow::To), c.to);
        EXPECT_EQ(setting(prdRow::SampleRate), c.rate);
        EXPECT_EQ(setting(prdRow::Direction), c.direction);
        EXPECT_EQ(setting(prdRow::FormatDot) + " " + setting(prdRow::FormatValue) + " " + setting(prdRow::FormatColon),
                  c.layout);
    }
}

// The STEP's unit is the unit the new file is written in; the well's depths stay in its own unit
// (the cell data the run converts from), and a range in another unit is given in the well's.
TEST_F(EditorFilter, AStepInAnotherUnitWritesInItAndTheRangeIsConvertedToTheWells)
{
    Editor& e = openWithWell(); // a well in feet
    // The cell data of the depth unit row holds the well's own unit, which is what the run
    // converts from; the text is what the settings show.
    ASSERT_EQ(settingsGrid().cellData(prdRow::DepthUnits, kPrdSettingCol), "FT");
    useFilter(write("metres.fil", "~V\r\n VERS. 2.0 : \r\n~W\r\n STRT.M 305 : \r\n STOP.M 306.5 : \r\n"
                                  " STEP.M 0.1 : \r\n"));
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    // The shown unit follows the STEP's unit (M), while the cell data on the next line still holds
    // the well's FT.
    EXPECT_EQ(setting(prdRow::DepthUnits), "M");
    EXPECT_EQ(settingsGrid().cellData(prdRow::DepthUnits, kPrdSettingCol), "FT");
    // leadingNumber takes the number at the start of the cell. 305 m / 0.3048 = 1000.656 ft and
    // 306.5 m / 0.3048 ≈ 1005.577 ft, so the range is stored in the well's feet.
    EXPECT_NEAR(platform::leadingNumber(setting(prdRow::From)), 305 / 0.3048, 1e-3);
    EXPECT_NEAR(platform::leadingNumber(setting(prdRow::To)), 306.5 / 0.3048, 1e-3);

    // A range without its own unit is in the STEP's.
    useFilter(write("bare.fil", "~V\r\n VERS. 2.0 : \r\n~W\r\n STRT. 305 : \r\n STOP. 306.5 : \r\n"
                                " STEP.M 0.1 : \r\n"));
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    // With the bare STRT read in the STEP's metres, From comes out at the same 1000.656 ft as
    // before.
    EXPECT_NEAR(platform::leadingNumber(setting(prdRow::From)), 305 / 0.3048, 1e-3);
}

// DO_FILTER is a distance in its own unit (else the STEP's), taken into the unit of the well's
// depths as the range is: 2.5 ft over a metre well moves it 0.762 m, not 2.5 m.
TEST_F(EditorFilter, TheDepthOffsetIsTakenInItsUnit)
{
    // A three-sample metre well (300.0, 300.25 and 300.5 m at a 0.25 m step), so offsets are
    // checked against a well whose depths are in metres.
    const std::string metreWell = write("metre-well.las", "~V\r\n VERS. 2.0 : \r\n WRAP. NO : \r\n~W\r\n"
                                                          " STRT.M 300.0 : \r\n STOP.M 300.5 : \r\n"
                                                          " STEP.M 0.25 : \r\n NULL. -999.25 : \r\n"
                                                          "~C\r\n DEPT.M : \r\n GR.GAPI : \r\n"
                                                          "~A\r\n300.0 10\r\n300.25 11\r\n300.5 12\r\n");
    // Cases 1–2: DO_FILTER.FT 2.5 on a metre well is 2.5 / 3.28084 ≈ 0.762 m, with the sign kept.
    // Case 3: a bare DO_FILTER takes the STEP's FT. Case 4: its own M wins over the STEP's FT.
    // Case 5: with neither, 2.5 stays 2.5. Case 6: 1 m on the foot well is 3.28084 ft. Case 7: 2.5
    // ft on the foot well stays 2.5.
    const struct {
        bool metres;
        const char* lines; // the ~W lines of the filter after its STRT
        double offset;     // in the well's unit
    } cases[] = {
        {true, " DO_FILTER.FT 2.5 : \r\n", 2.5 / 3.28084},
        {true, " DO_FILTER.FT -2.5 : \r\n", -2.5 / 3.28084},
        {true, " STEP.FT 0.5 : \r\n DO_FILTER. 2.5 : \r\n", 2.5 / 3.28084},
        {true, " STEP.FT 0.5 : \r\n DO_FILTER.M 2.5 : \r\n", 2.5},
        {true, " DO_FILTER. 2.5 : \r\n", 2.5},
        {false, " DO_FILTER.M 1 : \r\n", 3.28084},
        {false, " DO_FILTER.FT 2.5 : \r\n", 2.5},
    };
    // Every case opens a fresh editor and loads its well into slot 0, so no offset or unit is
    // carried over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.metres ? "metre well:" : "foot well:") + c.lines);
        Editor& e = open();
        ASSERT_TRUE(e.loadSlot(0, c.metres ? metreWell : path("sonic-well.las")));
        useFilter(write("offset.fil", std::string("~V\r\n VERS. 2.0 : \r\n~W\r\n") + c.lines));
        ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
        double offset = 0;
        // strictNumber needs the whole cell to be a number, unlike leadingNumber. On failure the
        // assertion prints the cell text.
        ASSERT_TRUE(platform::strictNumber(setting(prdRow::DepthOffset), offset)) << setting(prdRow::DepthOffset);
        EXPECT_NEAR(offset, c.offset, 1e-8);
    }
}

// A filter whose curves meet none of the loaded well's would leave the new file its depths alone:
// it is refused, saying which curves it names and which the well has, and no grid changes.
TEST_F(EditorFilter, AFilterWhoseCurvesMeetNoneOfTheWellsIsRefused)
{
    Editor& e = openWithWell();
    const auto before = grids();
    // None of the filter's curves, aliases (CAL, HCAL) or function input (DT) is a curve of this
    // well, so nothing from the well would be written but depth.
    useFilter(write("elsewhere.fil", "~V\r\n VERS. 2.0 : \r\n~W\r\n STEP.M 0.1 : \r\n"
                                     "~C\r\n DEPT.M : DEPTH\r\n CALI.MM : CALIPER | CAL HCAL\r\n"
                                     " PHIS.V/V : | FUN=DT,DT2PORO,55.5,189\r\n"));
    dialogs.clearCalls();
    EXPECT_FALSE(e.openFilter());
    const std::string message = e.lastFilterResult().describe();
    // The message must list the filter's curves, with a function's input in parentheses, then the
    // well's curves, then the filter's file name, then the reason.
    for (const char* part : {"DEPT, CALI, PHIS (from DT)", "AC, GR, RHOB, XYZ", "elsewhere.fil", "depths alone"})
        EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
    // Exactly one dialog is allowed: the refusal itself, under its own title.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, kFilterRefusedTitle);
    EXPECT_EQ(grids(), before);

    // One curve the well has, by an alias or as a function's input, is enough.
    for (const char* curve : {" SONIC.US/F : | DT AC\r\n", " PHIS.V/V : | FUN=AC,DT2PORO,55.5,189\r\n"}) {
        // CALI still matches nothing. Each pass adds one curve that reaches the well's AC, first
        // through an alias and then as a function's input, and either is enough for openFilter to
        // succeed.
        useFilter(write("partly.fil", std::string("~V\r\n VERS. 2.0 : \r\n~C\r\n CALI.MM : | CAL\r\n") + curve));
        EXPECT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    }
}

TEST_F(EditorFilter, FilterWithoutStepKeepsTheRateAndTheDepthUnit)
{
    // The fixture is opened with no-step.fil in place of its usual filter, so the rate and depth
    // unit have no STEP to come from.
    Editor& e = openWithWell("no-step.fil");
    const std::string rate = setting(prdRow::SampleRate);
    ASSERT_EQ(setting(prdRow::DepthUnits), "FT");
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    EXPECT_EQ(setting(prdRow::From), "1000.5");
    EXPECT_EQ(setting(prdRow::To), "1001.5");
    // Without a STEP the rate cell keeps the text it had before the filter, as captured above.
    EXPECT_EQ(setting(prdRow::SampleRate), rate);
    EXPECT_EQ(setting(prdRow::DepthUnits), "FT");
    EXPECT_EQ(setting(prdRow::Direction), "Shallow to Deep");
    EXPECT_EQ(setting(prdRow::DepthOffset), "0");
    EXPECT_EQ(setting(prdRow::Vers), "2.0");
    // Its ~Curve names GR only: GR stays written, every other channel is not.
    const Grid& g = srd(4);
    EXPECT_EQ(g.text(srdRow::Mnem, 1), "GR");
    EXPECT_EQ(g.checkState(srdRow::Use, 1), CheckState::Checked);
    for (int c = 2; c < g.cols(); ++c)
        EXPECT_EQ(g.checkState(srdRow::Use, c), CheckState::Unchecked) << g.text(srdRow::Mnem, c);
}

TEST_F(EditorFilter, AliasedInputTakesTheFilterNameAndUnnamedInputsGoLastUnwritten)
{
    Editor& e = openWithWell();
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    const Grid& g = srd(4);
    std::vector<std::string> names;
    // Names are collected in column order with "+" or "-" for the Use check, which shows both the
    // order and which channels are written.
    for (int c = 1; c < g.cols(); ++c)
        names.push_back(g.text(srdRow::Mnem, c) + (g.checkState(srdRow::Use, c) == CheckState::Checked ? "+" : "-"));
    // The filter's channels come first in its own order, and the well's remaining channels follow
    // unchecked. RHOB is PHID's input but is not itself written.
    EXPECT_EQ(names, (std::vector<std::string>{"DT+", "GR+", "PHID+", "RHOB-", "XYZ-"}));

    // AC became DT with the filter's unit and description; it still reads AC from the file.
    const int dt = channel("DT");
    EXPECT_EQ(g.text(srdRow::Unit, dt), "US/F");
    EXPECT_EQ(g.text(srdRow::Desc, dt), "SONIC");
    EXPECT_EQ(g.text(srdRow::curve(0), dt), "AC");
    // The Mnem text is the filter's name, while its cell data keeps the input's AC, which is the
    // curve the run reads.
    EXPECT_EQ(g.cellData(srdRow::Mnem, dt), "AC");
    // Text and cell data of the same row hold different things: a display heading here, and on the
    // next line the Use row's key.
    EXPECT_EQ(g.text(srdRow::Heading, dt), " 1");
    EXPECT_EQ(g.cellData(srdRow::Use, dt), "0");
    // XYZ, which no item names, has the key of the unclaimed channels.
    EXPECT_EQ(g.cellData(srdRow::Use, channel("XYZ")), std::to_string(g.rows() + 10));

    // outputChannels holds only the checked channels, in column order: DT, GR and PHID.
    const std::vector<OutputChannel> written = e.outputChannels();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].mnemonic, "DT");
    EXPECT_EQ(written[0].sourceUnit, "US/F");
    EXPECT_EQ(written[2].mnemonic, "PHID");
}

TEST_F(EditorFilter, EarlierItemClaimsAnInputTwoItemsName)
{
    Editor& e = openWithWell();
    // Both items name AC as an alias. DTS's other alias, DTSM, is not in the well.
    useFilter(write("two.fil", "~V\r\n VERS. 2.0 : \r\n~C\r\n DTC.US/F : COMPRESSIONAL | AC\r\n"
                               " DTS.US/F : SHEAR | AC DTSM\r\n"));
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    // DTC, the earlier item, takes AC. DTS is left with no input and gets no column at all.
    EXPECT_EQ(srd(4).text(srdRow::Mnem, 1), "DTC");
    EXPECT_EQ(channel("DTS"), -1);
}

TEST_F(EditorFilter, FunctionRequestBecomesAChannelReadingItsInputCurve)
{
    Editor& e = openWithWell();
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    const Grid& g = srd(4);
    const int phid = channel("PHID");
    ASSERT_GT(phid, 0);
    // The Function cell data holds the record: the function number, four parameter fields (two
    // empty here), another field, the output mnemonic, and a description that begins "was :" and
    // the input name.
    EXPECT_EQ(g.cellData(srdRow::Function, phid), " 2|2650|1000||| 3|PHID|was :RHOB Matrix=2650 Fluid=1000");
    // The shown text is the caption that curveFunction gives for the same function number.
    EXPECT_EQ(g.text(srdRow::Function, phid), std::string(functions::curveFunction(2)->caption));
    EXPECT_EQ(g.text(srdRow::Unit, phid), "V/V");
    EXPECT_EQ(g.text(srdRow::Desc, phid), "DENSITY POROSITY");
    EXPECT_EQ(g.checkState(srdRow::Use, phid), CheckState::Checked);
    // It reads RHOB over RHOB's interval; its samples arrive in RHOB's unit.
    const int rhob = channel("RHOB");
    // Rows curve(0) to to(0) describe which input curve is read and over what interval. PHID
    // copies RHOB's block so it reads RHOB's samples over the same depths.
    for (int r = srdRow::curve(0); r <= srdRow::to(0); ++r)
        EXPECT_EQ(g.text(r, phid), g.text(r, rhob)) << r;
    EXPECT_EQ(g.text(srdRow::curve(0), phid), "RHOB");
    // The unit text shows the output's V/V, while the cell data keeps the input's G/C3, the unit
    // its samples arrive in.
    EXPECT_EQ(g.cellData(srdRow::Unit, phid), "G/C3");
    // Parsing the cell back must give the function and both numeric parameters, so the record the
    // editor writes can be read again.
    const functions::FunctionRecord record = functions::parseFunctionRecord(g.cellData(srdRow::Function, phid));
    ASSERT_TRUE(record.function);
    EXPECT_EQ(*record.function, functions::FunctionNumber::BulkDen2Poro);
    EXPECT_EQ(record.parameterValue(0), 2650);
    EXPECT_EQ(record.parameterValue(1), 1000);
}

// Every function of the table, whatever its number, is reached by its key in a filter: written
// in the case a filter is read in, with the parameters its kind takes, it makes a channel that
// shows the function's caption and carries a record of its number and those parameters.
TEST_F(EditorFilter, EveryFunctionOfTheTableRoundTripsThroughAFilter)
{
    using P = functions::FunctionParameters;
    // The parameters a filter gives each kind, and what the record then holds.
    auto parameters = [](P kind) -> std::pair<std::string, std::array<std::string, 4>> {
        // Maps each parameter kind to the text a filter gives and the four strings the record must
        // then hold. The matrix kinds show the mapping seen elsewhere in these tests: an empty
        // field becomes 0, SAND becomes 0, and LIME becomes 1.
        switch (kind) {
        case P::None:
            return {"", {"", "", "", ""}};
        case P::Density:
            return {"2650,1000", {"2650", "1000", "", ""}};
        case P::Slowness:
            return {"55.5,189", {"55.5", "189", "", ""}};
        case P::DensityMatrix:
        case P::NeutronMatrix:
            return {",,SAND,LIME", {"0", "0", "0", "1"}};
        case P::CountRates:
            return {"1000,100,0.4,0.02", {"1000", "100", "0.4", "0.02"}};
        case P::Coefficients:
            return {"2,0,5,1", {"2", "0", "5", "1"}};
        case P::Limits:
            return {"0,100", {"0", "100", "", ""}};
        case P::CurvePair:
            return {"NPHI,DPHI", {"NPHI", "DPHI", "", ""}};
        case P::Replacement:
            return {"0,-999.25", {"0", "-999.25", "", ""}};
        case P::Averaging:
            return {"2,3", {"2", "3", "", ""}};
        case P::Scale:
            return {"0.2,2000,3.25,-5.75", {"0.2", "2000", "3.25", "-5.75"}};
        }
        // The final return is reached only for a kind that no case covers; it gives empty strings
        // so the comparison fails for that function.
        return {};
    };
    Editor& e = openWithWell();
    for (const functions::CurveFunction& f : functions::funTable()) {
        SCOPED_TRACE(f.key);
        const auto [given, stored] = parameters(f.parameters);
        // The request is FUN=GR, the upper-cased key, and a comma plus parameters only when the
        // kind takes any, so a kind that takes none ends at its key.
        const std::string request = "FUN=GR," + platform::toUpper(f.key) + (given.empty() ? "" : "," + given);
        useFilter(write("each.fil", "~V\r\n VERS. 2.0 : \r\n~C\r\n OUT.  : computed | " + request + "\r\n"));
        ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
        // One output item named OUT is reused for every function, and the channel lookup finds its
        // column afresh each time.
        const int col = channel("OUT");
        ASSERT_GT(col, 0);
        EXPECT_EQ(srd(4).text(srdRow::Function, col), f.caption);
        EXPECT_EQ(srd(4).checkState(srdRow::Use, col), CheckState::Checked);
        const functions::FunctionRecord record = functions::parseFunctionRecord(srd(4).cellData(srdRow::Function, col));
        ASSERT_TRUE(record.function);
        EXPECT_EQ(*record.function, f.number);
        EXPECT_EQ(record.parameters, stored);
        EXPECT_EQ(record.mnemonic, "OUT");
        // OUT is the last written channel, so the record that outputChannels carries for it must
        // be the cell data byte for byte.
        EXPECT_EQ(e.outputChannels().back().functionRecord, srd(4).cellData(srdRow::Function, col));
    }
}

TEST_F(EditorFilter, EveryFunctionKeyGivesItsRecord)
{
    struct Case {
        const char* request;
        const char* record;
    };
    // Each record starts with the function's number, 0 for RES2COND up to 15 for SCALE, then its
    // four parameters. The neutron cases show the matrix codes: LIME,DOLO gives 1|2 and DOLO,SAND
    // gives 2|0. FROM_LOG is stored as From_Log, and the description text after "was :" is taken
    // from the expected strings exactly as written, spacing included.
    const Case cases[] = {
        {"FUN=GR,RES2COND", " 0||||| 2|NEW|was :GR "},
        {"FUN=GR,COND2RES,1,2,3,4", " 1|1|2|3|4| 2|NEW|was :GR "},
        {"FUN=RHOB,BULKDEN2PORO,2650,1000", " 2|2650|1000||| 3|NEW|was :RHOB Matrix=2650 Fluid=1000"},
        {"FUN=RHOB,PORO2BULKDEN,2650,1000,0,1", " 3|2650|1000|0|1| 3|NEW|was :RHOB Matrix=2650 Fluid=1000"},
        {"FUN=RHOB,DENMATRIX,,,SAND,LIME", " 4|0|0|0|1| 3|NEW|was :RHOB Matrix In=SAND Matrix Out=LIME"},
        {"FUN=AC,DT2PORO,55.5,189", " 5|55.5|189||| 1|NEW|was :AC Matrix=55.5 Fluid=189"},
        {"FUN=AC,PORO2DT,55.5,189", " 6|55.5|189||| 1|NEW|was :AC Matrix=55.5 Fluid=189"},
        {"FUN=XYZ,NPORCP1E,,,LIME,DOLO", " 7|0|0|1|2| 4|NEW|was :XYZ Matrix In=LIME Matrix Out=DOLO"},
        {"FUN=XYZ,NPHICP1C,,,DOLO,SAND", " 8|0|0|2|0| 4|NEW|was :XYZ Matrix In=DOLO Matrix Out=SAND"},
        {"FUN=XYZ,NEUTCR2PORO,FROM_LOG,100,0.4,0.02",
         " 9|From_Log|100|0.4|0.02| 4|NEW|was :XYZ Low Count=100 Hi Count=From_Log Low Poro=0.02 Hi poro=0.4"},
        {"FUN=GR,MATH,2,0,5,1", " 10|2|0|5|1| 2|NEW|was :GR A=2 B=0 C=5 n=1"},
        {"FUN=GR,MINMAX,10,150", " 11|10|150||| 2|NEW|was :GR Min =10. Max = 150"},
        {"FUN=GR,AVEPORO,NPHI,DPHI", " 12|NPHI|DPHI||| 2|NEW|was :GR Compute PHIT from NPHI and DPHI"},
        {"FUN=GR,REPLACE,-999,0", " 13|-999|0||| 2|NEW|was :GR Replace -999 with 0"},
        {"FUN=GR,AVERAGE,1,3", " 14|1|3||| 2|NEW|was :GR Averaged 1 * point , 0.5 * point before,  0.5 * point after"},
        {"FUN=GR,SCALE,0,150,0,100",
         " 15|0|150|0|100| 2|NEW|was :GR New Left Scale=0New Right Scale=150 Old Left Track =0Old Right Track =100"},
    };
    Editor& e = openWithWell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        useFilter(
            write("fun.fil", std::string("~V\r\n VERS. 2.0 : \r\n~C\r\n NEW.  : computed | ") + c.request + "\r\n"));
        ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
        const int col = channel("NEW");
        ASSERT_GT(col, 0);
        // The cell data is compared whole, so any change to field order, separators or description
        // text shows up here.
        EXPECT_EQ(srd(4).cellData(srdRow::Function, col), c.record);
        const functions::FunctionRecord record = functions::parseFunctionRecord(c.record);
        ASSERT_TRUE(record.function);
        // The caption shown must match the function that the expected record parses to.
        EXPECT_EQ(srd(4).text(srdRow::Function, col), std::string(functions::curveFunction(*record.function)->caption));
    }
}

TEST_F(EditorFilter, FunctionOfACurveNoInputHoldsIsNotWritten)
{
    Editor& e = openWithWell();
    // NPHI, the function's input, is not a curve of this well, while GR is.
    useFilter(write("fun.fil", "~V\r\n VERS. 2.0 : \r\n~C\r\n GR.GAPI : \r\n PHIN.V/V : | FUN=NPHI,MATH,1,0,0,1\r\n"));
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    const int col = channel("PHIN");
    ASSERT_GT(col, 0);
    // Unlike a plain item with no match, which gets no column, the function still gets a column.
    // It is left unwritten and has no input curve named.
    EXPECT_EQ(srd(4).checkState(srdRow::Use, col), CheckState::Unchecked);
    EXPECT_TRUE(srd(4).text(srdRow::curve(0), col).empty());
}

TEST_F(EditorFilter, HeaderItemsOfEachSlotComeFromItsOwnFile)
{
    Editor& e = openWithWell();
    // A second input is loaded into slot 1 so that each slot's parameter grid can be checked
    // against its own file.
    ASSERT_TRUE(e.loadSlot(1, fixture("five-curves.las")));
    useFilter("shape.fil");
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();

    struct Case {
        int slot;
        const char* mnem;
        const char* unit;
        const char* value;
        const char* desc;
    };
    const Case cases[] = {
        // BHT is empty in the filter: each input's own, in the filter's DEGC.
        {0, "BHT", "DEGC", "82.22", "BOTTOM HOLE TEMPERATURE"},
        {1, "BHT", "DEGC", "68.33", "BOTTOM HOLE TEMPERATURE"},
        // A value the filter states stays as written, whatever its unit.
        {0, "RMF", "OHMM", "0.2000", "MUD FILTRATE RESISTIVITY"},
        {1, "RMF", "OHMM", "0.2000", "MUD FILTRATE RESISTIVITY"},
        // The input's value in the same unit keeps every digit.
        {0, "LAT", "DEG", "56.12345678", "LATITUDE"},
        {1, "LAT", "DEG", "", "LATITUDE"},
        // A table keyed by the input's own file name.
        {0, "SRC", "", "by name", "SOURCE"},
        {1, "SRC", "", "", "SOURCE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + c.mnem);
        // Each slot has its own parameter grid, found by mnemonic through itemRow, which returns a
        // row above 0 when found.
        const Grid& parg = e.parameterGrid(c.slot);
        const int row = itemRow(parg, c.mnem);
        ASSERT_GT(row, 0);
        EXPECT_EQ(parg.text(row, headerCol::Unit), c.unit);
        EXPECT_EQ(parg.text(row, headerCol::Value), c.value);
        EXPECT_EQ(parg.text(row, headerCol::Desc), c.desc);
    }
    // Slot 0's parameter grid has exactly five rows after the filter.
    EXPECT_EQ(e.parameterGrid(0).rows(), 5);
}

TEST_F(EditorFilter, WellItemsAndTableLookUps)
{
    Editor& e = openWithWell();
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    const Grid& wrd = e.wellGrid();
    // A missing item reads as "(absent)", so a failed lookup shows plainly in the assertion
    // output.
    auto value = [&wrd](const char* mnem) {
        const int row = itemRow(wrd, mnem);
        return row > 0 ? wrd.text(row, headerCol::Value) : std::string("(absent)");
    };
    // The default table is the filter's item File, "Wells.csv", found as wells.csv beside it.
    EXPECT_EQ(value("ELEV"), "650.0");
    EXPECT_EQ(value("COMP"), "CORVALET FIELD OFFICE");
    EXPECT_EQ(value("WELL"), "HARROW 7-12");
    EXPECT_EQ(value("STRT"), "1002.0");
    // These filter-control items stay in the well grid as rows but are hidden, while an ordinary
    // item such as ELEV stays visible.
    for (const char* hidden : {"DO_FILTER", "DVCP_FILTER", "FMT_FILTER"}) {
        const int row = itemRow(wrd, hidden);
        ASSERT_GT(row, 0) << hidden;
        EXPECT_TRUE(wrd.rowHidden(row)) << hidden;
    }
    EXPECT_FALSE(wrd.rowHidden(itemRow(wrd, "ELEV")));
}

TEST_F(EditorFilter, ALookedUpValueThatNoHeaderLineHoldsIsToldWithItsTableAndLine)
{
    // A table whose ELEV is far longer than any header line: the item cannot be written as it
    // stands, and the user hears so, with the table and the line the value stands on, in a
    // message of one short line however long the value is.
    Editor& e = openWithWell();
    // 300000 characters, far beyond the 254 that the message below gives as a header line's limit.
    const std::string huge(300000, '7');
    core::test::writeFile(path("wells.csv"), "# well table\r\nUWI,ELEV,SOURCE\r\n100071302," + huge + ",survey\r\n");
    dialogs.clearCalls();
    // openFilter still succeeds: the too-long value is reported in a separate dialog, not as a
    // refusal.
    ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
    std::vector<std::string> notes;
    for (const platform::DialogCall& call : dialogs.calls())
        if (call.title == kFilterLookupTitle)
            notes.push_back(call.text);
    // Only one note, under the lookup title, for the one item whose value is too long.
    ASSERT_EQ(notes.size(), 1U);
    // The note quotes the first 60 characters of the value followed by "...", then gives the full
    // length, the table name and the line, which keeps the message short whatever the value's
    // size.
    EXPECT_EQ(notes[0], "The ~W item ELEV takes \"" + huge.substr(0, 60) +
                            "...\" (300000 characters) from wells.csv, line 3: its line would be longer than 254 "
                            "characters, so it cannot be written to the new file as it stands.");
    // A table that answers as always says nothing.
    core::test::writeFile(path("wells.csv"), "UWI,ELEV,SOURCE\r\n100071302,650.0,survey\r\n");
    // The second run, with a normal value, must add no lookup dialog.
    dialogs.clearCalls();
    ASSERT_TRUE(e.openFilter());
    for (const platform::DialogCall& call : dialogs.calls())
        EXPECT_NE(call.title, kFilterLookupTitle) << call.text;
}

TEST_F(EditorFilter, UnknownFunctionKeyIsRefusedByName)
{
    Editor& e = openWithWell();
    useFilter(write("bad.fil", "~V\r\n VERS. 2.0 : \r\n~W\r\n STEP.FT 0.1 : \r\n~C\r\n DT.US/F : | AC\r\n"
                               " PHIX.V/V : | FUN=RHOB,BULKDEN2PHI,2650,1000\r\n"));
    const auto before = grids();
    dialogs.clearCalls();
    const core::Result result = e.openFilter();
    EXPECT_FALSE(result);
    EXPECT_EQ(result.line, 7);
    EXPECT_EQ(grids(), before);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const platform::DialogCall& call = dialogs.calls().front();
    EXPECT_EQ(call.kind, DialogKind::Notify);
    EXPECT_EQ(call.title, kFilterRefusedTitle);
    EXPECT_NE(call.text.find("\"BULKDEN2PHI\" is not a curve function"), std::string::npos) << call.text;
    EXPECT_NE(call.text.find("line 7"), std::string::npos) << call.text;
    // The message lists the known functions, so it contains the key that was likely meant.
    EXPECT_NE(call.text.find("BULKDEN2PORO"), std::string::npos) << "the message lists the functions";
}

TEST_F(EditorFilter, FaultyFilterSaysWhereAndChangesNoGrid)
{
    struct Case {
        const char* name;
        std::string bytes;
        int line; // 0: the fault is the file's, not a line's
        const char* says;
    };
    const std::string v = "~V\r\n VERS. 2.0 : \r\n";
    // A line of 0 marks a fault of the whole file, such as a missing header section or UTF-16
    // text. The binary case gives its length, 23, so the embedded NUL bytes are kept in the
    // string, and its third line holds them. The UTF-16 case starts with the FF FE byte order
    // mark. Table names come back upper-cased, as NOWHERE.CSV shows.
    const Case cases[] = {
        {"not a filter", "Just some notes about the field.\r\n", 1, "not a filter file"},
        {"no header section", "# only comments\r\n~Other\r\nnotes\r\n", 0, "not a filter file"},
        {"binary", std::string("~V\r\n VERS. 2.0 :\r\n\0\x01\x02\r\n", 23), 3, "binary"},
        {"UTF-16", std::string("\xFF\xFE~\0V\0\r\0\n\0", 10), 0, "The file is UTF-16 text (it begins with"},
        {"malformed line", v + "~W\r\n STRT.FT 1000 : \r\n STOP 1010\r\n", 5, "no header item"},
        {"missing table", v + "~W\r\n ELEV.M [File=nowhere.csv;Key=X;Col=ELEV] : \r\n", 4,
         "\"NOWHERE.CSV\" cannot be found"},
        {"no default table", v + "~W\r\n ELEV.M [File=File;Key=X;Col=ELEV] : \r\n", 4, "no item File"},
        {"unknown matrix", v + "~C\r\n PHI.V/V : | FUN=RHOB,DENMATRIX,,,SAND,CHALK\r\n", 4, "SAND, LIME or DOLO"},
        {"equal matrix and fluid", v + "~C\r\n PHI.V/V : | FUN=RHOB,BULKDEN2PORO,2650,2650\r\n", 4, "equal matrix"},
        {"no input curve", v + "~C\r\n PHI.V/V : | FUN=,MATH,1,0,0,1\r\n", 4, "no input curve"},
        {"text parameter", v + "~C\r\n PHI.V/V : | FUN=GR,MATH,two,0,0,1\r\n", 4, "\"TWO\" is not"},
        {"bad wrap", "~V\r\n VERS. 2.0 : \r\n WRAP. MAYBE : \r\n", 3, "WRAP must be YES or NO"},
        {"bad step", v + "~W\r\n STEP.FT half : \r\n", 4, "STEP must be a number"},
        // Kept to eight decimals it would be a step of 0, and the run would ask for one "not zero".
        {"step finer than eight decimals", v + "~W\r\n STEP.M 0.000000001 : \r\n", 4,
         "STEP \"0.000000001\" is finer than a new file's step can be: it is kept to eight decimals"},
        {"bad layout", v + "~W\r\n DVCP_FILTER. 12 thirty : \r\n", 4, "DVCP_FILTER"},
        {"bad format", v + "~W\r\n FMT_FILTER. wide : \r\n", 4, "FMT_FILTER"},
        {"channel twice", v + "~C\r\n GR.GAPI : | SGR\r\n GR.API : | CGR\r\n", 5, "named twice"},
        {"second section", v + "~C\r\n GR.GAPI : \r\n~C\r\n DT.US/F : \r\n", 5, "second ~C"},
    };
    Editor& e = openWithWell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useFilter(write("bad.fil", c.bytes));
        // The snapshot is taken per case, after useFilter, so it records exactly what this refusal
        // must leave unchanged.
        const auto before = grids();
        dialogs.clearCalls();
        const core::Result result = e.openFilter();
        EXPECT_FALSE(result);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(grids(), before);
        // A refusal also leaves no filter marked as applied.
        EXPECT_FALSE(e.filterApplied());
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_NE(dialogs.calls().front().text.find(c.says), std::string::npos) << dialogs.calls().front().text;
        if (c.line > 0) {
            EXPECT_NE(dialogs.calls().front().text.find("line " + std::to_string(c.line)), std::string::npos);
        }
    }
    // A filter that is not there is refused the same way.
    useFilter(path("gone.fil"));
    dialogs.clearCalls();
    EXPECT_FALSE(e.openFilter());
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_NE(dialogs.calls().front().text.find("does not exist"), std::string::npos);
}

TEST_F(EditorFilter, FormatWidthThatCannotHoldItsDecimalsFallsBack)
{
    Editor& e = openWithWell();
    const std::string v = "~V\r\n VERS. 2.0 : \r\n~W\r\n FMT_FILTER. ";
    // Each case gives a FMT_FILTER and the width and decimals kept. "8.10" asks for 10 decimals in
    // a width of 8 and ends as 13 and 5; "0 4" keeps 4 decimals with width 13; "12 4" is kept as
    // given.
    for (const auto& [format, width, decimals] : {std::tuple{"8.10", 13, 5}, {"0 4", 13, 4}, {"12 4", 12, 4}}) {
        SCOPED_TRACE(format);
        useFilter(write("fmt.fil", v + format + " : \r\n"));
        ASSERT_TRUE(e.openFilter()) << e.lastFilterResult().describe();
        EXPECT_EQ(setting(prdRow::DataWidth), std::to_string(width));
        EXPECT_EQ(setting(prdRow::DataDecimals), std::to_string(decimals));
        // The state fields must follow the grid cells, since they are what the run formats with.
        EXPECT_EQ(state.dataWidth, width);
        EXPECT_EQ(state.dataDecimals, decimals);
    }
}

TEST_F(EditorFilter, ApplyingTwiceGivesTheGridsOfApplyingOnce)
{
    Editor& e = openWithWell();
    // Two loaded inputs, so that a second apply must also leave slot 1's grids as they were.
    ASSERT_TRUE(e.loadSlot(1, fixture("five-curves.las")));
    useFilter("shape.fil");
    ASSERT_TRUE(e.openFilter());
    const auto once = grids();
    // Applying again over an already filtered editor must change nothing, so nothing is applied on
    // top of the earlier result.
    ASSERT_TRUE(e.openFilter());
    EXPECT_EQ(grids(), once);
    // Also with a filter whose STEP runs the other way and that names no range.
    useFilter(write("deep.fil", "~V\r\n VERS. 1.2 : \r\n~W\r\n STEP.FT -0.5 : \r\n~C\r\n DT.US/F : | AC\r\n"
                                " PHID.V/V : | FUN=RHOB,BULKDEN2PORO,2650,1000\r\n"));
    ASSERT_TRUE(e.openFilter());
    const auto deepOnce = grids();
    EXPECT_EQ(setting(prdRow::Direction), "Deep to Shallow");
    EXPECT_EQ(setting(prdRow::Vers), "1.2");
    ASSERT_TRUE(e.openFilter());
    EXPECT_EQ(grids(), deepOnce);
}

TEST_F(EditorFilter, CurveBoxClearedLeavesTheChannelsAlone)
{
    Editor& e = openWithWell();
    useFilter("shape.fil", false, true);
    // The channel grid is captured before openFilter and compared after each of the three filters.
    const test::GridSnapshot channels = test::snapshot(srd(4));
    ASSERT_TRUE(e.openFilter());
    EXPECT_EQ(test::snapshot(srd(4)), channels);
    // A ~Curve without item lines, or no ~Curve at all, says nothing about the channels either.
    for (const char* filter : {"~V\r\n VERS. 2.0 : \r\n~C\r\n# none\r\n", "~V\r\n VERS. 2.0 : \r\n"}) {
        useFilter(write("empty.fil", filter));
        ASSERT_TRUE(e.openFilter());
        EXPECT_EQ(test::snapshot(srd(4)), channels) << filter;
    }
}

TEST_F(EditorFilter, ApplyFilterNowAsksFirstAndRetitlesTheTabs)
{
    Editor& e = openWithWell();
    const auto before = grids();
    dialogs.answerMsg(platform::MsgResult::No);
    // With No as the answer, pressing Apply must ask once and change neither the grids nor the tab
    // caption.
    e.filBut(filterButton::Apply).press();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, "Please Confirm");
    EXPECT_EQ(dialogs.calls()[0].text, "Are you sure you want to apply this filter to the currently loaded file(s)?");
    // Only the button bits of the style are compared, so other style flags may vary.
    EXPECT_EQ(dialogs.calls()[0].style & platform::MsgStyle::ButtonMask, platform::MsgStyle::YesNo);
    EXPECT_EQ(grids(), before);
    EXPECT_EQ(e.tabb().captions()[editorTab::Properties], "New File &Properties");

    dialogs.answerMsg(platform::MsgResult::Yes);
    e.filBut(filterButton::Apply).press();
    EXPECT_TRUE(e.filterApplied());
    // Once applied, the tabs are renamed to show that their contents come from the filter.
    EXPECT_EQ(e.tabb().captions()[editorTab::Properties], "Settings (from Filter)");
    EXPECT_EQ(e.tabb().captions()[editorTab::Parameters], "~Parameters (from Filter)");
    EXPECT_GT(channel("DT"), 0);
}

TEST_F(EditorFilter, RemoveFilterAsksAndReloadsTheInputs)
{
    Editor& e = openWithWell();
    const auto loaded = grids();
    ASSERT_TRUE(e.openFilter());
    // Guards the final comparison: the filter must have changed something for the restore to prove
    // anything.
    ASSERT_NE(grids(), loaded);

    dialogs.clearCalls();
    dialogs.answerMsg(platform::MsgResult::No);
    e.filBut(filterButton::Remove).press();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].text,
              "are you sure you want to remove the filter? All current file settings will be lost. ");
    // Answering No keeps the filter's channels.
    EXPECT_GT(channel("DT"), 0);

    dialogs.answerMsg(platform::MsgResult::Yes);
    e.filBut(filterButton::Remove).press();
    EXPECT_FALSE(e.filterApplied());
    // Answering Yes reloads the inputs: the filter's DT is gone and the well's own AC is back.
    EXPECT_EQ(channel("DT"), -1);
    EXPECT_GT(channel("AC"), 0);
    EXPECT_EQ(e.tabb().captions()[editorTab::Properties], "New File &Properties");
    EXPECT_EQ(e.tabb().captions()[editorTab::Parameters], "~&Parameters");
    // The format settings the filter set are gone with it.
    EXPECT_EQ(grids(), loaded);
}

TEST_F(EditorFilter, FilterCellButtonsChooseTheFilterFile)
{
    Editor& e = openWithWell();
    const std::string chosen = path("no-step.fil");
    dialogs.answerFile(chosen);
    Grid& frd = e.filterGrid();
    // Cell (1,1) of the filter grid edits through a button, and the button opens the file dialog.
    ASSERT_TRUE(frd.beginEdit(1, 1));
    EXPECT_TRUE(frd.editListIsButton());
    frd.userCellButton();
    frd.commitEdit();
    EXPECT_EQ(state.filterFile, chosen);
    EXPECT_EQ(frd.text(1, 1), chosen);
    // The choice is saved under Startup/filFile, besides being put in the state and the cell.
    EXPECT_EQ(settings.getSetting("Corvalet", "Startup", "filFile", ""), chosen);
    const platform::DialogCall& call = dialogs.calls().back();
    EXPECT_EQ(call.kind, DialogKind::OpenFile);
    EXPECT_EQ(call.title, "Open Filter File");
    // The dialog opens in the fixture's folder.
    EXPECT_EQ(call.folder, folder);

    // A cancelled dialog keeps the file; the hidden filter row of prd chooses through the same road.
    dialogs.cancelFile();
    ASSERT_TRUE(settingsGrid().beginEdit(prdRow::FilterFile, kPrdSettingCol));
    settingsGrid().userCellButton();
    settingsGrid().commitEdit();
    // After a cancel, the earlier choice stays in the state and in the cell.
    EXPECT_EQ(state.filterFile, chosen);
    EXPECT_EQ(settingsGrid().text(prdRow::FilterFile, kPrdSettingCol), chosen);
    dialogs.answerFile(path("shape.fil"));
    ASSERT_TRUE(settingsGrid().beginEdit(prdRow::FilterFile, kPrdSettingCol));
    settingsGrid().userCellButton();
    settingsGrid().commitEdit();
    EXPECT_EQ(state.filterFile, path("shape.fil"));
    // A choice made through the settings grid also shows in the filter grid's cell, so both cells
    // share one filter file.
    EXPECT_EQ(frd.text(1, 1), path("shape.fil"));
}

TEST_F(EditorFilter, LoadIntoTheNextFreeSlotAppliesTheFilterWhenItIsDue)
{
    Editor& e = open();
    useFilter("shape.fil");
    EXPECT_TRUE(e.loadIntoNextFreeSlot(path("sonic-well.las")));
    ASSERT_EQ(state.fileInfo[0].filePath, path("sonic-well.las"));
    // Loading alone does not apply the filter while its check box is clear, so the well keeps AC.
    EXPECT_FALSE(e.filterApplied()) << "\"Apply when Processing?\" is not checked";
    EXPECT_GT(channel("AC"), 0);

    // Checking cell (1,0) makes the filter due on load. The recorded path of slot 0 is then
    // cleared before the same well is loaded again.
    e.filterGrid().setCheckState(1, 0, CheckState::Checked);
    state.fileInfo[0].filePath.clear();
    EXPECT_TRUE(e.loadIntoNextFreeSlot(path("sonic-well.las")));
    EXPECT_TRUE(e.filterApplied());
    EXPECT_TRUE(e.lastFilterResult());
    EXPECT_GT(channel("DT"), 0);
    EXPECT_EQ(channel("AC"), -1);
}

TEST_F(EditorFilter, ReadingAFilterKeepsWhatItStates)
{
    // readFilterFile is called directly, with no editor, to check what is parsed before anything
    // is applied.
    FilterFile filter;
    ASSERT_TRUE(readFilterFile(path("shape.fil"), filter));
    EXPECT_EQ(filter.strt, "1002.0");
    EXPECT_EQ(filter.step, "0.25");
    EXPECT_EQ(filter.stepUnit, "FT");
    EXPECT_EQ(filter.layout[0], 12);
    EXPECT_FALSE(filter.layout[3]);
    ASSERT_EQ(filter.channels.size(), 3u);
    EXPECT_EQ(filter.channels[0].aliases, (std::vector<std::string>{"DT", "DTC", "AC"}));
    // item.line keeps the line of the filter on which the item stood, the line that messages about
    // it refer to.
    EXPECT_EQ(filter.channels[0].item.line, 17);
    ASSERT_TRUE(filter.channels[2].function);
    EXPECT_EQ(filter.channels[2].function->input, "RHOB");
    // The four items of the filter's ~P section are kept as parameters.
    EXPECT_EQ(filter.parameters.size(), 4u);
    EXPECT_TRUE(filter.hasWellSection);
}

} // namespace
} // namespace corvalet::manipulate
