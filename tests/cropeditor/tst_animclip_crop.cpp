// The crop editor as animclip uses it: a 640 x 480 video shown in the
// 421 x 295 player, picture rectangle left 14, top 0, 393 x 295.

#include "CropEditorFixture.h"

#include <QTest>

using namespace croptest;

namespace {

// Both axes are compared through this one factor, so a surface height of 294 maps to 294 × 640 /
// 393 ≈ 478.8 video pixels, not to a value derived from 480 / 295.
constexpr double kScale = 640.0 / 393.0; // video pixels per surface pixel

// The window's state right after Open: picture geometry set, the frame shown
// and the fields filled for the new video.
void OpenVideo(CropWindow& w)
{
    // The picture spans surface columns 14..406 and rows 0..294; this geometry has to be in place
    // before FilloutEdits, which otherwise reports an error, as
    // frameToFieldsWithoutPictureWidthIsReported shows.
    w.host.picture.VideoWidth = 640;
    w.host.picture.VideoHeight = 480;
    w.host.picture.DisplayLeft = 14;
    w.host.picture.DisplayTop = 0;
    w.host.picture.DisplayWidth = 393;
    w.host.picture.DisplayHeight = 295;
    w.host.videoOpen = true;
    // The frame is made visible before the fields are filled; with these arguments FilloutEdits
    // gives the whole video (0, 0, 640, 480), while FilloutEdits(false, false) later derives the
    // fields from the frame instead.
    w.editor->setcropareavisible(true);
    w.editor->FilloutEdits(true, true);
}

// The fields as the window fills them from a frame with these corners.
void CompareFieldsWithFrame(const CropWindow& w, QPoint lt, QPoint rb)
{
    // Handles are placed by their top-left corner and the crop corner sits 4 pixels inside it,
    // hence the +4; subtracting the picture's left 14 (top 0) turns the corner into picture
    // pixels. Example: lt (10, -4) and rb (402, 290) give left 0, top 0 and width 392 × kScale ≈
    // 638.4. Width and height need no +4 because both corners carry the same offset.
    QCOMPARE(w.fields.edLeft->value(), (lt.x() + 4 - 14) * kScale);
    QCOMPARE(w.fields.edTop->value(), (lt.y() + 4 - 0) * kScale);
    QCOMPARE(w.fields.edWidth->value(), (rb.x() - lt.x()) * kScale);
    QCOMPARE(w.fields.edHeight->value(), (rb.y() - lt.y()) * kScale);
}

QStringList Lines(const QStringList& log, const QString& line)
{
    // Counts every log entry that contains `line`, not only exact matches.
    return log.filter(line);
}

const QString kValueChanged = QStringLiteral(" ---> Crop Area Value Changed (Input Settings).");
const QString kResizing = QStringLiteral(" ---> Resizing Crop Area.");
const QString kMoving = QStringLiteral(" ---> Moving Crop Area.");

} // namespace

// Registers the handle enum with Qt's meta-type system so that QTest::addColumn and QFETCH can
// carry it in the data-driven tests.
Q_DECLARE_METATYPE(cropeditor::CropHandleId)

class AnimclipCropEditorTest : public QObject {
    Q_OBJECT

private slots:
    void openFramesTheWholePicture();
    void typedFieldRedrawsAtOnce();
    void fieldsBackFromFrameAreOnePixelSmaller();
    void handleDragStopsBeforeTheOppositeSide_data();
    void handleDragStopsBeforeTheOppositeSide();
    void handleDragIsNotClampedToThePicture();
    void programWritesDuringDragAreSwallowed();
    void overlayDragMovesTheArea();
    void playerSurfaceDragMovesTheArea();
    void playerSurfacePressOutsideTheAreaDoesNothing();
    void oneDragAtATime();
    void releaseResumesOnlyAPlayingVideo_data();
    void releaseResumesOnlyAPlayingVideo();
    void frameVisibilityFollowsTheCaller();
    void fieldTypedBeforeOpenIsReported();
    void frameToFieldsWithoutPictureWidthIsReported();
    void suppressionOutlivesNoVideo_data();
    void suppressionOutlivesNoVideo();
    void controlsLook();
};

