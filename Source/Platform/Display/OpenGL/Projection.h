#pragma once

// The three projection helpers the 3-D views need, with the results of the
// classic utility library's: a perspective projection multiplied onto the
// current matrix, and object-to-window and window-to-object conversions with
// column-major matrices and a viewport (x, y, width, height).
namespace Platform::Display::OpenGL
{

// Multiplies the current matrix (through the entry-point table) by a
// perspective projection: vertical field of view in degrees, aspect
// width / height, near and far planes. Nothing for a degenerate frustum.
void Perspective(double fovY, double aspect, double zNear, double zFar);

// The window position of an object point; false when it lies in the plane of
// the eye (w = 0).
bool Project(double objX, double objY, double objZ, const double model[16], const double projection[16],
             const int viewport[4], double* winX, double* winY, double* winZ);

// The object point of a window position; false when the combined matrix is
// singular.
bool Unproject(double winX, double winY, double winZ, const double model[16], const double projection[16],
               const int viewport[4], double* objX, double* objY, double* objZ);

} // namespace Platform::Display::OpenGL
