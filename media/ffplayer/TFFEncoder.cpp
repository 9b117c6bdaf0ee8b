/*
 * Wraps the conversion engine made by the loaded module. The engine is created on the first
 * AddTask, and its events come back through the private IEncoderEvents methods to be re-emitted as
 * signals. Each successful Start with tasks appends its task count to runs_, and the final
 * Terminated of a run removes it. Events of any run but the newest are dropped. delivering_ counts
 * signals in progress so the destructor can defer deleting the engine.
 */
#include "media/ffplayer/TFFEncoder.h"

#include "media/ffplayer/IModuleEncoder.h"
#include "media/ffplayer/PlayerModuleLibrary.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace media {

namespace {
const char* const kNoModule = "The AV libraries are not loaded: open a video first (LoadAVLib)";
}

TFFEncoder::TFFEncoder(QObject* parent) : QObject(parent)
{
    // Registered so the records can travel through queued signal connections.
    qRegisterMetaType<media::TProgressInfo>();
    qRegisterMetaType<media::TTerminateInfo>();
}

TFFEncoder::~TFFEncoder()
{
    if (!encoder_)
        return;
    // Events are cut off first so stopping sends nothing into this half-destroyed object.
    encoder_->SetEvents(nullptr);
    encoder_->Stop(true);
    if (delivering_ > 0 && QCoreApplication::instance()) {
        // Deleted by a receiver of one of the module's events: the module is
        // still going through its batch, which ends at the cleared events
        // target. It goes once that batch is over.
        IModuleEncoder* module = encoder_.release();
        QTimer::singleShot(0, QCoreApplication::instance(), [module] { delete module; });
    }
}

IModuleEncoder* TFFEncoder::Encoder()
{
    if (encoder_)
        return encoder_.get();
    // There is no engine when the module is not loaded or its factory refuses this program's
    // interface version.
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
        // Without an engine no task has been added, so any index is unknown.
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
    if (!ok) {
        lastErrMsg_ = encoder_->LastErrMsg();
        return false;
    }
    if (encoder_->TasksCount() > 0)
        runs_.push_back(encoder_->TasksCount());
    return true;
}

void TFFEncoder::Stop(bool AWaitForStop)
{
    if (encoder_)
        encoder_->Stop(AWaitForStop);
}

int TFFEncoder::TasksCount() const { return encoder_ ? encoder_->TasksCount() : 0; }

bool TFFEncoder::Working() const { return encoder_ && encoder_->Working(); }

QString TFFEncoder::LastErrMsg() const { return lastErrMsg_; }

bool TFFEncoder::BelongsToNewestRun(int taskIndex, bool terminate)
{
    // With no run recorded, every event passes.
    if (runs_.empty())
        return true;
    const bool newest = runs_.size() == 1;
    // For example, with runs_ holding 3 then 2, the old run's events fail as not newest. The
    // Terminated of task 2 pops the 3, as 2 + 1 >= 3, after which the run of 2 is the newest.
    if (terminate && taskIndex + 1 >= runs_.front())
        runs_.pop_front();
    return newest;
}

void TFFEncoder::Progress(const TProgressInfo& info)
{
    if (!BelongsToNewestRun(info.TaskIndex, false))
        return;
    const QPointer<TFFEncoder> self(this);
    ++delivering_;
    emit OnProgress(info);
    // The receiver may have deleted this object; the counter is then left alone.
    if (self)
        --delivering_;
}

void TFFEncoder::Terminated(const TTerminateInfo& info)
{
    if (!BelongsToNewestRun(info.TaskIndex, true))
        return;
    const QPointer<TFFEncoder> self(this);
    ++delivering_;
    emit OnTerminate(info);
    if (self)
        --delivering_;
}

} // namespace media
