#pragma once
// Where a spin edit's up arrow is, to click it as a user would.

#include "SpinEdit.h"

#include <QStyle>
#include <QStyleOptionSpinBox>

inline QPoint UpArrow(const TSpinEdit* Spin) {
  QStyleOptionSpinBox Option;
  Option.initFrom(Spin);
  Option.rect = Spin->rect();
  Option.subControls = QStyle::SC_All;
  Option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  Option.frame = true;
  return Spin->style()
      ->subControlRect(QStyle::CC_SpinBox, &Option, QStyle::SC_SpinBoxUp, Spin)
      .center();
}
