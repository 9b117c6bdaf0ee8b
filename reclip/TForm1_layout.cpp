// The controls of the main window, their captions, hints and places, the
// program's menus, and which handler each control runs.
#include "reclip/TForm1.h"

#include "media/ffplayer/TFFPlayer.h"
#include "shell/NamedControls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace reclip {
namespace {

using shell::MakeAction;
using shell::MakeButton;

// The video panel inside PanelB_ and the getting-started picture both take this rectangle, so the
// picture covers exactly the place where the video will show. The area ends at y 343 (48 + 295),
// above the track bar.
constexpr QRect kVideoArea(8, 48, 421, 295);
// The line between the trim handles sits one pixel under this bar. QRect::bottom() is top + height
// - 1 = 357 + 20 - 1 = 376, so that line is drawn at y 377.
constexpr QRect kTrackBarPlace(3, 357, 433, 20);
// The status label runs on to the right column, so that a position text
// ("Playing 00:00:02 / 00:00:08") reads whole.
constexpr QRect kStatusPlace(296, 389, 137, 21);
// The arrow polygon in MakeTrimHandle is drawn for this size. Its tip is at x 10, the middle of
// 20, and its base is on the last pixel row of 11.
constexpr QSize kTrimHandleSize(20, 11);
// The settings tabs and the Start/Stop buttons share this column. It runs from x 437 to 633.
constexpr int kRightColumnLeft = 437;
constexpr int kRightColumnWidth = 196;
// The line between the trim handles: red 60, green 138, blue 191.
constexpr QColor kTrimmedLineColour(60, 138, 191);

// A button of the row under the video: a symbol, its meaning in the hint.
QPushButton* MakeSymbolButton(QWidget* parent, const char* name, const QString& symbol, const QString& hint,
                              int left)
{
    // Every symbol button sits at y 390, the same height as the convert buttons, and is 38 pixels
    // wide. Lefts of 8, 48 and 88 leave 2 pixels between Play, Pause and Stop. The jump to 134
    // sets the trim buttons apart as their own row.
    QPushButton* button = MakeButton(parent, name, symbol, hint);
    button->setGeometry(left, 390, 38, 26);
    return button;
}

// A time field: 8 characters, "00:00:00" at start, centred. The first digit
// of the hours may be left blank, every other place takes a digit.
QLineEdit* MakeTimeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // In a Qt input mask, '0' lets a digit be left out and '9' requires one. The part after ';'
    // makes a blank show as a space rather than the default placeholder character.
    edit->setInputMask(QStringLiteral("09:99:99; "));
    edit->setMaxLength(8);
    // The text must fit the mask, so this start value has every place filled.
    edit->setText(QStringLiteral("00:00:00"));
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

// An integer spin edit of step 1 and value 0 without bounds of its own.
QSpinBox* MakeAdjustmentEdit(QWidget* parent, const char* name)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    // A QSpinBox of its own would clamp to 0..99. With the whole int range, a typed value reaches
    // FBrightness_, FContrast_ or FSaturation_ as it is.
    edit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    edit->setSingleStep(1);
    // A new QSpinBox already holds 0, so this call emits no valueChanged and leaves
    // SuppressEditChange_ untouched.
    edit->setValue(0);
    return edit;
}

// A list whose drop-down is as wide as its longest item, also where that is
// wider than the box: profile titles are longer than the box and would be cut.
class WholeItemsList final : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The minimum width must be set before QComboBox::showPopup sizes the drop-down. That is why
    // the base call comes last.
    void showPopup() override
    {
        QAbstractItemView* view = this->view();
        const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        // Width is the widest item in column 0, plus the frame on both sides, plus room for a
        // vertical scroll bar so that the bar does not cover the item ends. Being a minimum, it
        // never makes the drop-down narrower than Qt would.
        view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth() + scrollBar);
        QComboBox::showPopup();
    }
};

QComboBox* MakeSettingList(QWidget* parent, const char* name, const QString& designText)
{
    auto* list = new WholeItemsList(parent);
    list->setObjectName(QLatin1String(name));
    // The design text shows until a profile fills the list; it is no item.
    list->setPlaceholderText(designText);
    // The placeholder shows only while no item is current. The list starts empty, so it keeps
    // index -1.
    list->setCurrentIndex(-1);
    return list;
}

