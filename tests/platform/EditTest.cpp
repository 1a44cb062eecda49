/*
 * Drives the edit and the button with simulated keys, clicks and focus events in a shown window,
 * and counts how often their handlers run.
 */
#include "Controls.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Edit, ExitFiresForFocusMovesWithinTheWindowOnly) {
  QWidget Window;
  auto* Edit = new TEdit(QStringLiteral("-300"), &Window);
  auto* Next = new TEdit(QStringLiteral("300"), &Window);
  Edit->move(0, 0);
  Next->move(0, 30);
  int Exits = 0;
  Edit->OnExit = [&] { ++Exits; };
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));

  Edit->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Edit, Qt::Key_Tab);
  EXPECT_TRUE(Next->hasFocus());
  EXPECT_EQ(Exits, 1);

  // These events reach the edit directly, without moving the focus: a window switch or a popup is
  // not an exit.
  for (const Qt::FocusReason Reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    QFocusEvent Away(QEvent::FocusOut, Reason);
    QApplication::sendEvent(Edit, &Away);
  }
  EXPECT_EQ(Exits, 1);

  // The first click brings the focus back to Edit so that the second can take it away, which makes
  // exit number 2.
  QTest::mouseClick(Edit, Qt::LeftButton);
  QTest::mouseClick(Next, Qt::LeftButton);
  EXPECT_EQ(Exits, 2);
}

TEST(Button, ClickRunsItsHandlerThroughTheBoundary) {
  QWidget Window;
  auto* Button = new TButton(QStringLiteral("Start"), &Window);
  int Clicks = 0;
  Button->OnClick = [&] { ++Clicks; };
  Window.show();
  QTest::mouseClick(Button, Qt::LeftButton);
  QTest::keyClick(Button, Qt::Key_Space);
  EXPECT_EQ(Clicks, 2);
}

} // namespace
