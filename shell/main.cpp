#include "Program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Without this check Qt aborts with a long message about platform plugins.
bool HasDisplay() {
  const auto Set = [](const char* Name) {
    const char* Value = std::getenv(Name);
    return Value != nullptr && *Value != '\0';
  };
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fputs("quillmesh: no display found; start it from a desktop session "
               "(or under xvfb-run).\n",
               stderr);
    return 1;
  }
  QApplication App(argc, argv);
  return RunQuillmesh();
}
