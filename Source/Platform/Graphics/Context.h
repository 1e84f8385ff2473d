#pragma once

#include "Platform/Graphics/NativeObject.h"

#include <cstdint>

// The native 2-D drawing context: drawing state (translation, rectangular
// clip, stroke and fill colours, constant opacity) and the operations that
// paint with it. Coordinates are pixels with the origin at the top left and y
// downwards; no context is flipped.
//
// Two kinds exist. A bitmap context draws into pixel memory in one of these
// layouts (rows top first, pixel (x, y) in row y):
//   8  grey, one byte; row stride rounded up to 4 bytes
//   16 little-endian word, bits 10-14 red, 5-9 green, 0-4 blue, bit 15 zero;
//      rows hold an even number of pixels
//   24 bytes blue, green, red; row stride rounded up to 4 bytes
//   32 premultiplied bytes blue, green, red, alpha; row stride 4 x width
// A window context draws into a picture that it does not expose: it has no
// pixel memory.
//
// Every new context draws lines one pixel wide with butt caps. Operations on
// a null context do nothing and queries answer 0.
namespace Platform::Graphics
{

class CNativeImage;

class CNativeContext : public CNativeObject
{
protected:
    CNativeContext() = default;
    ~CNativeContext() override = default;
};

// The row stride in bytes of a bitmap of this width and layout; 0 for a
// layout other than 8, 16, 24 or 32 or a width of 0 or less.
int GetBitmapRowStride(int bitsPerPixel, int width);

// A bitmap context over new pixel memory, all zeros, that the context owns.
// Null for an empty size or an unsupported layout.
CNativeContext* CreateBitmapContext(int width, int height, int bitsPerPixel);
// A bitmap context over the caller's pixel memory (GetBitmapRowStride x
// height bytes), which must outlive it; the context never frees it.
CNativeContext* CreateBitmapContextForData(void* data, int width, int height, int bitsPerPixel);
// A window context that draws into the caller's premultiplied 32-bit picture
// (rowStride bytes per row, at least 4 x width), which must outlive it.
CNativeContext* CreateWindowContext(void* pixels, int width, int height, int rowStride);

// Frees the pixel memory that a bitmap context owns; the context keeps its
// size but has no pixel memory afterwards and draws nothing. Nothing for a
// window context or memory the context does not own.
void FreeBitmapData(CNativeContext* context);

// The pixel memory of a bitmap context; null for a window context.
void* GetBitmapData(CNativeContext* context);
int GetContextWidth(const CNativeContext* context);
int GetContextHeight(const CNativeContext* context);
// The layout of a bitmap context (8, 16, 24, 32); 0 for a window context.
int GetBitmapBitsPerPixel(const CNativeContext* context);
int GetBitmapRowStride(const CNativeContext* context);

// State. RestoreState without a matching SaveState does nothing.
void SaveState(CNativeContext* context);
void RestoreState(CNativeContext* context);
void Translate(CNativeContext* context, double dx, double dy);
// Rotates the user space by the angle in radians (positive turns x towards
// y, clockwise on the screen).
void Rotate(CNativeContext* context, double radians);
// The device position of the user origin.
void GetTranslation(const CNativeContext* context, double& tx, double& ty);
// Narrows the clip to the rectangle (user coordinates).
void ClipToRectangle(CNativeContext* context, double x, double y, double width, double height);
// The bounding box of the clip in user coordinates, kept inside the target.
void GetClipExtents(const CNativeContext* context, double& x1, double& y1, double& x2, double& y2);
// Colour components 0 to 1.
void SetStrokeColor(CNativeContext* context, double red, double green, double blue, double alpha);
void SetFillColor(CNativeContext* context, double red, double green, double blue, double alpha);
// The constant opacity (0 to 1) of everything drawn afterwards.
void SetAlpha(CNativeContext* context, double alpha);

// Drawing.
void StrokeLineSegment(CNativeContext* context, double x1, double y1, double x2, double y2);
void FillRectangle(CNativeContext* context, double x, double y, double width, double height);
// Draws the source rectangle of the image (its pixels) scaled into the
// destination rectangle, upright. The part of the source rectangle that lies
// outside the image paints nothing.
void DrawImage(CNativeContext* context, const CNativeImage* image, int sourceX, int sourceY, int sourceWidth,
               int sourceHeight, double x, double y, double width, double height);
// Paints the image repeated in both directions, upright and unscaled, over
// the destination rectangle, with one copy's top-left corner at (originX,
// originY): one paint however many copies the rectangle holds.
void DrawImageTiled(CNativeContext* context, const CNativeImage* image, double originX, double originY, double x,
                    double y, double width, double height);
// The same from the current pixels of a bitmap context, without a snapshot.
void DrawBitmap(CNativeContext* context, CNativeContext* source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, double x, double y, double width, double height);

} // namespace Platform::Graphics
