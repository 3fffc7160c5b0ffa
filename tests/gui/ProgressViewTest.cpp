// The progress window on screen: a job that yields through the event pump moves the bar, and
// Cancel, once confirmed, stops it; a declined confirmation lets it go on.
#include "ScriptedDesktop.h"

#include "gui/ProgressView.h"
#include "gui/QtWindowHost.h"
#include "shell/ProgressWindow.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace corvalet;
namespace MsgResult = platform::MsgResult;

namespace {

// A long job as every job of the program runs: it publishes its share and yields between steps,
// and stops when the user cancelled.
struct YieldingJob final : shell::ProcessJobs {
    core::AppState& state;
    platform::EventPump& pump;
    std::function<void()> eachStep;
    int steps = 0;
    bool stoppedByCancel = false;

    YieldingJob(core::AppState& s, platform::EventPump& p) : state(s), pump(p) { }
    void batchChecks() override { }
    void editorJob() override { }
    bool listing(const std::vector<std::string>&) override { return true; }
    void searchReplace() override
    {
        state.progressText = "Working through the file";
        state.procInFile = "/a/very/long/folder/name/that/goes/on/and/on/for/a/while/input-file-with-a-long-name.las";
        state.procOutFile = "/another/long/destination/folder/somewhere/deep/below/output-file.las";
        for (steps = 0; steps < 2000; ++steps) {
            state.progressFraction = float(steps) / 2000.0f;
            QThread::msleep(2);
            pump.doEvents();
            if (eachStep)
                eachStep();
            if (state.userCancelled) {
                stoppedByCancel = true;
                return;
            }
        }
    }
};

} // namespace

TEST(ProgressViewTest, TheBarMovesWhileTheJobYieldsAndACancelConfirmedStopsIt)
{
    guitest::ScriptedDesktop bench;
    YieldingJob job(bench.state(), bench.pump);
    shell::ProgressWindow proc(bench.desktop.app().context(), bench.desktop.toolbar(), bench.desktop.browser(), job);
    bench.state().toolsOpen = true;

    int highest = 0;
    int clicks = 0;
    bool shot = false;
    bool toolsGreyDuring = false;
    // The user declines the first confirmation and accepts the second.
    bench.dialogs.answerMsg(MsgResult::Cancel);
    bench.dialogs.answerMsg(MsgResult::Ok);
    job.eachStep = [&] {
        QWidget* frame = bench.desktop.window().host().frameOf(proc);
        auto* view = frame ? frame->findChild<gui::ProgressView*>() : nullptr;
        if (!view)
            return;
        highest = std::max(highest, view->bar()->value());
        toolsGreyDuring = !bench.desktop.toolbar().enabled("ID_Process");
        if (!shot && view->bar()->value() >= 10) {
            shot = guitest::saveScreenshot(frame->grab(), QStringLiteral("progress-window"));
            EXPECT_EQ(view->fileLabel(0)->toolTip().toStdString(), bench.state().procInFile);
            EXPECT_NE(view->fileLabel(0)->text(), view->fileLabel(0)->toolTip()); // elided to the width
            EXPECT_TRUE(view->fileLabel(0)->text().endsWith(QStringLiteral("las")));
        }
        // Cancel is clicked twice, as a user would, while the job runs.
        if ((clicks == 0 && highest >= 15) || (clicks == 1 && highest >= 30)) {
            ++clicks;
            QTimer::singleShot(0, view->cancelButton(), &QPushButton::click);
        }
    };
    proc.doProcess();

    EXPECT_TRUE(shot);
    EXPECT_GE(highest, 30);
    EXPECT_TRUE(toolsGreyDuring);
    EXPECT_TRUE(job.stoppedByCancel);
    EXPECT_LT(job.steps, 1999);
    ASSERT_EQ(bench.dialogs.calls().size(), 2u);
    for (const platform::DialogCall& call : bench.dialogs.calls())
        EXPECT_EQ(call.title, shell::kCancelProcessTitle);
    // Gone, and everything as before the job.
    EXPECT_FALSE(proc.loaded());
    EXPECT_EQ(bench.desktop.window().host().frameOf(proc), nullptr);
    EXPECT_FALSE(bench.state().userCancelled);
    EXPECT_FALSE(bench.state().jobRunning);
    bench.desktop.window().host().forget(proc);
}
