#include "Accessibility.h"

#include "Forms.h"
#include "SpinEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace {

// A spin edit: its value interface and its two actions.
class TAccessibleSpinEdit : public QAccessibleWidget, public QAccessibleValueInterface {
public:
  explicit TAccessibleSpinEdit(TSpinEdit* Spin) : QAccessibleWidget(Spin, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::ValueInterface)
      return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
  }

  QString text(QAccessible::Text Kind) const override {
    if (Kind == QAccessible::Value)
      return Spin()->findChild<QLineEdit*>()->text();
    return QAccessibleWidget::text(Kind);
  }

  QVariant currentValue() const override { return Spin()->Value(); }
  void setCurrentValue(const QVariant& Value) override { Spin()->SetValue(Value.toLongLong()); }
  QVariant maximumValue() const override { return Spin()->MaxValue; }
  QVariant minimumValue() const override { return Spin()->MinValue; }
  QVariant minimumStepSize() const override { return Spin()->Increment; }

  QStringList actionNames() const override {
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& Name) override {
    if (Name == increaseAction())
      Spin()->stepBy(1);
    else if (Name == decreaseAction())
      Spin()->stepBy(-1);
    else
      QAccessibleWidget::doAction(Name);
  }

private:
  TSpinEdit* Spin() const { return static_cast<TSpinEdit*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* Object) {
  if (auto* Spin = dynamic_cast<TSpinEdit*>(Object))
    return new TAccessibleSpinEdit(Spin);
  // A form is a window; its name is its caption (QAccessibleWidget reads a
  // window's title when it has no accessible name).
  if (auto* Form = dynamic_cast<TForm*>(Object))
    return new QAccessibleWidget(Form, QAccessible::Window);
  return nullptr;
}

} // namespace

void InstallAccessibility() {
  static bool Installed = false;
  if (Installed)
    return;
  Installed = true;
  QAccessible::installFactory(Factory);
}
