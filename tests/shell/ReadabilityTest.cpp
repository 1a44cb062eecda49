// What a user reads and presses on the panel: field texts that show their
// beginning and fit, the computed top edge legible, Return on buttons.

#include "PanelFixture.h"

#include <QFontMetrics>
#include <QPalette>

#include <cmath>

namespace {

// Linear undoes the sRGB transfer curve for one channel in 0..1. The weights add up to 1, so black
// gives 0 and white gives 1.
double Luminance(const QColor& Colour) {
  const auto Linear = [](double C) {
    return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * Linear(Colour.redF()) + 0.7152 * Linear(Colour.greenF()) +
         0.0722 * Linear(Colour.blueF());
}

// The WCAG contrast ratio of two colours.
double Contrast(const QColor& A, const QColor& B) {
  const double La = Luminance(A), Lb = Luminance(B);
  // The order of the arguments does not matter. Equal colours give 1, black on white gives 1.05 /
  // 0.05 = 21.
  return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// EditY2 is disabled, so the palette's Disabled group holds the colours it is painted with.
double TopEdgeContrast() {
  const QPalette& Colours = Control_Panel->EditY2->palette();
  return Contrast(Colours.color(QPalette::Disabled, QPalette::Text),
                  Colours.color(QPalette::Disabled, QPalette::Base));
}

using ReadabilityTest = PanelFixture;

TEST_F(ReadabilityTest, SixCharacterTextsFitEveryField) {
  // Each text is measured in the field's own font, and the row of eights stands for wide digits.
  for (TEdit* Field : {Control_Panel->EditX1, Control_Panel->EditX2, Control_Panel->EditY1,
                       Control_Panel->EditY2})
    for (const char* Text : {"-300", "406.00", "254.50", "1234.5", "-888.8", "888888"})
      EXPECT_LE(QFontMetrics(Field->font()).horizontalAdvance(QString::fromLatin1(Text)),
                TextAreaWidth(*Field))
          << Field->objectName().toStdString() << " " << Text;
}

TEST_F(ReadabilityTest, FieldsShowTheBeginningOfLongTexts) {
  TypeInto(Control_Panel->EditX1, QStringLiteral("-123456.5"));
  QTest::keyClick(Control_Panel->EditX1, Qt::Key_Tab);
  // Typing leaves the cursor behind the last character, which would scroll a long text to its end;
  // leaving the field puts it back at the start.
  EXPECT_EQ(Control_Panel->EditX1->cursorPosition(), 0);
  // 505 * 123756.5 / 500 - 200 = 124794.065, rounded to two decimals.
  EXPECT_EQ(Control_Panel->EditY2->text(), QStringLiteral("124794.07"));
  EXPECT_EQ(Control_Panel->EditY2->cursorPosition(), 0);
}

TEST_F(ReadabilityTest, TheComputedTopEdgeStaysDisabledButLegible) {
  EXPECT_FALSE(Control_Panel->EditY2->isEnabled());
  // 4.5 is the WCAG AA minimum for text of normal size.
  EXPECT_GE(TopEdgeContrast(), 4.5);
  // Disabled still looks it: not on the editable fields' background.
  EXPECT_NE(Control_Panel->EditY2->palette().color(QPalette::Disabled, QPalette::Base),
            Control_Panel->EditX1->palette().color(QPalette::Active, QPalette::Base));
}

TEST_F(ReadabilityTest, ReturnAndEnterPressTheFocusedButton) {
  for (const auto Modifier : {Qt::NoModifier, Qt::KeypadModifier}) {
    // Wipes the picture of the previous pass, which would otherwise satisfy the check even if the
    // second key did nothing.
    Draw3D->ClearCanvas(255, 255, 255);
    Control_Panel->Start_Button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Control_Panel->Start_Button,
                    Modifier == Qt::NoModifier ? Qt::Key_Return : Qt::Key_Enter, Modifier);
    EXPECT_EQ(Shown(), ReferencePicture(20, 30)) << Modifier;
  }
}

// Does not use the fixture, because the palette has to be in place before the panel is created. It
// therefore creates and destroys the windows itself.
TEST(Readability, TheTopEdgeIsLegibleUnderADarkPalette) {
  const QPalette Saved = QApplication::palette();
  QPalette Dark;
  // Without a colour group, setColor sets the role in all groups, Disabled included.
  Dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  Dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  Dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  Dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  QApplication::setPalette(Dark);
  Application().CreateForm(Control_Panel);
  // EXPECT lets the case run on after a failure, so the application-wide palette is still restored
  // for later tests.
  EXPECT_GE(TopEdgeContrast(), 4.5);
  Application().DestroyForms();
  QApplication::setPalette(Saved);
}

} // namespace
