// The recording geometry frozen at Start (crop fitted into the GIF size, the
// size every frame is stored at) and the grab that stores one frame.
#include "OutputTestSupport.h"

#include "animclip/output/FrameGrab.h"
#include "animclip/output/RecordingGeometry.h"

#include <QPainter>
#include <QTest>

using animclip::RecordingGeometry;

// Each test freezes a geometry or grabs a frame and checks the numbers that result.
class TestRecordingGeometry : public QObject {
    Q_OBJECT
private slots:
    void fitsTheCropAreaIntoTheGifSize_data();
    void fitsTheCropAreaIntoTheGifSize();
    void refusesSizesThatCannotBeScaled_data();
    void refusesSizesThatCannotBeScaled();
    void grabStretchesTheWholePictureToTheStoredSize();
    void grabWithoutAPictureGivesABlackFrame();
    void grabRefusesAFrameThatCannotBeHeld();
};

void TestRecordingGeometry::fitsTheCropAreaIntoTheGifSize_data()
{
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QSize>("gif");
    QTest::addColumn<QSize>("video");
    QTest::addColumn<double>("fitWidth");
    QTest::addColumn<double>("fitHeight");
    QTest::addColumn<QSize>("stored");

    // The worked example: 4:3 is wider than 1:1, scale 0.3125.
    QTest::newRow("4:3 crop into 100*100") << QRect(64, 48, 320, 240) << QSize(100, 100) << QSize(640, 480) << 100.0
                                           << 75.0 << QSize(200, 150);
    // Scale 128 / 320 = 0.4, so the stored frame is the 640 x 480 video times 0.4, which is 256 x
    // 192.
    QTest::newRow("same aspect fills the GIF") << QRect(0, 0, 320, 240) << QSize(128, 96) << QSize(640, 480)
                                               << 128.0 << 96.0 << QSize(256, 192);
    // The width limits: scale 100 / 200 = 0.5 gives a fit of 100 x 50, and the 400 x 300 video is
    // stored at 200 x 150.
    QTest::newRow("200 x 100 is wider") << QRect(10, 10, 200, 100) << QSize(100, 100) << QSize(400, 300) << 100.0
                                        << 50.0 << QSize(200, 150);
    // The height limits: scale 100 / 200 = 0.5 gives a fit of 50 x 100, and the stored size is
    // again 200 x 150.
    QTest::newRow("100 x 200 is taller") << QRect(10, 10, 100, 200) << QSize(100, 100) << QSize(400, 300) << 50.0
                                         << 100.0 << QSize(200, 150);
    // 100 / 240 * 1080 = 450 exactly; 100 / 240 * 1920 = 800.
    QTest::newRow("1080p crop, taller than the GIF") << QRect(0, 0, 240, 240) << QSize(200, 100)
                                                     << QSize(1920, 1080) << 100.0 << 100.0 << QSize(800, 450);
    // Scale 2.5: 5 x 7 becomes 12.5 x 17.5, rounded to the even neighbours.
    QTest::newRow("stored size ties to even") << QRect(0, 0, 4, 4) << QSize(10, 10) << QSize(5, 7) << 10.0 << 10.0
                                              << QSize(12, 18);
    // The width limits at scale 64 / 7 ≈ 9.143. The fitted height is that times 3 ≈ 27.43, and the
    // 10 x 10 video becomes 91.43, which is stored as 91 x 91.
    QTest::newRow("fractional fit") << QRect(0, 0, 7, 3) << QSize(64, 64) << QSize(10, 10) << 64.0 << 64.0 / 7 * 3
                                    << QSize(91, 91);
}

void TestRecordingGeometry::fitsTheCropAreaIntoTheGifSize()
{
    QFETCH(QRect, crop);
    QFETCH(QSize, gif);
    QFETCH(QSize, video);
    QFETCH(double, fitWidth);
    QFETCH(double, fitHeight);
    QFETCH(QSize, stored);

    const RecordingGeometry geometry = RecordingGeometry::Freeze(crop, gif, video);
    QCOMPARE(geometry.FitWidth, fitWidth);
    QCOMPARE(geometry.FitHeight, fitHeight);
    QCOMPARE(geometry.StoredFrameSize(), stored);
    // Freezing keeps the crop rectangle exactly as given.
    QCOMPARE(QRect(geometry.CropLeft, geometry.CropTop, geometry.CropWidth, geometry.CropHeight), crop);
}

