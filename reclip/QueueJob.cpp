/*
 * Builds queue items from job settings. MakeQueueItem fills the engine's input and output options
 * from the settings and picks an unused output name. WholeFileSettings turns settings for a clip
 * into settings for an entire file.
 */
#include "reclip/QueueJob.h"

#include "reclip/JobQueue.h"
#include "reclip/QueueOutputName.h"

#include <algorithm>

namespace reclip {

QueueItem MakeQueueItem(const QString& source, JobSettings settings, const JobQueue& queue)
{
    // The queue's folder overrides whatever result folder the settings carried, so the options and
    // the output name agree.
    settings.ResultFolder = queue.OutputFolder();
    QueueItem item;
    media::InitInputOptions(item.JobInput);
    media::InitOutputOptions(item.JobOutput);
    FillJobOptions(settings, item.JobInput, item.JobOutput);
    item.Source = source;
    item.ProfileName = settings.Profile.Title;
    // A trim whose end lies before its start gives length 0, the unknown value of QueueItem.
    item.Length_us = std::max<qint64>(0, settings.TrimEnd_us - settings.TrimStart_us);
    item.Output = QueueOutputFile(queue.OutputFolder(), source, settings.TrimStart_us, settings.TrimEnd_us,
                                  settings.Profile.FormatExt,
                                  [&queue](const QString& path) { return queue.OutputTaken(path); });
    // Set after FillJobOptions, so the chosen free name is the one the engine writes.
    item.JobOutput.FileName = item.Output;
    return item;
}

JobSettings WholeFileSettings(JobSettings settings, int width, int height, qint64 duration_us)
{
    settings.VideoWidth = width;
    settings.VideoHeight = height;
    settings.CropLeft = 0;
    settings.CropTop = 0;
    settings.CropWidth = width;
    settings.CropHeight = height;
    settings.TrimStart_us = 0;
    settings.TrimEnd_us = duration_us;
    return settings;
}

} // namespace reclip
