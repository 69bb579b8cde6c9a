/*
 * Computes the scale a window opens at, where the picture sits in a drawable, and the reverse
 * mapping from a drawable point to a picture pixel. DrawableToPicture inverts what PlacePicture
 * gave, so both must be passed the same picture size.
 */
#include "platform/host/display_geometry.h"

#include <algorithm>

namespace platform {

int WindowScaleForDesktop(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        // Guards the divisions below; a picture of no size opens at scale 1.
        return 1;
    }
    return std::max(1, std::min(usableWidth / pictureWidth, usableHeight / pictureHeight));
}

PicturePlacement PlacePicture(int drawableWidth, int drawableHeight, int pictureWidth,
                              int pictureHeight) {
    PicturePlacement placement;
    if (pictureWidth > 0 && pictureHeight > 0) {
        const int mostAcross = std::max(1, drawableWidth / pictureWidth);
        const int mostDown = std::max(1, drawableHeight / pictureHeight);
        for (int down = mostDown; down >= 1; --down) {
            // The 4:3 width of the picture `down` times over, in picture widths, to the nearest
            // whole number (halves up): (down x height x 4 / 3) / width.
            const int twiceIdeal = 2 * down * pictureHeight * MonitorShapeAcross;
            const int unit = MonitorShapeDown * pictureWidth;
            // Adding unit before halving rounds halves up. For 320x200 with down 6: twiceIdeal =
            // 2*6*200*4 = 9600, unit = 3*320 = 960, across = (9600+960)/1920 = 5, so 5 across by 6
            // down gives 1600x1200, exactly 4:3.
            const int across = std::max(1, (twiceIdeal + unit) / (2 * unit));
            // At down 1 the loop takes the result whatever it is, clamped to mostAcross, so the
            // loop always sets a placement.
            if (across <= mostAcross || down == 1) {
                placement.ScaleX = std::min(across, mostAcross);
                placement.ScaleY = down;
                break;
            }
        }
    }
    placement.Width = pictureWidth * placement.ScaleX;
    placement.Height = pictureHeight * placement.ScaleY;
    // A picture larger than the drawable gives a negative X or Y, centring it and cutting it on
    // both sides.
    placement.X = (drawableWidth - placement.Width) / 2;
    placement.Y = (drawableHeight - placement.Height) / 2;
    return placement;
}

PicturePoint DrawableToPicture(const PicturePlacement& placement, int pictureWidth,
                               int pictureHeight, int x, int y) {
    // Clamped to the picture first, so that points beside it count as its edge.
    const int insideX = std::clamp(x - placement.X, 0, std::max(0, placement.Width - 1));
    const int insideY = std::clamp(y - placement.Y, 0, std::max(0, placement.Height - 1));
    return {std::min(insideX / placement.ScaleX, std::max(0, pictureWidth - 1)),
            std::min(insideY / placement.ScaleY, std::max(0, pictureHeight - 1))};
}

} // namespace platform
