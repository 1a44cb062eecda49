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

class TButton : public QPushButton {
public:
  TButton(const QString& Caption, QWidget* Parent);
  std::function<void()> OnClick;
};

class TEdit : public QLineEdit {
public:
  TEdit(const QString& Text, QWidget* Parent);
  std::function<void()> OnExit;

protected:
  void focusOutEvent(QFocusEvent* Event) override;
};

class TStaticText : public QLabel {
public:
  TStaticText(const QString& Caption, QWidget* Parent);

  // The substitutes for the named fonts are often wider than the originals;
  // rather than clip the caption, narrow the font (same pixel height) until
  // it fits the control's width.
  void FitWidth();
};
