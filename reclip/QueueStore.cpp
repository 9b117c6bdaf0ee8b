/*
 * Writes a JobQueue and its conversion rates to a JSON file and reads them back. Each item becomes
 * an object holding its identity, its state and the full engine input and output options. These
 * options go field by field through tables of member pointers, so RecordToJson and RecordFromJson
 * share one list per record type. All 64-bit values are stored as decimal text. Loading keeps
 * defaults for missing keys and drops items without a source or output.
 */
#include "reclip/QueueStore.h"

#include "reclip/JobQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace reclip {
namespace {

// Written as "version" in every file.
constexpr int kFormatVersion = 1;

// Every field of the option records under its own name, so the file reads
// as the events log lists a job.
template <class Record>
struct Fields {
    // Member pointers are grouped by field type, so each group is copied with one loop and the
    // matching JSON conversion.
    std::vector<std::pair<const char*, QString Record::*>> texts;
    std::vector<std::pair<const char*, int Record::*>> numbers;
    std::vector<std::pair<const char*, qint64 Record::*>> times;
    std::vector<std::pair<const char*, bool Record::*>> switches;
};

const Fields<media::TInputOptions>& InputFields()
{
    using R = media::TInputOptions;
    // Built once on first use and shared by both directions, so a field listed here is both
    // written and read.
    static const Fields<R> fields{
        {{"FileName", &R::FileName}, {"ForceFormat", &R::ForceFormat}, {"ExtOptions", &R::ExtOptions}},
        {{"ProgramID", &R::ProgramID}, {"Tag", &R::Tag}},
        {{"TimeStart", &R::TimeStart}},
        {{"KeepCodedPicture", &R::KeepCodedPicture}},
    };
    return fields;
}

const Fields<media::TOutputOptions>& OutputFields()
{
    using R = media::TOutputOptions;
    static const Fields<R> fields{
        {{"FileName", &R::FileName},
         {"FileExt", &R::FileExt},
         {"AudioCodec", &R::AudioCodec},
         {"AudioPreset", &R::AudioPreset},
         {"VideoCodec", &R::VideoCodec},
         {"VideoPreset", &R::VideoPreset},
         {"FrameRate", &R::FrameRate},
         {"FrameSize", &R::FrameSize},
         {"FrameAspectRatio", &R::FrameAspectRatio},
         {"VideoFilters", &R::VideoFilters},
         {"VideoLanguage", &R::VideoLanguage},
         {"VideoTag", &R::VideoTag},
         {"SubtitleCodec", &R::SubtitleCodec},
         {"SubtitlePreset", &R::SubtitlePreset},
         {"SubtitleLanguage", &R::SubtitleLanguage},
         {"ExtOptions", &R::ExtOptions}},
        {{"AudioVolume", &R::AudioVolume},
         {"AudioChannels", &R::AudioChannels},
         {"AudioSampleRate", &R::AudioSampleRate},
         {"AudioBitrate", &R::AudioBitrate},
         {"AudioSyncMethod", &R::AudioSyncMethod},
         {"VideoBitrate", &R::VideoBitrate},
         {"VideoMaxRate", &R::VideoMaxRate},
         {"VideoMinRate", &R::VideoMinRate},
         {"VideoBitRateTolerance", &R::VideoBitRateTolerance},
         {"VideoBufSize", &R::VideoBufSize},
         {"VideoSyncMethod", &R::VideoSyncMethod}},
        {{"TimeStart", &R::TimeStart}, {"TimeLength", &R::TimeLength}},
        {{"DisableAudio", &R::DisableAudio},
         {"DisableVideo", &R::DisableVideo},
         {"DisableSubtitle", &R::DisableSubtitle},
         {"Join", &R::Join}},
    };
    return fields;
}

// 64-bit times as decimal text: JSON numbers are doubles.
QString TimeText(qint64 time) { return QString::number(time); }

template <class Record>
QJsonObject RecordToJson(const Record& record, const Fields<Record>& fields)
{
    QJsonObject object;
    for (const auto& [name, field] : fields.texts) {
        object.insert(QLatin1String(name), record.*field);
    }
    for (const auto& [name, field] : fields.numbers) {
        object.insert(QLatin1String(name), record.*field);
    }
    for (const auto& [name, field] : fields.times) {
        // Times go out as text through TimeText and come back through the string parse in
        // RecordFromJson.
        object.insert(QLatin1String(name), TimeText(record.*field));
    }
    for (const auto& [name, field] : fields.switches) {
        object.insert(QLatin1String(name), record.*field);
    }
    return object;
}

template <class Record>
void RecordFromJson(const QJsonObject& object, Record& record, const Fields<Record>& fields)
{
    for (const auto& [name, field] : fields.texts) {
        // A missing key, or a value of another JSON type, keeps the field's current value, because
        // each conversion gets the field itself as its default.
        record.*field = object.value(QLatin1String(name)).toString(record.*field);
    }
    for (const auto& [name, field] : fields.numbers) {
        record.*field = object.value(QLatin1String(name)).toInt(record.*field);
    }
    for (const auto& [name, field] : fields.times) {
        bool ok = false;
        // A time that is missing or not a decimal number leaves the field untouched.
        const qint64 value = object.value(QLatin1String(name)).toString().toLongLong(&ok);
        if (ok) {
            record.*field = value;
        }
    }
    for (const auto& [name, field] : fields.switches) {
        record.*field = object.value(QLatin1String(name)).toBool(record.*field);
    }
}

QJsonObject ItemToJson(const QueueItem& item)
{
    QJsonObject object;
    // The id is a 64-bit value too, so it is stored as text.
    object.insert(QStringLiteral("id"), TimeText(item.Id));
    object.insert(QStringLiteral("source"), item.Source);
    object.insert(QStringLiteral("output"), item.Output);
    object.insert(QStringLiteral("profile"), item.ProfileName);
    object.insert(QStringLiteral("length_us"), TimeText(item.Length_us));
    object.insert(QStringLiteral("state"), StateName(item.State));
    // The reason is stored only for failed items and the elapsed time only for done ones.
    // Converted time and time left are not stored at all.
    if (item.State == QueueState::Failed) {
        object.insert(QStringLiteral("reason"), item.Reason);
    }
    if (item.State == QueueState::Done) {
        object.insert(QStringLiteral("elapsed_ms"), TimeText(item.Elapsed_ms));
    }
    object.insert(QStringLiteral("input"), RecordToJson(item.JobInput, InputFields()));
    object.insert(QStringLiteral("output_options"), RecordToJson(item.JobOutput, OutputFields()));
    return object;
}

QueueItem ItemFromJson(const QJsonObject& object)
{
    QueueItem item;
    // toLongLong gives 0 for a missing or malformed value, so such an item gets id 0, and likewise
    // length 0.
    item.Id = object.value(QStringLiteral("id")).toString().toLongLong();
    item.Source = object.value(QStringLiteral("source")).toString();
    item.Output = object.value(QStringLiteral("output")).toString();
    item.ProfileName = object.value(QStringLiteral("profile")).toString();
    item.Length_us = object.value(QStringLiteral("length_us")).toString().toLongLong();
    item.State = StateFromName(object.value(QStringLiteral("state")).toString());
    item.Reason = object.value(QStringLiteral("reason")).toString();
    item.Elapsed_ms = object.value(QStringLiteral("elapsed_ms")).toString().toLongLong();
    // Done, failed and stopped items get 0 ms left. Waiting and converting ones keep no value,
    // which means unknown.
    if (item.State != QueueState::Waiting && item.State != QueueState::Converting) {
        item.Left_ms = 0;
    }
    RecordFromJson(object.value(QStringLiteral("input")).toObject(), item.JobInput, InputFields());
    RecordFromJson(object.value(QStringLiteral("output_options")).toObject(), item.JobOutput, OutputFields());
    // The output the task writes is the item's, whatever the options say.
    item.JobOutput.FileName = item.Output;
    return item;
}

QJsonObject RatesToJson(const ConversionRates& rates)
{
    QJsonObject object;
    // One entry per profile title, holding its summed times and its run count.
    for (auto it = rates.Profiles().constBegin(); it != rates.Profiles().constEnd(); ++it) {
        const ConversionRates::Totals& totals = it.value();
        object.insert(it.key(), QJsonObject{{"media_us", TimeText(totals.media_us)},
                                            {"converting_ms", TimeText(totals.converting_ms)},
                                            {"opening_ms", TimeText(totals.opening_ms)},
                                            {"finishing_ms", TimeText(totals.finishing_ms)},
                                            {"count", totals.count}});
    }
    return object;
}

void RatesFromJson(const QJsonObject& object, ConversionRates& rates)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // A value that is not an object yields zero totals for that profile.
        const QJsonObject values = it.value().toObject();
        ConversionRates::Totals totals;
        totals.media_us = values.value(QStringLiteral("media_us")).toString().toLongLong();
        totals.converting_ms = values.value(QStringLiteral("converting_ms")).toString().toLongLong();
        totals.opening_ms = values.value(QStringLiteral("opening_ms")).toString().toLongLong();
        totals.finishing_ms = values.value(QStringLiteral("finishing_ms")).toString().toLongLong();
        totals.count = values.value(QStringLiteral("count")).toInt();
        rates.Restore(it.key(), totals);
    }
}

} // namespace