void AnimclipCropEditorTest::openFramesTheWholePicture()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);

    QCOMPARE(w.fields.edLeft->value(), 0.0);
    QCOMPARE(w.fields.edTop->value(), 0.0);
    QCOMPARE(w.fields.edWidth->value(), 640.0);
    QCOMPARE(w.fields.edHeight->value(), 480.0);
    // Far corner one pixel further in than the near one.
    QCOMPARE(w.leftTop(), QPoint(10, -4));
    // 402 is the picture's last column 406 (14 + 393 - 1) less the 4-pixel handle offset, and the
    // near corner 10 is 14 - 4.
    QCOMPARE(w.rightBottom(), QPoint(402, 290));
    // The lines lie on the picture's outermost pixels, the overlay inside them.
    QCOMPARE(w.control("lnleft")->geometry(), QRect(14, 0, 1, 294));
    // Lines and overlay are 392 x 294, the picture less its far column and row, matching corners
    // at 14..406 and 0..294.
    QCOMPARE(w.control("lntop")->geometry(), QRect(14, 0, 392, 1));
    QCOMPARE(w.control("lnright")->geometry(), QRect(406, 0, 1, 294));
    QCOMPARE(w.control("lnBottom")->geometry(), QRect(14, 294, 392, 1));
    QCOMPARE(w.control("CropImage")->geometry(), QRect(14, 0, 392, 294));
    // Middle handles sit halfway along an edge: 14 + 392 / 2 - 4 = 206 and 0 + 294 / 2 - 4 = 143.
    QCOMPARE(w.place(CropHandleId::TopMiddle), QPoint(206, -4));
    QCOMPARE(w.place(CropHandleId::LeftMiddle), QPoint(10, 143));
    QCOMPARE(w.place(CropHandleId::RightTop), QPoint(402, -4));
    QCOMPARE(w.place(CropHandleId::LeftBottom), QPoint(10, 290));
    // Every program write was swallowed by its own change event.
    QVERIFY(Lines(w.host.log, kValueChanged).isEmpty());
    // The flag shared with the editor must be lowered again once Open's writes are done, or the
    // next typed value would be swallowed as well.
    QVERIFY(!w.host.suppressEditChange);
    QVERIFY(w.host.errors.isEmpty());
}

void AnimclipCropEditorTest::typedFieldRedrawsAtOnce()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);

    // type() selects the whole text first, so the field passes through "1", "10" and "100", each a
    // separate change.
    CropWindow::type(w.fields.edLeft, QStringLiteral("100"));

    // Round(100 / (640 / 393)) + 14 - 4
    QCOMPARE(w.leftTop().x(), 71);
    // The line lies on the crop corner itself, 4 pixels right of the handle: 71 + 4 = 75.
    QCOMPARE(w.control("lnleft")->x(), 75);
    QCOMPARE(w.fields.edLeft->value(), 100.0);
    // One change, logged and drawn, per keystroke: "1", "10", "100".
    QCOMPARE(Lines(w.host.log, kValueChanged).size(), 3);
    // No other log entry: typing neither resizes nor moves the area.
    QCOMPARE(w.host.log.size(), 3);
    QVERIFY(w.host.errors.isEmpty());
}

