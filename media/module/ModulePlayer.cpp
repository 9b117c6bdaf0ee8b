/*
 * Adapts the Qt MediaPlayer to the IModulePlayer interface. Commands pass straight to player_,
 * while its signals, connected in the constructor, are forwarded to the IPlayerEvents sink set by
 * SetEvents; each forward checks events_ first, so events are dropped while no sink is set.
 * Pictures reach the screen through a PictureWidget that ShowIn creates inside the panel given to
 * Open, and a ScreenBinding keeps it covering that panel. Engine states become TPlayState by a
 * plain cast, so the two enums must keep the same order.
 */
#include "media/module/ModulePlayer.h"

#include <QMetaObject>

#include "media/engine/DisplayGeometry.h"
#include "media/filters/LiveCells.h"
#include "media/module/ScreenBinding.h"

namespace media {

namespace {

// Engine states and reclip's states share their order.
TPlayState ToPlayState(PlayerState state) { return static_cast<TPlayState>(static_cast<int>(state)); }

} // namespace

ModulePlayer::ModulePlayer()
{
    connect(&player_, &MediaPlayer::FileOpened, this, [this](const MediaInfo& info) { TellFileOpened(info); });
    connect(&player_, &MediaPlayer::PositionChanged, this, [this](qint64 position_us) {
        if (events_)
            events_->PositionChanged(position_us);
    });
    connect(&player_, &MediaPlayer::StateChanged, this, [this](PlayerState state) { TellState(ToPlayState(state)); });
    connect(&player_, &MediaPlayer::PictureChanged, this, [this] {
        if (picture_)
            picture_->SetPicture(player_.CurrentPicture());
    });
}

ModulePlayer::~ModulePlayer()
{
    // Cleared before Close, so any forward reached while shutting down finds no sink.
    events_ = nullptr;
    player_.Close();
    // picture_ is a QPointer, so if the screen has already deleted the widget this deletes null,
    // which does nothing.
    delete picture_;
}

void ModulePlayer::ShowIn(QWidget* screen)
{
    // The same screen as before keeps its widget and binding; calling Open again does not stack a
    // second widget.
    if (picture_ && picture_->parentWidget() == screen)
        return;
    // A widget in another screen is removed first; a null screen then leaves the player with no
    // picture widget.
    delete picture_;
    if (!screen)
        return;
    picture_ = new PictureWidget(screen);
    // The screen keeps its own mouse handling (reclip draws its crop editor there).
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Not leaked: the binding's QObject parent is the picture widget, so it is destroyed along
    // with it.
    new ScreenBinding(screen, picture_);
    picture_->show();
}

bool ModulePlayer::Open(const QString& fileName, QWidget* screen, bool paused)
{
    ShowIn(screen);
    // Blanked before opening, so a failed open leaves black instead of the previous file's last
    // frame.
    if (picture_)
        picture_->SetPicture(nullptr);
    OpenOptions options;
    options.paused = paused;
    // Mute carries over from the previous file, and the filters are whatever SetVideoFilters set
    // last.
    options.muted = player_.Muted();
    options.filterText = videoFilters_.toStdString();
    if (!player_.Open(fileName, options)) {
        lastErrMsg_ = player_.LastError();
        return false;
    }
    lastErrMsg_.clear();
    fileName_ = fileName;
    if (picture_)
        picture_->SetPicture(player_.CurrentPicture());
    return true;
}

void ModulePlayer::Stop(bool waitForStop)
{
    // The engine is shut down at once, so waiting or not ends the same way.
    Q_UNUSED(waitForStop);
    // Read before Close, so the stop state is reported only when a file was open; the report is
    // queued, so the sink receives it after Stop has returned.
    const bool wasOpen = player_.IsOpen();
    player_.Close();
    if (picture_)
        picture_->SetPicture(nullptr);
    if (wasOpen)
        QMetaObject::invokeMethod(this, [this] { TellState(psStop); }, Qt::QueuedConnection);
}

void ModulePlayer::Pause() { player_.Pause(); }

void ModulePlayer::Resume() { player_.Resume(); }

void ModulePlayer::TogglePause()
{
    if (player_.Paused())
        player_.Resume();
    else
        player_.Pause();
}

void ModulePlayer::Seek(qint64 pts_us, bool waitForSeekEnd, bool toKeyFrame)
{
    player_.Seek(pts_us, waitForSeekEnd, toKeyFrame);
}

void ModulePlayer::StepFrame(int direction) { player_.StepFrame(direction); }

// A closed player counts as not paused, whatever the engine last reported.
bool ModulePlayer::Paused() const { return player_.IsOpen() && player_.Paused(); }

bool ModulePlayer::Seeking() const { return player_.Seeking(); }

TPlayState ModulePlayer::PlayState() const
{
    return player_.IsOpen() ? ToPlayState(player_.State()) : psStop;
}

void ModulePlayer::RegisterLiveCell(std::atomic<std::int32_t>* cell) { media::RegisterLiveCell(cell); }

void ModulePlayer::UnregisterLiveCell(std::atomic<std::int32_t>* cell) { media::UnregisterLiveCell(cell); }

void ModulePlayer::TellFileOpened(const MediaInfo& info)
{
    if (!events_)
        return;
    const FitRect shown = picture_ ? FitPictureInPanel(picture_->width(), picture_->height(), info.width, info.height)
                                   : FitRect{};
    events_->FileOpened(info.duration_us, info.width, info.height, shown.width, shown.height);
}

void ModulePlayer::TellState(TPlayState state)
{
    if (events_)
        events_->StateChanged(state);
}

} // namespace media
