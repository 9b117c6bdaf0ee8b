/*
 * Forwards the user-interface calls to a player made by the loaded module, and re-emits the
 * module's events as signals. EnsurePlayer creates the player, either right after LoadAVLib loads
 * the module or lazily through Player when another object already loaded it. Until then most calls
 * do nothing and queries return neutral values. Filter text and mute are kept here too, so a
 * player created later starts with them.
 */
#include "media/ffplayer/TFFPlayer.h"

#include "media/ffplayer/PlayerModuleLibrary.h"

namespace media {

TFFPlayer::TFFPlayer(QObject* parent) : QObject(parent) {}

TFFPlayer::~TFFPlayer()
{
    // Events are cut off so the player sends nothing to this object once it is gone.
    if (player_)
        player_->SetEvents(nullptr);
}

bool TFFPlayer::AVLibLoaded() const { return PlayerModuleLibrary::Loaded(); }

IModulePlayer* TFFPlayer::Player() const
{
    // Another player of this process may have loaded the module.
    if (!player_ && PlayerModuleLibrary::Loaded())
        const_cast<TFFPlayer*>(this)->EnsurePlayer();
    return player_.get();
}

bool TFFPlayer::LoadAVLib(const QString& APath, bool AAutoLoadSDL)
{
    QString error;
    if (!PlayerModuleLibrary::Load(APath, error)) {
        lastErrMsg_ = error;
        return false;
    }
    if (!EnsurePlayer())
        return false;
    // The SDL flag is only a record; no SDL library is loaded here.
    if (AAutoLoadSDL)
        sdlLoaded_ = true;
    return true;
}

bool TFFPlayer::EnsurePlayer()
{
    if (player_)
        return true;
    // This is reached only once the module is loaded, so Factory is not null. The factory answers
    // nullptr for a different interface version.
    player_.reset(PlayerModuleLibrary::Factory()(kPlayerModuleInterfaceVersion));
    if (!player_) {
        lastErrMsg_ = "The player module in the LibAV folder does not match this program";
        return false;
    }
    player_->SetEvents(this);
    // Settings made before the player existed are handed on now.
    player_->SetVideoFilters(videoFilters_);
    player_->SetMute(mute_);
    return true;
}

bool TFFPlayer::SDLLibLoaded() const { return sdlLoaded_ && AVLibLoaded(); }

bool TFFPlayer::LoadSDLLib(const QString& APath, const QString& AFile)
{
    // The file name is not used; SDL counts as loaded once the module is.
    Q_UNUSED(AFile);
    if (!AVLibLoaded() && !LoadAVLib(APath, false))
        return false;
    sdlLoaded_ = true;
    return true;
}

void TFFPlayer::SetVideoFilters(const QString& text)
{
    videoFilters_ = text;
    if (player_)
        player_->SetVideoFilters(text);
}

bool TFFPlayer::Open(const QString& AFileName, QWidget* AScreenHandle, bool APaused)
{
    IModulePlayer* player = Player();
    if (!player) {
        lastErrMsg_ = "The AV libraries are not loaded";
        return false;
    }
    return player->Open(AFileName, AScreenHandle, APaused);
}

void TFFPlayer::Stop(bool AWaitForStop)
{
    if (IModulePlayer* player = Player())
        player->Stop(AWaitForStop);
}

void TFFPlayer::Pause()
{
    if (IModulePlayer* player = Player())
        player->Pause();
}

void TFFPlayer::Resume()
{
    if (IModulePlayer* player = Player())
        player->Resume();
}

void TFFPlayer::TogglePause()
{
    if (IModulePlayer* player = Player())
        player->TogglePause();
}

void TFFPlayer::Seek(qint64 APTS, TSeekFlags ASeekFlags, bool AWaitForSeekEnd)
{
    if (IModulePlayer* player = Player())
        player->Seek(APTS, AWaitForSeekEnd, (ASeekFlags & sfKeyFrame) != 0);
}

void TFFPlayer::StepFrame(int ADirection)
{
    if (IModulePlayer* player = Player())
        player->StepFrame(ADirection);
}

bool TFFPlayer::Paused() const { return Player() && Player()->Paused(); }

bool TFFPlayer::Seeking() const { return Player() && Player()->Seeking(); }

// With no player the state reads as stopped.
TPlayState TFFPlayer::PlayState() const { return Player() ? Player()->PlayState() : psStop; }

void TFFPlayer::SetMute(bool mute)
{
    mute_ = mute;
    if (player_)
        player_->SetMute(mute);
}

QString TFFPlayer::FileName() const { return Player() ? Player()->FileName() : QString(); }

QImage TFFPlayer::CurrentFrame() const { return Player() ? Player()->CurrentFrame() : QImage(); }

qint64 TFFPlayer::ShownPictureTime() const { return Player() ? Player()->ShownPictureTime() : -1; }

QString TFFPlayer::LastErrMsg() const
{
    // The module's message wins when it has one; otherwise the last error from loading or creating
    // the player is returned.
    if (player_ && !player_->LastErrMsg().isEmpty())
        return player_->LastErrMsg();
    return lastErrMsg_;
}

bool TFFPlayer::RegisterLiveCell(std::atomic<std::int32_t>* cell)
{
    IModulePlayer* player = Player();
    // False tells the caller the cell was not registered because no player exists.
    if (!player)
        return false;
    player->RegisterLiveCell(cell);
    return true;
}

void TFFPlayer::UnregisterLiveCell(std::atomic<std::int32_t>* cell)
{
    if (IModulePlayer* player = Player())
        player->UnregisterLiveCell(cell);
}

void TFFPlayer::FileOpened(qint64 duration_us, int frameWidth, int frameHeight, int screenWidth, int screenHeight)
{
    // The module's events are re-emitted unchanged as signals.
    emit OnFileOpen(duration_us, frameWidth, frameHeight, screenWidth, screenHeight);
}

void TFFPlayer::PositionChanged(qint64 pts_us) { emit OnPosition(pts_us); }

void TFFPlayer::StateChanged(TPlayState state) { emit OnState(state); }

} // namespace media
