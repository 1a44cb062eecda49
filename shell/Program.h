#pragma once

#include <QString>

// Creates the control panel (which creates the view window), opens File
// (if given) once the windows are up, runs the message loop, destroys both
// windows and returns the exit code. A QApplication must exist.
int RunQuillmesh(const QString& File = {});
