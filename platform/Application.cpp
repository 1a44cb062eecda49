#include "Application.h"

#include "Forms.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

TApplication& Application() {
  static TApplication Instance;
  return Instance;
}

QString TApplication::Title() const { return QCoreApplication::applicationName(); }

void TApplication::FinishCreation(TForm* Form, std::function<void()> Forget) {
  // The main-window rule is ours, not Qt's "last window closed".
  QGuiApplication::setQuitOnLastWindowClosed(false);
  if (Form->OnCreate)
    HandleEvent(Form->OnCreate);
  Forms.push_back({Form, std::move(Forget)});
  if (Main == nullptr)
    Main = Form;
  if (Form->Visible)
    Form->show();
}

int TApplication::Run() { return QCoreApplication::exec(); }

void TApplication::Terminate() { QCoreApplication::quit(); }

void TApplication::Halt() {
  // exit() makes every running loop return as soon as control gets back to
  // it, without dispatching what is still queued.
  QCoreApplication::exit(0);
}

void TApplication::DestroyForms() {
  std::vector<TEntry> Doomed;
  Doomed.swap(Forms);
  Main = nullptr;
  for (TEntry& Entry : Doomed) {
    Entry.Forget();
    delete Entry.Form;
  }
}

void TApplication::HandleEvent(const std::function<void()>& Handler) noexcept {
  try {
    Handler();
  } catch (const std::exception& Error) {
    ShowError(QString::fromUtf8(Error.what()));
  } catch (...) {
    ShowError(QStringLiteral("Unknown error"));
  }
}

void TApplication::ShowError(const QString& Message) {
  QMessageBox Box(QMessageBox::Critical, Application().Title(), Message + QLatin1Char('.'),
                  QMessageBox::Ok);
  Box.setWindowModality(Qt::ApplicationModal);
  Box.exec();
}
