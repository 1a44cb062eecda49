#pragma once
// The application object: creates forms, knows the main window, runs the
// message loop, and is the one boundary at which errors raised by event
// handlers are caught and shown.

#include <QString>

#include <functional>
#include <vector>

class TForm;

class TApplication {
public:
  // Creates a form of class T, assigns it to Reference, runs its creation
  // event and shows it if its definition says visible. The first form whose
  // creation completes becomes the main window: a form that creates another
  // form in its creation event finishes second.
  template <class T> void CreateForm(T*& Reference) {
    Reference = new T();
    FinishCreation(Reference, [&Reference] { Reference = nullptr; });
  }

  TForm* MainForm() const { return Main; }

  // The caption of message boxes: the program file's name.
  QString Title() const;

  // Runs the message loop until the main window closes, Terminate or Halt.
  int Run();
  // Ends the message loop after the current event (closing the main window).
  void Terminate();
  // Ends the program at once: the loop returns without handling pending
  // events; the caller then destroys the forms.
  void Halt();
  // Destroys every form in the order their creation completed (the main
  // window first) and clears the references given to CreateForm.
  void DestroyForms();

  // The event-handler boundary: runs Handler; any error it raises is shown
  // in the error box and swallowed, so no exception reaches Qt's loop.
  static void HandleEvent(const std::function<void()>& Handler) noexcept;

  // The modal error box: stop icon, one OK button, the application's title,
  // the message with a full stop appended.
  static void ShowError(const QString& Message);

private:
  void FinishCreation(TForm* Form, std::function<void()> Forget);

  struct TEntry {
    TForm* Form;
    std::function<void()> Forget;
  };
  std::vector<TEntry> Forms; // in order of completed creation
  TForm* Main = nullptr;
};

// The one application object. A QApplication must exist first.
TApplication& Application();
