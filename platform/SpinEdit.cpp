/*
 * Runs an integer field whose value is worked out from its text on demand. Steps, assigned values
 * and the clamp on leaving the field go through SetText, and the line edit's textChanged signal
 * raises OnChange for these as well as for typing. Characters are filtered at the key press and
 * again in validation, which also sees pasted text.
 */
#include "SpinEdit.h"

#include "Application.h"
#include "Controls.h"
#include "SpinText.h"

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
  // setStyle does not take ownership, so the widget is made the parent and deletes the style with
  // itself.
  auto* Style = new TRepeatStyle;
  Style->setParent(this);
  setStyle(Style);
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
    if (OnChange)
      TApplication::HandleEvent(OnChange);
  });
}

int TSpinEdit::Value() const { return SpinValue(lineEdit()->text().toStdString(), Range()); }

void TSpinEdit::SetValue(long long NewValue) {
  // Clamped as long long, before any narrowing: with the default bounds 250 becomes 100. MinValue
  // must not exceed MaxValue, as std::clamp requires.
  SetText(QString::number(std::clamp<long long>(NewValue, MinValue, MaxValue)));
}

void TSpinEdit::SetText(const QString& NewText) {
  if (NewText == lineEdit()->text())
    return;
  lineEdit()->setText(NewText);
}

void TSpinEdit::stepBy(int Steps) {
  // Only the sign is kept: Page Up asks for 10 steps and gets 1.
  Steps = (Steps > 0) - (Steps < 0);
  SetText(QString::fromStdString(SteppedText(lineEdit()->text().toStdString(), Steps, Range())));
}

QValidator::State TSpinEdit::validate(QString& Input, int&) const {
  const std::string Separator = locale().decimalPoint().toStdString();
  for (const QChar Character : Input)
    if (!IsNumberKey(QString(Character).toStdString(), Separator)) {
      QApplication::beep();
      return QValidator::Invalid;
    }
  // An empty text is Acceptable too, and a number outside the range passes here: the range waits
  // until the field is left.
  return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

void TSpinEdit::keyPressEvent(QKeyEvent* Event) {
  // Shortcuts (copy, paste, select all) and editing keys pass; any other
  // printable key must be part of a number.
  const bool Shortcut =
      Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const QString Typed = Event->text();
  if (!Shortcut && !Typed.isEmpty() && Typed.at(0).isPrint() &&
      !IsNumberKey(Typed.toStdString(), locale().decimalPoint().toStdString())) {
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
  if (const auto Clamped = TextOnExit(lineEdit()->text().toStdString(), Range()))
    SetText(QString::fromStdString(*Clamped));
}
