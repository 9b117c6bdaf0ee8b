// reclip's job queue on five jobs of different lengths and profiles, added
// through the real main window (offscreen) from one 60 s 720p clip, against
// the same jobs run one by one through media-convert.
//
// Prints, per item, its wall time and the time left the queue showed at 25 %
// of that wall time against the time that really remained; the same for the
// whole queue at 25 % of its wall time; then
//   ratio eta_error=X       median relative error of the items' time left
//                           at 25 % of their wall time (goal: at most 0.15)
//   ratio queue_vs_tool=X   the queue's wall time against the sum of the
//                           media-convert runs (goal: at most 1.05)
#include "BenchSupport.h"
#include "ReclipBenchSupport.h"
#include "ReclipWindowFixture.h"

#include "reclip/JobQueue.h"
#include "reclip/QueueHost.h"
#include "reclip/QueueRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

// The first job runs from 00:00:00 to 00:01:00, so it needs the full 60 s clip.
constexpr int kClipSeconds = 60;

// Each profile must match a profile combo entry's text exactly. Size is typed into the resolution
// box, and start and end are hh:mm:ss times typed into the time fields.
struct Job {
    const char* profile;
    const char* size; // empty: the profile's own
    const char* start;
    const char* end;
};

// The jobs cover 60, 40, 30, 15 and 50 s of media.
const Job kJobs[] = {
    {"FLV", "1280*720", "00:00:00", "00:01:00"},
    {"MP4 (H.264 + AAC)", "640*360", "00:00:05", "00:00:45"},
    {"AVI Xvid + MP3", "1280*720", "00:00:00", "00:00:30"},
    {"MKV (Matroska)", "1280*720", "00:00:10", "00:00:25"},
    {"WMV", "1280*720", "00:00:00", "00:00:50"},
};

// What the queue showed at one moment.
struct Sample {
    // Milliseconds since the clock was started just before the queue ran.
    qint64 at_ms;
    qint64 id;
    // Empty while the queue shows no figure.
    std::optional<qint64> itemLeft_ms;
    std::optional<qint64> queueLeft_ms;
};

// With an even count this averages the two middle values, for example {0.1, 0.2, 0.3, 0.4} gives
// 0.25.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The last sample at or before `at_ms` that `pick` gives a figure for.
template <class Pick>
std::optional<std::pair<qint64, qint64>> FigureAt(const std::vector<Sample>& samples, qint64 at_ms, Pick pick)
{
    // Samples are pushed in arrival order, so the loop can stop at the first one past at_ms. Each
    // later match overwrites found, which leaves the last one. The result is empty if no sample up
    // to at_ms carries a figure.
    std::optional<std::pair<qint64, qint64>> found;
    for (const Sample& sample : samples) {
        if (sample.at_ms > at_ms) {
            break;
        }
        if (const std::optional<qint64> figure = pick(sample)) {
            found = std::make_pair(sample.at_ms, *figure);
        }
    }
    return found;
}

} // namespace

