// The crop editor as reclip uses it: the picture fitted into the 421 x 295
// VideoViewPanel by the editor itself, whole-number fields with ranges, and a
// frame that keeps to the picture.

#include "CropEditorFixture.h"

#include <QTest>

using namespace croptest;

namespace {

const QString kResizing = QStringLiteral("-> Crop area is resizing");

// The player reports an opened 640 x 480 file and shows its first frame.
void OpenVideo(CropWindow& w, QSize video = QSize(640, 480))
{
    w.host.videoOpen = true;
    w.host.currentFrame = video;
    w.editor->VideoOpened(video.width(), video.height());
}

void CompareFields(const CropWindow& w, double left, double top, double width, double height)
{
    QCOMPARE(w.fields.edLeft->value(), left);
    QCOMPARE(w.fields.edTop->value(), top);
    QCOMPARE(w.fields.edWidth->value(), width);
    QCOMPARE(w.fields.edHeight->value(), height);
}

// A crop well inside the picture: 100, 100, 300 x 200.
void TypeSmallerCrop(CropWindow& w)
{
    CropWindow::type(w.fields.edLeft, QStringLiteral("100"));
    CropWindow::type(w.fields.edTop, QStringLiteral("100"));
    CropWindow::type(w.fields.edWidth, QStringLiteral("300"));
    CropWindow::type(w.fields.edHeight, QStringLiteral("200"));
}

} // namespace

Q_DECLARE_METATYPE(cropeditor::CropHandleId)

class ReclipCropEditorTest : public QObject {
    Q_OBJECT

private slots:
    void videoOpenedFitsThePicture_data();
    void videoOpenedFitsThePicture();
    void frameMapsBackToTheWholeVideo();
    void typedFieldRedrawsAtOnceAndIsClamped();
    void handleStopsOnThePictureEdge_data();
    void handleStopsOnThePictureEdge();
    void handleKeepsEightPixelsFromItsOpposite_data();
    void handleKeepsEightPixelsFromItsOpposite();
    void handleDragPastTheOppositeSideIsRefused();
    void handlePressWhileStoppedOnlyLogs();
    void programWritesLeaveTheFrameWhereItWas();
    void resetTakesTheWholeFrame();
    void resetWithoutCurrentFrameChangesNothing();
    void beforeAnyVideo();
    void videoWithoutSizeChangesNothing();
    void controlsLook();
};

void ReclipCropEditorTest::videoOpenedFitsThePicture_data()
{
    QTest::addColumn<QSize>("video");
    QTest::addColumn<QRect>("edges"); // left, top, right, bottom as x1, y1, x2, y2
    QTest::addColumn<QPoint>("leftTop");
    QTest::addColumn<QPoint>("rightBottom");

    // Relatively narrower than the panel: full height, equal side margins.
    QTest::newRow("640x480") << QSize(640, 480) << QRect(QPoint(14, 0), QPoint(407, 295))
                             << QPoint(10, -4) << QPoint(403, 291);
    QTest::newRow("480x640 portrait") << QSize(480, 640) << QRect(QPoint(100, 0), QPoint(321, 295))
                                      << QPoint(96, -4) << QPoint(317, 291);
    // Relatively wider: full width, equal margins above and below.
    QTest::newRow("1280x360") << QSize(1280, 360) << QRect(QPoint(0, 88), QPoint(421, 207))
                              << QPoint(-4, 84) << QPoint(417, 203);
    // The panel's own shape counts as "not wider".
    QTest::newRow("421x295") << QSize(421, 295) << QRect(QPoint(0, 0), QPoint(421, 295))
                             << QPoint(-4, -4) << QPoint(417, 291);
}

void ReclipCropEditorTest::videoOpenedFitsThePicture()
{
    QFETCH(QSize, video);
    QFETCH(QRect, edges);
    QFETCH(QPoint, leftTop);
    QFETCH(QPoint, rightBottom);
    CropWindow w(ReclipCropEditor());

    OpenVideo(w, video);

    const PictureGeometry& picture = w.host.picture;
    QCOMPARE(picture.VideoWidth, video.width());
    QCOMPARE(picture.VideoHeight, video.height());
    QCOMPARE(picture.DisplayLeft, edges.left());
    QCOMPARE(picture.DisplayTop, edges.top());
    QCOMPARE(picture.DisplayRight, edges.right());
    QCOMPARE(picture.DisplayBottom, edges.bottom());
    CompareFields(w, 0, 0, video.width(), video.height());
    QCOMPARE(w.fields.edLeft->maximum(), double(video.width()));
    QCOMPARE(w.fields.edWidth->maximum(), double(video.width()));
    QCOMPARE(w.fields.edTop->maximum(), double(video.height()));
    QCOMPARE(w.fields.edHeight->maximum(), double(video.height()));
    QCOMPARE(w.fields.edLeft->minimum(), 0.0);
    QCOMPARE(w.leftTop(), leftTop);
    QCOMPARE(w.rightBottom(), rightBottom);
    QVERIFY(!w.host.suppressEditChange);
    QVERIFY(w.host.log.isEmpty());
    QVERIFY(w.host.errors.isEmpty());
}

