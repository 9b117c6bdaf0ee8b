#pragma once

// A window standing in for either main window: a 421 x 295 video surface
// (the size of both programs' video panel), the four crop fields in a form
// beside it, and a host that records what the editor asks of the window.

#include "cropeditor/CropEditor.h"
#include "cropeditor/CropEditorHost.h"
#include "cropeditor/CropFields.h"

#include <QFormLayout>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

namespace croptest {

using namespace cropeditor;

struct ReportedError {
    QString message;
    QString code;
};

class TestHost : public CropEditorHost {
public:
    QStringList log;
    QList<ReportedError> errors;
    bool suppressEditChange = false;
    PictureGeometry picture;
    bool videoOpen = false;
    // animclip's player
    int playState = 0;
    int pauseCalls = 0;
    int playCalls = 0;
    // reclip's player
    bool stopped = false;
    std::optional<QSize> currentFrame;
    int adjustmentResets = 0;

    void LogEvent(const QString& message) override { log << message; }
    void ReportError(const QString& message, const QString& code) override
    {
        errors << ReportedError{message, code};
    }
    bool& SuppressEditChange() override { return suppressEditChange; }
    PictureGeometry& Picture() override { return picture; }
    bool VideoIsOpen() const override { return videoOpen; }
    int PlayState() const override { return playState; }
    void PausePlayer() override { ++pauseCalls; }
    void Play() override { ++playCalls; }
    bool PlayerStopped() const override { return stopped; }
    std::optional<QSize> CurrentFrameSize() const override { return currentFrame; }
    void ResetPictureAdjustments() override { ++adjustmentResets; }
};

// The video surface accepts its mouse events the way a player control does.
class VideoSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

inline constexpr QSize kPanelSize(421, 295);

class CropWindow {
public:
    explicit CropWindow(const CropEditorVariant& variant)
    {
        surface = new VideoSurface(&window);
        surface->setGeometry(QRect(QPoint(0, 0), kPanelSize));
        auto* settings = new QWidget(&window);
        settings->setGeometry(440, 0, 200, 160);
        auto* form = new QFormLayout(settings);
        fields = AddCropFieldRows(*form);
        window.resize(660, 320);
        editor = std::make_unique<CropEditor>(variant, host, *surface, fields);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QWidget* control(const char* name) const { return surface->findChild<QWidget*>(name); }
    QPoint place(CropHandleId id) const { return editor->handle(id)->pos(); }
    QPoint leftTop() const { return place(CropHandleId::LeftTop); }
    QPoint rightBottom() const { return place(CropHandleId::RightBottom); }

    // Presses `target` at a point of the surface, moves the mouse to another
    // and releases it there. The target keeps the mouse for the whole drag and
    // receives positions in its own, current coordinates, as a control that
    // grabbed the mouse does.
    void drag(QWidget* target, QPoint fromOnSurface, QPoint toOnSurface) const
    {
        QTest::mousePress(target, Qt::LeftButton, {}, local(target, fromOnSurface));
        QTest::mouseMove(target, local(target, toOnSurface));
        QTest::mouseRelease(target, Qt::LeftButton, {}, local(target, toOnSurface));
    }

    // Drags a handle from its point by `delta`.
    void dragHandle(CropHandleId id, QPoint delta) const
    {
        const QPoint point = place(id) + QPoint(4, 4);
        drag(editor->handle(id), point, point + delta);
    }

    // Replaces a field's text as a user would, keystroke by keystroke.
    static void type(CropField* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QWidget window;
    VideoSurface* surface = nullptr;
    CropFields fields;
    TestHost host;
    std::unique_ptr<CropEditor> editor;

private:
    QPoint local(QWidget* target, QPoint onSurface) const
    {
        return onSurface - target->mapTo(surface, QPoint(0, 0));
    }
};

} // namespace croptest
