#include "animclip/output/ToGifBitmap.h"

#include <cstring>

namespace animclip {

gif::Bitmap ToGifBitmap(const QImage& picture)
{
    if (picture.isNull()) {
        return gif::Bitmap();
    }
    // Qt's BGR888 rows hold blue, green, red bytes like the bitmap's, only
    // padded to four bytes.
    const QImage bgr = picture.convertToFormat(QImage::Format_BGR888);
    gif::Bitmap bitmap(bgr.width(), bgr.height(), 24);
    for (int y = 0; y < bgr.height(); ++y) {
        std::memcpy(bitmap.Row(y), bgr.constScanLine(y), bitmap.RowBytes());
    }
    return bitmap;
}

} // namespace animclip
