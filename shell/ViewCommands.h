#pragma once
// The commands beyond the panel's buttons: the view's context menu (right
// button, the Menu key, Shift+F10), its shortcuts in either window, and
// turning the view by hand (dragging, the arrow keys).

class TControl_Panel;
class TDraw3D;

void AddViewCommands(TControl_Panel& Panel, TDraw3D& View);
