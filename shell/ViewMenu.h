#pragma once
// The commands beyond the panel's buttons: the view's context menu and the
// shortcuts that reach them from either window.

class TControl_Panel;
class TDraw3D;

void AddViewCommands(TControl_Panel& Panel, TDraw3D& View);
