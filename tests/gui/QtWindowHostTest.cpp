/*
 * Checks how `QtWindowHost` shows `platform::Window` models in a main window's `QMdiArea`, as
 * child windows and as modal windows. Each test builds a shown `QMainWindow` with an area and
 * drives the host. It then checks the Qt frames together with the model's state: the load and
 * unload signals, `loaded`, visibility, caption and position. `runModal` does not return until the
 * modal window is hidden or dismissed. So each modal test arms a `QTimer::singleShot` first, which
 * acts from inside the modal's event loop.
 */
#include "gui/QtWindowHost.h"
#include "core/WindowHelpers.h"

#include "gui/GuiTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

using namespace corvalet;

TEST(QtWindowHostTest, ChildWindowsFollowTheirModels)
{
    guitest::guiTestApp();
    QMainWindow main;
    // The main window takes ownership of the area through `setCentralWidget`.
    auto* mdi = new QMdiArea;
    main.setCentralWidget(mdi);
    main.resize(1000, 700);
    main.show();
    gui::QtWindowHost host(mdi);

    platform::Window prefs("prefs", "Preferences");
    platform::Window flash("flash");
    int loads = 0;
    int unloads = 0;
    auto c1 = prefs.load.connect([&] { ++loads; });
    auto c2 = prefs.unload.connect([&] { ++unloads; });
    host.registerView(prefs, [] { return new QLabel("view"); });
    host.show(prefs);
    // Showing the same model again reuses its frame, so there is still one child window and `load`
    // fired once.
    host.show(prefs);
    ASSERT_EQ(mdi->subWindowList().size(), 1);
    EXPECT_EQ(mdi->subWindowList().first()->windowTitle(), "Preferences");
    EXPECT_EQ(loads, 1);

    // Arguments are left, top, width and height in twips. Flash is 3000 twips wide, and the form
    // is placed right of it: at 96 dpi, 3000 * 96 / 1440 = 200 pixels.
    flash.move(0, 0, 3000, 0);
    core::positionForm(prefs, flash, host);
    const QWidget* frame = host.frameOf(prefs);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry().x(), 3000 * mdi->logicalDpiX() / 1440);
    EXPECT_EQ(frame->geometry().height(), mdi->viewport()->height());

    prefs.setCaption("Prefs!");
    // A caption set on the model reaches the frame already shown.
    EXPECT_EQ(frame->windowTitle(), "Prefs!");

    // Closing the child window unloads the model.
    mdi->subWindowList().first()->close();
    QApplication::processEvents();
    // Closing schedules the frame for deferred deletion, which `processEvents` alone does not
    // deliver. Until it is delivered, the sub-window list is not empty.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(prefs.loaded());
    EXPECT_TRUE(mdi->subWindowList().isEmpty());
}

TEST(QtWindowHostTest, RunModalReturnsWhenTheWindowIsHidden)
{
    guitest::guiTestApp();
    QMainWindow main;
    auto* mdi = new QMdiArea;
    main.setCentralWidget(mdi);
    main.show();
    gui::QtWindowHost host(mdi);
    platform::Window proc("proc", "Processing");
    bool wasModal = false;
    // Fires inside the modal loop: it records whether the window really was modal and shown, then
    // hides it so that `runModal` returns.
    QTimer::singleShot(20, [&] {
        wasModal = proc.isModal() && host.frameOf(proc) && host.frameOf(proc)->isVisible();
        host.hide(proc);
    });
    host.runModal(proc);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(proc.isVisible());
    // Hiding ends the modal run but keeps the model loaded; the explicit `unload` afterwards
    // succeeds.
    EXPECT_TRUE(proc.loaded());
    EXPECT_TRUE(host.unload(proc));
}

TEST(QtWindowHostTest, AModalDialogDismissedByItselfUnloadsItsWindow)
{
    guitest::guiTestApp();
    QMainWindow main;
    auto* mdi = new QMdiArea;
    main.setCentralWidget(mdi);
    main.show();
    gui::QtWindowHost host(mdi);
    platform::Window prefs("prefs", "Preferences");
    int unloads = 0;
    auto counted = prefs.unload.connect([&] { ++unloads; });
    QTimer::singleShot(20, [&] {
        // The dialog is dismissed by itself, not through the host, and that alone must unload the
        // model.
        if (auto* dialog = qobject_cast<QDialog*>(host.frameOf(prefs)))
            dialog->reject(); // what Esc does in a dialog
    });
    host.runModal(prefs);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(prefs.loaded());
}

// A modal window is a window of its own on the screen: the place its model gives is read over
// the main window's MDI area as a child window's is, and a model left at the area's corner opens
// in the middle of the main window, never at the screen's corner.
TEST(QtWindowHostTest, AModalWindowOpensOverTheMainWindow)
{
    guitest::guiTestApp();
    QMainWindow main;
    auto* mdi = new QMdiArea;
    main.setCentralWidget(mdi);
    main.setGeometry(60, 40, 700, 520); // on the offscreen screen of 800 by 600
    main.show();
    // Lets the window take its geometry so `mapToGlobal` gives the area's real screen position.
    QApplication::processEvents();
    gui::QtWindowHost host(mdi);
    const QPoint area = mdi->viewport()->mapToGlobal(QPoint(0, 0));
    // Twips to pixels: at 96 dpi, the 1500 and 900 twips of the second case are 100 and 60 pixels.
    const auto pixels = [mdi](int twips) { return twips * mdi->logicalDpiX() / 1440; };

    const struct {
        const char* name;
        int left, top;
    } cases[] = {{"at the corner", 0, 0}, {"placed by its model", 1500, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Window about("intro", "About");
        host.registerView(about, [] { return new QLabel("licence"); });
        about.move(c.left, c.top, 4500, 3000);
        QRect shown;
        QTimer::singleShot(20, [&] {
            if (const QWidget* frame = host.frameOf(about))
                shown = frame->geometry();
            host.hide(about);
        });
        host.runModal(about);
        ASSERT_TRUE(shown.isValid());
        if (c.left == 0 && c.top == 0) {
            // Centring divides sizes in integers, so one pixel of rounding is allowed.
            EXPECT_LE(std::abs(shown.center().x() - main.frameGeometry().center().x()), 1);
            EXPECT_LE(std::abs(shown.center().y() - main.frameGeometry().center().y()), 1);
            // The model learns where its window stands, in the area's terms.
            EXPECT_EQ(pixels(about.left()), shown.left() - area.x());
        } else {
            EXPECT_EQ(shown.topLeft(), area + QPoint(pixels(c.left), pixels(c.top)));
        }
        EXPECT_TRUE(main.frameGeometry().intersects(shown));
        // `about` belongs to one iteration of the loop, so the host must unload and forget it
        // before it goes out of scope.
        host.unload(about);
        host.forget(about);
    }
}
