// The controls of the main window, their captions, hints and places, the
// program's menus, and which handler each control runs.
#include "animclip/TForm1.h"

#include "media/vfplayer/TVFMediaPlayer.h"
#include "shell/NamedControls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace animclip {
namespace {

using shell::MakeAction;
using shell::MakeButton;

// The video panel's rectangle in client coordinates; the track bar and the playback row are placed
// below it. QRect::bottom() is top + height - 1 = 48 + 295 - 1 = 342, so the track bar sits at y
// 348 and the button row at y 376.
constexpr QRect kVideoArea(8, 48, 421, 295);
// 437 = the video area's left 8 + its width 421 + an 8-pixel gap. Both settings groups and the
// Start/Stop pair share this left edge and the 196-pixel width.
constexpr int kRightColumnLeft = 437;
constexpr int kRightColumnWidth = 196;

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

// A time edit: 8 characters, "00:00:00" at start. The first digit of the
// hours may be left blank, every other place takes a digit.
QLineEdit* MakeTimeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // In a Qt input mask, 0 allows a digit but does not require one, and 9 requires a digit. The
    // part after the semicolon makes an unfilled place show as a space.
    edit->setInputMask(QStringLiteral("09:99:99; "));
    edit->setMaxLength(8);
    edit->setText(QStringLiteral("00:00:00"));
    edit->setFixedWidth(64);
    return edit;
}

} // namespace

// Creates the window's controls at fixed pixel places and leaves them unconnected. ConnectHandlers
// dereferences the pointers made here and in BuildMenus, so both must run before it.
void TForm1::BuildControls()
{
    QWidget* client = ClientArea();

    OpenButton_ = MakeButton(client, "OpenButton", QStringLiteral("Open Video"));
    OpenButton_->setGeometry(8, 8, 110, 32);
    SaveButton_ = MakeButton(client, "SaveButton", QStringLiteral("Save As..."));
    SaveButton_->setGeometry(124, 8, 100, 32);
    PreviewButton_ = MakeButton(client, "PreviewButton", QStringLiteral("Preview"));
    PreviewButton_->setGeometry(230, 8, 100, 32);

    BuildPlayerArea();
    BuildPlaybackButtons();

    // The right column stacks with 6-pixel gaps: input settings from y 4 to 218, output settings
    // from 224 to 334, and the Start/Stop buttons from 340.
    QGroupBox* input = BuildInputSettings();
    input->setGeometry(kRightColumnLeft, 4, kRightColumnWidth, 214);
    QGroupBox* output = BuildOutputSettings();
    output->setGeometry(kRightColumnLeft, 224, kRightColumnWidth, 110);
    BuildRecordingButtons();

    // The status text is kept up to date but not shown in this window.
    LabelStatus_ = new QLabel(QStringLiteral("Status: Awaiting Video"), client);
    LabelStatus_->setObjectName(QStringLiteral("LabelStatus"));
    // The open, playback and recording handlers still rewrite this label's text.
    LabelStatus_->setGeometry(296, 389, 97, 21);
    LabelStatus_->setAlignment(Qt::AlignCenter);
    LabelStatus_->hide();

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    // 100 ms is round(1000 / 10), which matches the spin box's starting value of 10 fps. That
    // value is set in BuildOutputSettings before ConnectHandlers, so bsSkinSpinEdit1Change does
    // not run for it. This interval must therefore be kept in step by hand.
    Timer1_->setInterval(100);
    // The number of frames follows the timer: keep it to the millisecond.
    Timer1_->setTimerType(Qt::PreciseTimer);
    // Timer3 is connected to Timer3Timer in ConnectHandlers and is not started here.
    Timer3_ = new QTimer(this);
    Timer3_->setObjectName(QStringLiteral("Timer3"));
    Timer3_->setInterval(50);
}

