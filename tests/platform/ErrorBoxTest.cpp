/*
 * Runs handlers through TApplication::HandleEvent and looks at the message boxes that follow: one
 * for a handler that throws a floating point fault, none for one that returns. A TErrorBoxCatcher,
 * made before the handler runs, collects the boxes.
 */
#include "Application.h"
#include "ErrorBoxCatcher.h"
#include "FloatError.h"

#include <gtest/gtest.h>

namespace {

struct TBoxCase {
  TFloatFault Fault;
  const char* Text;
};

TEST(ErrorBox, HandlerIsAbandonedAndTheFaultShownInAModalBox) {
  const TBoxCase Cases[] = {{TFloatFault::DivisionByZero, "Floating point division by zero."},
                            {TFloatFault::InvalidOperation, "Invalid floating point operation."},
                            {TFloatFault::Overflow, "Floating point overflow."}};
  for (const TBoxCase& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    TErrorBoxCatcher Catcher;
    int Reached = 0;
    TApplication::HandleEvent([&] {
      Reached = 1;
      throw EFloatError(Case.Fault);
      Reached = 2; // never: the handler stops where the fault happened
    });
    EXPECT_EQ(Reached, 1);
    // An assertion, as Boxes[0] is read next and must exist.
    ASSERT_EQ(Catcher.Boxes.size(), 1u);
    const TSeenBox& Box = Catcher.Boxes[0];
    EXPECT_EQ(Box.Text, QString::fromLatin1(Case.Text));
    EXPECT_EQ(Box.Title, QCoreApplication::applicationName());
    EXPECT_EQ(Box.Icon, QMessageBox::Critical);
    EXPECT_TRUE(Box.OkOnly);
    EXPECT_EQ(Box.ButtonCount, 1);
    EXPECT_EQ(Box.Modality, Qt::ApplicationModal);
  }
}

TEST(ErrorBox, AHandlerThatSucceedsShowsNothing) {
  TErrorBoxCatcher Catcher;
  bool Ran = false;
  TApplication::HandleEvent([&] { Ran = true; });
  // A box queued for later gets its chance to appear here, before the check that there is none.
  QApplication::processEvents();
  EXPECT_TRUE(Ran);
  EXPECT_TRUE(Catcher.Boxes.empty());
}

} // namespace
