#pragma once
// Where the picture goes in the window. Every picture pixel becomes the same whole block of
// host pixels (sharp at any size, with nearest-neighbour scaling), and each mode keeps the
// shape a 4:3 monitor gave it: 640x480 with square pixels, 320x200 and the 640x400 text
// screen with pixels taller than wide.

namespace platform {

// A monitor of the time showed every mode over the same 4:3 face.
constexpr int MonitorShapeAcross = 4;
constexpr int MonitorShapeDown = 3;

struct PicturePlacement {
    int ScaleX = 1, ScaleY = 1; // host pixels per picture pixel, across and down
    int X = 0, Y = 0;           // the picture's top-left corner in the drawable
    int Width = 0, Height = 0;  // the picture's size in the drawable
};

// The whole factor at which a window opens for a picture of the given size: the largest k for
// which k times the picture fits the usable part of the desktop (without its panels), and at
// least 1.
int WindowScaleForDesktop(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight);

// Places a picture in a drawable of the given size (in the window's own pixels, which on a
// high-DPI desktop are more than its size in desktop units), centred. The down factor is the
// largest for which the nearest whole across factor to the 4:3 shape still fits; where the
// whole factors can make 4:3 exactly they do (320x200 at 5 across and 6 down). A drawable too
// small for even one of each is given them anyway, the picture cut at its edges.
PicturePlacement PlacePicture(int drawableWidth, int drawableHeight, int pictureWidth,
                              int pictureHeight);

struct PicturePoint {
    int X = 0, Y = 0;
};

// The picture pixel shown at a point of the drawable; points outside the picture give the
// nearest pixel on its edge.
PicturePoint DrawableToPicture(const PicturePlacement& placement, int pictureWidth,
                               int pictureHeight, int x, int y);

} // namespace platform