void TForm1::BuildPlayerArea()
{
    QWidget* client = ClientArea();
    PanelB_ = new QFrame(client);
    PanelB_->setObjectName(QStringLiteral("PanelB"));
    PanelB_->setAccessibleName(QStringLiteral("VideoViewPanel"));
    PanelB_->setGeometry(kVideoArea);

    // The player is a child of PanelB_ and fills it from (0, 0) at 421 x 295. SetDisplayRectangle
    // later fits the video's picture into PanelB_'s size. AcceptVideo may switch the renderer to
    // VR_VideoRenderer when VMR9 is not supported.
    MediaPlayer1_ = new media::TVFMediaPlayer(PanelB_);
    MediaPlayer1_->setObjectName(QStringLiteral("MediaPlayer1"));
    MediaPlayer1_->setGeometry(QRect(QPoint(0, 0), kVideoArea.size()));
    MediaPlayer1_->Loop = false;
    MediaPlayer1_->Screen_Stretch = false;
    MediaPlayer1_->Audio_Play = true;
    MediaPlayer1_->Source_Mode = media::SM_File;
    MediaPlayer1_->Screen_VideoRenderer = media::VR_VMR9;

    // The getting-started picture lies over the player until a video opens.
    GettingStartedPanel()->setGeometry(kVideoArea);
    // raise() puts the picture above its sibling widgets; OpenVideoFile hides it once a file is
    // accepted.
    GettingStartedPanel()->raise();

    VideoTrackBar_ = new QSlider(Qt::Horizontal, client);
    VideoTrackBar_->setObjectName(QStringLiteral("VideoTrackBar"));
    VideoTrackBar_->setGeometry(kVideoArea.left(), kVideoArea.bottom() + 6, kVideoArea.width(), 22);
    // 0 to 1000 holds only until a video opens. OpenVideoFile then sets the maximum to the length
    // in whole seconds, so 83 400 ms gives 83. It also resets the value to 0 with the slider's
    // signals blocked, so VideoTrackBarChange does not run for that reset.
    VideoTrackBar_->setRange(0, 1000);
    VideoTrackBar_->setValue(0);
    VideoTrackBar_->setEnabled(false);
}

void TForm1::BuildPlaybackButtons()
{
    auto* row = new QWidget(ClientArea());
    row->setObjectName(QStringLiteral("PlaybackButtons"));
    // The row runs from y 376 to 406, under the track bar.
    row->setGeometry(kVideoArea.left(), kVideoArea.bottom() + 34, kVideoArea.width(), 30);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // Play and Pause take turns in one place.
    auto* playPlace = new QWidget(row);
    auto* playLayout = new QHBoxLayout(playPlace);
    playLayout->setContentsMargins(0, 0, 0, 0);
    PlayButton_ = MakeButton(playPlace, "PlayButton", QStringLiteral("Play"), QStringLiteral("Play Video"));
    PauseButton_ = MakeButton(playPlace, "PauseButton", QStringLiteral("Pause"), QStringLiteral("Pause Video"));
    playLayout->addWidget(PlayButton_);
    playLayout->addWidget(PauseButton_);
    // A hidden widget takes no room in a layout, so whichever of Play and Pause is shown fills the
    // whole place. Pause starts hidden because nothing plays yet.
    PauseButton_->hide();
    // Every item in the row gets stretch 1, so the play place, the four step buttons and Play Clip
    // share the row's width evenly.
    layout->addWidget(playPlace, 1);

    // These buttons step the player by -1000, -100, +100 and +1000 ms through PlayerStep.
    // Shift+Left and Shift+Right run buttons 1 and 4.
    spSkinButton1_ = MakeButton(row, "spSkinButton1", QStringLiteral("|< 1 s"), QStringLiteral("1 second backward"));
    spSkinButton2_ =
        MakeButton(row, "spSkinButton2", QStringLiteral("|< 0.1 s"), QStringLiteral("0.1 second backward"));
    spSkinButton3_ =
        MakeButton(row, "spSkinButton3", QStringLiteral("0.1 s >|"), QStringLiteral("0.1 second forward"));
    spSkinButton4_ = MakeButton(row, "spSkinButton4", QStringLiteral("1 s >|"), QStringLiteral("1 second forward"));
    for (QPushButton* step : {spSkinButton1_, spSkinButton2_, spSkinButton3_, spSkinButton4_}) {
        layout->addWidget(step, 1);
    }
    playtrimmedbutton_ =
        MakeButton(row, "playtrimmedbutton", QStringLiteral("Play Clip"), QStringLiteral("Play clipped part"));
    layout->addWidget(playtrimmedbutton_, 1);
}

