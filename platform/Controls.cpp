#include "Controls.h"

#include "Application.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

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

void TButton::keyPressEvent(QKeyEvent* Event) {
  const bool Plain = Event->modifiers() == Qt::NoModifier || Event->modifiers() == Qt::KeypadModifier;
  if (Plain && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
    Event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(Event);
}

TEdit::TEdit(const QString& Text, QWidget* Parent) : QLineEdit(Text, Parent) {
  setCursorPosition(0);
}

void TEdit::SetText(const QString& Text) {
  setText(Text);
  setCursorPosition(0);
}

int TextAreaWidth(const QLineEdit& Edit) {
  QStyleOptionFrame Option;
  Option.initFrom(&Edit);
  Option.rect = Edit.rect();
  Option.lineWidth = Edit.hasFrame() ? Edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, &Edit) : 0;
  const QRect Contents = Edit.style()->subElementRect(QStyle::SE_LineEditContents, &Option, &Edit);
  const QMargins Margins = Edit.textMargins();
  // QLineEdit keeps two more pixels free on each side of its text.
  return Contents.width() - Margins.left() - Margins.right() - 4;
}

void TEdit::FitFont(const QString& Sample) {
  QFont Narrow = font();
  for (int Stretch = 100; Stretch >= 50; Stretch -= 2) {
    Narrow.setStretch(Stretch);
    if (QFontMetrics(Narrow).horizontalAdvance(Sample) <= TextAreaWidth(*this))
      break;
  }
  setFont(Narrow);
}

void TEdit::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  if (OnExit && IsExitReason(Event->reason()))
    TApplication::HandleEvent(OnExit);
  setCursorPosition(0);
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