void AnimclipCropEditorTest::fieldsBackFromFrameAreOnePixelSmaller()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);

    // Unlike the call made on Open, this one derives the fields from the frame's corners rather
    // than from the video size.
    w.editor->FilloutEdits(false, false);

    // The frame 10..402 wide maps back to 392 x 640 / 393 video pixels.
    QCOMPARE(w.fields.edWidth->value(), 392.0 * 640.0 / 393.0);
    // The text shows the rounded value: 392 × 640 / 393 ≈ 638.37 reads "638", and 294 × 640 / 393
    // ≈ 478.78 reads "479".
    QCOMPARE(w.fields.edWidth->text(), QStringLiteral("638"));
    QCOMPARE(w.fields.edHeight->value(), 294.0 * 640.0 / 393.0);
    QCOMPARE(w.fields.edHeight->text(), QStringLiteral("479"));
    QCOMPARE(w.fields.edLeft->value(), 0.0);
    QCOMPARE(w.fields.edTop->value(), 0.0);
    // Writes of the program leave the frame where it was.
    QCOMPARE(w.rightBottom(), QPoint(402, 290));
}

void AnimclipCropEditorTest::handleDragStopsBeforeTheOppositeSide_data()
{
    // Each row gives a drag that lands exactly on the opposite side and must be refused, then a
    // drag one pixel shorter that must be taken, and the two corners expected after it.
    QTest::addColumn<CropHandleId>("handle");
    QTest::addColumn<QPoint>("reachingDelta");
    QTest::addColumn<QPoint>("shortDelta");
    QTest::addColumn<QPoint>("leftTop");
    QTest::addColumn<QPoint>("rightBottom");

    // The frame starts at LT (10, -4), RB (402, 290); "short" stops one pixel
    // before the opposite handle. Middle handles ignore the other axis.
    QTest::newRow("szLeftTop") << CropHandleId::LeftTop << QPoint(392, 0) << QPoint(391, 293)
                               << QPoint(401, 289) << QPoint(402, 290);
    // For LeftTop, +392 in x reaches x 402, the right-bottom handle's column, and is refused,
    // while +391 gives 401; in y, +294 from -4 reaches 290, while +293 gives 289.
    QTest::newRow("szLeftTop below") << CropHandleId::LeftTop << QPoint(0, 294) << QPoint(0, 293)
                                     << QPoint(10, 289) << QPoint(402, 290);
    QTest::newRow("szRightBottom") << CropHandleId::RightBottom << QPoint(-392, 0)
                                   << QPoint(-391, -293) << QPoint(10, -4) << QPoint(11, -3);
    // LeftBottom moves the left and bottom edges: its short drag (391, -293) carries it to (401,
    // -3), which become the left-top x and the right-bottom y.
    QTest::newRow("szLeftBottom") << CropHandleId::LeftBottom << QPoint(0, -294)
                                  << QPoint(391, -293) << QPoint(401, -4) << QPoint(402, -3);
    QTest::newRow("szLeftBottom right") << CropHandleId::LeftBottom << QPoint(392, 0)
                                        << QPoint(391, 0) << QPoint(401, -4) << QPoint(402, 290);
    QTest::newRow("szRightTop") << CropHandleId::RightTop << QPoint(-392, 0) << QPoint(-391, 293)
                                << QPoint(10, 289) << QPoint(11, 290);
    QTest::newRow("szRightTop below") << CropHandleId::RightTop << QPoint(0, 294)
                                      << QPoint(0, 293) << QPoint(10, 289) << QPoint(402, 290);
    // TopMiddle drops the 37 in x and moves only y, from -4 to 289; BottomMiddle likewise drops
    // its -50 and moves y from 290 to -3.
    QTest::newRow("szTopMiddle") << CropHandleId::TopMiddle << QPoint(0, 294) << QPoint(37, 293)
                                 << QPoint(10, 289) << QPoint(402, 290);
    QTest::newRow("szBottomMiddle") << CropHandleId::BottomMiddle << QPoint(0, -294)
                                    << QPoint(-50, -293) << QPoint(10, -4) << QPoint(402, -3);
    QTest::newRow("szLeftMiddle") << CropHandleId::LeftMiddle << QPoint(392, 0) << QPoint(391, 80)
                                  << QPoint(401, -4) << QPoint(402, 290);
    QTest::newRow("szRightMiddle") << CropHandleId::RightMiddle << QPoint(-392, 0)
                                   << QPoint(-391, -60) << QPoint(10, -4) << QPoint(11, 290);
}

