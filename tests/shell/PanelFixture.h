/*
 * Builds the real windows before each test, and afterwards destroys them and resets the global
 * angles, control net and document, so that tests sharing a process do not see each other's state.
 * Tests send input through TypeInto and the Qt test functions. They then judge the result from
 * Shown, which reads the view's bitmap and not the screen.
 */
#pragma once
// The program as it stands after start: the control panel created through
// the application (which creates and prepares the view window), both shown.

#include "Application.h"
#include "ControlNet.h"
#include "ControlPanel.h"
#include "Document.h"
#include "DocumentCommands.h"
#include "ErrorBoxCatcher.h"
#include "Graph3d_2005.h"
#include "ReferencePicture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

class PanelFixture : public ::testing::Test {
protected:
  PanelFixture() {
    Application().CreateForm(Control_Panel);
    // EXPECT, because ASSERT returns from its function and does not compile in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Control_Panel));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Draw3D));
  }
  ~PanelFixture() override {
    Application().DestroyForms();
    Alfa = Beta = 0;
    ControlPoints = {};
    Document = TDocument();
  }

  static QImage Shown() { return ToQImage(Draw3D->Bitmap); }

  // Field must be a line edit or contain one, as a spin box does; the cast is unchecked. The click
  // moves the focus, which can fire the leave handler of the field used before, and selecting
  // everything makes the keys replace the old text.
  static void TypeInto(QWidget* Field, const QString& Text) {
    QTest::mouseClick(Field, Qt::LeftButton);
    Field->findChild<QLineEdit*>() ? Field->findChild<QLineEdit*>()->selectAll()
                                   : static_cast<QLineEdit*>(Field)->selectAll();
    QTest::keyClicks(Field, Text);
  }

  static bool IsWhite(const QImage& Picture) {
    QImage White(Picture.size(), Picture.format());
    White.fill(Qt::white);
    return Picture == White;
  }
};
