/*
 * Builds the frameless main window shared by both programs and runs its fixed sequences: creation
 * (FormCreate, called by the derived constructor), first show (showEvent), and close
 * (FormCloseQuery, reached from closeEvent or aboutToQuit). Every failure goes through
 * ReportError. It only logs, shows a message box later, or shows the modal error form, depending
 * on whether AttachForms has run and whether the close has begun. Per-program differences come
 * from the ProgramStyle reference. Dialogs and desktop actions go through the context's Dialogs
 * and Desktop objects, so the virtual hooks and the shell's menu commands never call Qt dialogs or
 * the system directly.
 */
#include "shell/ProgramWindow.h"

#include "shell/CaptionBar.h"
#include "shell/DataFolder.h"
#include "shell/Desktop.h"
#include "shell/Dialogs.h"
#include "shell/Folders.h"
#include "shell/StandardFolders.h"
#include "shell/TAboutForm.h"
#include "shell/TErrorForm.h"
#include "shell/TLogForm.h"
#include "shell/TProcForm.h"
#include "shell/TimeText.h"
#include "shell/WebPages.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace shell {

// The context's dialogs and desktop pointers are dereferenced here, so both must be non-null and
// must outlive the window. The log uses the context's clock and locale.
ProgramWindow::ProgramWindow(Program program, const ProgramContext& context, QSize clientSize)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      style_(StyleOf(program)),
      context_(context),
      dialogs_(*context.dialogs),
      desktop_(*context.desktop),
      log_(context.clock, context.locale)
{
    // The log exists before anything can write to it.
    log_.CopyLinesTo(context.logCopy);
    // Only the kReclip table has an opening line. The kAnimclip log starts with its first event.
    if (style_.firstLogLine) {
        log_.LogRaw(QLatin1String(style_.firstLogLine));
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QLatin1String(style_.windowCaption));
    // Without this attribute a style sheet background would not be painted on a plain QWidget.
    setAttribute(Qt::WA_StyledBackground);
    BuildFrame(clientSize);
    // The menus need menuBar_, which BuildFrame creates, so this call must stay second.
    BuildMenus();
    // A run that ends without its window being closed still writes its settings.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ProgramWindow::FormCloseQuery);
}

// The child widgets and actions all have this window as their Qt parent and are deleted with it.
ProgramWindow::~ProgramWindow() = default;

// --- frame and menus --------------------------------------------------------