void AnimclipCropEditorTest::handleDragStopsBeforeTheOppositeSide()
{
    QFETCH(CropHandleId, handle);
    QFETCH(QPoint, reachingDelta);
    QFETCH(QPoint, shortDelta);
    QFETCH(QPoint, leftTop);
    QFETCH(QPoint, rightBottom);
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);
    const double widthBefore = w.fields.edWidth->value();

    // This drag reaches the opposite handle and must leave the frame and the fields as they were.
    w.dragHandle(handle, reachingDelta);

    QCOMPARE(w.leftTop(), QPoint(10, -4));
    QCOMPARE(w.rightBottom(), QPoint(402, 290));
    QCOMPARE(w.fields.edWidth->value(), widthBefore);

    // The refused drag left the handle in place, so this one starts from the same point.
    w.dragHandle(handle, shortDelta);

    QCOMPARE(w.leftTop(), leftTop);
    QCOMPARE(w.rightBottom(), rightBottom);
    CompareFieldsWithFrame(w, leftTop, rightBottom);
    // The rest of the frame follows the two corners.
    QCOMPARE(w.place(CropHandleId::LeftBottom), QPoint(leftTop.x(), rightBottom.y()));
    QCOMPARE(w.place(CropHandleId::RightTop), QPoint(rightBottom.x(), leftTop.y()));
    QCOMPARE(w.control("CropImage")->geometry().topLeft(), leftTop + QPoint(4, 4));
    // Both drags log a resize and pause the player, the refused one included.
    QCOMPARE(Lines(w.host.log, kResizing).size(), 2);
    QCOMPARE(w.host.pauseCalls, 2);
}

void AnimclipCropEditorTest::handleDragIsNotClampedToThePicture()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);

    // LT (10, -4) + (-30, -20) = (-20, -24) and RB (402, 290) + (40, 50) = (442, 340), both
    // outside the picture.
    w.dragHandle(CropHandleId::LeftTop, QPoint(-30, -20));
    w.dragHandle(CropHandleId::RightBottom, QPoint(40, 50));

    QCOMPARE(w.leftTop(), QPoint(-20, -24));
    QCOMPARE(w.rightBottom(), QPoint(442, 340));
    CompareFieldsWithFrame(w, QPoint(-20, -24), QPoint(442, 340));
    // Left is (-20 + 4 - 14) × kScale = -30 × kScale, and left plus width is 432 × kScale ≈ 703.5,
    // past 640.
    QVERIFY(w.fields.edLeft->value() < 0);
    QVERIFY(w.fields.edLeft->value() + w.fields.edWidth->value() > 640);
}

void AnimclipCropEditorTest::programWritesDuringDragAreSwallowed()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);

    w.dragHandle(CropHandleId::RightBottom, QPoint(-100, -50));

    // Were the fields' writes taken for typing, the frame would be redrawn
    // from them and the far corner would land one pixel further in.
    QCOMPARE(w.rightBottom(), QPoint(302, 240));
    QVERIFY(Lines(w.host.log, kValueChanged).isEmpty());
    QVERIFY(!w.host.suppressEditChange);

    // The 5 in the comment below is the 4-pixel handle offset plus the far corner's one-pixel
    // inset, as in 393 + 14 - 5 = 402 for the right edge on Open; with top 0, Round(3 / kScale) =
    // 2, and 2 - 5 = -3.
    CropWindow::type(w.fields.edHeight, QStringLiteral("3"));

    // This time the change counts, because the drag's own writes left the flag lowered.
    QCOMPARE(Lines(w.host.log, kValueChanged).size(), 1);
    // Round((0 + 3) / (640 / 393)) - 5
    QCOMPARE(w.rightBottom().y(), -3);
}

