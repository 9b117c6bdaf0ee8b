/*
 * Keeps a crop frame on the video surface in step with four crop fields, in both directions. The
 * frame is eight handles, four lines and, in movable variants, a move overlay. Field edits reach
 * the frame through CropFieldChange and EditValuesToArea, which map video pixels to surface
 * corners by the variant's mapping. Handle drags and area moves go the other way, through
 * ArrangeHandles or MoveAreaTo and then RectangleToFields. eventFilter routes mouse presses, moves
 * and releases to the sz, CropImage and MediaPlayer1 handlers, which share the drag state
 * ResizingArea, MovingArea and PressX/PressY. Every program write into a field raises the host's
 * SuppressEditChange flag, so the frame is not redrawn from its own output.
 */
#include "cropeditor/CropEditor.h"

#include "cropeditor/CropHandle.h"
#include "cropeditor/CropLine.h"
#include "cropeditor/MoveOverlay.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <initializer_list>
#include <stdexcept>

namespace cropeditor {

namespace {

// Where the handles stand before a video has been opened.
constexpr QPoint kDesignLeftTop(55, 36);
constexpr QPoint kDesignRightBottom(153, 96);
constexpr int kDesignMiddleLeft = 101;

// A double click counts as a press, so a quick second click still starts a drag instead of being
// lost.
bool IsPress(const QEvent& event)
{
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
}

// Only valid for mouse events; eventFilter lets nothing else through. The position is local to the
// widget that received the event, so handle events arrive in handle coordinates.
QPoint LocalPosition(const QEvent& event)
{
    return static_cast<const QMouseEvent&>(event).position().toPoint();
}

} // namespace

// Every control is a child of the surface, so Qt deletes them with it. Qt stacks later siblings
// above earlier ones, which is why the creation order sets the layering.
CropEditor::CropEditor(const CropEditorVariant& variant, CropEditorHost& host, QWidget& surface,
                       const CropFields& fields, QObject* parent)
    : QObject(parent)
    , variant_(variant)
    , host_(host)
    , surface_(surface)
    , fields_(fields)
{
    // Created bottom to top: the overlay under the lines, the handles above all.
    if (variant_.movable) {
        CropImage_ = new MoveOverlay(&surface_);
        // Without this filter the overlay's presses would never reach CropImageMouseDown.
        CropImage_->installEventFilter(this);
    }
    lnleft_ = new CropLine(QStringLiteral("lnleft"), Qt::Vertical, variant_.lineFill,
                           variant_.lineDots, &surface_);
    lntop_ = new CropLine(QStringLiteral("lntop"), Qt::Horizontal, variant_.lineFill,
                          variant_.lineDots, &surface_);
    lnright_ = new CropLine(QStringLiteral("lnright"), Qt::Vertical, variant_.lineFill,
                            variant_.lineDots, &surface_);
    lnBottom_ = new CropLine(QStringLiteral("lnBottom"), Qt::Horizontal, variant_.lineFill,
                             variant_.lineDots, &surface_);
    // handles_ is indexed by the id's integer value, so each id in kAllHandles must be below
    // kHandleCount.
    for (const CropHandleId id : kAllHandles) {
        auto* handle = new CropHandle(id, variant_.bevelledHandles, &surface_);
        handle->installEventFilter(this);
        handles_[static_cast<int>(id)] = handle;
    }
    // Only movable variants watch the surface, so the MediaPlayer1 handlers never run in the
    // others.
    if (variant_.movable)
        surface_.installEventFilter(this);

    for (CropField* field : fields_.all())
        connect(field, &CropField::changed, this, &CropEditor::CropFieldChange);

    // CompleteFrame places the middle handles by its own rule. The two moves that follow put them
    // back at their design column, giving top-middle (101, 36) and bottom-middle (101, 96).
    ApplyFrame(CompleteFrame(kDesignLeftTop, kDesignRightBottom), true);
    handles_[static_cast<int>(CropHandleId::TopMiddle)]->move(kDesignMiddleLeft, kDesignLeftTop.y());
    handles_[static_cast<int>(CropHandleId::BottomMiddle)]
        ->move(kDesignMiddleLeft, kDesignRightBottom.y());

    const bool visible = !variant_.hiddenUntilShown;
    for (QWidget* control : std::initializer_list<QWidget*>{lnleft_, lntop_, lnright_, lnBottom_})
        control->setVisible(visible);
    for (CropHandle* handle : handles_)
        handle->setVisible(visible);
    if (CropImage_)
        CropImage_->setVisible(visible);
}

// ---------------------------------------------------------------------------
// Fields and rectangle

void CropEditor::EditValuesToArea()
{
    // Any std::exception from the mapping is reported through the host instead of escaping the
    // field's change handler.
    try {
        const PictureGeometry& picture = host_.Picture();
        // DisplayScale reads the picture rectangle the window stored. PanelFit instead computes
        // the fit from the video size and the current surface size.
        const FrameCorners corners =
            variant_.mapping == CropMappingKind::DisplayScale
                ? DisplayScaleValuesToCorners(FieldValues(), picture, variant_.farCornerInset_px)
                : PanelFitValuesToCorners(FieldValues(),
                                          QSize(picture.VideoWidth, picture.VideoHeight),
                                          PanelSize(), variant_.farCornerInset_px);
        ApplyFrame(CompleteFrame(corners.leftTop, corners.rightBottom), true);
    } catch (const std::exception&) {
        host_.ReportError(QStringLiteral("Error painting Selection Area with edited values. ")
                              + VideoSizeText(),
                          QStringLiteral("CLM_ValuesToCropArea"));
    }
}

void CropEditor::FilloutEdits(bool isReset, bool /*isWindowJustOpen*/)
{
    RectangleToFields(isReset);
}

void CropEditor::CropAreaToEdits(bool isReset, bool /*isWindowJustOpen*/)
{
    RectangleToFields(isReset);
}

void CropEditor::RectangleToFields(bool isReset)
{
    if (variant_.mapping == CropMappingKind::DisplayScale)
        DisplayScaleToFields(isReset);
    else
        PanelFitToFields(isReset);
}

// The resulting values are whatever the mapping gives; only the fields' own display rounds them.
void CropEditor::DisplayScaleToFields(bool isReset)
{
    try {
        const PictureGeometry& picture = host_.Picture();
        // Real values, not rounded: the fields show them rounded.
        const CropValues values = DisplayScaleCornersToValues(CurrentCorners(), picture);
        WriteField(fields_.edLeft, values.left);
        WriteField(fields_.edTop, values.top);
        WriteField(fields_.edWidth, values.width);
        WriteField(fields_.edHeight, values.height);
        // On reset the fields end as 0, 0, VideoWidth, VideoHeight, for example 0, 0, 640, 480 for
        // a 640x480 video. EditValuesToArea then redraws the frame from those values so frame and
        // fields agree.
        if (isReset) {
            WriteField(fields_.edLeft, 0);
            WriteField(fields_.edTop, 0);
            WriteField(fields_.edWidth, picture.VideoWidth);
            WriteField(fields_.edHeight, picture.VideoHeight);
            EditValuesToArea();
        }
    } catch (const std::exception&) {
        ReportRectangleToFieldsFailure();
    }
}

void CropEditor::PanelFitToFields(bool isReset)
{
    try {
        // The video is measured by the picture the player shows now.
        const std::optional<QSize> frame = host_.CurrentFrameSize();
        // With no current frame, or an empty one, the fields are left as they are and no error is
        // reported.
        if (!frame || frame->width() <= 0 || frame->height() <= 0)
            return;
        const std::optional<CropValues> values =
            PanelFitCornersToValues(CurrentCorners(), *frame, PanelSize());
        // When the mapping yields nothing, the fields keep their old values.
        if (!values)
            return;
        WriteField(fields_.edLeft, values->left);
        WriteField(fields_.edTop, values->top);
        WriteField(fields_.edWidth, values->width);
        WriteField(fields_.edHeight, values->height);
        if (isReset) {
            WriteField(fields_.edLeft, 0);
            WriteField(fields_.edTop, 0);
            WriteField(fields_.edWidth, frame->width());
            WriteField(fields_.edHeight, frame->height());
            // The picture adjustments are reset before the frame is redrawn from the whole-video
            // values.
            host_.ResetPictureAdjustments();
            EditValuesToArea();
        }
    } catch (const std::exception&) {
        ReportRectangleToFieldsFailure();
    }
}

void CropEditor::ReportRectangleToFieldsFailure()
{
    host_.ReportError(QStringLiteral("Error painting Selection Area. ") + VideoSizeText(),
                      QStringLiteral("CLM_PaintCropArea"));
}

// Every program write into a field must go through here. Otherwise CropFieldChange would treat the
// write as a user edit and redraw the frame from the field.
void CropEditor::WriteField(CropField* field, double value)
{
    // The write raises the field's change event at once, which consumes the flag.
    host_.SuppressEditChange() = true;
    field->setValue(value);
}

// The size check comes before any state changes, so a failed open leaves the picture, fields and
// frame untouched.
void CropEditor::VideoOpened(int frameWidth, int frameHeight)
{
    if (frameWidth <= 0 || frameHeight <= 0)
        throw std::domain_error("opened video has no picture size");
    const QSize video(frameWidth, frameHeight);
    PictureGeometry& picture = host_.Picture();
    picture.VideoWidth = frameWidth;
    picture.VideoHeight = frameHeight;

    // Ranges are set before the values are written, so the written width and height fit them. For
    // 1280x720, left and width get 0..1280, and top and height get 0..720.
    if (variant_.rangedFields) {
        fields_.edTop->setRange(0, frameHeight);
        fields_.edHeight->setRange(0, frameHeight);
        fields_.edLeft->setRange(0, frameWidth);
        fields_.edWidth->setRange(0, frameWidth);
    }
    WriteField(fields_.edLeft, 0);
    WriteField(fields_.edTop, 0);
    WriteField(fields_.edWidth, frameWidth);
    WriteField(fields_.edHeight, frameHeight);
    EditValuesToArea();

    // The picture rectangle is stored last. The PanelFit mapping in EditValuesToArea works from
    // VideoWidth, VideoHeight and the panel size, while the handle clamp in ArrangeHandles reads
    // this rectangle.
    const PictureEdges edges = FitPictureInPanel(video, PanelSize());
    picture.DisplayLeft = edges.left;
    picture.DisplayTop = edges.top;
    picture.DisplayRight = edges.right;
    picture.DisplayBottom = edges.bottom;
}

// A raised flag means the change came from WriteField, so it is consumed without redrawing. In
// animclip the flag is never cleared while no video is open, so every field change in that time is
// ignored.
void CropEditor::CropFieldChange()
{
    bool& suppress = host_.SuppressEditChange();
    if (suppress) {
        // animclip keeps the flag while no video is open.
        if (!variant_.suppressionOutlivesNoVideo || host_.VideoIsOpen())
            suppress = false;
        return;
    }
    Log(variant_.valueChangedLine);
    EditValuesToArea();
}

// ---------------------------------------------------------------------------
// Frame

void CropEditor::setcropareavisible(bool isvisible)
{
    // The overlay is included, so a hidden frame also cannot be grabbed through
    // MediaPlayer1MouseDown.
    for (CropHandle* handle : handles_)
        handle->setVisible(isvisible);
    for (QWidget* line : std::initializer_list<QWidget*>{lnleft_, lntop_, lnright_, lnBottom_})
        line->setVisible(isvisible);
    if (CropImage_)
        CropImage_->setVisible(isvisible);
    // Draw the change before the caller goes on (Start, for one, then
    // blocks for a while); user input waits for the caller's handler to end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CropEditor::ArrangeHandles(CropHandleId handle)
{
    // The moved handle has already been placed by its caller, so its widget position is the
    // proposed place.
    const HandlePlaces places = CurrentPlaces();
    QPoint place = places[handle];
    if (variant_.clampToPicture)
        place = ClampToPicture(handle, place, places, PictureRectangle());
    // The new corners come from the moved handle and the old left-top and right-bottom corners.
    const FrameCorners corners = CornersAfterMove(
        handle, place, {places[CropHandleId::LeftTop], places[CropHandleId::RightBottom]});
    ApplyFrame(CompleteFrame(corners.leftTop, corners.rightBottom), true);
    // Passing false keeps the user's frame; only a reset replaces the fields with the whole video.
    RectangleToFields(false);
    // A player drawing straight into the surface leaves traces of the old
    // frame behind until the surface is repainted.
    surface_.update();
}

// withOverlay is false while the area is being moved, because the overlay was already placed under
// the mouse.
void CropEditor::ApplyFrame(const CropFrameLayout& frame, bool withOverlay)
{
    for (const CropHandleId id : kAllHandles)
        handles_[static_cast<int>(id)]->move(frame.handles[id]);
    lnleft_->setGeometry(frame.lnleft);
    lntop_->setGeometry(frame.lntop);
    lnright_->setGeometry(frame.lnright);
    lnBottom_->setGeometry(frame.lnBottom);
    if (withOverlay && CropImage_)
        CropImage_->setGeometry(frame.cropImage);
}

// ---------------------------------------------------------------------------
// Resizing with a handle

void CropEditor::szMouseDown(CropHandleId /*handle*/, int X, int Y)
{
    // While the area is being moved, handle presses are ignored, so only one drag runs at a time.
    if (MovingArea)
        return;
    Log(variant_.resizingLine);
    if (variant_.playerDuringDrag == DragPlayerRule::RefuseWhileStopped && host_.PlayerStopped())
        return;
    if (variant_.refuseResizeWithoutVideo
        && (host_.Picture().VideoWidth <= 0 || host_.Picture().VideoHeight <= 0))
        return;
    // The press point is in handle coordinates. The handle follows the mouse, so each move event
    // measures its offset from this same point. Pressing at (3, 3) and moving 5 pixels right gives
    // an event at (8, 3); the handle moves 5 right and the next event lands near (3, 3) again.
    PressX = X;
    PressY = Y;
    ResizingArea = true;
    if (variant_.playerDuringDrag == DragPlayerRule::PauseWhileHeld)
        host_.PausePlayer();
}

void CropEditor::szMouseUp()
{
    // The flag is cleared first, and the player is resumed only if a resize was actually under
    // way.
    const bool wasResizing = ResizingArea;
    ResizingArea = false;
    if (wasResizing)
        ReleaseDrag();
}

void CropEditor::szLeftTopMouseMove(int X, int Y) { MoveHandle(CropHandleId::LeftTop, X, Y); }
void CropEditor::szTopMiddleMouseMove(int X, int Y) { MoveHandle(CropHandleId::TopMiddle, X, Y); }
void CropEditor::szRightTopMouseMove(int X, int Y) { MoveHandle(CropHandleId::RightTop, X, Y); }
void CropEditor::szRightMiddleMouseMove(int X, int Y) { MoveHandle(CropHandleId::RightMiddle, X, Y); }
void CropEditor::szRightBottomMouseMove(int X, int Y) { MoveHandle(CropHandleId::RightBottom, X, Y); }
void CropEditor::szBottomMiddleMouseMove(int X, int Y) { MoveHandle(CropHandleId::BottomMiddle, X, Y); }
void CropEditor::szLeftBottomMouseMove(int X, int Y) { MoveHandle(CropHandleId::LeftBottom, X, Y); }
void CropEditor::szLeftMiddleMouseMove(int X, int Y) { MoveHandle(CropHandleId::LeftMiddle, X, Y); }

// The fallback return only covers ids outside the enum.
CropEditor::MoveHandler CropEditor::MoveHandlerOf(CropHandleId id)
{
    switch (id) {
    case CropHandleId::LeftTop: return &CropEditor::szLeftTopMouseMove;
    case CropHandleId::TopMiddle: return &CropEditor::szTopMiddleMouseMove;
    case CropHandleId::RightTop: return &CropEditor::szRightTopMouseMove;
    case CropHandleId::RightMiddle: return &CropEditor::szRightMiddleMouseMove;
    case CropHandleId::RightBottom: return &CropEditor::szRightBottomMouseMove;
    case CropHandleId::BottomMiddle: return &CropEditor::szBottomMiddleMouseMove;
    case CropHandleId::LeftBottom: return &CropEditor::szLeftBottomMouseMove;
    case CropHandleId::LeftMiddle: return &CropEditor::szLeftMiddleMouseMove;
    }
    return &CropEditor::szLeftTopMouseMove;
}

// Moves arriving without a press that started resizing are ignored.
void CropEditor::MoveHandle(CropHandleId handle, int X, int Y)
{
    if (!ResizingArea)
        return;
    const HandlePlaces places = CurrentPlaces();
    QPoint proposed = places[handle];
    // An axis the handle does not move on keeps its old coordinate.
    if (MovesHorizontally(handle))
        proposed.setX(proposed.x() + X - PressX);
    if (MovesVertically(handle))
        proposed.setY(proposed.y() + Y - PressY);
    // A dropped move leaves the handle and the whole frame where they were.
    if (MoveDropped(handle, proposed, places))
        return;
    // The handle is moved first because ArrangeHandles reads the places back from the widgets.
    handles_[static_cast<int>(handle)]->move(proposed);
    ArrangeHandles(handle);
}

// ---------------------------------------------------------------------------
// Moving the area

void CropEditor::CropImageMouseDown(int X, int Y)
{
    if (!CropImage_)
        return;
    Log(variant_.movingLine);
    PressX = X;
    PressY = Y;
    MovingArea = true;
    host_.PausePlayer();
}

void CropEditor::CropImageMouseMove(int X, int Y)
{
    if (!MovingArea || !CropImage_)
        return;
    // The overlay moves with the cursor, so the offset from the press point is the step since the
    // last event.
    MoveAreaTo(CropImage_->pos() + QPoint(X - PressX, Y - PressY));
}

void CropEditor::CropImageMouseUp()
{
    const bool wasMoving = MovingArea;
    MovingArea = false;
    if (wasMoving)
        ReleaseDrag();
}

// Surface coordinates do not move with the frame, so unlike the overlay drag, the area's start
// corner is stored here.
void CropEditor::MediaPlayer1MouseDown(int X, int Y)
{
    // A hidden frame (no video yet, or a recording under way) cannot be grabbed.
    if (ResizingArea || !CropImage_ || CropImage_->isHidden())
        return;
    const QRect area = CropImage_->geometry();
    // The test is strict, so border pixels do not count. For left 50 and width 100, X from 51 to
    // 149 is inside, while 50 and 150 are not.
    const bool inside = area.left() < X && X < area.left() + area.width() && area.top() < Y
                        && Y < area.top() + area.height();
    if (!inside)
        return;
    Log(variant_.movingLine);
    PressX = X;
    PressY = Y;
    AreaStartLeft = area.left();
    AreaStartTop = area.top();
    MovingArea = true;
    host_.PausePlayer();
}

void CropEditor::MediaPlayer1MouseMove(int X, int Y)
{
    if (!MovingArea || !CropImage_)
        return;
    // The offset is measured from the press as a whole. With the start left at 50, a press at X 80
    // and the mouse now at 95, the new left is 65.
    MoveAreaTo(QPoint(AreaStartLeft - (PressX - X), AreaStartTop - (PressY - Y)));
}

void CropEditor::MediaPlayer1MouseUp()
{
    CropImageMouseUp();
}

// Handle places lie kHandlePointOffset_px up and left of the points the overlay's edges mark. The
// corners are rebuilt from the overlay by subtracting that offset on each side.
void CropEditor::MoveAreaTo(QPoint overlayPlace)
{
    // No clamp: the area may leave the picture partly or wholly.
    CropImage_->move(overlayPlace);
    const QRect area = CropImage_->geometry();
    const int offset = kHandlePointOffset_px;
    const QPoint lt(area.left() - offset, area.top() - offset);
    const QPoint rb(area.left() + area.width() - offset, area.top() + area.height() - offset);
    ApplyFrame(CompleteFrame(lt, rb), false);
    RectangleToFields(false);
}

// Only a commanded state of 1 (playing) resumes playback, so a video that was paused before the
// drag stays paused.
void CropEditor::ReleaseDrag()
{
    // The drag paused a playing video; it plays on once the mouse lets go.
    if (variant_.playerDuringDrag == DragPlayerRule::PauseWhileHeld && host_.PlayState() == 1)
        host_.Play();
}

// ---------------------------------------------------------------------------
// Mouse events of the handles, the overlay and the surface

bool CropEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Events other than mouse press, move and release pass through untouched.
    const QEvent::Type type = event->type();
    if (!IsPress(*event) && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    for (CropHandle* handle : handles_) {
        if (watched == handle)
            return FilterHandleEvent(*handle, *event);
    }
    if (CropImage_ && watched == CropImage_)
        return FilterOverlayEvent(*event);
    if (watched == &surface_)
        return FilterSurfaceEvent(*event);
    return false;
}

bool CropEditor::FilterHandleEvent(CropHandle& handle, QEvent& event)
{
    const QPoint at = LocalPosition(event);
    if (IsPress(event))
        szMouseDown(handle.id(), at.x(), at.y());
    else if (event.type() == QEvent::MouseMove)
        (this->*MoveHandlerOf(handle.id()))(at.x(), at.y());
    else
        szMouseUp();
    // Handle events are consumed here, so the handle widget does not process them itself.
    return true;
}

bool CropEditor::FilterOverlayEvent(QEvent& event)
{
    const QPoint at = LocalPosition(event);
    if (IsPress(event))
        CropImageMouseDown(at.x(), at.y());
    else if (event.type() == QEvent::MouseMove)
        CropImageMouseMove(at.x(), at.y());
    else
        CropImageMouseUp();
    // Overlay events are likewise consumed after the move handlers run.
    return true;
}

bool CropEditor::FilterSurfaceEvent(QEvent& event)
{
    const QPoint at = LocalPosition(event);
    if (IsPress(event))
        MediaPlayer1MouseDown(at.x(), at.y());
    else if (event.type() == QEvent::MouseMove)
        MediaPlayer1MouseMove(at.x(), at.y());
    else
        MediaPlayer1MouseUp();
    // The player keeps its own use of its mouse events.
    return false;
}

// ---------------------------------------------------------------------------
// Reading the current state

QWidget* CropEditor::handle(CropHandleId id) const
{
    return handles_[static_cast<int>(id)];
}

HandlePlaces CropEditor::CurrentPlaces() const
{
    HandlePlaces places;
    for (const CropHandleId id : kAllHandles)
        places[id] = handles_[static_cast<int>(id)]->pos();
    return places;
}

FrameCorners CropEditor::CurrentCorners() const
{
    // The fields are derived from the left-top and right-bottom handles only; the other six only
    // follow them.
    return {handle(CropHandleId::LeftTop)->pos(), handle(CropHandleId::RightBottom)->pos()};
}

CropValues CropEditor::FieldValues() const
{
    return {fields_.edLeft->value(), fields_.edTop->value(), fields_.edWidth->value(),
            fields_.edHeight->value()};
}

QSize CropEditor::PanelSize() const
{
    return surface_.size();
}

PictureEdges CropEditor::PictureRectangle() const
{
    const PictureGeometry& picture = host_.Picture();
    return {picture.DisplayLeft, picture.DisplayTop, picture.DisplayRight, picture.DisplayBottom};
}

QString CropEditor::VideoSizeText() const
{
    const PictureGeometry& picture = host_.Picture();
    return QStringLiteral("BitmapWidth=%1; BitmapHeight=%2")
        .arg(picture.VideoWidth)
        .arg(picture.VideoHeight);
}

void CropEditor::Log(const QString& line)
{
    // Empty log lines from the variant are skipped here, so variants turn logging off by leaving a
    // line empty.
    if (!line.isEmpty())
        host_.LogEvent(line);
}

} // namespace cropeditor
