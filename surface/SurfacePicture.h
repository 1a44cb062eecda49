#pragma once
// The whole picture in the view window: the control net through the canvas
// pen, then the surface as a mesh of iso-parametric curves. The caller has
// put the window's left, right and bottom edges into View and cleared the
// raster.

class TDraw3D;

void DrawSurface(TDraw3D& View, double Alfa, double Beta);