void AnimclipCropEditorTest::overlayDragMovesTheArea()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);
    // State 1 counts as playing, so the release resumes the player.
    w.host.playState = 1;
    QWidget* overlay = w.control("CropImage");

    // The press at (200, 150) lies inside the overlay (14..406, 0..294); the move of (30, 20)
    // shifts every part, putting the overlay at 44, 20 and the right line at 406 + 30 = 436.
    w.drag(overlay, QPoint(200, 150), QPoint(230, 170));

    QCOMPARE(overlay->geometry(), QRect(44, 20, 392, 294));
    QCOMPARE(w.leftTop(), QPoint(40, 16));
    QCOMPARE(w.rightBottom(), QPoint(432, 310));
    QCOMPARE(w.control("lnright")->geometry(), QRect(436, 20, 1, 294));
    CompareFieldsWithFrame(w, QPoint(40, 16), QPoint(432, 310));
    QCOMPARE(w.host.log, QStringList{kMoving});
    QCOMPARE(w.host.pauseCalls, 1);
    QCOMPARE(w.host.playCalls, 1);

    // Wholly off the picture: nothing holds it back.
    w.drag(overlay, QPoint(240, 160), QPoint(-400, 160));

    // The second drag moves the area by -640 in x, from 40 to -600, and the left field follows.
    QCOMPARE(w.leftTop(), QPoint(-600, 16));
    QCOMPARE(w.fields.edLeft->value(), (-600 + 4 - 14) * kScale);
}

void AnimclipCropEditorTest::playerSurfaceDragMovesTheArea()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);
    // State 2, paused or stopped: the press still pauses, but the release does not play.
    w.host.playState = 2;

    // The player's own events, as a video renderer above the overlay gets them.
    w.drag(w.surface, QPoint(100, 100), QPoint(60, 130));

    // The move is (-40, 30): overlay left 14 - 40 = -26, top 0 + 30 = 30.
    QCOMPARE(w.control("CropImage")->geometry(), QRect(-26, 30, 392, 294));
    QCOMPARE(w.leftTop(), QPoint(-30, 26));
    QCOMPARE(w.rightBottom(), QPoint(362, 320));
    CompareFieldsWithFrame(w, QPoint(-30, 26), QPoint(362, 320));
    QVERIFY(w.fields.edLeft->value() < 0);
    QCOMPARE(w.host.log, QStringList{kMoving});
    QCOMPARE(w.host.pauseCalls, 1);
    QCOMPARE(w.host.playCalls, 0);
}

void AnimclipCropEditorTest::playerSurfacePressOutsideTheAreaDoesNothing()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);
    // Shrinking the frame first moves its left and top edges off the picture's edges, so a press
    // can fall on the picture but outside the area.
    w.dragHandle(CropHandleId::LeftTop, QPoint(50, 50));
    w.host.log.clear();
    const QRect area = w.control("CropImage")->geometry();

    // On the area's left and top edge, and outside it: only strictly inside counts.
    for (const QPoint press : {area.topLeft() + QPoint(0, 20), area.topLeft() + QPoint(20, 0),
                               QPoint(20, 20)})
        w.drag(w.surface, press, press + QPoint(15, 15));

    // Neither geometry nor log changes: a press exactly on the left or top edge does not count as
    // inside.
    QCOMPARE(w.control("CropImage")->geometry(), area);
    QVERIFY(w.host.log.isEmpty());
}

