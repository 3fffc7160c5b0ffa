// Text in its own script: a file's text whose bytes are valid UTF-8 shows as UTF-8 in every view,
// and what the user types in its place goes back as UTF-8; any other text is Windows-1252, byte
// for byte, as it always was.
#include "gui/ControlBinders.h"
#include "gui/GridView.h"
#include "gui/GuiTestApp.h"
#include "gui/QtServices.h"
#include "gui/TextCodec.h"
#include "platform/Controls.h"
#include "platform/Grid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace corvalet;

namespace {

// Types text key by key as a keyboard of its script does: each key event carries its character.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        const int key = ch.toUpper().unicode(); // as X11 and Wayland name the key of a letter
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

const std::string cyrillic = "\xD0\xA1\xD0\xBA\xD0\xB2. 12"; // "Скв. 12" in UTF-8
const QString cyrillicShown = QString::fromUtf8("\u0421\u043a\u0432. 12");

TEST(TextCodec, EachTextShowsInTheEncodingItsBytesAreValidIn)
{
    struct Case {
        const char* name;
        std::string bytes;
        QString shown;
    };
    const Case cases[] = {
        {"ASCII", "GR.GAPI : GAMMA RAY", QStringLiteral("GR.GAPI : GAMMA RAY")},
        {"UTF-8 Cyrillic", cyrillic, cyrillicShown},
        {"UTF-8 degree sign",
         "\xC2\xB0"
         "C",
         QString::fromUtf8("\u00b0C")},
        {"UTF-8 of four bytes", "\xF0\x9F\x8C\x8D", QString::fromUtf8("\U0001F30D")},
        {"Windows-1252 accents and quotes", "Caf\xE9 \x93Nord\x94 \x80",
         QString::fromUtf8("Caf\u00e9 \u201cNord\u201d \u20ac")},
        {"Windows-1252 degree sign",
         "\xB0"
         "F",
         QString::fromUtf8("\u00b0F")},
        {"a UTF-8 lead byte cut short", "\xD0", QString::fromUtf8("\u00d0")},
        {"an overlong form is no UTF-8", "\xC0\xAF", QString::fromUtf8("\u00c0\u00af")},
        {"a surrogate is no UTF-8", "\xED\xA0\x80", QString::fromUtf8("\u00ed\u00a0\u20ac")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gui::fromBytes(c.bytes), c.shown);
        // Unedited text goes back as the bytes it came from.
        EXPECT_EQ(gui::toBytesLike(gui::fromBytes(c.bytes), c.bytes), c.bytes);
    }
}

// Any bytes at all come back as they were, shown and written back in their own encoding.
TEST(TextCodec, EveryByteStringComesBackByteForByte)
{
    std::mt19937 random(53);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        const int n = length(random);
        for (int k = 0; k < n; ++k) {
            // Mostly valid UTF-8 sequences mixed with stray bytes, so both encodings come up.
            if (kind(random) == 0)
                bytes += "\xD0\x96";
            else
                bytes.push_back(static_cast<char>(byte(random)));
        }
        ASSERT_EQ(gui::toBytesLike(gui::fromBytes(bytes), bytes), bytes) << i;
    }
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(char(b));
    EXPECT_EQ(gui::toBytes(gui::fromBytes(all)), all);
}

// What the user types goes back in the encoding of the text it replaces; without one, in
// Windows-1252 where it can, and as UTF-8 where a character has no Windows-1252 byte, never "?".
TEST(TextCodec, TypedTextGoesBackInTheEncodingOfWhatItReplaces)
{
    struct Case {
        const char* name;
        QString typed;
        std::string replaced;
        std::string bytes;
    };
    const Case cases[] = {
        {"into UTF-8", QString::fromUtf8("Caf\u00e9"), cyrillic, "Caf\xC3\xA9"},
        {"into Windows-1252", QString::fromUtf8("Caf\u00e9"), "Z\xFCrich", "Caf\xE9"},
        {"into ASCII", QString::fromUtf8("Caf\u00e9"), "WELL", "Caf\xE9"},
        {"Cyrillic into ASCII", cyrillicShown, "WELL", cyrillic},
        {"Cyrillic into Windows-1252: the whole text UTF-8", QString::fromUtf8("Z\u00fcrich \u0416"), "Z\xFCrich",
         "Z\xC3\xBCrich \xD0\x96"},
        {"Windows-1252 bytes that would read as UTF-8", QString::fromUtf8("\u00c3\u00a9"), "WELL", "\xC3\x83\xC2\xA9"},
        {"Chinese", QString::fromUtf8("\u4E2D"), "", "\xE4\xB8\xAD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = gui::toBytesLike(c.typed, c.replaced);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(gui::fromBytes(bytes), c.typed); // it shows again as typed
    }
}

// A grid of a file's header: cells show in their script, and a cell the user edits keeps the
// encoding of the grid's text, also when the cell was plain ASCII before.
TEST(TextInItsScript, AGridCellTypedIntoKeepsTheFilesEncoding)
{
    guitest::guiTestApp();
    struct Case {
        const char* name;
        std::string other; // another cell of the file's header
        QString typed;
        std::string stored;
    };
    const Case cases[] = {
        {"a UTF-8 header", cyrillic, QString::fromUtf8("\u00e9\u0416"), "WELL\xC3\xA9\xD0\x96"},
        {"a Windows-1252 header", "Caf\xE9", QString::fromUtf8("\u00e9"), "WELL\xE9"},
        {"a Windows-1252 header and a character it lacks", "Caf\xE9", QString::fromUtf8("\u0416"), "WELL\xD0\x96"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Grid grid{3, 2, 1, 0};
        grid.setText(0, 0, "Value");
        grid.setText(1, 0, c.other);
        grid.setText(2, 0, "WELL");
        gui::GridView view(grid);
        view.resize(400, 200);
        view.show();
        EXPECT_EQ(view.model()->data(view.model()->index(0, 0)).toString(), gui::fromBytes(c.other));
        const QModelIndex cell = view.model()->index(1, 0);
        view.setCurrentIndex(cell);
        view.edit(cell);
        auto* line = view.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->end(false);
        typeText(line, c.typed); // no character is swallowed
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid.text(2, 0), c.stored);
        EXPECT_EQ(grid.text(1, 0), c.other);
    }
}

TEST(TextInItsScript, ATextBoxKeepsTheEncodingOfItsText)
{
    guitest::guiTestApp();
    platform::TextBox text("well");
    text.setText(cyrillic);
    QLineEdit edit;
    new gui::TextBoxBinder(&edit, text);
    EXPECT_EQ(edit.text(), cyrillicShown);
    edit.end(false);
    typeText(&edit, QString::fromUtf8("\u00e9\u0416"));
    EXPECT_EQ(text.text(), cyrillic + "\xC3\xA9\xD0\x96");
}

// Text copied from the program comes back as its bytes; text from elsewhere as typed text.
TEST(TextInItsScript, TheClipboardGivesBackWhatWasCopied)
{
    guitest::guiTestApp();
    gui::QtClipboard clipboard;
    for (const std::string& copied : {cyrillic, std::string("Caf\xE9"), std::string("\xC3\xA9 and \xE9")}) {
        clipboard.setText(copied);
        EXPECT_EQ(clipboard.text(), copied);
    }
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u0416"));
    EXPECT_EQ(clipboard.text(), "\xD0\x96");
    clipboard.clear();
}

} // namespace
