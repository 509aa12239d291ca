/*
 * Drives a FileDialog with simulated keys and mouse clicks and checks its lists, its name field,
 * the path it chooses and the current directory of the process. Before each test and each data
 * row, init() builds a directory tree and makes it the current directory; cleanup() goes back to
 * the former one before the tree is removed. Most tests open the dialog through open() and reach
 * its widgets by control number, while the last goes through QtDialogs and works on the modal
 * dialog from a callback. A refusal is seen as a beep counted by the platform double.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "DialogTestSupport.h"
#include "support/TempDir.h"
#include "ui/AnsiLineEdit.h"
#include "ui/FileDialog.h"
#include "ui/QtDialogs.h"

namespace rezepta {

class FileDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TempDir> tree_;
    // Kept in canonical form, with symbolic links resolved, because it is compared as text with
    // QDir::currentPath() and with the paths the dialog reports.
    QString root_;
    QString previous_;
    // The dialogs are built on this object, so it has to outlive them. A new one per test keeps
    // the beeps of one row out of the count of the next.
    std::unique_ptr<test::BeepingPlatform> platform_;

    // An empty name gives root_ without a trailing slash, so a data row can name the root with ""
    // and still match QDir::currentPath() as text.
    QString at(const QString& relative) const {
        return relative.isEmpty() ? root_ : root_ + "/" + relative;
    }
    void touch(const QString& relative) const {
        // Opening for writing creates the file, and the destructor closes it empty. A failing
        // QVERIFY leaves only touch(), but it still marks the running test as failed.
        QFile file(at(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    std::unique_ptr<FileDialog> open(FileDialogForm form, const char* mask) {
        auto dialog = std::make_unique<FileDialog>(nullptr, *platform_, form, mask);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // QVERIFY returns without a value on failure, which a function returning a pointer does
        // not allow, so it stands in a lambda of its own. The wait is needed because the focus
        // checks of the tests hold only in an active window.
        [&] { QVERIFY(QTest::qWaitForWindowActive(dialog.get())); }();
        return dialog;
    }

    static AnsiLineEdit* nameField(FileDialog& d) { return d.control<AnsiLineEdit>(100); }
    static QListWidget* fileList(FileDialog& d) { return d.control<QListWidget>(102); }
    static QListWidget* directoryList(FileDialog& d) { return d.control<QListWidget>(103); }
    // The directory the line names: shown whole when it fits, else its end
    // after an ellipsis, and whole in the tool tip.
    static QString directoryLine(FileDialog& d) {
        const QLabel* line = d.control<QLabel>(101);
        const QString shown = line->text();
        const QString whole = line->toolTip();
        // For the tool tip "/tmp/abc/rezepte" the label may show an ellipsis and "/rezepte":
        // mid(1) drops the ellipsis, and the rest must end the tool tip. The size check rules out
        // a lone ellipsis, whose empty rest would end any string.
        const bool fits = shown == whole || (shown.startsWith(QChar(0x2026)) &&
                                             whole.endsWith(shown.mid(1)) && shown.size() > 1);
        // A mismatch comes back as a sentence that equals no expected directory, so the caller's
        // QCOMPARE fails and prints both texts.
        return fits ? whole : QString("shown \"%1\" for %2").arg(shown, whole);
    }

    static QStringList texts(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) {
            out << list->item(i)->text();
        }
        return out;
    }

    static void type(FileDialog& d, const QString& text) {
        nameField(d)->setFocus();
        // With the whole text selected, the typed characters replace what the field held, which is
        // the mask just after opening. Return then confirms, so the dialog may already be closed
        // when this function ends.
        nameField(d)->selectAll();
        QTest::keyClicks(nameField(d), text);
        QTest::keyClick(nameField(d), Qt::Key_Return);
    }

    static void click(QListWidget* list, int row, bool twice) {
        // visualItemRect() answers in viewport coordinates, which is why the clicks go to the
        // viewport and not to the list itself. The row must exist.
        const QPoint point = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        if (twice) {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        }
    }

private slots:
    void init() {
        tree_ = std::make_unique<test::TempDir>();
        root_ = QDir(QString::fromStdString(tree_->path().string())).canonicalPath();
        // Under the mask "*.rz*" only the first two may be listed: they match whatever the case of
        // their extension, the third misses the mask and the fourth is hidden.
        for (const char* name : {"Menues.RZM", "suppen.rzs", "notes.txt", ".hidden.rzm"}) {
            touch(name);
        }
        // Matches "*.rz*" too, but its first letter has no place in Windows-1252, so the tests
        // expect the list to leave it out.
        touch(QString::fromUtf8("\u03a9mega.rzm"));
        QDir(root_).mkdir("rezepte");
        QDir(root_).mkdir(".versteckt");
        touch("rezepte/Kuchen.RZK");
        // Has to be read before setCurrent() below, or cleanup() would return to the tree it is
        // about to remove.
        previous_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root_));
        platform_ = std::make_unique<test::BeepingPlatform>();
    }

    void cleanup() {
        QCOMPARE(platform_->messageBoxes(), 0);
        QDir::setCurrent(previous_);
        tree_.reset();
    }

    void opensOnTheMaskWithTheNameFieldFocusedAndSelected() {
        const auto dialog = open(FileDialogForm::Open, "*.rz*");

        QCOMPARE(texts(fileList(*dialog)), (QStringList{"Menues.RZM", "suppen.rzs"}));
        QCOMPARE(texts(directoryList(*dialog)), (QStringList{"[..]", "[rezepte]"}));
        QCOMPARE(directoryLine(*dialog), root_);
        QCOMPARE(nameField(*dialog)->text(), QString("*.rz*"));
        QCOMPARE(nameField(*dialog)->selectedText(), QString("*.rz*"));
        QCOMPARE(QApplication::focusWidget(), nameField(*dialog));
        QVERIFY(dialog->control(1)->isEnabled());
    }

    void theRootListsNoParent() {
        const auto dialog = open(FileDialogForm::Open, "/*.rz*");
        QCOMPARE(directoryLine(*dialog), QString("/"));
        // Checked first because item(0) of an empty list is a null pointer, which the next line
        // would dereference.
        QVERIFY(directoryList(*dialog)->count() > 0);
        QVERIFY(directoryList(*dialog)->item(0)->text() != "[..]");
    }

    void tabAndMnemonicsFollowTheTemplate() {
        const auto dialog = open(FileDialogForm::Open, "*.rz*");
        const QList<QWidget*> order{nameField(*dialog), fileList(*dialog), directoryList(*dialog),
                                    dialog->control(1), dialog->control(2)};
        for (int i = 1; i < order.size(); ++i) {
            // Each Tab goes to the widget that has the focus at that moment, so the loop walks the
            // chain from the name field, where opening left the focus, to control 2.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        struct Case {
            Qt::Key key;
            QWidget* focused;
        };
        for (const Case c :
             {Case{Qt::Key_D, fileList(*dialog)}, Case{Qt::Key_V, directoryList(*dialog)},
              Case{Qt::Key_N, nameField(*dialog)}}) {
            // The key goes to the dialog and not to the target, so the focus can get there only
            // through the mnemonic. The loop starts with the focus on control 2, and each case
            // moves it elsewhere.
            QTest::keyClick(dialog.get(), c.key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), c.focused);
        }
    }

    void aTypedName_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");     // below the root; empty: the dialog stays
        QTest::addColumn<QString>("directory");  // below the root, when the dialog stays
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");

        QTest::newRow("existing file as spelled") << false << "*.rz*"
                                                  << "Menues.RZM"
                                                  << "Menues.RZM"
                                                  << "" << QStringList() << "";
        // The chosen path takes the spelling found in the directory, not the one typed.
        QTest::newRow("unique match ignoring case") << false << "*.rz*"
                                                    << "menues.rzm"
                                                    << "Menues.RZM"
                                                    << "" << QStringList() << "";
        // A name without an extension takes that of the mask: "essen" under "*.rzm" becomes
        // "essen.rzm".
        QTest::newRow("default extension added") << true << "*.rzm"
                                                 << "essen"
                                                 << "essen.rzm"
                                                 << "" << QStringList() << "";
        // The extension is taken over even when it holds a wildcard, and the Open form accepts the
        // name although no such file exists.
        QTest::newRow("general default extension added") << false << "*.rz*"
                                                         << "essen"
                                                         << "essen.rz*"
                                                         << "" << QStringList() << "";
        // Nothing in the tree matches this name in any case, so it is lowered as a whole; compare
        // the first two rows, where the spelling on disk wins.
        QTest::newRow("new name lowered") << true << "*.asc"
                                          << "Rezepte-Export.ASC"
                                          << "rezepte-export.asc"
                                          << "" << QStringList() << "";
        QTest::newRow("directory entered, mask shown again")
            << false << "*.rz*"
            << "rezepte"
            << ""
            << "rezepte" << QStringList{"Kuchen.RZK"} << "*.rz*";
        // The path goes down and up twice and ends at the root, hence the empty directory column,
        // which at() turns into root_.
        QTest::newRow("parent entered") << false << "*.rz*"
                                        << "rezepte/../rezepte/.."
                                        << ""
                                        << "" << QStringList{"Menues.RZM", "suppen.rzs"} << "*.rz*";
        QTest::newRow("mask listed") << false << "*.rz*"
                                     << "*.txt"
                                     << ""
                                     << "" << QStringList{"notes.txt"} << "*.txt";
    }

    void aTypedName() {
        QFETCH(bool, save);
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(QString, directory);
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        // The bytes of toUtf8() live until the end of this statement, so the mask pointer is valid
        // while open() runs.
        const auto dialog =
            open(save ? FileDialogForm::Save : FileDialogForm::Open, mask.toUtf8().constData());

        type(*dialog, typed);

        if (!chosen.isEmpty()) {
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QCOMPARE(QString::fromStdString(dialog->chosenPath()), at(chosen));
        } else {
            QVERIFY(dialog->isVisible());
            QCOMPARE(directoryLine(*dialog), at(directory));
            // Entering a directory moves the whole process there, not just the dialog's lists.
            QCOMPARE(QDir::currentPath(), at(directory));
            QCOMPARE(texts(fileList(*dialog)), files);
            QCOMPARE(nameField(*dialog)->text(), name);
            QCOMPARE(nameField(*dialog)->selectedText(), name);
        }
        QCOMPARE(platform_->beeps(), 0);
    }

    void aChoiceThatAPathBufferCannotHoldBeepsAndSelectsTheName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        // One character more than the 79 a path buffer holds.
        const QString tooLong = QString(75 - root_.size(), 'a') + ".rzm";
        QTest::newRow("too long") << tooLong << true;
        // Set by setText() instead of typed, since an AnsiLineEdit refuses typed characters
        // outside Windows-1252.
        QTest::newRow("not Windows-1252") << QString::fromUtf8("\u03a9mega.rzm") << false;
        QTest::newRow("mask in a missing directory") << QString("fehlt/*.rzm") << true;
    }

    void aChoiceThatAPathBufferCannotHoldBeepsAndSelectsTheName() {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        const auto dialog = open(FileDialogForm::Save, "*.rzm");
        if (typed) {
            nameField(*dialog)->selectAll();
            QTest::keyClicks(nameField(*dialog), text);
        } else {
            nameField(*dialog)->setText(text);
        }
        // Makes sure the field took the text unchanged, so that the beep below comes from
        // confirming it and not from entering it.
        QCOMPARE(nameField(*dialog)->text(), text);
        // Takes the focus off the name field, so finding it there again after Return proves that
        // the dialog moved it back.
        dialog->control(1)->setFocus();

        QTest::keyClick(dialog->control(1), Qt::Key_Return);

        QVERIFY(dialog->isVisible());
        QCOMPARE(platform_->beeps(), 1);
        QCOMPARE(QApplication::focusWidget(), nameField(*dialog));
        QCOMPARE(nameField(*dialog)->selectedText(), text);
        QCOMPARE(texts(fileList(*dialog)), QStringList{"Menues.RZM"});
        QCOMPARE(directoryLine(*dialog), root_);
    }

    void anEmptyNameFieldDisablesTheConfirmButton() {
        const auto dialog = open(FileDialogForm::Open, "*.rz*");
        nameField(*dialog)->selectAll();
        QTest::keyClick(nameField(*dialog), Qt::Key_Backspace);
        QVERIFY(!dialog->control(1)->isEnabled());

        // Return on an empty field does nothing at all: the dialog neither closes nor beeps.
        QTest::keyClick(nameField(*dialog), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(platform_->beeps(), 0);

        QTest::keyClicks(nameField(*dialog), "x");
        QVERIFY(dialog->control(1)->isEnabled());
    }

    void aClickOnAFileShowsItAndADoubleClickConfirmsIt() {
        const auto dialog = open(FileDialogForm::Open, "*.rz*");
        click(fileList(*dialog), 0, false);
        QCOMPARE(nameField(*dialog)->text(), QString("Menues.RZM"));
        click(fileList(*dialog), 1, false);
        QCOMPARE(nameField(*dialog)->text(), QString("suppen.rzs"));
        QCOMPARE(nameField(*dialog)->selectedText(), QString("suppen.rzs"));
        QVERIFY(dialog->isVisible());

        // The field still shows "suppen.rzs" from the click before, so the path below proves that
        // the double click chose its own row.
        click(fileList(*dialog), 0, true);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(dialog->chosenPath()), at("Menues.RZM"));
    }

    void aClickOnADirectoryShowsItAndADoubleClickMovesThere() {
        const auto dialog = open(FileDialogForm::Open, "*.rz*");
        // Row 0 is "[..]". A single click only writes the directory and the mask into the name
        // field; the current directory stays, as checked below.
        click(directoryList(*dialog), 0, false);
        QCOMPARE(nameField(*dialog)->text(), QString("../*.rz*"));
        click(directoryList(*dialog), 1, false);
        QCOMPARE(nameField(*dialog)->text(), QString("rezepte/*.rz*"));
        QCOMPARE(QDir::currentPath(), root_);

        click(directoryList(*dialog), 1, true);
        QCOMPARE(directoryLine(*dialog), at("rezepte"));
        QCOMPARE(texts(fileList(*dialog)), QStringList{"Kuchen.RZK"});
        QCOMPARE(nameField(*dialog)->text(), QString("*.rz*"));

        // Inside "rezepte" the list has been filled anew, and its row 0 leads back to the root.
        click(directoryList(*dialog), 0, true);
        QCOMPARE(directoryLine(*dialog), root_);
        QCOMPARE(QDir::currentPath(), root_);
        QVERIFY(dialog->isVisible());
    }

    void enterInTheDirectoryListListsInsteadOfChoosing() {
        const auto dialog = open(FileDialogForm::Open, "*.rz*");
        nameField(*dialog)->selectAll();
        QTest::keyClicks(nameField(*dialog), "notes.txt");
        directoryList(*dialog)->setFocus();

        // Return in the name field would choose "notes.txt"; in the directory list the same text
        // is used as a mask, so the file is listed and the dialog stays open.
        QTest::keyClick(directoryList(*dialog), Qt::Key_Return);

        QVERIFY(dialog->isVisible());
        QCOMPARE(texts(fileList(*dialog)), QStringList{"notes.txt"});
        QCOMPARE(nameField(*dialog)->text(), QString("notes.txt"));
    }

    void theBufferGetsTheChoiceAndKeepsItsMaskOnCancel() {
        QtDialogs dialogs(*platform_);
        PathBuffer path;
        path.assign("*.rzm");

        // Has to be set up before chooseFile(), which returns only when the modal dialog is
        // closed; the callback is what closes it.
        test::whenModal([](QWidget* dialog) {
            auto* d = dynamic_cast<FileDialog*>(dialog);
            QVERIFY(d != nullptr);
            QCOMPARE(d->objectName(), QString("FILESAVE"));
            type(*d, "rezepte");
            QTest::mouseClick(d->control(2), Qt::LeftButton);
        });
        // Cancelling leaves the buffer alone but does not undo the move into "rezepte", and the
        // second dialog below starts from there.
        QVERIFY(!dialogs.chooseFile(FileDialogForm::Save, path));
        QCOMPARE(path.str(), std::string("*.rzm"));
        QCOMPARE(QDir::currentPath(), at("rezepte"));

        test::whenModal([](QWidget* dialog) {
            auto* d = dynamic_cast<FileDialog*>(dialog);
            QVERIFY(d != nullptr);
            QCOMPARE(d->objectName(), QString("FILEOPEN"));
            // Found in "rezepte", the current directory left by the first dialog. Return accepts
            // the unique match, so no button needs a click.
            type(*d, "kuchen.rzk");
        });
        QVERIFY(dialogs.chooseFile(FileDialogForm::Open, path));
        QCOMPARE(QString::fromStdString(path.str()), at("rezepte/Kuchen.RZK"));
    }
};

}  // namespace rezepta

// Supplies a main() with a QApplication. The moc output is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(rezepta::FileDialogTest)
#include "FileDialogTest.moc"
