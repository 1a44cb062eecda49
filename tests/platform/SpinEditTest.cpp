/*
 * Works a spin edit through keys, mouse, wheel, clipboard and input method, and compares its text,
 * its value and the change events it fired. The fixture starts each test with the value 20 in the
 * range 1 to 89, the focus in the field and an empty record of events. Typed text may stand
 * outside the range until the focus leaves; steps stay inside it.
 */
#include "SpinEdit.h"
#include "SpinArrow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QWheelEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A window holding a spin edit set up as the panel's, and a second control
// to move the focus to. Every change event records the value it saw.
class SpinEditTest : public ::testing::Test {
protected:
  SpinEditTest() {
    Window.setGeometry(0, 0, 200, 100);
    Spin = new TSpinEdit(&Window);
    Spin->setGeometry(10, 10, 49, 22);
    Spin->MinValue = 1;
    Spin->MaxValue = 89;
    Spin->Increment = 5;
    Spin->SetValue(20);
    Other = new QLineEdit(&Window);
    Other->setGeometry(10, 50, 80, 22);
    // Set after SetValue(20), so that the starting value is not recorded in Seen.
    Spin->OnChange = [this] { Seen.push_back(Spin->Value()); };
    Window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    Spin->setFocus(Qt::OtherFocusReason);
  }

  // Reads the inner line edit, whose text may differ from Value(): "4-+" reads as the value 1.
  QString Text() const { return Spin->findChild<QLineEdit*>()->text(); }

  // The first key replaces the selected text and the others append, so every accepted key is a
  // change of its own.
  void TypeOver(const QString& Keys) {
    Spin->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(Spin, Keys);
  }

  QPoint UpButton() const { return UpArrow(Spin); }

  QWidget Window;
  TSpinEdit* Spin;
  QLineEdit* Other;
  std::vector<int> Seen;
};

TEST_F(SpinEditTest, KeysStepByTheIncrementAndClamp) {
  QTest::keyClick(Spin, Qt::Key_Up);
  EXPECT_EQ(Text(), QStringLiteral("25"));
  Spin->SetValue(85);
  // Drops the events so far, so that Seen holds just what the next two keys cause: 85 + 5 = 90 is
  // cut to 89, once.
  Seen.clear();
  QTest::keyClick(Spin, Qt::Key_Up);
  QTest::keyClick(Spin, Qt::Key_Up); // already at the maximum: no change, no event
  EXPECT_EQ(Text(), QStringLiteral("89"));
  EXPECT_EQ(Seen, std::vector<int>{89});
  // 3 - 5 = -2 is below the range, so the text becomes 1.
  Spin->SetValue(3);
  QTest::keyClick(Spin, Qt::Key_Down);
  EXPECT_EQ(Text(), QStringLiteral("1"));
}

TEST_F(SpinEditTest, ArrowButtonSteps) {
  QTest::mouseClick(Spin, Qt::LeftButton, {}, UpButton());
  EXPECT_EQ(Text(), QStringLiteral("25"));
  EXPECT_EQ(Seen, std::vector<int>{25});
}

TEST_F(SpinEditTest, HoldingAButtonRepeatsAfterTheDelayThenAtTheInterval) {
  QTest::mousePress(Spin, Qt::LeftButton, {}, UpButton());
  EXPECT_EQ(Seen.size(), 1u); // the press steps at once
  QTest::qWait(300);
  EXPECT_EQ(Seen.size(), 1u); // nothing before the delay
  QTest::qWait(750);          // 1050 ms held: repeats near 400, 500, ... 1000
  QTest::mouseRelease(Spin, Qt::LeftButton, {}, UpButton());
  // One step for the press and about seven repeats make 8; the bounds leave room for timers that
  // run late.
  EXPECT_GE(Seen.size(), 5u);
  EXPECT_LE(Seen.size(), 9u);
  const auto Count = Seen.size();
  QTest::qWait(250);
  EXPECT_EQ(Seen.size(), Count); // released: no more steps
}

TEST_F(SpinEditTest, TypedNumbersAreUsedAsTheyStandUntilTheFocusLeaves) {
  TypeOver(QStringLiteral("180"));
  // Each key fires an event, even for 180, which is over the maximum. Leaving the field then cuts
  // it to 89 and fires one more.
  EXPECT_EQ(Seen, (std::vector<int>{1, 18, 180}));
  Other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Text(), QStringLiteral("89"));
  EXPECT_EQ(Seen, (std::vector<int>{1, 18, 180, 89}));
}

