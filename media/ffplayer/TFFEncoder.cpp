#include "media/ffplayer/TFFEncoder.h"

#include "media/ffplayer/IModuleEncoder.h"
#include "media/ffplayer/PlayerModuleLibrary.h"

namespace media {

namespace {
const char* const kNoModule = "The AV libraries are not loaded: open a video first (LoadAVLib)";
}

TFFEncoder::TFFEncoder(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<media::TProgressInfo>();
    qRegisterMetaType<media::TTerminateInfo>();
}

TFFEncoder::~TFFEncoder()
{
    if (encoder_) {
        encoder_->SetEvents(nullptr);
        encoder_->Stop(true);
    }
}

IModuleEncoder* TFFEncoder::Encoder()
{
    if (encoder_)
        return encoder_.get();
    if (!PlayerModuleLibrary::Loaded() || !PlayerModuleLibrary::EncoderFactory())
        return nullptr;
    encoder_.reset(PlayerModuleLibrary::EncoderFactory()(kPlayerModuleInterfaceVersion));
    if (encoder_)
        encoder_->SetEvents(this);
    return encoder_.get();
}

void TFFEncoder::ClearTasks()
{
    if (encoder_)
        encoder_->ClearTasks();
}

int TFFEncoder::AddTask(const QString& AFileName, const TInputOptions& AOptions)
{
    IModuleEncoder* encoder = Encoder();
    if (!encoder) {
        lastErrMsg_ = PlayerModuleLibrary::Loaded()
                          ? QString("The media module in the LibAV folder does not match this program")
                          : QString(kNoModule);
        return -1;
    }
    const int index = encoder->AddTask(AFileName, AOptions);
    if (index < 0)
        lastErrMsg_ = encoder->LastErrMsg();
    return index;
}

bool TFFEncoder::SetOutputFile(int ATaskIndex, const QString& AFileName, const TOutputOptions& AOptions)
{
    if (!encoder_) {
        lastErrMsg_ = "No such task: " + QString::number(ATaskIndex);
        return false;
    }
    const bool ok = encoder_->SetOutputFile(ATaskIndex, AFileName, AOptions);
    if (!ok)
        lastErrMsg_ = encoder_->LastErrMsg();
    return ok;
}

bool TFFEncoder::Start(int AThreadCount)
{
    if (!encoder_)
        return true; // no task: nothing to run
    const bool ok = encoder_->Start(AThreadCount);
    if (!ok)
        lastErrMsg_ = encoder_->LastErrMsg();
    return ok;
}

void TFFEncoder::Stop(bool AWaitForStop)
{
    if (encoder_)
        encoder_->Stop(AWaitForStop);
}

int TFFEncoder::TasksCount() const { return encoder_ ? encoder_->TasksCount() : 0; }

bool TFFEncoder::Working() const { return encoder_ && encoder_->Working(); }

QString TFFEncoder::LastErrMsg() const { return lastErrMsg_; }

void TFFEncoder::Progress(const TProgressInfo& info) { emit OnProgress(info); }

void TFFEncoder::Terminated(const TTerminateInfo& info) { emit OnTerminate(info); }

} // namespace media
