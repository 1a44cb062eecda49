#pragma once
// Records and dismisses every modal message box that appears while it
// exists: boxes run their own loop, in which the catcher's timer fires.

#include "QtPrinters.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <vector>

struct TSeenBox {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon;
  QList<QAbstractButton*>::size_type ButtonCount;
  bool OkOnly;
  Qt::WindowModality Modality;
};

class TErrorBoxCatcher {
public:
  TErrorBoxCatcher() {
    Timer.setInterval(5);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
    Timer.start();
  }

  std::vector<TSeenBox> Boxes;

  QStringList Texts() const {
    QStringList Result;
    for (const TSeenBox& Box : Boxes)
      Result << Box.Text;
    return Result;
  }

private:
  void Poll() {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (Box == nullptr || !Box->isVisible())
      return;
    Boxes.push_back({Box->windowTitle(), Box->text(), Box->icon(), Box->buttons().size(),
                     Box->standardButtons() == QMessageBox::Ok, Box->windowModality()});
    Box->button(QMessageBox::Ok) ? Box->button(QMessageBox::Ok)->click() : Box->reject();
  }
  QTimer Timer;
};