// A trim handle: a small upward arrow on a transparent ground.
QLabel* MakeTrimHandle(QWidget* parent, const char* name, const QString& hint)
{
    QPixmap picture(kTrimHandleSize);
    // A new QPixmap holds undefined pixels. Filling it transparent first leaves only the arrow
    // visible.
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the pixmap before
        // setPixmap copies it at 601.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(40, 90, 130));
        painter.setBrush(kTrimmedLineColour);
        // The half-pixel coordinates put the one-pixel antialiased outline on whole pixels inside
        // the 20 by 11 picture, so no edge is cut off.
        const QPointF arrow[] = {{10.0, 0.5}, {19.5, 10.5}, {0.5, 10.5}};
        painter.drawPolygon(arrow, 3);
    }
    auto* handle = new QLabel(parent);
    handle->setObjectName(QLatin1String(name));
    handle->setToolTip(hint);
    handle->setPixmap(picture);
    // The fixed size matches the pixmap, so the label has no margin around the arrow.
    handle->setFixedSize(kTrimHandleSize);
    handle->setAttribute(Qt::WA_TranslucentBackground);
    // Dragging a handle is handled through the event filter installed on it in ConnectHandlers.
    // The cursor only shows that the handle moves sideways.
    handle->setCursor(Qt::SizeHorCursor);
    return handle;
}

} // namespace

void TForm1::BuildControls()
{
    QWidget* client = ClientArea();

    // The three file buttons use the same top row at y 8. Their lefts, 8, 124 and 230, leave 6
    // pixels between them.
    OpenButton_ = MakeButton(client, "OpenButton", QStringLiteral("Open Video"));
    OpenButton_->setGeometry(8, 8, 110, 32);
    SaveButton_ = MakeButton(client, "SaveButton", QStringLiteral("Save As..."));
    SaveButton_->setGeometry(124, 8, 100, 32);
    PreviewButton_ = MakeButton(client, "PreviewButton", QStringLiteral("Preview"));
    PreviewButton_->setGeometry(230, 8, 100, 32);

    // BuildPlayerArea creates FFPlayer_. It must run before ConnectHandlers and before the first
    // FFVCL() call, because both connect to that player's signals.
    BuildPlayerArea();
    BuildTrimTimeline();
    BuildPlaybackButtons();
    BuildSettingsPages();
    BuildConvertButtons();

    // The label is created before SetStatus gives it its first text, and ShowJobProgress later
    // writes the same label.
    LabelStatus_ = new QLabel(client);
    LabelStatus_->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus_->setGeometry(kStatusPlace);
    LabelStatus_->setAlignment(Qt::AlignCenter);
    LabelStatus_->setFrameShape(QFrame::Box);
    SetStatus(QStringLiteral("Status: Awaiting File"), Qt::black);
}

void TForm1::BuildPlayerArea()
{
    QWidget* client = ClientArea();
    PanelB_ = new QFrame(client);
    PanelB_->setObjectName(QStringLiteral("PanelB"));
    PanelB_->setGeometry(kVideoArea);

    // The panel fills PanelB_ from its own origin. It uses kVideoArea's size only, because its
    // position is relative to PanelB_.
    VideoViewPanel_ = new QWidget(PanelB_);
    VideoViewPanel_->setObjectName(QStringLiteral("VideoViewPanel"));
    VideoViewPanel_->setGeometry(QRect(QPoint(0, 0), kVideoArea.size()));
    VideoViewPanel_->setAutoFillBackground(true);
    QPalette black = VideoViewPanel_->palette();
    black.setColor(QPalette::Window, Qt::black);
    VideoViewPanel_->setPalette(black);
    // The style sheet names the panel by object name, so PanelB_ and other widgets keep their own
    // background.
    VideoViewPanel_->setStyleSheet(QStringLiteral("#VideoViewPanel { background: black; }"));
    // With a custom policy, a right click emits customContextMenuRequested. ConnectHandlers turns
    // that into the snapshot menu.
    VideoViewPanel_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click on the picture takes the keyboard from the fields, for the
    // playback keys.
    VideoViewPanel_->setFocusPolicy(Qt::ClickFocus);

    // The player is a child of the window, which owns it and deletes it with itself.
    FFPlayer_ = new media::TFFPlayer(this);
    FFPlayer_->setObjectName(QStringLiteral("FFPlayer"));

    // The getting-started picture lies over the video area until a video opens.
    GettingStartedPanel()->setGeometry(kVideoArea);
    GettingStartedPanel()->raise();
}