bool SaveQueue(const QString& path, const JobQueue& queue, QString& error, const ConversionRates* rates)
{
    QJsonArray items;
    for (const QueueItem& item : queue.Items()) {
        items.append(ItemToJson(item));
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), kFormatVersion);
    root.insert(QStringLiteral("outputFolder"), queue.OutputFolder());
    root.insert(QStringLiteral("items"), items);
    // Without rates the key is left out, and loading then finds no rates.
    if (rates) {
        root.insert(QStringLiteral("rates"), RatesToJson(*rates));
    }

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous queue file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool LoadQueue(const QString& path, StoredQueue& stored, QString& error)
{
    // Reset first, so every failure and the missing-file case leave an empty queue.
    stored = StoredQueue{};
    QFile file(path);
    // A missing file is no error: the queue simply starts empty.
    if (!QFileInfo::exists(path)) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    // Valid JSON that is not an object, such as an array, is rejected as not a queue file.
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        error = parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not a queue file");
        return false;
    }
    const QJsonObject root = document.object();
    stored.OutputFolder = root.value(QStringLiteral("outputFolder")).toString();
    // A missing rates key gives an empty object and so no rates.
    RatesFromJson(root.value(QStringLiteral("rates")).toObject(), stored.Rates);
    // A missing or non-array items key gives no items.
    for (const QJsonValue& value : root.value(QStringLiteral("items")).toArray()) {
        const QueueItem item = ItemFromJson(value.toObject());
        // Items lacking a source or an output are dropped without an error; the others keep their
        // order in the file.
        if (!item.Source.isEmpty() && !item.Output.isEmpty()) {
            stored.Items.push_back(item);
        }
    }
    return true;
}

} // namespace reclip
