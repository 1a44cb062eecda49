#include "SpinEdit.h"

#include "Application.h"
#include "Controls.h"
#include "NumberText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>

#include <algorithm>

namespace {

// QAbstractSpinBox takes its press-and-hold timing from the style.
class TRepeatStyle : public QProxyStyle {
public:
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == SH_SpinBox_ClickAutoRepeatThreshold)
      return TSpinEdit::RepeatDelay;
    if (Hint == SH_SpinBox_ClickAutoRepeatRate)
      return TSpinEdit::RepeatInterval;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }
};

} // namespace

TSpinEdit::TSpinEdit(QWidget* Parent) : QAbstractSpinBox(Parent) {
  auto* Style = new TRepeatStyle;
  Style->setParent(this);
  setStyle(Style);
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
    if (OnChange)
      TApplication::HandleEvent(OnChange);
  });
}

int TSpinEdit::Value() const {
  return ParseInteger(lineEdit()->text().toStdString()).value_or(MinValue);
}

void TSpinEdit::SetValue(long long NewValue) {
  const long long Clamped = std::clamp<long long>(NewValue, MinValue, MaxValue);
  const QString NewText = QString::number(Clamped);
  if (NewText == lineEdit()->text())
    return;
  lineEdit()->setText(NewText);
}

void TSpinEdit::stepBy(int Steps) {
  SetValue(static_cast<long long>(Value()) + static_cast<long long>(Steps) * Increment);
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

bool TSpinEdit::IsAccepted(const QString& Typed) const {
  const QString Separator = locale().decimalPoint();
  for (const QChar C : Typed) {
    if (C.isDigit() && C.unicode() < 128)
      continue;
    if (C == QLatin1Char('+') || C == QLatin1Char('-'))
      continue;
    if (Separator.contains(C))
      continue;
    return false;
  }
  return true;
}

void TSpinEdit::keyPressEvent(QKeyEvent* Event) {
  // Shortcuts (copy, paste, select all) and editing keys pass; any other
  // printable key must be part of a number.
  const bool Shortcut =
      Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const QString Typed = Event->text();
  if (!Shortcut && !Typed.isEmpty() && Typed.at(0).isPrint() && !IsAccepted(Typed)) {
    QApplication::beep();
    Event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(Event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* Event) {
  QAbstractSpinBox::focusOutEvent(Event);
  if (!IsExitReason(Event->reason()))
    return;
  const auto Typed = ParseInteger(lineEdit()->text().toStdString());
  if (Typed && (*Typed < MinValue || *Typed > MaxValue))
    SetValue(*Typed);
}