void TForm1::BuildTrimTimeline()
{
    QWidget* client = ClientArea();
    VideoTrackBar_ = new QSlider(Qt::Horizontal, client);
    VideoTrackBar_->setObjectName(QStringLiteral("VideoTrackBar"));
    VideoTrackBar_->setGeometry(kTrackBarPlace);
    // The bar's positions always run 0 to 100, whatever the video's length.
    VideoTrackBar_->setRange(0, 100);
    VideoTrackBar_->setValue(0);
    // A click beside the button does not move it, and the keys belong to the
    // window's shortcuts.
    VideoTrackBar_->setPageStep(0);
    VideoTrackBar_->setFocusPolicy(Qt::NoFocus);

    imgTrimLeft_ = MakeTrimHandle(client, "imgTrimLeft", QStringLiteral("Start of the trimmed part"));
    imgTrimRight_ = MakeTrimHandle(client, "imgTrimRight", QStringLiteral("End of the trimmed part"));

    TrimmedTimeLine_ = new QFrame(client);
    // The object name is the selector in the style sheet below, so only this frame takes the
    // colour.
    TrimmedTimeLine_->setObjectName(QStringLiteral("TrimmedTimeLine"));
    TrimmedTimeLine_->setFrameShape(QFrame::NoFrame);
    TrimmedTimeLine_->setStyleSheet(
        QStringLiteral("#TrimmedTimeLine { background: %1; border: none; }").arg(kTrimmedLineColour.name()));
    // The line starts with zero width at x 0, so nothing shows until it is placed between the
    // handles.
    TrimmedTimeLine_->setGeometry(0, kTrackBarPlace.bottom() + 1, 0, 1);
    // The one-pixel line lets clicks through to whatever lies under it.
    TrimmedTimeLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing of the window may cover a handle.
    imgTrimLeft_->raise();
    // Raising both handles here matters because the line was created after them. Later siblings
    // otherwise stack over earlier ones.
    imgTrimRight_->raise();
}

void TForm1::BuildPlaybackButtons()
{
    QWidget* client = ClientArea();
    // The symbol is the caption and the word is only the hint. The "[▶]" button spells its text
    // from the Play symbol between the trim brackets.
    PlayButton_ = MakeSymbolButton(client, "PlayButton", QStringLiteral("\u25B6"), QStringLiteral("Play"), 8);
    PauseButton_ = MakeSymbolButton(client, "PauseButton", QStringLiteral("\u2016"), QStringLiteral("Pause"), 48);
    StopButton_ = MakeSymbolButton(client, "StopButton", QStringLiteral("\u25A0"), QStringLiteral("Stop"), 88);
    trimleftbutton_ =
        MakeSymbolButton(client, "trimleftbutton", QStringLiteral("["), QStringLiteral("Set start"), 134);
    trimrightbutton_ =
        MakeSymbolButton(client, "trimrightbutton", QStringLiteral("]"), QStringLiteral("Set end"), 174);
    playtrimmedbutton_ = MakeSymbolButton(client, "playtrimmedbutton", QStringLiteral("[\u25B6]"),
                                          QStringLiteral("Play trimmed part"), 214);
    resetbutton_ = MakeSymbolButton(client, "resetbutton", QStringLiteral("\u21BA"), QStringLiteral("Reset"), 254);
    // Play, Pause and Play trimmed part form one group: the last pressed stays down.
    for (QPushButton* grouped : {PlayButton_, PauseButton_, playtrimmedbutton_}) {
        // Stop is not in the group, so pressing Stop leaves the last of the three checked. In an
        // auto-exclusive group, clicking the checked button does not uncheck it.
        grouped->setCheckable(true);
        grouped->setAutoExclusive(true);
    }
}

