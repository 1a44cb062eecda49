#pragma once

// Creates the control panel (which creates the view window), runs the
// message loop, destroys both windows and returns the exit code. A
// QApplication must exist.
int RunQuillmesh();