void ReclipCropEditorTest::frameMapsBackToTheWholeVideo()
{
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);

    w.editor->CropAreaToEdits(false, false);

    CompareFields(w, 0, 0, 640, 480);
    QCOMPARE(w.fields.edWidth->text(), QStringLiteral("640"));
    QCOMPARE(w.rightBottom(), QPoint(403, 291));
}

void ReclipCropEditorTest::typedFieldRedrawsAtOnceAndIsClamped()
{
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);

    CropWindow::type(w.fields.edLeft, QStringLiteral("100"));
    // Round(100 x 295 / 480 + (421 - 640 x 295 / 480) / 2) - 4
    QCOMPARE(w.leftTop().x(), 71);

    CropWindow::type(w.fields.edWidth, QStringLiteral("700"));
    QCOMPARE(w.fields.edWidth->value(), 640.0);
    QCOMPARE(w.fields.edWidth->text(), QStringLiteral("640"));
    // Each field on its own: left + width may pass the video's width.
    QCOMPARE(w.rightBottom().x(), 465);

    CropWindow::type(w.fields.edTop, QStringLiteral("-30"));
    QCOMPARE(w.fields.edTop->value(), 0.0);
    QCOMPARE(w.leftTop().y(), -4);

    QVERIFY(w.host.log.isEmpty());
    QVERIFY(w.host.errors.isEmpty());
}

void ReclipCropEditorTest::handleStopsOnThePictureEdge_data()
{
    QTest::addColumn<CropHandleId>("handle");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("leftTop");
    QTest::addColumn<QPoint>("rightBottom");
    QTest::addColumn<QRect>("fields"); // left, top, width, height

    // The picture's edges are 14, 0, 407, 295; the typed crop's frame is
    // LT (71, 57), RB (256, 180). The fields come back through the panel's
    // pixel grid (1 panel pixel is 480 / 295 video pixels), so untouched
    // sides may read one off the typed values.
    QTest::newRow("szLeftTop") << CropHandleId::LeftTop << QPoint(-200, -200) << QPoint(10, -4)
                               << QPoint(256, 180) << QRect(0, 0, 401, 299);
    QTest::newRow("szRightBottom") << CropHandleId::RightBottom << QPoint(300, 300)
                                   << QPoint(71, 57) << QPoint(403, 291) << QRect(100, 99, 540, 381);
    QTest::newRow("szLeftBottom") << CropHandleId::LeftBottom << QPoint(-200, 300) << QPoint(10, 57)
                                  << QPoint(256, 291) << QRect(0, 99, 401, 381);
    QTest::newRow("szRightTop") << CropHandleId::RightTop << QPoint(300, -200) << QPoint(71, -4)
                                << QPoint(403, 180) << QRect(100, 0, 540, 299);
    QTest::newRow("szTopMiddle") << CropHandleId::TopMiddle << QPoint(0, -200) << QPoint(71, -4)
                                 << QPoint(256, 180) << QRect(100, 0, 301, 299);
    QTest::newRow("szBottomMiddle") << CropHandleId::BottomMiddle << QPoint(0, 300)
                                    << QPoint(71, 57) << QPoint(256, 291) << QRect(100, 99, 301, 381);
    QTest::newRow("szLeftMiddle") << CropHandleId::LeftMiddle << QPoint(-200, 0) << QPoint(10, 57)
                                  << QPoint(256, 180) << QRect(0, 99, 401, 200);
    QTest::newRow("szRightMiddle") << CropHandleId::RightMiddle << QPoint(300, 0) << QPoint(71, 57)
                                   << QPoint(403, 180) << QRect(100, 99, 540, 200);
}

void ReclipCropEditorTest::handleStopsOnThePictureEdge()
{
    QFETCH(CropHandleId, handle);
    QFETCH(QPoint, delta);
    QFETCH(QPoint, leftTop);
    QFETCH(QPoint, rightBottom);
    QFETCH(QRect, fields);
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);
    TypeSmallerCrop(w);
    QCOMPARE(w.leftTop(), QPoint(71, 57));
    QCOMPARE(w.rightBottom(), QPoint(256, 180));

    w.dragHandle(handle, delta);

    QCOMPARE(w.leftTop(), leftTop);
    QCOMPARE(w.rightBottom(), rightBottom);
    CompareFields(w, fields.x(), fields.y(), fields.width(), fields.height());
    QCOMPARE(w.host.log, QStringList{kResizing});
    // The player is never paused by a drag.
    QCOMPARE(w.host.pauseCalls, 0);
}

