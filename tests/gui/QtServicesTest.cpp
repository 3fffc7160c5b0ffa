/*
 * Covers the Qt services: the byte/text codec, the clipboard, the busy pointer, the PDF printer
 * and the print dialog reached through `printCertifyResults`. Each test that makes Qt objects
 * first calls `qtTestApp`, because widgets, the clipboard and the cursor need the one application
 * object. Print dialogs are answered by a handler armed with `whenModalShows` before the call that
 * opens them. Tests that would accept a print dialog are skipped when a real printer is installed.
 */
#include "gui/QtServices.h"
#include "gui/QtDialogs.h"
#include "gui/TextCodec.h"

#include "WhenModalShows.h"
#include "core/AppState.h"
#include "shell/ShellServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvalet;

TEST(TextCodecBytes, Windows1252RoundTrip)
{
    std::string all;
    // Bytes 1 through 255, each once, so every nonzero byte value has to come back unchanged from
    // the round trip.
    for (int b = 1; b < 256; ++b)
        all.push_back(char(b));
    EXPECT_EQ(gui::toBytes(gui::fromBytes(all)), all);
    EXPECT_EQ(gui::fromBytes("\x80\x93\xE9"), QString::fromUtf8("\u20AC\u201C\u00E9"));
    // A character without a Windows-1252 byte is kept, as UTF-8.
    EXPECT_EQ(gui::toBytes(QString::fromUtf8("\u4E2D")), "\xE4\xB8\xAD");
}

TEST(QtClipboardText, KeepsEightBitTextThroughTheSystemClipboard)
{
    // The application must exist before the clipboard is touched; the first call creates it and
    // later calls return the same one.
    qtTestApp();
    gui::QtClipboard clipboard;
    const std::string text = "PlotvaneLoad: /w/caf\xE9 1.las\t\x80";
    clipboard.setText(text);
    EXPECT_EQ(clipboard.text(), text);
    clipboard.clear();
    EXPECT_EQ(clipboard.text(), "");
}

TEST(QtPointer, OverrideCursorOnlyForTheOutermostGuard)
{
    qtTestApp();
    gui::QtPointerDisplay display;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        platform::BusyPointer outer(display);
        {
            platform::BusyPointer inner(display);
        }
        // The inner guard has already ended, yet the wait cursor is still set, so only the
        // outermost guard's end may restore the cursor.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtPrinterPdf, PrintsEveryPageToTheFile)
{
    qtTestApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("results.pdf");
    // Built with a file name, `startDoc` succeeds here with no dialog answered, so the output goes
    // straight to that PDF.
    gui::QtPrinter printer(nullptr, file);
    ASSERT_TRUE(printer.startDoc("Certify results"));
    for (int i = 0; i < 150; ++i) // more than one sheet holds
        printer.printLine("line " + std::to_string(i));
    printer.newPage();
    printer.printText("last\r\npage");
    ASSERT_TRUE(printer.endDoc());
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // At least three sheets: the long first page runs over, then the explicit new page.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
    // A second `endDoc`, with no document open, reports failure.
    EXPECT_FALSE(printer.endDoc());
}

namespace {

// Without an installed printer the print dialog can only print to a PDF file.
bool onlyPrintsToFiles()
{
    // A default `QPrinter` reports PDF output only when the system offers no printer, which is the
    // case these dialog tests need.
    return QPrinter().outputFormat() == QPrinter::PdfFormat;
}

// Answers the next print dialog: prints to `file`, keeping the file name the dialog offered in
// *offered, or cancels when `file` is empty.
void answerPrintDialog(const QString& file, QString* offered = nullptr)
{
    whenModalShows<QPrintDialog>([file, offered](QPrintDialog* dialog) {
        // If the dialog has no file-name field named "filename", it is rejected so that the test
        // cannot hang on an unanswered modal.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!name || file.isEmpty()) {
            dialog->reject();
            return;
        }
        if (offered)
            *offered = name->text();
        name->setText(file);
        dialog->accept();
    });
}

} // namespace

TEST(QtPrinterDialog, AcceptedPrintsToTheChosenFileCancelledPrintsNothing)
{
    qtTestApp();
    if (!onlyPrintsToFiles())
        GTEST_SKIP() << "a printer is installed: accepting the dialog would print on paper";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The same steps run once accepted and once cancelled: `startDoc` and `endDoc` must both
    // return `accept`, and only the accepted run may leave a file.
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        const QString file = folder.filePath(accept ? "accepted.pdf" : "cancelled.pdf");
        QString offered;
        // An empty file name makes the handler reject the dialog.
        answerPrintDialog(accept ? file : QString(), &offered);
        gui::QtPrinter printer;
        EXPECT_EQ(printer.startDoc("Certify Results"), accept);
        printer.printText("Failed: x\r\n\r\n");
        EXPECT_EQ(printer.endDoc(), accept);
        EXPECT_EQ(QFile::exists(file), accept);
        if (accept) {
            // Printing to a file is all this machine offers; the file offered is named after the document.
            EXPECT_EQ(offered, gui::suggestedPdfFile("Certify Results"));
            QFile pdf(file);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
        }
    }
}

TEST(QtPrinterDialog, TheSuggestedPdfFileIsAPlainNameAfterTheDocument)
{
    // Path separators, colon and wildcard characters become underscores; a blank name falls back
    // to "print", and a leading dot gets "print" in front so the file is not hidden.
    const struct {
        const char* docName;
        const char* file;
    } cases[] = {
        {"Certify Results", "Certify Results.pdf"},
        {"a/b\\c:d*e?", "a_b_c_d_e_.pdf"},
        {"  ", "print.pdf"},
        {".hidden", "print.hidden.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.docName);
        const QFileInfo suggested(gui::suggestedPdfFile(QString::fromLatin1(c.docName)));
        EXPECT_EQ(suggested.fileName(), QString::fromLatin1(c.file));
        // Only the file name is checked exactly; the folder part just has to exist.
        EXPECT_TRUE(suggested.absoluteDir().exists());
    }
}

TEST(QtPrintCertifyResults, TheQuestionAndThePrintDialogLeadToThePrintedFile)
{
    qtTestApp();
    if (!onlyPrintsToFiles())
        GTEST_SKIP() << "a printer is installed: accepting the dialog would print on paper";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("results.pdf");
    core::AppState state;
    state.certifyOpen = true;
    // `redim(1, 3)` gives one row of three results; the loop fills indexes 1 to 3, so they are
    // one-based here.
    state.certifyResults.redim(1, 3);
    for (int i = 1; i <= 3; ++i)
        state.certifyResults(1, i) = "Failed: file " + std::to_string(i);

    QString question;
    // Records the question's title and text, then answers Yes so that printing goes on to the
    // print dialog.
    whenModalShows<QMessageBox>([&](QMessageBox* box) {
        question = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Yes)->click();
    });
    answerPrintDialog(file);
    ModalWatchdog watchdog;
    gui::QtDialogs dialogs;
    gui::QtPrinter printer;
    EXPECT_TRUE(shell::printCertifyResults(state, dialogs, printer, 2));
    EXPECT_EQ(question,
              QStringLiteral("Print Certify Results: ") + QString::fromStdString(shell::printCertifyQuestion(3)));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}