void TForm1::BuildSettingsPages()
{
    ConvModePage_ = new QTabWidget(ClientArea());
    ConvModePage_->setObjectName(QStringLiteral("ConvModePage"));
    // The tabs span y 4 to 372, which leaves the row at y 390 free for the convert buttons.
    ConvModePage_->setGeometry(kRightColumnLeft, 4, kRightColumnWidth, 368);
    ConvModePage_->addTab(BuildEncoderPage(), QStringLiteral("Encoder"));
    ConvModePage_->addTab(BuildEditorPage(), QStringLiteral("Editor"));
    // Index 1 is the Editor tab, added second, so the window opens on the editing fields.
    ConvModePage_->setCurrentIndex(1);
}

QWidget* TForm1::BuildEncoderPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("EncoderPage"));
    auto* form = new QFormLayout(page);
    form->setContentsMargins(6, 8, 6, 6);
    form->setVerticalSpacing(6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    struct Row {
        // A reference to the member, so the loop at 748 fills cmbProfile_ and the other list
        // members directly.
        QComboBox*& list;
        const char* name;
        const char* label;
        const char* designText;
    };
    const Row rows[] = {
        {cmbProfile_, "cmbProfile", "Profile:", "FLV"},
        {cmbVideoEncoder_, "cmbVideoEncoder", "Video Codec:", "FLV"},
        {cmbFrameRate_, "cmbFrameRate", "Frame Rate:", "Original"},
        {cmbResolution_, "cmbResolution", "Resolution:", ""},
        {cmbVideoBitrate_, "cmbVideoBitrate", "Video Bitrate:", "256 kbps"},
        {cmbAudioEncoder_, "cmbAudioEncoder", "Audio Codec:", "FLV"},
        {cmbSampleRate_, "cmbSampleRate", "Sample Rate:", "11025 Hz"},
        {cmbAudioBitrate_, "cmbAudioBitrate", "Audio Bitrate:", "64 kbps"},
        {cmbChannel_, "cmbChannel", "Channels:", "Stereo"},
    };
    // Rows appear in the order of the array, Profile first.
    for (const Row& row : rows) {
        row.list = MakeSettingList(page, row.name, QString::fromLatin1(row.designText));
        form->addRow(QString::fromLatin1(row.label), row.list);
    }
    return page;
}

QWidget* TForm1::BuildEditorPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("EditorPage"));
    auto* form = new QFormLayout(page);
    form->setContentsMargins(6, 8, 6, 6);
    form->setVerticalSpacing(5);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    TimeStart_ = MakeTimeEdit(page, "TimeStart");
    TimeEnd_ = MakeTimeEdit(page, "TimeEnd");
    // The form shows rows in the order they are added: the two times, then the crop rows, then the
    // three adjustments.
    form->addRow(QStringLiteral("Movie start time:"), TimeStart_);
    form->addRow(QStringLiteral("Movie end time:"), TimeEnd_);

    // The crop rows go into this same form. CurrentJobSettings reads their four values through
    // cropFields_.
    cropFields_ = cropeditor::AddCropFieldRows(*form);

    // These fields feed FBrightness_, FContrast_ and FSaturation_ through the valueChanged
    // connections made in ConnectHandlers.
    edBrightness_ = MakeAdjustmentEdit(page, "edBrightness");
    edContrast_ = MakeAdjustmentEdit(page, "edContrast");
    edSaturation_ = MakeAdjustmentEdit(page, "edSaturation");
    form->addRow(QStringLiteral("Brightness:"), edBrightness_);
    form->addRow(QStringLiteral("Contrast:"), edContrast_);
    form->addRow(QStringLiteral("Saturation:"), edSaturation_);
    return page;
}