void AnimclipCropEditorTest::oneDragAtATime()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);
    QWidget* handle = w.editor->handle(CropHandleId::RightBottom);

    // A handle press while the area is being moved is ignored.
    QTest::mousePress(w.surface, Qt::LeftButton, {}, QPoint(100, 100));
    // The surface press at (100, 100) lies inside the area and starts a move; this handle press is
    // ignored, so its move to (-36, -36) resizes nothing.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(handle, QPoint(-36, -36));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-36, -36));
    // Releasing at the press point moves the area by zero, so RB stays at (402, 290).
    QTest::mouseRelease(w.surface, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(w.rightBottom(), QPoint(402, 290));
    QCOMPARE(w.host.log, QStringList{kMoving});

    // A player press while a handle is dragged is ignored.
    w.host.log.clear();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 4));
    // Now the handle holds the drag, and the surface press and its move to (150, 150) must not
    // move the area.
    QTest::mousePress(w.surface, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(w.surface, QPoint(150, 150));
    QTest::mouseRelease(w.surface, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(w.leftTop(), QPoint(10, -4));
    QCOMPARE(w.host.log, QStringList{kResizing});
}

void AnimclipCropEditorTest::releaseResumesOnlyAPlayingVideo_data()
{
    // State 0 means nothing played yet, 1 playing, 2 paused or stopped; only state 1 gets Play
    // called on release.
    QTest::addColumn<int>("playState");
    QTest::addColumn<int>("playCalls");
    QTest::newRow("nothing played yet") << 0 << 0;
    QTest::newRow("playing") << 1 << 1;
    QTest::newRow("paused or stopped") << 2 << 0;
}

void AnimclipCropEditorTest::releaseResumesOnlyAPlayingVideo()
{
    QFETCH(int, playState);
    QFETCH(int, playCalls);
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);
    w.host.playState = playState;
    QWidget* handle = w.editor->handle(CropHandleId::LeftMiddle);

    // A press pauses in every state, even when nothing has played yet.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(w.host.pauseCalls, 1);
    QCOMPARE(w.host.playCalls, 0);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(w.host.playCalls, playCalls);

    // A click on the picture that starts no drag leaves the player alone.
    QTest::mouseClick(w.surface, Qt::LeftButton, {}, QPoint(5, 5));
    // (5, 5) lies left of the picture's first column 14, so the click starts no drag and causes no
    // further pause.
    QCOMPARE(w.host.pauseCalls, 1);
    QCOMPARE(w.host.playCalls, playCalls);
}

void AnimclipCropEditorTest::frameVisibilityFollowsTheCaller()
{
    CropWindow w(AnimclipCropEditor());
    // All thirteen controls: eight handles, four lines and the overlay.
    const QList<const char*> controls = {
        "szLeftTop", "szTopMiddle", "szRightTop", "szRightMiddle", "szRightBottom",
        "szBottomMiddle", "szLeftBottom", "szLeftMiddle", "lnleft", "lntop", "lnright",
        "lnBottom", "CropImage"};
    // Before OpenVideo nothing has made the frame visible.
    for (const char* name : controls)
        QVERIFY2(!w.control(name)->isVisible(), name);

    OpenVideo(w);
    for (const char* name : controls)
        QVERIFY2(w.control(name)->isVisible(), name);

    // Hidden during a recording: a press on the picture does not grab it.
    w.editor->setcropareavisible(false);
    for (const char* name : controls)
        QVERIFY2(!w.control(name)->isVisible(), name);
    // With the frame hidden, a press inside the area's former place starts no move: no pause and
    // no log entry.
    w.drag(w.surface, QPoint(100, 100), QPoint(150, 150));
    QCOMPARE(w.leftTop(), QPoint(10, -4));
    QCOMPARE(w.host.pauseCalls, 0);
    QVERIFY(w.host.log.isEmpty());
}

void AnimclipCropEditorTest::fieldTypedBeforeOpenIsReported()
{
    CropWindow w(AnimclipCropEditor());

    // With no picture geometry set, the typed value is still logged as a change, then drawing
    // fails and exactly one error is reported, with both bitmap sizes 0.
    CropWindow::type(w.fields.edTop, QStringLiteral("5"));

    QCOMPARE(w.host.log, QStringList{kValueChanged});
    QCOMPARE(w.host.errors.size(), 1);
    QCOMPARE(w.host.errors[0].message,
             QStringLiteral("Error painting Selection Area with edited values. BitmapWidth=0; "
                            "BitmapHeight=0"));
    QCOMPARE(w.host.errors[0].code, QStringLiteral("CLM_ValuesToCropArea"));
}