QGroupBox* TForm1::BuildInputSettings()
{
    auto* group = new QGroupBox(QStringLiteral("Input Settings"), ClientArea());
    group->setObjectName(QStringLiteral("InputSettingsGroup"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(8, 14, 8, 6);
    layout->setSpacing(4);

    auto* times = new QGridLayout;
    times->setHorizontalSpacing(4);
    times->setVerticalSpacing(4);
    TimeStart_ = MakeTimeEdit(group, "TimeStart");
    TimeEnd_ = MakeTimeEdit(group, "TimeEnd");
    trimleftbutton_ = MakeButton(group, "trimleftbutton", QStringLiteral("Set Start"),
                                 QStringLiteral("Set start position of the video clip"));
    trimrightbutton_ = MakeButton(group, "trimrightbutton", QStringLiteral("Set End"),
                                  QStringLiteral("Set end position of the video clip"));
    times->addWidget(new QLabel(QStringLiteral("Movie start time:"), group), 0, 0, 1, 2);
    times->addWidget(TimeStart_, 1, 0);
    times->addWidget(trimleftbutton_, 1, 1);
    times->addWidget(new QLabel(QStringLiteral("Movie end time:"), group), 2, 0, 1, 2);
    times->addWidget(TimeEnd_, 3, 0);
    times->addWidget(trimrightbutton_, 3, 1);
    layout->addLayout(times);

    auto* crop = new QFormLayout;
    crop->setHorizontalSpacing(6);
    crop->setVerticalSpacing(3);
    crop->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // FreezeRecordingGeometry reads the returned fields when a recording starts and rounds each
    // value to an int.
    cropFields_ = cropeditor::AddCropFieldRows(*crop);
    layout->addLayout(crop);
    return group;
}

QGroupBox* TForm1::BuildOutputSettings()
{
    auto* group = new QGroupBox(QStringLiteral("Output GIF Settings"), ClientArea());
    group->setObjectName(QStringLiteral("OutputGIFSettingsGroup"));
    // The group's title already keeps the rows below it; the rows get their
    // full height, so the spin box has room for both arrows.
    auto* form = new QFormLayout(group);
    form->setContentsMargins(6, 8, 4, 4);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(4);

    bsSkinSpinEdit1_ = new QSpinBox(group);
    bsSkinSpinEdit1_->setObjectName(QStringLiteral("bsSkinSpinEdit1"));
    // A lowest value of 1 keeps 1000.0 / value finite in bsSkinSpinEdit1Change. At 30 fps the
    // frame interval becomes round(33.3) = 33 ms.
    bsSkinSpinEdit1_->setRange(1, 30);
    bsSkinSpinEdit1_->setSingleStep(1);
    bsSkinSpinEdit1_->setValue(10);
    bsSkinSpinEdit1_->setMinimumWidth(56);
    // The label keeps a gap to the arrows at the box's right edge.
    auto* rate = new QHBoxLayout;
    rate->setSpacing(6);
    rate->addWidget(bsSkinSpinEdit1_);
    auto* fps = new QLabel(QStringLiteral("fps"), group);
    fps->setObjectName(QStringLiteral("FpsLabel"));
    rate->addWidget(fps);
    rate->addStretch();
    form->addRow(QStringLiteral("Frame rate:"), rate);

    spSkinComboBox2_ = new QComboBox(group);
    spSkinComboBox2_->setObjectName(QStringLiteral("spSkinComboBox2"));
    // NoInsert leaves typed text out of the item list. GifSizeForRecording reads currentText() at
    // Start, so a size typed in the same "W*H" form as the items is used as it stands.
    spSkinComboBox2_->setEditable(true);
    spSkinComboBox2_->setInsertPolicy(QComboBox::NoInsert);
    spSkinComboBox2_->addItems({QStringLiteral("64*64"), QStringLiteral("80*80"), QStringLiteral("100*100"),
                                QStringLiteral("128*128")});
    spSkinComboBox2_->setCurrentIndex(2); // "100*100"
    form->addRow(QStringLiteral("GIF size:"), spSkinComboBox2_);

    spSkinCheckRadioBox3_ =
        MakeCheckBox(group, "spSkinCheckRadioBox3", QStringLiteral("Alternate direct && back anim."), false);
    // A narrower face keeps the caption inside the group.
    spSkinCheckRadioBox3_->setStyleSheet(QStringLiteral("font-family: \"DejaVu Sans Condensed\", \"Arial Narrow\";"));
    form->addRow(spSkinCheckRadioBox3_);

    // Settings the GIF assembly reads; never shown, they keep these values.
    bsSkinCheckRadioBox1_ = MakeCheckBox(group, "bsSkinCheckRadioBox1", QStringLiteral(" Loop GIF Animation"), true);
    spSkinCheckRadioBox2_ =
        MakeCheckBox(group, "spSkinCheckRadioBox2", QStringLiteral("Transparent outside of frame"), true);
    spSkinCheckRadioBox1_ =
        MakeCheckBox(group, "spSkinCheckRadioBox1", QStringLiteral("256 shade grayscale palette"), false);
    spSkinComboBox1_ = new QComboBox(group);
    spSkinComboBox1_->setObjectName(QStringLiteral("spSkinComboBox1"));
    spSkinComboBox1_->addItems({QStringLiteral("Nearest color"), QStringLiteral("Floyd Steinberg"),
                                QStringLiteral("Stucki"), QStringLiteral("Sierra")});
    // Index 1 is "Floyd Steinberg".
    spSkinComboBox1_->setCurrentIndex(1);
    auto* dithering = new QLabel(QStringLiteral("Dithering:"), group);
    dithering->setObjectName(QStringLiteral("DitheringLabel"));
    dithering->setBuddy(spSkinComboBox1_);
    for (QWidget* never : std::initializer_list<QWidget*>{bsSkinCheckRadioBox1_, spSkinCheckRadioBox2_,
                                                          spSkinCheckRadioBox1_, spSkinComboBox1_, dithering}) {
        never->hide();
    }
    return group;
}

void TForm1::BuildRecordingButtons()
{
    // Stop takes Start's place while a recording is under way.
    const auto buttons = shell::MakeStartStopButtons(ClientArea(), QRect(kRightColumnLeft, 340, kRightColumnWidth, 48),
                                                     QStringLiteral("Start GIF avatar recording"));
    StartConvertButton_ = buttons.start;
    StopConvertButton_ = buttons.stop;
}

void TForm1::BuildMenus()
{
    Openvideo1_ = MakeAction(this, "Openvideo1", QStringLiteral("Open video"));
    Saveavataras1_ = MakeAction(this, "Saveavataras1", QStringLiteral("Save avatar as..."));
    Previewavatar1_ = MakeAction(this, "Previewavatar1", QStringLiteral("Preview avatar"));
    for (QAction* action : {Openvideo1_, Saveavataras1_, Previewavatar1_}) {
        // Open, Save and Preview each go into the File menu, in this order.
        AddFileMenuAction(action);
    }

    QMenu* control = AddMenu(QStringLiteral("Control"), QStringLiteral("Control1"));
    Play1_ = MakeAction(this, "Play1", QStringLiteral("Play"));
    Pause1_ = MakeAction(this, "Pause1", QStringLiteral("Pause"));
    Stop1_ = MakeAction(this, "Stop1", QStringLiteral("Stop"));
    StartConverting1_ = MakeAction(this, "StartConverting1", QStringLiteral("Start Converting"));
    control->addActions({Play1_, Pause1_, Stop1_, StartConverting1_});
    control->addSeparator();
    GifSizeLimit1_ = MakeAction(this, "GifSizeLimit1", QStringLiteral("GIF Size Limit..."));
    control->addAction(GifSizeLimit1_);

    // The keys of TForm1_keys.cpp that run the same commands.
    shell::ShowKeyInMenu(Openvideo1_, QKeySequence(Qt::CTRL | Qt::Key_O));
    shell::ShowKeyInMenu(Play1_, QKeySequence(Qt::Key_Space));
    shell::ShowKeyInMenu(Pause1_, QKeySequence(Qt::Key_Space));
    shell::ShowKeyInMenu(StartConverting1_, QKeySequence(Qt::Key_Return));
}

void TForm1::ConnectHandlers()
{
    // The menu actions reach the same handlers as the buttons, except Play1 and Pause1. Those go
    // to xPlayButtonClick and xPauseButtonClick, which change PlayState without swapping the Play
    // and Pause buttons.
    connect(OpenButton_, &QPushButton::clicked, this, &TForm1::OpenButtonClick);
    connect(SaveButton_, &QPushButton::clicked, this, Guarded(&TForm1::SaveButtonClick));
    connect(PreviewButton_, &QPushButton::clicked, this, Guarded(&TForm1::PreviewButtonClick));
    connect(PlayButton_, &QPushButton::clicked, this, &TForm1::PlayButtonClick);
    connect(PauseButton_, &QPushButton::clicked, this, &TForm1::PauseButtonClick);
    connect(spSkinButton1_, &QPushButton::clicked, this, &TForm1::spSkinButton1Click);
    connect(spSkinButton2_, &QPushButton::clicked, this, &TForm1::spSkinButton2Click);
    connect(spSkinButton3_, &QPushButton::clicked, this, &TForm1::spSkinButton3Click);
    connect(spSkinButton4_, &QPushButton::clicked, this, &TForm1::spSkinButton4Click);
    connect(playtrimmedbutton_, &QPushButton::clicked, this, &TForm1::playtrimmedbuttonClick);
    connect(trimleftbutton_, &QPushButton::clicked, this, &TForm1::trimleftbuttonClick);
    connect(trimrightbutton_, &QPushButton::clicked, this, &TForm1::trimrightbuttonClick);
    // A mouse click emits pressed, then released, then clicked. So the MouseDown handler runs
    // first, then MouseUp, then the Click handler.
    connect(trimleftbutton_, &QPushButton::pressed, this, &TForm1::trimleftbuttonMouseDown);
    connect(trimleftbutton_, &QPushButton::released, this, &TForm1::trimleftbuttonMouseUp);
    connect(trimrightbutton_, &QPushButton::pressed, this, &TForm1::trimrightbuttonMouseDown);
    connect(trimrightbutton_, &QPushButton::released, this, &TForm1::trimrightbuttonMouseUp);
    // The time edits' events pass through this window's eventFilter before the edits handle them.
    TimeStart_->installEventFilter(this);
    TimeEnd_->installEventFilter(this);
    connect(VideoTrackBar_, &QSlider::valueChanged, this, &TForm1::VideoTrackBarChange);
    connect(bsSkinSpinEdit1_, &QSpinBox::valueChanged, this, &TForm1::bsSkinSpinEdit1Change);
    // editTextChanged fires on each typed character and on each choice from the list. The handler
    // only logs; the text is read when a recording starts.
    connect(spSkinComboBox2_, &QComboBox::editTextChanged, this, &TForm1::spSkinComboBox2Change);
    connect(spSkinCheckRadioBox3_, &QCheckBox::toggled, this, &TForm1::spSkinCheckRadioBox3Click);
    connect(StartConvertButton_, &QPushButton::clicked, this, Guarded(&TForm1::StartConvertButtonClick));
    connect(StopConvertButton_, &QPushButton::clicked, this, Guarded(&TForm1::StopConvertButtonClick));
    // StartConvertButtonClick starts Timer1, so the first frame is taken one interval after Start.
    connect(Timer1_, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer3_, &QTimer::timeout, this, &TForm1::Timer3Timer);

    connect(Openvideo1_, &QAction::triggered, this, &TForm1::OpenButtonClick);
    connect(Saveavataras1_, &QAction::triggered, this, Guarded(&TForm1::SaveButtonClick));
    connect(Previewavatar1_, &QAction::triggered, this, Guarded(&TForm1::PreviewButtonClick));
    connect(Play1_, &QAction::triggered, this, &TForm1::xPlayButtonClick);
    connect(Pause1_, &QAction::triggered, this, &TForm1::xPauseButtonClick);
    connect(Stop1_, &QAction::triggered, this, &TForm1::StopButtonClick);
    connect(StartConverting1_, &QAction::triggered, this, Guarded(&TForm1::StartConvertButtonClick));
    connect(GifSizeLimit1_, &QAction::triggered, this, Guarded(&TForm1::GifSizeLimit1Click));
}

} // namespace animclip