void TForm1::BuildConvertButtons()
{
    // Stop takes Start's place while a conversion runs; both stay below the
    // end handle, which can stand as far right as the bar's width + 30.
    const auto buttons =
        shell::MakeStartStopButtons(ClientArea(), QRect(kRightColumnLeft, 390, kRightColumnWidth, 34));
    // Both buttons are placed in one rectangle; which one shows is switched by show() and hide()
    // elsewhere.
    StartConvertButton_ = buttons.start;
    StopConvertButton_ = buttons.stop;
}

void TForm1::BuildMenus()
{
    OpenVideo1_ = MakeAction(this, "OpenVideo1", QStringLiteral("Open Video"));
    Previewresult1_ = MakeAction(this, "Previewresult1", QStringLiteral("Preview result"));
    Saveresultas1_ = MakeAction(this, "Saveresultas1", QStringLiteral("Save result as..."));
    for (QAction* action : {OpenVideo1_, Previewresult1_, Saveresultas1_}) {
        // The same three commands as the top buttons, for the File menu.
        AddFileMenuAction(action);
    }

    QMenu* control = AddMenu(QStringLiteral("Control"), QStringLiteral("Control1"));
    Play1_ = MakeAction(this, "Play1", QStringLiteral("Play"));
    Pause1_ = MakeAction(this, "Pause1", QStringLiteral("Pause"));
    Stop1_ = MakeAction(this, "Stop1", QStringLiteral("Stop"));
    Snapshot1_ = MakeAction(this, "Snapshot1", QStringLiteral("Snapshot"));
    StartConverting1_ = MakeAction(this, "StartConverting1", QStringLiteral("Start Converting"));
    control->addActions({Play1_, Pause1_, Stop1_, Snapshot1_, StartConverting1_});
    // The window's key handler runs these keys; the menu only shows them.
    shell::ShowKeyInMenu(Play1_, QKeySequence(Qt::Key_Space));
    // Play and Pause show the same key, Space.
    shell::ShowKeyInMenu(Pause1_, QKeySequence(Qt::Key_Space));
    BuildQueueMenu(control);

    BuildSnapshotMenu();
}

void TForm1::BuildSnapshotMenu()
{
    // This menu opens at a right click on the video panel, through the lambda at the end of
    // ConnectHandlers.
    spSkinPopupMenu1_ = new QMenu(this);
    spSkinPopupMenu1_->setObjectName(QStringLiteral("spSkinPopupMenu1"));
    SnapShotButton_ = MakeAction(this, "SnapShotButton", QStringLiteral("Snapshot"));
    OpenSnapshotfolder1_ = MakeAction(this, "OpenSnapshotfolder1", QStringLiteral("Open output folder"));
    Changespanshotfolder1_ = MakeAction(this, "Changespanshotfolder1", QStringLiteral("Change output folder"));
    spSkinPopupMenu1_->addActions({SnapShotButton_, OpenSnapshotfolder1_, Changespanshotfolder1_});
    spSkinPopupMenu1_->addSeparator();

    QMenu* format = spSkinPopupMenu1_->addMenu(QStringLiteral("Change snapshot format"));
    format->setObjectName(QStringLiteral("Changesnapshotformat1"));
    JPEG1_ = MakeAction(this, "JPEG1", QStringLiteral("JPG"));
    BMP1_ = MakeAction(this, "BMP1", QStringLiteral("BMP"));
    // A QActionGroup is exclusive by default, so checking one format unchecks the other.
    auto* radio = new QActionGroup(this);
    for (QAction* item : {JPEG1_, BMP1_}) {
        item->setCheckable(true);
        radio->addAction(item);
        format->addAction(item);
    }
    // JPG is the format checked when the window opens.
    JPEG1_->setChecked(true);
}