void AnimclipCropEditorTest::frameToFieldsWithoutPictureWidthIsReported()
{
    CropWindow w(AnimclipCropEditor());
    // Only the video size is set and DisplayWidth stays 0, so FilloutEdits reports the paint error
    // with the video's 640 x 480 and leaves the width field at 0.
    w.host.picture.VideoWidth = 640;
    w.host.picture.VideoHeight = 480;
    w.host.videoOpen = true;

    w.editor->FilloutEdits(true, true);

    QCOMPARE(w.host.errors.size(), 1);
    QCOMPARE(w.host.errors[0].message,
             QStringLiteral("Error painting Selection Area. BitmapWidth=640; BitmapHeight=480"));
    QCOMPARE(w.host.errors[0].code, QStringLiteral("CLM_PaintCropArea"));
    QCOMPARE(w.fields.edWidth->value(), 0.0);
}

void AnimclipCropEditorTest::suppressionOutlivesNoVideo_data()
{
    QTest::addColumn<bool>("videoOpen");
    QTest::addColumn<bool>("raisedAfterFirst");
    QTest::newRow("no video open") << false << true;
    QTest::newRow("video open") << true << false;
}

void AnimclipCropEditorTest::suppressionOutlivesNoVideo()
{
    QFETCH(bool, videoOpen);
    QFETCH(bool, raisedAfterFirst);
    CropWindow w(AnimclipCropEditor());
    w.host.videoOpen = videoOpen;
    // The flag starts raised, as if a program write were pending; the typed "7" is swallowed in
    // both rows, with no log entry and no error.
    w.host.suppressEditChange = true;

    CropWindow::type(w.fields.edLeft, QStringLiteral("7"));

    // With a video open, the swallowed change lowers the flag; with none, it stays raised for the
    // next change.
    QCOMPARE(w.host.suppressEditChange, raisedAfterFirst);
    QVERIFY(w.host.log.isEmpty());
    QVERIFY(w.host.errors.isEmpty());
}

void AnimclipCropEditorTest::controlsLook()
{
    CropWindow w(AnimclipCropEditor());
    OpenVideo(w);
    // Each handle has the resize cursor of its direction and the overlay has the move cursor;
    // every handle is 8 x 9.
    const QList<std::pair<const char*, Qt::CursorShape>> cursors = {
        {"szLeftTop", Qt::SizeFDiagCursor},    {"szRightBottom", Qt::SizeFDiagCursor},
        {"szRightTop", Qt::SizeBDiagCursor},   {"szLeftBottom", Qt::SizeBDiagCursor},
        {"szLeftMiddle", Qt::SizeHorCursor},   {"szRightMiddle", Qt::SizeHorCursor},
        {"szTopMiddle", Qt::SizeVerCursor},    {"szBottomMiddle", Qt::SizeVerCursor},
        {"CropImage", Qt::SizeAllCursor}};
    for (const auto& [name, shape] : cursors) {
        QCOMPARE(w.control(name)->cursor().shape(), shape);
        if (QByteArray(name).startsWith("sz"))
            QCOMPARE(w.control(name)->size(), QSize(8, 9));
    }

    // The surface is grabbed once and then read pixel by pixel.
    const QImage picture = w.surface->grab().toImage();
    // Plain white handle, no bevel.
    const QPoint rt = w.place(CropHandleId::RightMiddle);
    // The near corner (0, 0) and far corner (7, 8) of the 8 x 9 handle are both white.
    QCOMPARE(picture.pixelColor(rt + QPoint(7, 8)), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(rt + QPoint(0, 0)), QColor(Qt::white));
    // The top line: black dots on white, both present along its length.
    QSet<QRgb> lineColours;
    // Row 0 from x 30 to 189 lies on the top line, clear of the top handles at x 10..17 and
    // 206..213.
    for (int x = 30; x < 190; ++x)
        lineColours << picture.pixel(x, 0);
    QCOMPARE(lineColours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
}

QTEST_MAIN(AnimclipCropEditorTest)
#include "tst_animclip_crop.moc"