void ReclipCropEditorTest::handleKeepsEightPixelsFromItsOpposite_data()
{
    QTest::addColumn<CropHandleId>("handle");
    QTest::addColumn<QPoint>("target"); // the handle's new place
    QTest::addColumn<QPoint>("leftTop");
    QTest::addColumn<QPoint>("rightBottom");

    // From LT (71, 57), RB (256, 180); each drag ends 5 pixels short of the
    // opposite handle's place.
    QTest::newRow("szLeftTop") << CropHandleId::LeftTop << QPoint(251, 175) << QPoint(248, 172)
                               << QPoint(256, 180);
    QTest::newRow("szRightBottom") << CropHandleId::RightBottom << QPoint(76, 62) << QPoint(71, 57)
                                   << QPoint(79, 65);
    QTest::newRow("szLeftBottom") << CropHandleId::LeftBottom << QPoint(251, 62) << QPoint(248, 57)
                                  << QPoint(256, 65);
    QTest::newRow("szRightTop") << CropHandleId::RightTop << QPoint(76, 175) << QPoint(71, 172)
                                << QPoint(79, 180);
    QTest::newRow("szTopMiddle") << CropHandleId::TopMiddle << QPoint(163, 175) << QPoint(71, 172)
                                 << QPoint(256, 180);
    QTest::newRow("szBottomMiddle") << CropHandleId::BottomMiddle << QPoint(163, 62)
                                    << QPoint(71, 57) << QPoint(256, 65);
    QTest::newRow("szLeftMiddle") << CropHandleId::LeftMiddle << QPoint(251, 118) << QPoint(248, 57)
                                  << QPoint(256, 180);
    QTest::newRow("szRightMiddle") << CropHandleId::RightMiddle << QPoint(76, 118) << QPoint(71, 57)
                                   << QPoint(79, 180);
}

void ReclipCropEditorTest::handleKeepsEightPixelsFromItsOpposite()
{
    QFETCH(CropHandleId, handle);
    QFETCH(QPoint, target);
    QFETCH(QPoint, leftTop);
    QFETCH(QPoint, rightBottom);
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);
    TypeSmallerCrop(w);

    w.dragHandle(handle, target - w.place(handle));

    QCOMPARE(w.leftTop(), leftTop);
    QCOMPARE(w.rightBottom(), rightBottom);
}

void ReclipCropEditorTest::handleDragPastTheOppositeSideIsRefused()
{
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);
    TypeSmallerCrop(w);

    // Past the right-hand handles, onto them, and below the bottom ones.
    for (const QPoint target : {QPoint(300, 100), QPoint(256, 100), QPoint(100, 180)})
        w.dragHandle(CropHandleId::LeftTop, target - w.leftTop());

    QCOMPARE(w.leftTop(), QPoint(71, 57));
    QCOMPARE(w.rightBottom(), QPoint(256, 180));
    CompareFields(w, 100, 100, 300, 200);
}

void ReclipCropEditorTest::handlePressWhileStoppedOnlyLogs()
{
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);
    w.host.stopped = true;

    w.dragHandle(CropHandleId::RightBottom, QPoint(-100, -100));
    w.dragHandle(CropHandleId::LeftMiddle, QPoint(50, 0));

    QCOMPARE(w.host.log, (QStringList{kResizing, kResizing}));
    QCOMPARE(w.leftTop(), QPoint(10, -4));
    QCOMPARE(w.rightBottom(), QPoint(403, 291));
    CompareFields(w, 0, 0, 640, 480);
    QCOMPARE(w.host.pauseCalls + w.host.playCalls, 0);
}

void ReclipCropEditorTest::programWritesLeaveTheFrameWhereItWas()
{
    // A video smaller than the panel: one video pixel spans 295 / 120 panel
    // pixels, so a frame redrawn from the fields would jump to that grid.
    CropWindow w(ReclipCropEditor());
    OpenVideo(w, QSize(160, 120));
    QCOMPARE(w.rightBottom(), QPoint(403, 291));

    w.dragHandle(CropHandleId::RightBottom, QPoint(-1, -1));

    QCOMPARE(w.rightBottom(), QPoint(402, 290));
    CompareFields(w, 0, 0, 160, 120);
    QVERIFY(!w.host.suppressEditChange);

    // Typing redraws at once, from the fields.
    CropWindow::type(w.fields.edHeight, QStringLiteral("120"));
    QCOMPARE(w.rightBottom(), QPoint(403, 291));
}

