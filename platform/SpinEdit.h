#pragma once
// An integer spin edit. The text is the truth: the value is the integer it
// holds, unclamped, or the minimum when it holds none. The arrows and the
// up and down keys step by the increment and clamp; typing is filtered to
// the characters of a number; leaving the field clamps a number outside the
// range. Every change of the text raises the change event.

#include "SpinText.h"

#include <QAbstractSpinBox>

#include <functional>

class TSpinEdit : public QAbstractSpinBox {
public:
  explicit TSpinEdit(QWidget* Parent);

  int MinValue = 0;
  int MaxValue = 100;
  int Increment = 1;

  int Value() const;
  // Clamps NewValue to the range; if that leaves the text as it is, nothing
  // happens, otherwise the text changes and so the change event fires.
  void SetValue(long long NewValue);

  std::function<void()> OnChange;

  // Holding an arrow button repeats the step after this many milliseconds,
  // then at this interval.
  static constexpr int RepeatDelay = 400;
  static constexpr int RepeatInterval = 100;

  // One step of the increment per call, whatever asks for more (the page
  // keys, Ctrl with the arrows, the keys or the wheel): an angle moves only
  // by its increment.
  void stepBy(int Steps) override;

protected:
  // Every way text comes in (keys with any modifier, composed text, input
  // methods, pasting, dropping) passes here: text with a character that
  // cannot be part of a number is refused, with a beep.
  QValidator::State validate(QString& Input, int& Position) const override;
  StepEnabled stepEnabled() const override;
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  TSpinRange Range() const { return {MinValue, MaxValue, Increment}; }
  // Changes the text unless it is already NewText (so no change event then).
  void SetText(const QString& NewText);
};