void ProgramWindow::BuildFrame(QSize clientSize)
{
    caption_ = new CaptionBar(windowTitle(), this);
    connect(caption_, &CaptionBar::SupportClicked, this, &ProgramWindow::SupportButtonClick);
    connect(caption_, &CaptionBar::MinimizeClicked, this, &QWidget::showMinimized);
    // close() leads to closeEvent, so the caption's close button runs the full close sequence.
    connect(caption_, &CaptionBar::CloseClicked, this, &QWidget::close);

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu bar inside the frameless window instead of moving it to a platform-wide menu
    // bar.
    menuBar_->setNativeMenuBar(false);

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    clientArea_->setAttribute(Qt::WA_StyledBackground);
    clientArea_->setFixedSize(clientSize);

    GettingStartedPanel_ = new QFrame(clientArea_);
    GettingStartedPanel_->setObjectName(QStringLiteral("GettingStartedPanel"));
    // The panel covers the whole client area, so the getting-started picture fills it until the
    // program hides or covers it.
    GettingStartedPanel_->setGeometry(QRect(QPoint(0, 0), clientSize));
    GettingStartedImage_ = new QLabel(GettingStartedPanel_);
    GettingStartedImage_->setObjectName(QStringLiteral("GettingStartedImage"));
    GettingStartedImage_->setAlignment(Qt::AlignCenter);
    auto* panelLayout = new QVBoxLayout(GettingStartedPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(GettingStartedImage_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // With SetFixedSize the window takes exactly the size of caption, menu bar and fixed client
    // area, plus the one-pixel margin on each side.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(caption_);
    layout->addWidget(menuBar_);
    layout->addWidget(clientArea_);
}

QAction* ProgramWindow::AddAction(QMenu* menu, const QString& caption, const QString& objectName)
{
    // The action is parented to the window, not the menu, so it stays owned by the window.
    auto* action = new QAction(caption, this);
    action->setObjectName(objectName);
    menu->addAction(action);
    return action;
}

// The Switch Converter item is left unconnected here. ApplyCommandLine gives it exactly one
// handler during creation, depending on the command line.
void ProgramWindow::BuildMenus()
{
    File1_ = menuBar_->addMenu(QStringLiteral("File"));
    File1_->setObjectName(QStringLiteral("File1"));
    Exit1_ = AddAction(File1_, QStringLiteral("Exit"), QStringLiteral("Exit1"));
    connect(Exit1_, &QAction::triggered, this, &ProgramWindow::Exit1Click);

    Converting1_ = menuBar_->addMenu(QStringLiteral("Converter"));
    Converting1_->setObjectName(QStringLiteral("Converting1"));
    switchconverter_ = AddAction(Converting1_, QStringLiteral("Switch Converter"), QStringLiteral("switchconverter"));

    QMenu* help = menuBar_->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    connect(AddAction(help, QStringLiteral("Online Guide"), QStringLiteral("KestroveHelp1")), &QAction::triggered,
            this, &ProgramWindow::KestroveHelp1Click);
    connect(AddAction(help, QStringLiteral("Support"), QStringLiteral("SupportCenter1")), &QAction::triggered, this,
            &ProgramWindow::SupportCenter1Click);
    help->addSeparator();
    connect(AddAction(help, QStringLiteral("Product Page"), QStringLiteral("ProductPage1")), &QAction::triggered,
            this, &ProgramWindow::ProductPage1Click);
    connect(AddAction(help, QStringLiteral("About Program"), QStringLiteral("About1")), &QAction::triggered, this,
            &ProgramWindow::About1Click);
}

QMenu* ProgramWindow::AddMenu(const QString& title, const QString& objectName)
{
    auto* menu = new QMenu(title, menuBar_);
    menu->setObjectName(objectName);
    // Each new menu goes just before Converter, so program menus stay between File and Converter
    // in call order.
    menuBar_->insertMenu(Converting1_->menuAction(), menu);
    return menu;
}

void ProgramWindow::AddFileMenuAction(QAction* action)
{
    // Program items go just before Exit in call order, so Exit stays last in File.
    File1_->insertAction(Exit1_, action);
}

// --- forms created after this window ----------------------------------------

void ProgramWindow::AttachForms(TProcForm* procForm, TAboutForm* aboutForm, TErrorForm* errorForm,
                                TLogForm* logForm)
{
    procForm_ = procForm;
    aboutForm_ = aboutForm;
    errorForm_ = errorForm;
    logForm_ = logForm;
    // For kReclip the log-closed line is nullptr, so confirming the log window logs nothing.
    connect(logForm_, &TLogForm::OkClicked, this, [this] { LogLine(style_.logClosedLine); });
    // Links in the About window go through the Desktop object like every other web page.
    connect(aboutForm_, &TAboutForm::LinkClicked, this, [this](const QUrl& url) { desktop_.OpenUrl(url); });
}

// --- events log and error path ----------------------------------------------

void ProgramWindow::LogEvent(const QString& message)
{
    log_.LogEvent(message);
}

void ProgramWindow::LogRaw(const QString& text)
{
    log_.LogRaw(text);
}

void ProgramWindow::LogLine(const char* line)
{
    // A nullptr line from the style table writes nothing.
    if (line) {
        LogEvent(QLatin1String(line));
    }
}

// The error line is always logged first. Before AttachForms the message is queued, and only the
// first queued message starts the zero-delay timer. For example, two failures during creation give
// one timer and then two message boxes once the loop runs. Later, while the error form is open or
// after the close sequence, nothing more is shown. Otherwise the form is shown modally, and
// Accepted closes the window.
void ProgramWindow::ReportError(const QString& message, const QString& code)
{
    log_.LogError(message, code);
    if (!errorForm_) {
        pendingReports_.append(message);
        if (pendingReports_.size() == 1) {
            QTimer::singleShot(0, this, &ProgramWindow::ShowPendingReports);
        }
        return;
    }
    // errorDialogOpen_ also stops a failure raised inside the modal loop from opening the error
    // form a second time.
    if (errorDialogOpen_ || closed_) {
        // An open dialog closes the program anyway, and after the close
        // sequence there is no window left to report to: the line is logged
        // and the program goes on ending.
        return;
    }
    errorForm_->SetMessage(message);
    errorDialogOpen_ = true;
    // ExecModal blocks until the error form ends, so code after a ReportError call runs only after
    // the dialog has been answered.
    const int result = dialogs_.ExecModal(*errorForm_);
    errorDialogOpen_ = false;
    if (result == QDialog::Accepted) {
        close();
    }
}

void ProgramWindow::ShowPendingReports()
{
    // The list is emptied before any box is shown, so a report queued while a box is open starts a
    // new batch and a new timer.
    const QStringList reports = std::exchange(pendingReports_, {});
    for (const QString& message : reports) {
        dialogs_.ShowMessage(this, QStringLiteral("Error!"), message, MessageKind::Error);
    }
}

// --- creation ---------------------------------------------------------------

void ProgramWindow::FormCreate()
{
    // The command line comes first, so the Converter menu has its final title and handler before
    // the program's objects are created. The start folders are set before the settings step
    // receives the dialogs.
    ApplyCommandLine();
    CreateProgramObjects();
    SetDialogStartFolders();
    // kReclip reads the settings before making the folders, and kAnimclip makes the folders first.
    if (style_.readsSettingsBeforeFolders) {
        ReadSettingsStep();
        MakeCreationFolders();
    } else {
        MakeCreationFolders();
        ReadSettingsStep();
    }
    LoadGettingStartedImage();
    LoadProgramData();
}

void ProgramWindow::ApplyCommandLine()
{
    // With no first argument there is no other program to switch to. The Converter menu becomes
    // Tools and its item opens the events log instead.
    if (context_.firstArgument.isEmpty()) {
        Converting1_->setTitle(QStringLiteral("Tools"));
        switchconverter_->setText(QStringLiteral("Events Log"));
        connect(switchconverter_, &QAction::triggered, this, &ProgramWindow::MenuClickEventsLog);
    } else {
        connect(switchconverter_, &QAction::triggered, this, &ProgramWindow::switchconverterClick);
    }
}

void ProgramWindow::SetDialogStartFolders()
{
    // The save dialog's start folder differs by style, while the open dialog always starts in the
    // videos folder.
    dlgSave_.InitialDir = GetSpecialPath(style_.saveDialogStartFolderId);
    dlgOpen_.InitialDir = GetSpecialPath(folder_id::MyVideos);
}

void ProgramWindow::MakeCreationFolders()
{
    const QString documents = GetSpecialPath(folder_id::Documents);
    // When the Documents folder is missing, the report data folder stays empty.
    if (documents.isEmpty()) {
        // Without Documents there is no base for the folders.
        ReportError(clm::CLM_CreateDirs);
        return;
    }
    // Each MakeFolders result is the base of the next level. The extra second-level folder is made
    // only when the style asks for it at creation.
    const QString tavrelin = MakeFolders(documents, {QStringLiteral("Tavrelin")});
    if (style_.makesVantorelFolderAtCreation) {
        MakeFolders(tavrelin, {QStringLiteral("Vantorel")});
    }
    ReportDataFolder_ = MakeFolders(tavrelin, {QStringLiteral("ReportData")});
}

void ProgramWindow::ReadSettingsStep()
{
    // The lambda lets ReadSettings ask for the Documents folder only when it needs it. Any failure
    // of that lookup is reported through GetSpecialPath.
    const bool read = ReadSettings(style_, settings_, dlgOpen_, dlgSave_,
                                   [this] { return GetSpecialPath(folder_id::Documents); });
    if (!read) {
        ReportError(style_.readSettingsFailure);
    }
}

void ProgramWindow::LoadGettingStartedImage()
{
    const QPixmap picture(DataFilePath(QStringLiteral("gs.bmp")));
    // A missing or unreadable picture file gives a null pixmap, and the label keeps no picture.
    if (picture.isNull()) {
        ReportError(style_.gettingStartedFailure);
        return;
    }
    GettingStartedImage_->setPixmap(picture);
}

// --- show -------------------------------------------------------------------

void ProgramWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent also fires on later shows, such as after a minimise. The shown_ flag makes
    // centring and FormShow happen only on the first one.
    if (shown_) {
        return;
    }
    shown_ = true;
    CenterOnScreen();
    FormShow();
}

void ProgramWindow::CenterOnScreen()
{
    // Without a primary screen the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame geometry is used, so the whole window, not only its contents, ends up centred.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ProgramWindow::FormShow()
{
    MakeShowFolders();
    // A failure in MakeShowFolders whose error form the user confirmed has already run the close
    // sequence. In that case ProgramShow is skipped.
    if (!Closing_) {
        ProgramShow();
    }
}

void ProgramWindow::MakeShowFolders()
{
    const QString documents = GetSpecialPath(folder_id::Documents);
    if (documents.isEmpty()) {
        ReportError(style_.showFoldersFailure);
        return;
    }
    const QString screenShots =
        MakeFolders(documents, {QStringLiteral("Tavrelin"), QStringLiteral("Vantorel"), QStringLiteral("ScreenShots")});
    // ScreenShotsFolder_ is set only if the folder exists afterwards, so it stays empty when it
    // could not be made.
    if (IsFolder(screenShots)) {
        ScreenShotsFolder_ = screenShots;
    }
}

// --- close ------------------------------------------------------------------

void ProgramWindow::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    // The close is always accepted, because the close sequence never refuses.
    event->accept();
}

void ProgramWindow::FormCloseQuery()
{
    // close() and aboutToQuit can both arrive, and this guard runs the sequence once. A
    // ReportError raised during the sequence can still show the error form, since closed_ is not
    // yet set. Confirming it calls close() again, which returns here.
    if (Closing_) {
        return;
    }
    Closing_ = true;
    // Per style, the close line goes either before ProgramClose or after the settings write, never
    // both.
    if (style_.logsCloseFirst) {
        LogLine(style_.closeLine);
    }
    ProgramClose();
    RegDataWrite();
    if (!style_.logsCloseFirst) {
        LogLine(style_.closeLine);
    }
    closed_ = true;
    // The program ends after its close sequence, even when the handler that
    // closed the window goes on and a modal window keeps a loop running.
    if (endsProgram_) {
        // The quit is posted to the event loop instead of called directly. It takes effect after
        // the current handler returns. Only EndProgramOnClose sets endsProgram_.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

void ProgramWindow::RegDataWrite()
{
    if (!WriteSettings(style_, settings_, dlgOpen_, dlgSave_)) {
        ReportError(clm::CLM_RegDataWrite);
    }
}

// --- folders, data, time ----------------------------------------------------

QString ProgramWindow::GetSpecialPath(int folderId)
{
    // An unknown id is reported and gives empty text, which callers treat as a missing folder.
    if (!IsKnownSpecialFolder(folderId)) {
        ReportError(clm::CLM_GetSpecialPath);
        return {};
    }
    return SpecialFolderPath(folderId);
}

QString ProgramWindow::DataFilePath(const QString& fileName) const
{
    // The data file is looked up from the program folder and the program kind, which picks the
    // style's data folder.
    return shell::DataFilePath(context_.programFolder, style_.program, fileName);
}

qint32 ProgramWindow::GetTimeInMilliseconds(const QTime& timeOfDay)
{
    const auto milliseconds = MillisecondsOfDay(timeOfDay);
    // An empty result is reported, and the caller gets 0.
    if (!milliseconds) {
        ReportError(clm::CLM_GetTimeInMilliseconds);
        return 0;
    }
    return *milliseconds;
}

qint64 ProgramWindow::GetTimeInMicroSeconds(const QTime& timeOfDay)
{
    const auto microseconds = MicrosecondsOfDay(timeOfDay);
    if (!microseconds) {
        ReportError(clm::CLM_GetTimeInMicroSeconds);
        return 0;
    }
    return *microseconds;
}

// --- the shell's commands ---------------------------------------------------

void ProgramWindow::Exit1Click()
{
    LogLine(style_.exitLine);
    close();
}

void ProgramWindow::switchconverterClick()
{
    LogLine(style_.switchConverterLine);
    // The argument names the other program's file in this program's folder.
    // Whether it started or not, this program closes.
    desktop_.StartProgram(context_.programFolder + u'/' + context_.firstArgument);
    close();
}

void ProgramWindow::MenuClickEventsLog()
{
    // The log window exists only after AttachForms, and before that the command does nothing.
    if (!logForm_) {
        return;
    }
    // The window is refilled on every opening, so it shows all lines up to this moment.
    logForm_->Fill(log_.Lines());
    dialogs_.ExecModal(*logForm_);
}

void ProgramWindow::OpenWebPage(const char* address)
{
    desktop_.OpenUrl(QUrl(QLatin1String(address)));
}

void ProgramWindow::KestroveHelp1Click()
{
    LogLine(style_.onlineGuideLine);
    // The guide is a local file in the data folder, opened through a file URL.
    desktop_.OpenUrl(QUrl::fromLocalFile(DataFilePath(QLatin1String(web::GuideFileName))));
}

void ProgramWindow::SupportCenter1Click()
{
    LogLine(style_.supportLine);
    OpenWebPage(web::SupportPage);
}

void ProgramWindow::ProductPage1Click()
{
    LogLine(style_.productPageLine);
    OpenWebPage(web::ProductPage);
}

void ProgramWindow::About1Click()
{
    LogLine(style_.aboutLine);
    // The About window is shown only after AttachForms. The line is logged either way.
    if (aboutForm_) {
        dialogs_.ExecModal(*aboutForm_);
    }
}

void ProgramWindow::SupportButtonClick()
{
    // The caption's Support button opens the same page as the Support menu item but logs its own
    // line, which is nullptr for kAnimclip.
    LogLine(style_.supportButtonLine);
    OpenWebPage(web::SupportPage);
}

// --- a file dropped onto the window -----------------------------------------

namespace {

// The one local file a drag carries, or nothing.
QString DraggedFile(const QMimeData* data)
{
    // Only a drag of exactly one local URL naming an existing regular file is taken. Several
    // files, folders, or non-local URLs give empty text.
    if (!data || !data->hasUrls()) {
        return {};
    }
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return {};
    }
    const QString path = urls.front().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

void ProgramWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // The proposed action is accepted only for a valid file, so other drags are refused over the
    // window.
    if (!DraggedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void ProgramWindow::dropEvent(QDropEvent* event)
{
    // The drag data is checked again at the drop, and an invalid drop is ignored.
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    OpenDroppedFile(path);
}

} // namespace shell