void ReclipCropEditorTest::resetTakesTheWholeFrame()
{
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);
    TypeSmallerCrop(w);
    w.host.currentFrame = QSize(320, 240); // measured by the picture now shown

    w.editor->CropAreaToEdits(true, false);

    CompareFields(w, 0, 0, 320, 240);
    QCOMPARE(w.host.adjustmentResets, 1);
    // Drawn from the fields with the video size reported at open; both far
    // edges land on exact halves (210.5 and 147.5), rounded to the even side.
    QCOMPARE(w.leftTop(), QPoint(10, -4));
    QCOMPARE(w.rightBottom(), QPoint(206, 144));
    QVERIFY(!w.host.suppressEditChange);
}

void ReclipCropEditorTest::resetWithoutCurrentFrameChangesNothing()
{
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);
    TypeSmallerCrop(w);

    for (const std::optional<QSize>& frame : {std::optional<QSize>(), std::optional(QSize(0, 240))}) {
        w.host.currentFrame = frame;
        w.editor->CropAreaToEdits(true, false);
    }

    CompareFields(w, 100, 100, 300, 200);
    QCOMPARE(w.leftTop(), QPoint(71, 57));
    QCOMPARE(w.host.adjustmentResets, 0);
}

void ReclipCropEditorTest::beforeAnyVideo()
{
    CropWindow w(ReclipCropEditor());

    // Always shown; at the design places until a video is opened.
    for (const CropHandleId id : kAllHandles)
        QVERIFY(w.editor->handle(id)->isVisible());
    QCOMPARE(w.leftTop(), QPoint(55, 36));
    QCOMPARE(w.place(CropHandleId::TopMiddle), QPoint(101, 36));
    QCOMPARE(w.place(CropHandleId::LeftMiddle), QPoint(55, 66));
    QCOMPARE(w.place(CropHandleId::BottomMiddle), QPoint(101, 96));
    QCOMPARE(w.rightBottom(), QPoint(153, 96));
    QCOMPARE(w.control("lnleft")->isVisible(), true);

    // Nothing to drag against: the press is logged and the frame stays.
    w.dragHandle(CropHandleId::RightBottom, QPoint(40, 40));
    QCOMPARE(w.rightBottom(), QPoint(153, 96));
    QCOMPARE(w.host.log, QStringList{kResizing});

    CropWindow::type(w.fields.edLeft, QStringLiteral("5"));
    QCOMPARE(w.host.errors.size(), 1);
    QCOMPARE(w.host.errors[0].message,
             QStringLiteral("Error painting Selection Area with edited values. BitmapWidth=0; "
                            "BitmapHeight=0"));
    QCOMPARE(w.host.errors[0].code, QStringLiteral("CLM_ValuesToCropArea"));
    QCOMPARE(w.host.log, QStringList{kResizing});
}

void ReclipCropEditorTest::videoWithoutSizeChangesNothing()
{
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);

    QVERIFY_THROWS_EXCEPTION(std::domain_error, w.editor->VideoOpened(0, 240));

    QCOMPARE(w.host.picture.VideoWidth, 640);
    QCOMPARE(w.host.picture.DisplayRight, 407);
    CompareFields(w, 0, 0, 640, 480);
    QVERIFY(w.host.errors.isEmpty());
}

void ReclipCropEditorTest::controlsLook()
{
    CropWindow w(ReclipCropEditor());
    OpenVideo(w);
    TypeSmallerCrop(w);

    const QImage picture = w.surface->grab().toImage();
    // White handle with a raised bevel: its lower right edge is shaded, and
    // a dark outline keeps it in sight on a bright picture.
    const QPoint lt = w.leftTop();
    QCOMPARE(w.editor->handle(CropHandleId::LeftTop)->size(), QSize(8, 9));
    QCOMPARE(picture.pixelColor(lt + QPoint(3, 4)), QColor(Qt::white));
    QVERIFY(picture.pixelColor(lt + QPoint(6, 7)) != QColor(Qt::white));
    for (const QPoint edge : {QPoint(0, 0), QPoint(7, 0), QPoint(0, 8), QPoint(7, 8), QPoint(3, 0), QPoint(0, 4)}) {
        QVERIFY2(qGray(picture.pixel(lt + edge)) < 64, qPrintable(QString("%1,%2").arg(edge.x()).arg(edge.y())));
    }
    // The left line: white dots over black, both along its length.
    const QRect line = w.control("lnleft")->geometry();
    QCOMPARE(line.width(), 1);
    QSet<QRgb> lineColours;
    for (int y = line.top() + 10; y < line.top() + 50; ++y) // clear of the handles
        lineColours << picture.pixel(line.left(), y);
    QCOMPARE(lineColours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    QVERIFY(!w.control("CropImage"));
}

QTEST_MAIN(ReclipCropEditorTest)
#include "tst_reclip_crop.moc"