int main(int argc, char* argv[])
{
    // Both are set before QApplication is built, so they are in place when Qt's platform and SDL's
    // sound driver are picked.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    // media-convert is expected next to this bench's executable.
    const QString convertTool = QCoreApplication::applicationDirPath() + "/media-convert";

    QTemporaryDir folder;
    reciptest::ReclipWindow window;
    const QString clip = bench::OpenBenchClip(window, folder.path(), kClipSeconds);
    if (clip.isEmpty()) {
        return 1;
    }
    for (const Job& job : kJobs) {
        const int index = window->cmbProfile()->findText(job.profile);
        if (index < 0) {
            std::fprintf(stderr, "no profile %s\n", job.profile);
            return 1;
        }
        window->cmbProfile()->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so it is emitted by hand to run the window's
        // handling of a profile choice.
        emit window->cmbProfile()->activated(index);
        // Tests the first character; an empty size leaves the profile's own.
        if (*job.size) {
            window->cmbResolution()->setEditText(job.size);
        }
        window->TimeStart()->setText(job.start);
        // Character 13 is a carriage return, the Enter a user would press after typing the time.
        window->TimeStartKeyPress(QChar(13));
        window->TimeEnd()->setText(job.end);
        window->TimeEndKeyPress(QChar(13));
        window->AddtoQueue1Click();
    }
    // The player rests while the queue runs, as it does for the tool.
    window->StopButtonClick();

    reclip::JobQueue& queue = window->Queue().Model();
    reclip::QueueRunner& runner = window->Queue().Runner();
    // Each job must have become exactly one queue item.
    if (queue.Items().size() != std::size(kJobs)) {
        std::fprintf(stderr, "the queue holds %zu items\n", queue.Items().size());
        return 1;
    }

    QElapsedTimer clock;
    std::vector<Sample> samples;
    std::map<qint64, qint64> started_ms;
    std::map<qint64, qint64> ended_ms;
    // Each progress notice records the time, the item's own time left and the whole queue's time
    // left.
    QObject::connect(&queue, &reclip::JobQueue::Progressed, [&](qint64 id) {
        samples.push_back({clock.elapsed(), id, queue.Find(id)->Left_ms, runner.QueueLeft_ms()});
    });
    // Every change rescans all items. The first Converting state an item shows marks its start,
    // and the first state that is neither Waiting nor Converting marks its end.
    QObject::connect(&queue, &reclip::JobQueue::Changed, [&] {
        for (const reclip::QueueItem& item : queue.Items()) {
            if (item.State == reclip::QueueState::Converting && !started_ms.count(item.Id)) {
                started_ms[item.Id] = clock.elapsed();
            } else if (item.State != reclip::QueueState::Waiting && item.State != reclip::QueueState::Converting &&
                       !ended_ms.count(item.Id)) {
                ended_ms[item.Id] = clock.elapsed();
            }
        }
    });
    const double cpuBefore = bench::ProcessCpu_s();
    clock.start();
    runner.Start();
    // qWaitFor keeps processing events while it polls, so the signal handlers above keep running;
    // the limit is 30 minutes.
    if (!QTest::qWaitFor([&] { return !runner.Running(); }, 1800000)) {
        std::fprintf(stderr, "the queue did not end\n");
        return 1;
    }
    const qint64 queueWall_ms = clock.elapsed();
    const double queueCpu = bench::ProcessCpu_s() - cpuBefore;

    std::vector<double> itemErrors;
    for (const reclip::QueueItem& item : queue.Items()) {
        if (item.State != reclip::QueueState::Done) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(item.Output), qPrintable(reclip::StateText(item)));
            return 1;
        }
        const qint64 start = started_ms[item.Id];
        const qint64 end = ended_ms[item.Id];
        // The point 25 % into the item's wall time; for example, a start of 2000 ms and an end of
        // 10000 ms give 4000 ms.
        const qint64 at = start + (end - start) / 4;
        std::vector<Sample> own;
        std::copy_if(samples.begin(), samples.end(), std::back_inserter(own),
                     [&](const Sample& s) { return s.id == item.Id; });
        const auto figure = FigureAt(own, at, [](const Sample& s) { return s.itemLeft_ms; });
        if (!figure) {
            std::fprintf(stderr, "%s: no time left shown by 25 %%\n", qPrintable(item.ProfileName));
            return 1;
        }
        // The real remainder is measured from the sample's own time, not from at. For example, a
        // sample at 3900 ms showing 6500 ms with the end at 10000 ms gives 6100 ms real, an error
        // of 400 / 6100 ≈ 0.066.
        const double real = static_cast<double>(end - figure->first);
        const double error = std::abs(static_cast<double>(figure->second) - real) / real;
        itemErrors.push_back(error);
        std::printf("%-20s %5.1f s of media: %6.2f s wall; at %5.2f s time left %6.2f s, really %6.2f s (error %.3f)\n",
                    qPrintable(item.ProfileName), item.Length_us / 1e6, (end - start) / 1e3,
                    (figure->first - start) / 1e3, figure->second / 1e3, real / 1e3, error);
    }
    // The clock started just before runner.Start(), so a quarter of the queue's wall time lines up
    // with the sample times.
    const auto queueFigure = FigureAt(samples, queueWall_ms / 4, [](const Sample& s) { return s.queueLeft_ms; });
    // Stays -1, and is printed as -1, when no queue figure exists by that point.
    double queueError = -1;
    if (queueFigure) {
        const double real = static_cast<double>(queueWall_ms - queueFigure->first);
        queueError = std::abs(static_cast<double>(queueFigure->second) - real) / real;
        std::printf("queue: %.2f s wall (CPU %.2f s); at %.2f s time left %.2f s, really %.2f s (error %.3f)\n",
                    queueWall_ms / 1e3, queueCpu, queueFigure->first / 1e3, queueFigure->second / 1e3, real / 1e3,
                    queueError);
    }

    // The tool runs each item's job one after another, after the queue has finished, with the
    // item's own source and records.
    double tool_s = 0;
    int index = 0;
    for (const reclip::QueueItem& item : queue.Items()) {
        QProcess tool;
        QElapsedTimer timer;
        timer.start();
        tool.start(convertTool,
                   bench::ConvertToolArguments(item.Source,
                                               folder.filePath(QString("tool%1").arg(index++) + item.JobOutput.FileExt),
                                               item.JobInput, item.JobOutput));
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
            std::fprintf(stderr, "media-convert failed: %s\n", tool.readAllStandardError().constData());
            return 1;
        }
        // The time includes starting the process, just as the queue's time includes its own
        // overhead.
        tool_s += timer.nsecsElapsed() / 1e9;
    }
    std::printf("media-convert one by one: %.2f s wall\n", tool_s);
    std::printf("queue eta_error=%.3f\n", queueError);
    std::printf("ratio eta_error=%.3f\n", Median(itemErrors));
    std::printf("ratio queue_vs_tool=%.3f\n", queueWall_ms / 1e3 / tool_s);
    return 0;
}
