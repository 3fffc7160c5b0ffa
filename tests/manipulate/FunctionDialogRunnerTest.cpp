// The curve-function dialog opened from the channel grid's Function cell, headless.
#include "manipulate/FunctionDialogRunner.h"
#include "EditorTestSupport.h"
#include "functions/CurveFunctionTable.h"
#include "functions/FunctionDialog.h"
#include "functions/FunctionRecord.h"

#include <optional>

namespace corvalet::manipulate {
namespace {

using platform::Grid;

struct FunctionDialogRunnerTest : test::EditorFixture {
    std::unique_ptr<FunctionDialogRunner> runner;
    std::vector<std::string> shownNames;
    int shownCurve = -2;
    int shownFunction = -2;
    std::function<void(functions::FunctionDialog&)> act;

    Editor& openEditor()
    {
        functions::FunctionDialogPresenter presenter;
        presenter.host = &host;
        runner = std::make_unique<FunctionDialogRunner>(
            state,
            functions::FunctionDialogServices{settings, dialogs,
                                              std::string(CORVALET_FIXTURES) + "/countrate/crnphi.ini"},
            presenter);
        host.onModal = [this](platform::Window& window) {
            auto* dialog = dynamic_cast<functions::FunctionDialog*>(&window);
            ASSERT_NE(dialog, nullptr);
            shownNames = dialog->fNamT().items();
            shownCurve = dialog->fNamT().listIndex();
            shownFunction = dialog->funLst().listIndex();
            if (act)
                act(*dialog);
        };
        EditorServices services{settings, dialogs, pointer, pump, clipboard};
        services.functionDialog = runner.get();
        editor = std::make_unique<Editor>(state, std::move(services));
        runner->setChannelGrid(&editor->srd(4));
        host.show(*editor);
        EXPECT_TRUE(editor->loadSlot(0, fixture("five-curves.las")));
        return *editor;
    }

    void choose(int col, int function)
    {
        Grid& g = editor->srd(4);
        ASSERT_TRUE(g.beginEdit(srdRow::Function, col));
        g.setEditText(g.editChoices()[std::size_t(function + 1)]);
        g.commitEdit();
    }
};

TEST_F(FunctionDialogRunnerTest, OkInTheDialogPutsTheRequestIntoTheChannel)
{
    Editor& e = openEditor();
    Grid& g = e.srd(4);
    act = [](functions::FunctionDialog& d) {
        d.parT(1).userEdit("0.5");
        d.conTL().userEdit("NPHC");
        d.but(1).userClick();
    };
    choose(3, functions::FunctionNumber::MinMax);

    EXPECT_EQ(shownNames, (std::vector<std::string>{"GR", "RHOB", "NPHI", "DT", "CALI"}));
    EXPECT_EQ(shownCurve, 2) << "the curve that feeds the channel";
    EXPECT_EQ(shownFunction, functions::FunctionNumber::MinMax);
    const std::string record = " 11|0|0.5||| 3|NPHC|was :NPHI Min =0. Max = 0.5";
    EXPECT_EQ(g.cellData(srdRow::Function, 3), record);
    EXPECT_EQ(g.text(srdRow::Function, 3), std::string(functions::curveFunction(11)->caption));
    EXPECT_EQ(g.text(srdRow::Mnem, 3), "NPHC");
    EXPECT_EQ(e.outputChannels()[2].functionRecord, record);

    // Reopened, the dialog shows the request; Cancel keeps it.
    act = [](functions::FunctionDialog& d) {
        EXPECT_EQ(d.parT(1).text(), "0.5");
        EXPECT_EQ(d.conTL().text(), "NPHC");
        d.but(0).userClick();
    };
    choose(3, functions::FunctionNumber::MinMax);
    EXPECT_EQ(g.cellData(srdRow::Function, 3), record);
    EXPECT_EQ(g.text(srdRow::Mnem, 3), "NPHC");
}

TEST_F(FunctionDialogRunnerTest, ARefusedRequestLeavesTheChannelAsItWas)
{
    Editor& e = openEditor();
    act = [](functions::FunctionDialog& d) {
        d.ncr(0).userEdit("100");
        d.ncr(1).userEdit("200");
        d.but(1).userClick();
    };
    choose(3, functions::FunctionNumber::NeutCr2Poro);
    EXPECT_EQ(dialogs.calls().back().title, "Invalid Court Rate Values");
    EXPECT_EQ(e.srd(4).text(srdRow::Function, 3), "<none>");
    EXPECT_EQ(e.srd(4).cellData(srdRow::Function, 3), "");
}

TEST_F(FunctionDialogRunnerTest, TheDialogReadsTheColumnOfTheCellBeingEdited)
{
    Editor& e = openEditor();
    Grid& g = e.srd(4);
    // Channel 4 (DT) is also fed from slot 3, by its fifth curve: the higher slot picks CALI.
    g.setText(srdRow::curveNumber(2), 4, "5");
    std::optional<functions::FunctionDialogChannels> read;
    act = [&](functions::FunctionDialog&) { read = functionDialogChannels(g, 4); };
    choose(4, functions::FunctionNumber::Math);
    EXPECT_EQ(shownCurve, 4);
    EXPECT_EQ(shownFunction, functions::FunctionNumber::Math);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->chosenEntry, functions::FunctionNumber::Math + 1);
    EXPECT_EQ(read->curveRows[0], "4");
    EXPECT_EQ(read->curveRows[2], "5");
    EXPECT_EQ(functionDialogChannels(g, 4).chosenEntry, 0) << "no Function cell in edit";
}

TEST_F(FunctionDialogRunnerTest, WithoutTheGridTheDialogAnswersCancel)
{
    functions::FunctionDialogPresenter presenter;
    presenter.host = &host;
    FunctionDialogRunner lone(state, functions::FunctionDialogServices{settings, dialogs}, presenter);
    state.funRecord = " 11|0|1||| 1|GR|was :GR";
    lone.runFunctionDialog(1);
    EXPECT_EQ(state.funRecord, "");
}

} // namespace
} // namespace corvalet::manipulate
