// How the program ends. Each case runs the whole program in a child process,
// since ending it is the point.

#include "Application.h"
#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "Program.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class LifecycleTest : public ::testing::Test {
protected:
  // The threadsafe style starts the test binary afresh for each child instead of going on in a
  // bare fork, which would lack any threads Qt had running.
  LifecycleTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Reads both windows through their globals, so it may be called only while they exist: from a
// timer inside the loop, not after RunQuillmesh has returned.
void Report(const char* What) {
  std::fprintf(stderr, "%s: view %s, panel %s\n", What, Draw3D->isVisible() ? "shown" : "hidden",
               Control_Panel->isVisible() ? "shown" : "hidden");
}

TEST_F(LifecycleTest, ClosingTheViewWindowEndsTheProgram) {
  // The timer is set before RunQuillmesh blocks in its event loop and fires inside it. The loop's
  // result becomes the child's exit code.
  EXPECT_EXIT(
      {
        QTimer::singleShot(50, [] { Draw3D->close(); });
        std::exit(RunQuillmesh());
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LifecycleTest, ClosingThePanelOnlyHidesIt) {
  EXPECT_EXIT(
      {
        QTimer::singleShot(50, [] { Control_Panel->close(); });
        QTimer::singleShot(150, [] {
          Report("after closing the panel");
          // Hiding the panel leaves the program running, so the child needs this close to end.
          Draw3D->close();
        });
        std::exit(RunQuillmesh());
      },
      ::testing::ExitedWithCode(0), "after closing the panel: view shown, panel hidden");
}

TEST_F(LifecycleTest, ExitHidesTheViewAndEndsAtOnce) {
  EXPECT_EXIT(
      {
        QTimer::singleShot(50, [] {
          QTest::mouseClick(Control_Panel->Exit_Button, Qt::LeftButton);
          // Runs in the same callback as the click, before the loop regains control. The expected
          // text wants "windows destroyed" on the very next line, so a "still running" in between
          // would fail the case.
          Report("after Exit");
        });
        // Would run if the loop went on after Exit.
        QTimer::singleShot(500, [] { std::fputs("still running\n", stderr); });
        const int Code = RunQuillmesh();
        std::fputs(Draw3D == nullptr && Control_Panel == nullptr ? "windows destroyed\n" : "",
                   stderr);
        std::exit(Code);
      },
      ::testing::ExitedWithCode(0), "after Exit: view hidden, panel shown\nwindows destroyed\n$");
}

} // namespace
