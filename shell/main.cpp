#include "Program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const Usage =
    "usage: quillmesh [FILE]\n"
    "Shows a bicubic Bezier surface in orthographic axonometry: the built-in surface,\n"
    "or the patches of the Bezier patch file FILE, opened once the windows are up.\n"
    "  --help     print this and exit\n"
    "  --version  print the version and exit\n";

// Without this check Qt aborts with a long message about platform plugins.
bool HasDisplay() {
  const auto Set = [](const char* Name) {
    const char* Value = std::getenv(Name);
    return Value != nullptr && *Value != '\0';
  };
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

// While the application object starts, a fatal error from Qt is a display
// it cannot open: say so in one sentence and exit instead of aborting.
void StartupFailure(QtMsgType Type, const QMessageLogContext&, const QString&) {
  if (Type != QtFatalMsg)
    return;
  const char* Display = std::getenv("DISPLAY");
  std::fprintf(stderr, "quillmesh: cannot open the display%s%s%s; start it from a desktop session.\n",
               Display ? " \"" : "", Display ? Display : "", Display ? "\"" : "");
  std::_Exit(1);
}

} // namespace

int main(int argc, char** argv) {
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--help") == 0) {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (std::strcmp(argv[I], "--version") == 0) {
      std::puts("quillmesh " QUILLMESH_VERSION);
      return 0;
    }
  }
  if (!HasDisplay()) {
    std::fputs("quillmesh: no display found; start it from a desktop session "
               "(or under xvfb-run).\n",
               stderr);
    return 1;
  }
  const QtMessageHandler Previous = qInstallMessageHandler(StartupFailure);
  QApplication App(argc, argv);
  qInstallMessageHandler(Previous);

  // What Qt left of the command line: at most one file.
  const QStringList Arguments = QApplication::arguments().mid(1);
  for (const QString& Argument : Arguments)
    if (Argument.startsWith(QLatin1Char('-')) && Argument != QLatin1String("-")) {
      std::fprintf(stderr, "quillmesh: unknown option '%s' (try --help)\n",
                   Argument.toLocal8Bit().constData());
      return 2;
    }
  if (Arguments.size() > 1) {
    std::fputs("quillmesh: one file at most (try --help)\n", stderr);
    return 2;
  }
  return RunQuillmesh(Arguments.value(0));
}