TEST_F(SpinEditTest, OnlyTheCharactersOfANumberCanBeTyped) {
  TypeOver(QStringLiteral("4x y"));
  EXPECT_EQ(Text(), QStringLiteral("4"));
  QTest::keyClicks(Spin, QStringLiteral("-+"));
  EXPECT_EQ(Text(), QStringLiteral("4-+"));
  EXPECT_EQ(Spin->Value(), 1); // not an integer: the minimum
  QTest::keyClick(Spin, Qt::Key_Backspace);
  QTest::keyClick(Spin, Qt::Key_Backspace);
  EXPECT_EQ(Text(), QStringLiteral("4"));
  EXPECT_EQ(Seen.back(), 4);
}

TEST_F(SpinEditTest, TextThatCannotBePartOfANumberIsRefusedOnEveryPath) {
  QLineEdit* Line = Spin->findChild<QLineEdit*>();
  // Puts the cursor at the end with nothing selected, so the accepted characters below append to
  // 20 instead of replacing it.
  Line->end(false);
  const auto Refused = [&](const char* What) {
    EXPECT_EQ(Text(), QStringLiteral("20")) << What;
    EXPECT_TRUE(Seen.empty()) << What;
  };
  // Keys with modifiers that still carry text.
  QTest::keyClick(Spin, Qt::Key_A, Qt::AltModifier);
  Refused("alt+a");
  QTest::keyClick(Spin, Qt::Key_A, Qt::MetaModifier);
  Refused("super+a");
  // A key event with no key code, just text, so a filter that looked at key codes would miss it.
  QKeyEvent Composed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00e9"));
  QApplication::sendEvent(Spin, &Composed);
  Refused("a composed letter");
  // An input method's commit.
  QInputMethodEvent Commit;
  Commit.setCommitString(QStringLiteral("\u00e9"));
  QApplication::sendEvent(Line, &Commit);
  Refused("input method");
  // Pasting.
  QApplication::clipboard()->setText(QStringLiteral("12a"));
  QTest::keyClick(Spin, Qt::Key_V, Qt::ControlModifier);
  Refused("paste");
  // What may be part of a number still comes in, from every path.
  QApplication::clipboard()->setText(QStringLiteral("5"));
  QTest::keyClick(Spin, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("205"));
  Commit.setCommitString(QStringLiteral("-"));
  QApplication::sendEvent(Line, &Commit);
  EXPECT_EQ(Text(), QStringLiteral("205-"));
}

TEST_F(SpinEditTest, LargerStepsAreOnlyEverTheIncrement) {
  const std::pair<std::function<void()>, const char*> Steps[] = {
      {[&] { QTest::keyClick(Spin, Qt::Key_PageUp); }, "PageUp"},
      {[&] { QTest::keyClick(Spin, Qt::Key_Up, Qt::ControlModifier); }, "Ctrl+Up"},
      {[&] {
         // An angle of 120 is one notch of a usual wheel.
         QWheelEvent Wheel(QPointF(5, 5), Spin->mapToGlobal(QPointF(5, 5)), QPoint(),
                           QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                           false);
         QApplication::sendEvent(Spin, &Wheel);
       },
       "Ctrl+wheel"},
  };
  // The value runs 20, 25, 30, 35, so a larger step shows at the action that made it.
  int Expected = 20;
  for (const auto& [Step, Name] : Steps) {
    Step();
    Expected += 5;
    EXPECT_EQ(Spin->Value(), Expected) << Name;
  }
  QTest::keyClick(Spin, Qt::Key_PageDown);
  EXPECT_EQ(Spin->Value(), Expected - 5);
}

TEST_F(SpinEditTest, SwitchingWindowsIsNotLeavingTheField) {
  // 0 is below the minimum: it survives the window switch and becomes 1 when the focus leaves by
  // Tab.
  TypeOver(QStringLiteral("0"));
  QFocusEvent Away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(Spin, &Away);
  EXPECT_EQ(Text(), QStringLiteral("0"));
  QFocusEvent Leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(Spin, &Leave);
  EXPECT_EQ(Text(), QStringLiteral("1"));
}

} // namespace
