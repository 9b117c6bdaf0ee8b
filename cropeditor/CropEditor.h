#pragma once

#include "cropeditor/CropEditorHost.h"
#include "cropeditor/CropEditorVariant.h"
#include "cropeditor/CropFields.h"
#include "cropeditor/CropFrameLayout.h"
#include "cropeditor/CropHandleId.h"
#include "cropeditor/CropHandleRules.h"
#include "cropeditor/CropMapping.h"

#include <QObject>

#include <array>

class QWidget;

namespace cropeditor {

class CropHandle;
class CropLine;
class MoveOverlay;

// The crop rectangle drawn over the video: eight handles, four dotted lines
// and, where the frame can be moved, the move overlay CropImage, all children
// of the video surface; kept in step with the four crop fields.
//
// The frame lives in surface pixels, the fields in video pixels; the editor
// maps between them through the picture rectangle. Everything runs on the
// UI thread; every handler reports its own failures through the host and
// lets no exception escape.
class CropEditor : public QObject {
    Q_OBJECT

public:
    // `surface` is the widget the video is drawn into (animclip's player,
    // reclip's VideoViewPanel); the editor creates its controls on it and,
    // where the frame can be moved, listens to its mouse events. The fields
    // and the host outlive the editor.
    CropEditor(const CropEditorVariant& variant, CropEditorHost& host, QWidget& surface,
               const CropFields& fields, QObject* parent = nullptr);

    // Fields to rectangle.
    void EditValuesToArea();
    // Rectangle to fields; with isReset the fields become the whole video
    // first. isWindowJustOpen has no effect. animclip's window calls it
    // FilloutEdits, reclip's CropAreaToEdits; both run this editor's variant.
    void FilloutEdits(bool isReset, bool isWindowJustOpen);
    void CropAreaToEdits(bool isReset, bool isWindowJustOpen);
    // Shows or hides the whole frame and lets pending paint events run so the
    // change is on screen before the caller goes on.
    void setcropareavisible(bool isvisible);
    // After `handle` has moved: clamp it (where the variant clamps), bring its
    // partners along, complete the frame and refill the fields.
    void ArrangeHandles(CropHandleId handle);
    // reclip, when the player reports an opened file of frameWidth x
    // frameHeight: video size, field ranges and values, the frame, and the
    // picture rectangle. Throws std::domain_error, before changing anything,
    // for a picture without size; the window reports it.
    void VideoOpened(int frameWidth, int frameHeight);

    // Change handler shared by the four fields.
    void CropFieldChange();

    // Handle press and release, shared by all eight handles.
    void szMouseDown(CropHandleId handle, int X, int Y);
    void szMouseUp();
    // Each handle's own move handler; X, Y in the handle's coordinates.
    void szLeftTopMouseMove(int X, int Y);
    void szTopMiddleMouseMove(int X, int Y);
    void szRightTopMouseMove(int X, int Y);
    void szRightMiddleMouseMove(int X, int Y);
    void szRightBottomMouseMove(int X, int Y);
    void szBottomMiddleMouseMove(int X, int Y);
    void szLeftBottomMouseMove(int X, int Y);
    void szLeftMiddleMouseMove(int X, int Y);

    // animclip: dragging the overlay moves the frame.
    void CropImageMouseDown(int X, int Y);
    void CropImageMouseMove(int X, int Y);
    void CropImageMouseUp();
    // animclip: the player's own mouse events, in its coordinates; a press
    // strictly inside the frame moves it too.
    void MediaPlayer1MouseDown(int X, int Y);
    void MediaPlayer1MouseMove(int X, int Y);
    void MediaPlayer1MouseUp();

    QWidget* handle(CropHandleId id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using MoveHandler = void (CropEditor::*)(int, int);
    static MoveHandler MoveHandlerOf(CropHandleId id);

    bool FilterHandleEvent(CropHandle& handle, QEvent& event);
    bool FilterOverlayEvent(QEvent& event);
    bool FilterSurfaceEvent(QEvent& event);

    void MoveHandle(CropHandleId handle, int X, int Y);
    void MoveAreaTo(QPoint overlayPlace);
    void ReleaseDrag();
    void RectangleToFields(bool isReset);
    void DisplayScaleToFields(bool isReset);
    void PanelFitToFields(bool isReset);
    void ApplyFrame(const CropFrameLayout& frame, bool withOverlay);
    void WriteField(CropField* field, double value);
    void ReportRectangleToFieldsFailure();
    void Log(const QString& line);

    HandlePlaces CurrentPlaces() const;
    FrameCorners CurrentCorners() const;
    CropValues FieldValues() const;
    QSize PanelSize() const;
    PictureEdges PictureRectangle() const;
    QString VideoSizeText() const;

    const CropEditorVariant& variant_;
    CropEditorHost& host_;
    QWidget& surface_;
    const CropFields fields_;
    std::array<CropHandle*, kHandleCount> handles_{};
    CropLine* lnleft_ = nullptr;
    CropLine* lntop_ = nullptr;
    CropLine* lnright_ = nullptr;
    CropLine* lnBottom_ = nullptr;
    MoveOverlay* CropImage_ = nullptr; // only where the frame can be moved

    // Drag state.
    bool ResizingArea = false;
    bool MovingArea = false;
    int PressX = 0;
    int PressY = 0;
    int AreaStartLeft = 0;
    int AreaStartTop = 0;
};

} // namespace cropeditor
