#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace media {
class TFFPlayer;
}

namespace reclip {

// Length and frame size of files, read one after the other by a player of
// their own that shows nothing: what a dropped file needs to become a queue
// item over its whole length.
class MediaFacts : public QObject {
    Q_OBJECT
public:
    using Found = std::function<void(const QString& path, qint64 duration_us, int width, int height)>;
    using Refused = std::function<void(const QString& path, const QString& why)>;

    explicit MediaFacts(QObject* parent = nullptr);
    ~MediaFacts() override;

    // Reads `paths` after those asked for before; each ends in `found` or
    // `refused`, in order.
    void Read(const QStringList& paths, const Found& found, const Refused& refused);
    bool Busy() const { return current_.has_value() || !pending_.empty(); }

private:
    struct Request {
        QString path;
        Found found;
        Refused refused;
    };
    void Next();
    void Opened(qint64 duration_us, int width, int height);
    void GiveUp();

    std::unique_ptr<media::TFFPlayer> player_;
    QWidget screen_;
    std::deque<Request> pending_;
    std::optional<Request> current_;
    int serial_ = 0;
};

} // namespace reclip
