/*
 * Checks that an AnsiLineEdit takes from the user only characters Windows-1252 can hold, and only
 * up to its limit, while text set by the program bypasses that limit. Each test makes its own
 * edit, feeds it by key events, clipboard or setAnsiText, and compares the shown text or its
 * bytes.
 */
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "ui/AnsiLineEdit.h"

namespace rezepta {

class AnsiLineEditTest : public QObject {
    Q_OBJECT

private:
    // Types one character as a keyboard would deliver it, whatever its script.
    static void type(QLineEdit& edit, const QString& character) {
        // The text in the event carries the character, so no key code for it is needed.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(&edit, &press);
    }

private slots:
    void typingStopsAtTheLimit() {
        AnsiLineEdit edit(5);
        QTest::keyClicks(&edit, "abcdefg");
        QCOMPARE(edit.text(), QString("abcde"));
    }

    void typingRefusesWhatWindows1252CannotHold() {
        AnsiLineEdit edit(20);
        for (const QString& c : {QString::fromUtf8("K"), QString::fromUtf8("\u00e4"),
                                 QString::fromUtf8("\u03a9"), QString::fromUtf8("\u20ac"),
                                 QString::fromUtf8("\U0001F600"), QString::fromUtf8("\u00df")}) {
            type(edit, c);
        }
        // Omega and the emoji are dropped; the euro sign becomes byte 80.
        QCOMPARE(edit.text(), QString::fromUtf8("K\u00e4\u20ac\u00df"));
        QCOMPARE(edit.ansiText(), std::string("K\xE4\x80\xDF"));
    }

    void pastingRefusesWhatCannotBeHeldOrDoesNotFit() {
        AnsiLineEdit edit(8);
        QTest::keyClicks(&edit, "abc");
        QApplication::clipboard()->setText(QString::fromUtf8("K\u00e4se \u03a9"));
        edit.paste();
        QCOMPARE(edit.text(), QString("abc"));
        // With 3 of 8 places taken, six characters would make 9 and are refused whole, not cut;
        // five fit exactly.
        QApplication::clipboard()->setText("123456");
        edit.paste();
        QCOMPARE(edit.text(), QString("abc"));
        QApplication::clipboard()->setText("12345");
        edit.paste();
        QCOMPARE(edit.text(), QString("abc12345"));
    }

    void textSetByTheProgramShowsWholeAndStillLimitsTyping() {
        AnsiLineEdit edit(5);
        edit.setAnsiText("Zwiebelkuchen");
        QCOMPARE(edit.text(), QString("Zwiebelkuchen"));

        // Puts the cursor at the end without selecting, so Backspace takes the last letter. The 12
        // letters left still exceed the limit of 5, so the N is refused.
        edit.end(false);
        QTest::keyClick(&edit, Qt::Key_X);
        type(edit, QString::fromUtf8("\u03a9"));
        QCOMPARE(edit.text(), QString("Zwiebelkuchen"));

        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QString("Zwiebelkuche"));
        QTest::keyClick(&edit, Qt::Key_N);
        QCOMPARE(edit.text(), QString("Zwiebelkuche"));
    }

    void textSetByTheProgramKeepsEveryByte() {
        AnsiLineEdit edit(3);
        // Windows-1252 assigns no character to the first five bytes, yet they must survive the
        // round trip.
        const std::string bytes("\x81\x8D\x8F\x90\x9D\xFF", 6);
        edit.setAnsiText(bytes);
        QCOMPARE(edit.ansiText(), bytes);
    }
};

}  // namespace rezepta

QTEST_MAIN(rezepta::AnsiLineEditTest)
#include "AnsiLineEditTest.moc"
