// The output profiles and the setting lists of the "Encoder" page.
#include "reclip/TForm1.h"

#include "reclip/ChoiceList.h"
#include "reclip/Decryptor.h"
#include "reclip/JobOptions.h"
#include "reclip/ProfileLine.h"

#include <QAbstractItemView>
#include <QDir>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <tuple>

namespace reclip {
namespace {

// Writes a log line whenever the drop-down of a setting list closes.
class CloseUpWatcher : public QObject {
public:
    CloseUpWatcher(QComboBox* list, std::function<void()> closeUp)
        : QObject(list), closeUp_(std::move(closeUp))
    {
        // The item view hides with the popup that holds it, whichever frame
        // the list puts around it.
        list->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            closeUp_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> closeUp_;
};

// The text a setting list shows: its selected item's, or the text it kept.
QString ShownText(const QComboBox* list)
{
    return list->currentIndex() >= 0 ? list->currentText() : list->placeholderText();
}

// Fills a cleared setting list with `labels` and selects the item whose
// value is `chosen`; without such an item the list shows `shown`, the text
// it showed before it was cleared.
void FillSettingList(QComboBox* list, const QStringList& labels, const QStringList& values, const QString& chosen,
                     const QString& shown)
{
    list->addItems(labels);
    const int index = IndexOfChoice(values, chosen);
    if (index < 0 || index >= list->count()) {
        list->setPlaceholderText(shown);
        list->setCurrentIndex(-1);
        return;
    }
    list->setCurrentIndex(index);
}

} // namespace

void TForm1::ReadProfiles()
{
    // The setting lists' own events are wired once, before they show profiles.
    ConnectSettingLists();

    // A failure here comes before the error window exists; its line goes
    // into the log and the user gets one warning naming the file at show.
    const auto refuse = [this](const shell::clm::Mark& mark) {
        LogEvent(QStringLiteral("-> !!! ERROR: ") + shell::clm::MessageOf(mark) + QStringLiteral(" CODELINEMARK: ") +
                 shell::clm::CodeOf(mark));
        ProfileFileGarbled_ = true;
    };
    QStringList ProfileLines;
    try {
        ProfileLines = ReadInvertedFile(DataFilePath(QStringLiteral("Formats.dat")));
    } catch (const std::exception&) {
        refuse(shell::clm::CLM_DeCrypt);
        return;
    }
    try {
        for (const QString& line : ProfileLinesOf(ProfileLines)) {
            Profiles_.emplace_back();
            ParseProfileLine(line, Profiles_.back());
        }
    } catch (const std::exception&) {
        refuse(shell::clm::CLM_LoadFormats);
    }
    // A record without a title or with an extension that is no plain
    // extension is not a profile: the file was not written by us, or not
    // whole.
    const auto broken = [](const TFormat& p) { return p.Title.trimmed().isEmpty() || !IsFileExtension(p.FormatExt); };
    const auto kept = std::remove_if(Profiles_.begin(), Profiles_.end(), broken);
    if (kept != Profiles_.end() || Profiles_.empty()) {
        ProfileFileGarbled_ = true;
    }
    Profiles_.erase(kept, Profiles_.end());
}

void TForm1::WarnAboutProfileFile()
{
    if (!ProfileFileGarbled_) {
        return;
    }
    const QString path = QDir::toNativeSeparators(DataFilePath(QStringLiteral("Formats.dat")));
    ShowWarning(Profiles_.empty()
                    ? QStringLiteral("The profile file ") + path +
                          QStringLiteral(" is damaged or empty: no output profile could be read from it.")
                    : QStringLiteral("The profile file ") + path +
                          QStringLiteral(" is damaged: some of its output profiles could not be read."));
}

void TForm1::ConnectSettingLists()
{
    // The resolution list takes any W*H text besides its items.
    cmbResolution_->setEditable(true);
    // The field the list makes for typing is written as its neighbours are.
    cmbResolution_->lineEdit()->setFont(cmbFrameRate_->font());
    connect(cmbProfile_, &QComboBox::activated, this, &TForm1::cmbProfileClick);

    const std::pair<QComboBox*, const char*> closeUpLines[] = {
        {cmbProfile_, "-> Profile is clicked"},
        {cmbVideoEncoder_, "-> Video Codec is clicked"},
        {cmbFrameRate_, "-> Frame Rate is clicked"},
        {cmbResolution_, "-> Resolution is clicked"},
        {cmbVideoBitrate_, "-> Video Bitrate is clicked"},
        {cmbAudioEncoder_, "-> Audio Codec is clicked"},
        {cmbSampleRate_, "-> Sample Rate is clicked"},
        {cmbAudioBitrate_, "-> Audio Bitrate is clicked"},
        {cmbChannel_, "-> Channels is clicked"},
    };
    for (const auto& [list, line] : closeUpLines) {
        const QString text = QString::fromLatin1(line);
        new CloseUpWatcher(list, [this, text] { LogEvent(text); });
        // A closed list may cut its text; the whole of it shows on hover.
        connect(list, &QComboBox::currentTextChanged, list, [list](const QString& shown) { list->setToolTip(shown); });
    }
}

void TForm1::FillProfileList()
{
    cmbProfile_->clear();
    for (const TFormat& profile : Profiles_) {
        cmbProfile_->addItem(profile.Title);
    }
    if (Profiles_.empty()) {
        // Nothing to select: the setting lists stay empty, without the
        // design texts that would pass for values.
        for (QComboBox* list : {cmbProfile_, cmbVideoEncoder_, cmbFrameRate_, cmbResolution_, cmbVideoBitrate_,
                                cmbAudioEncoder_, cmbSampleRate_, cmbAudioBitrate_, cmbChannel_}) {
            list->setPlaceholderText(QString());
            list->setCurrentIndex(-1);
            list->setEditText(QString());
        }
        return;
    }
    // A remembered index that names no profile selects the first.
    const qint32 remembered = recentprofileind();
    const bool known = remembered >= 0 && remembered < static_cast<qint32>(Profiles_.size());
    cmbProfile_->setCurrentIndex(known ? remembered : 0);
    cmbProfileClick();
}

void TForm1::cmbProfileClick()
{
    QHash<const QComboBox*, QString> shownBefore;
    for (QComboBox* list : {cmbVideoEncoder_, cmbFrameRate_, cmbResolution_, cmbVideoBitrate_, cmbAudioEncoder_,
                            cmbSampleRate_, cmbAudioBitrate_, cmbChannel_}) {
        shownBefore.insert(list, ShownText(list));
        list->clear();
    }
    const int index = cmbProfile_->currentIndex();
    if (index < 0 || index >= static_cast<int>(Profiles_.size())) {
        return;
    }
    TFormat& p = Profiles_[static_cast<std::size_t>(index)];

    const auto divide = [this](const QString& list, bool valuesWanted) {
        try {
            return DivideOnStrings(list, valuesWanted);
        } catch (const std::exception&) {
            ReportError(shell::clm::CLM_DivideOnStrings);
            return QStringList{};
        }
    };

    cmbResolution_->addItems(divide(p.Resolutions, false));
    cmbResolution_->setEditText(FrameSizeText(p.Width, p.Height));

    for (const auto& [list, choices, chosen] : SettingListsOf(p)) {
        FillSettingList(list, divide(choices, false), divide(choices, true), chosen, shownBefore.value(list));
    }
}

std::array<TForm1::SettingList, 7> TForm1::SettingListsOf(TFormat& p) const
{
    return {{
        {cmbFrameRate_, p.FrameRates, p.FrameRate},
        {cmbVideoBitrate_, p.VideoBitRates, p.VideoBitRate},
        {cmbVideoEncoder_, p.VideoCodecs, p.VideoCodecName},
        {cmbSampleRate_, p.SampleRates, p.SampleRate},
        {cmbChannel_, p.Channels, p.Channel},
        {cmbAudioEncoder_, p.AudioCodecs, p.AudioCodecName},
        {cmbAudioBitrate_, p.AudioBitRates, p.AudioBitRate},
    }};
}

void TForm1::StoreComboChoices()
{
    const int i = cmbProfile_->currentIndex();
    try {
        if (i < 0 || i >= static_cast<int>(Profiles_.size())) {
            throw std::out_of_range("no profile is selected");
        }
        TFormat& p = Profiles_[static_cast<std::size_t>(i)];

        const FrameSize size = FrameSizeOf(cmbResolution_->currentText());
        p.Width = size.Width;
        p.Height = size.Height;

        for (const auto& [list, choices, chosen] : SettingListsOf(p)) {
            // The value at the selected index; a list without a selection
            // (or with more items than values) stops here.
            const QStringList values = DivideOnStrings(choices, true);
            const int selected = list->currentIndex();
            if (selected < 0 || selected >= values.size()) {
                throw std::out_of_range("no value is chosen");
            }
            chosen = values[selected];
        }
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_SettingProfile);
    }
}

} // namespace reclip
