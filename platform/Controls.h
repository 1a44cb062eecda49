#pragma once
// Buttons, edits and static texts with the events the forms hook.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

// Placement as a form definition gives it: left, top, width, height.
void Place(QWidget* Control, int Left, int Top, int Width, int Height);

// A focus move counts as leaving a control only within its window: a switch
// to another window or a popup is not an exit.
bool IsExitReason(Qt::FocusReason Reason);

// A push button; Return and keypad Enter press it when it has the focus, as
// Space does.
class TButton : public QPushButton {
public:
  TButton(const QString& Caption, QWidget* Parent);
  std::function<void()> OnClick;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

// A one-line edit. Whenever it does not have the focus it shows the
// beginning of its text, and its font is narrowed where the substitute
// font would not fit six characters (see FitFont).
class TEdit : public QLineEdit {
public:
  TEdit(const QString& Text, QWidget* Parent);
  std::function<void()> OnExit;

  // Sets the text and shows its beginning.
  void SetText(const QString& Text);
  // Narrows the font (same pixel height) until Sample fits the text area.
  void FitFont(const QString& Sample = QStringLiteral("000000"));

protected:
  void focusOutEvent(QFocusEvent* Event) override;
};

// The width a line edit has for its text: its own, less frame and margins.
int TextAreaWidth(const QLineEdit& Edit);

class TStaticText : public QLabel {
public:
  TStaticText(const QString& Caption, QWidget* Parent);

  // The substitutes for the named fonts are often wider than the originals;
  // rather than clip the caption, narrow the font (same pixel height) until
  // it fits the control's width.
  void FitWidth();
};
