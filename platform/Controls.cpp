#include "Controls.h"

#include "Application.h"

#include <QFocusEvent>
#include <QFontMetrics>

void Place(QWidget* Control, int Left, int Top, int Width, int Height) {
  Control->setGeometry(Left, Top, Width, Height);
}

bool IsExitReason(Qt::FocusReason Reason) {
  return Reason != Qt::ActiveWindowFocusReason && Reason != Qt::PopupFocusReason;
}

TButton::TButton(const QString& Caption, QWidget* Parent) : QPushButton(Caption, Parent) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick)
      TApplication::HandleEvent(OnClick);
  });
}

TEdit::TEdit(const QString& Text, QWidget* Parent) : QLineEdit(Text, Parent) {}

void TEdit::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  if (OnExit && IsExitReason(Event->reason()))
    TApplication::HandleEvent(OnExit);
}

TStaticText::TStaticText(const QString& Caption, QWidget* Parent) : QLabel(Caption, Parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TStaticText::FitWidth() {
  QFont Narrow = font();
  for (int Stretch = 100; Stretch >= 50; Stretch -= 2) {
    Narrow.setStretch(Stretch);
    if (QFontMetrics(Narrow).horizontalAdvance(text()) < width())
      break;
  }
  setFont(Narrow);
}