void TForm1::ConnectHandlers()
{
    connect(OpenButton_, &QPushButton::clicked, this, &TForm1::OpenButtonClick);
    connect(SaveButton_, &QPushButton::clicked, this, &TForm1::SaveButtonClick);
    connect(PreviewButton_, &QPushButton::clicked, this, &TForm1::PreviewButtonClick);
    connect(PlayButton_, &QPushButton::clicked, this, &TForm1::PlayButtonClick);
    connect(PauseButton_, &QPushButton::clicked, this, &TForm1::PauseButtonClick);
    connect(StopButton_, &QPushButton::clicked, this, &TForm1::StopButtonClick);
    connect(trimleftbutton_, &QPushButton::clicked, this, &TForm1::trimleftbuttonClick);
    connect(trimrightbutton_, &QPushButton::clicked, this, &TForm1::trimrightbuttonClick);
    connect(playtrimmedbutton_, &QPushButton::clicked, this, &TForm1::playtrimmedbuttonClick);
    connect(resetbutton_, &QPushButton::clicked, this, &TForm1::resetbuttonClick);
    connect(StartConvertButton_, &QPushButton::clicked, this, &TForm1::StartConvertButtonClick);
    connect(StopConvertButton_, &QPushButton::clicked, this, &TForm1::StopConvertButtonClick);
    // Only press and release reach handlers here. Movements of the bar between them run no handler
    // of this window.
    connect(VideoTrackBar_, &QSlider::sliderPressed, this, &TForm1::VideoTrackBarStartDragButton);
    connect(VideoTrackBar_, &QSlider::sliderReleased, this, &TForm1::VideoTrackBarLastChange);
    // These four widgets send their events to TForm1's event filter first.
    imgTrimLeft_->installEventFilter(this);
    imgTrimRight_->installEventFilter(this);
    TimeStart_->installEventFilter(this);
    TimeEnd_->installEventFilter(this);
    // valueChanged also fires when SetAdjustmentField calls setValue. The handler then finds
    // SuppressEditChange_ raised and drops that one change.
    connect(edBrightness_, &QSpinBox::valueChanged, this, &TForm1::edBrightnessChange);
    connect(edContrast_, &QSpinBox::valueChanged, this, &TForm1::edContrastChange);
    connect(edSaturation_, &QSpinBox::valueChanged, this, &TForm1::edSaturationChange);

    connect(FFPlayer_, &media::TFFPlayer::OnFileOpen, this, &TForm1::FFPlayerFileOpen);
    // FFVCL() later connects a second handler, SendPlayerToProgress, to OnPosition. Qt runs both,
    // in the order they were connected.
    connect(FFPlayer_, &media::TFFPlayer::OnPosition, this, &TForm1::FFPlayerPosition);
    connect(FFPlayer_, &media::TFFPlayer::OnState, this, &TForm1::FFPlayerState);

    connect(OpenVideo1_, &QAction::triggered, this, &TForm1::OpenButtonClick);
    connect(Previewresult1_, &QAction::triggered, this, &TForm1::PreviewButtonClick);
    connect(Saveresultas1_, &QAction::triggered, this, &TForm1::SaveButtonClick);
    connect(Play1_, &QAction::triggered, this, &TForm1::PlayButtonClick);
    connect(Pause1_, &QAction::triggered, this, &TForm1::PauseButtonClick);
    connect(Stop1_, &QAction::triggered, this, &TForm1::StopButtonClick);
    // "Snapshot" of the Control menu stops the conversion; the snapshots are
    // in the video panel's own menu.
    connect(Snapshot1_, &QAction::triggered, this, &TForm1::SnapShotButtonClick);
    connect(StartConverting1_, &QAction::triggered, this, &TForm1::StartConvertButtonClick);

    // The popup's Snapshot runs the same handler as the Control menu's Snapshot.
    connect(SnapShotButton_, &QAction::triggered, this, &TForm1::SnapShotButtonClick);
    connect(OpenSnapshotfolder1_, &QAction::triggered, this, &TForm1::OpenSnapshotfolder1Click);
    connect(Changespanshotfolder1_, &QAction::triggered, this, &TForm1::Changespanshotfolder1Click);
    connect(JPEG1_, &QAction::triggered, this, &TForm1::JPEG1Click);
    connect(BMP1_, &QAction::triggered, this, &TForm1::BMP1Click);
    connect(VideoViewPanel_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { spSkinPopupMenu1_->popup(VideoViewPanel_->mapToGlobal(at)); });
}

} // namespace reclip