void TestRecordingGeometry::refusesSizesThatCannotBeScaled_data()
{
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QSize>("gif");
    QTest::addColumn<QSize>("video");
    // Each row has a zero or negative dimension in the crop, the GIF or the video, and Freeze
    // throws invalid_argument for each.
    QTest::newRow("crop without width") << QRect(0, 0, 0, 10) << QSize(100, 100) << QSize(640, 480);
    QTest::newRow("GIF height zero") << QRect(0, 0, 10, 10) << QSize(100, 0) << QSize(640, 480);
    QTest::newRow("negative GIF width") << QRect(0, 0, 10, 10) << QSize(-5, 100) << QSize(640, 480);
    QTest::newRow("video without picture size") << QRect(0, 0, 10, 10) << QSize(100, 100) << QSize(0, 0);
}

void TestRecordingGeometry::refusesSizesThatCannotBeScaled()
{
    QFETCH(QRect, crop);
    QFETCH(QSize, gif);
    QFETCH(QSize, video);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RecordingGeometry::Freeze(crop, gif, video));
}

void TestRecordingGeometry::grabStretchesTheWholePictureToTheStoredSize()
{
    // Four quadrants of a 640 x 480 picture land in the four quadrants of
    // the stored 200 x 150 frame.
    QImage picture(640, 480, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 320, 240, QColor(255, 0, 0));
    painter.fillRect(320, 0, 320, 240, QColor(0, 255, 0));
    painter.fillRect(0, 240, 320, 240, QColor(0, 0, 255));
    painter.fillRect(320, 240, 320, 240, QColor(255, 255, 255));
    painter.end();

    // ExampleGeometry stores frames at 200 x 150, so 640 → 200 and 480 → 150 at scale 0.3125.
    const QImage frame = animclip::GrabFrame(picture, ExampleGeometry().StoredFrameSize());
    QCOMPARE(frame.size(), QSize(200, 150));
    QCOMPARE(frame.format(), QImage::Format_RGB32);
    QCOMPARE(frame.pixelColor(10, 10), QColor(255, 0, 0));
    QCOMPARE(frame.pixelColor(189, 10), QColor(0, 255, 0));
    QCOMPARE(frame.pixelColor(10, 139), QColor(0, 0, 255));
    QCOMPARE(frame.pixelColor(189, 139), QColor(255, 255, 255));
    // The picture is not cropped or shifted: the quadrant edges stay at the middle.
    QCOMPARE(frame.pixelColor(98, 72), QColor(255, 0, 0));
    QCOMPARE(frame.pixelColor(101, 77), QColor(255, 255, 255));
}

void TestRecordingGeometry::grabWithoutAPictureGivesABlackFrame()
{
    // A null picture still yields a frame of the requested size, filled with black.
    const QImage frame = animclip::GrabFrame(QImage(), QSize(30, 20));
    QCOMPARE(frame.size(), QSize(30, 20));
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            QCOMPARE(frame.pixelColor(x, y), QColor(0, 0, 0));
        }
    }
}

void TestRecordingGeometry::grabRefusesAFrameThatCannotBeHeld()
{
    // A one-pixel crop of a 1080p video fitted into 1024 x 1024 would store
    // frames of about two million pixels on a side.
    const RecordingGeometry geometry =
        RecordingGeometry::Freeze(QRect(0, 0, 1, 1), QSize(1024, 1024), QSize(1920, 1080));
    // Scale 1024 / 1 = 1024, so the stored size is 1,966,080 x 1,105,920. Freeze accepts it, and
    // only the grab refuses it.
    QCOMPARE(geometry.StoredFrameSize(), QSize(1920 * 1024, 1080 * 1024));
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, animclip::GrabFrame(picture, geometry.StoredFrameSize()));
    // A width of 4097 is refused while 4096 is accepted below, so the limit on that side lies
    // between them. A zero width is refused too.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, animclip::GrabFrame(picture, QSize(4097, 4096)));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, animclip::GrabFrame(picture, QSize(0, 10)));
    QCOMPARE(animclip::GrabFrame(picture, QSize(4096, 16)).size(), QSize(4096, 16));
}

// No GUI application object is created; QPainter on a QImage works without one.
QTEST_GUILESS_MAIN(TestRecordingGeometry)
#include "tst_recording_geometry.moc"
