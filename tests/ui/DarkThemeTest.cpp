// The main window and the manual under a dark desktop theme (Fusion with a
// dark palette): their colours are part of their design and stay as they
// are, dark text on white; the dialogs follow the theme.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include "MainWindowFixture.h"
#include "base/CommandIds.h"
#include "ui/AnsiLineEdit.h"
#include "ui/DialogTemplate.h"
#include "ui/ManualLister.h"
#include "ui/PrintDialog.h"

namespace rezepta::test {
namespace {

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xDD, 0xDD, 0xDD));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::AlternateBase, QColor(0x38, 0x38, 0x38));
    dark.setColor(QPalette::Text, QColor(0xDD, 0xDD, 0xDD));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xDD, 0xDD, 0xDD));
    dark.setColor(QPalette::Light, QColor(0x58, 0x58, 0x58));
    dark.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    dark.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    dark.setColor(QPalette::Shadow, Qt::black);
    return dark;
}

// The darkest and the lightest grey level among the pixels of `area`.
std::pair<int, int> greyRange(const QImage& image, const QRect& area) {
    int darkest = 255;
    int lightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            darkest = std::min(darkest, grey);
            lightest = std::max(lightest, grey);
        }
    }
    return {darkest, lightest};
}

class DarkThemeTest : public testing::Test {
protected:
    void SetUp() override {
        previousStyle_ = QApplication::style()->name();
        previousPalette_ = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }
    void TearDown() override {
        QApplication::setStyle(QStyleFactory::create(previousStyle_));
        QApplication::setPalette(previousPalette_);
    }

private:
    QString previousStyle_;
    QPalette previousPalette_;
};

// A style whose own colours are dark, as some desktop styles' are.
class DarkStyle : public QProxyStyle {
public:
    DarkStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QPalette standardPalette() const override { return darkPalette(); }
};

// The labels of the main window and its edit lines show dark text on white.
void expectDarkOnWhite() {
    MainWindowFixture f;
    f.addRecords(3);
    const QImage shown = f.window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QList<QLabel*> labels = f.window.findChildren<QLabel*>();
    int withText = 0;
    for (const QLabel* label : labels) {
        if (label->text().isEmpty()) {
            continue;
        }
        ++withText;
        const auto [darkest, lightest] = greyRange(shown, label->geometry());
        EXPECT_LT(darkest, 80) << label->text().toStdString() << ": no dark text";
        EXPECT_EQ(lightest, 255) << label->text().toStdString() << ": not on white";
    }
    EXPECT_GE(withText, 14) << "the counter, the set name, the key hints and the field names";

    for (const int line : {1, 5, 10}) {
        const QWidget* edit = f.window.control(control::kEditLine(line));
        ASSERT_NE(edit, nullptr);
        // Inside the frame: the text "Rezept 1" or "Zeile n" on the base.
        const QRect inside = edit->geometry().adjusted(3, 3, -3, -3);
        const auto [darkest, lightest] = greyRange(shown, inside);
        EXPECT_LT(darkest, 80) << "line " << line;
        EXPECT_EQ(lightest, 255) << "line " << line;
    }
}

TEST_F(DarkThemeTest, LabelsAndEditLinesStayDarkOnWhite) {
    expectDarkOnWhite();
}

TEST_F(DarkThemeTest, LabelsAndEditLinesStayDarkOnWhiteUnderADarkStyle) {
    QApplication::setStyle(new DarkStyle);
    expectDarkOnWhite();
}

// The manual draws its rows in the text colour on white cells.
TEST_F(DarkThemeTest, ManualRowsStayDarkOnWhite) {
    MainWindowFixture f;
    ManualLister lister(f.platform, Qt::blue);
    const QImage shown = lister.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect row1(ManualLister::kTextLeft, ManualLister::kTextTop + ManualLister::kRowHeight,
                     570, ManualLister::kRowHeight);
    const auto [darkest, lightest] = greyRange(shown, row1);
    EXPECT_LT(darkest, 80);
    EXPECT_EQ(lightest, 255);
    // Right of the rows, inside the frame: the window's own ground.
    EXPECT_EQ(shown.pixel(597, 200), qRgb(255, 255, 255));
}

TEST_F(DarkThemeTest, DialogsFollowTheTheme) {
    MainWindowFixture f;
    TemplateDialog dialog(printDialogTemplate(), &f.window);
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(shown.pixel(2, 2)), darkPalette().color(QPalette::Window));
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText),
              darkPalette().color(QPalette::WindowText));
}

}  // namespace
}  // namespace rezepta::test
