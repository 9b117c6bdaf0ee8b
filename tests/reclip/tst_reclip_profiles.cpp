// The output profiles in reclip's main window: the lists filled from the
// delivered Formats.dat, the remembered profile, a profile chosen, the
// choices written back, the close-up log lines, profile files that give no
// profiles or odd ones, and the failures a job start reports for profiles
// and surroundings the encoder cannot take.
#include "ReclipWindowFixture.h"
#include "PostedEvents.h"

#include "reclip/Decryptor.h"
#include "shell/ProgramStart.h"
#include "shell/StandardFolders.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using reciptest::ReclipWindow;
using reclip::TForm1;

namespace {

// Builds an error log line as it reads once the time prefix is removed, so it can be compared with
// LinesWithoutPrefix output; for example ErrorLine("Error setting profile", "CLM_SettingProfile")
// gives "-> !!! ERROR: Error setting profile CODELINEMARK: CLM_SettingProfile".
QString ErrorLine(const QString& message, const QString& code)
{
    return QStringLiteral("-> !!! ERROR: ") + message + QStringLiteral(" CODELINEMARK: ") + code;
}

// Collects every item text in list order, empty items included, so a whole list can be checked
// with one QCOMPARE.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->itemText(i);
    }
    return items;
}

// What a setting list shows: its selected item, or the text it keeps.
QString Shown(const QComboBox* list)
{
    // An editable list shows its edit text even when nothing is selected. A non-editable list at
    // index -1 shows no text, so its placeholder is what the user sees and is returned instead.
    return list->currentIndex() >= 0 || list->isEditable() ? list->currentText() : list->placeholderText();
}

// setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so it is
// emitted by hand to make the window react as it would to a real choice.
void ChooseProfile(TForm1& window, int index)
{
    window.cmbProfile()->setCurrentIndex(index);
    emit window.cmbProfile()->activated(index);
}

// Removes the first kTimePrefix.size() characters of each log line. The loop variable is a copy,
// so the log itself is left as it was.
QStringList LinesWithoutPrefix(const TForm1& window)
{
    QStringList lines;
    for (QString line : window.Log().Lines()) {
        lines << line.remove(0, kTimePrefix.size());
    }
    return lines;
}

// A window over a profile file of the test's own (or none), with settings
// stored before it starts.
class CustomWindow {
public:
    // Stores the setting and writes the profile file before the window is built, so the window
    // finds both when it starts. When formatsText is empty, no Formats.dat is written here.
    CustomWindow(const std::optional<QByteArray>& formatsText, const QVariant& recentprofileind = {})
    {
        // Keeps the application running after the destructor closes this window, so later tests in
        // the same run can still make windows.
        QApplication::setQuitOnLastWindowClosed(false);
        harness_.home.InstallData(shell::Program::Reclip);
        if (formatsText) {
            QFile file(harness_.home.ProgramFolder() + "/vantorel-flv-profiles/Formats.dat");
            // The text is passed through reclip::InvertBytes before writing. A failed open or
            // write ends the run, since every later check depends on that file.
            if (!file.open(QIODevice::WriteOnly) || file.write(reclip::InvertBytes(*formatsText)) < 0) {
                qFatal("cannot write Formats.dat");
            }
        }
        // The default, invalid QVariant stores nothing, so the window starts without a remembered
        // profile.
        if (recentprofileind.isValid()) {
            StoreValue("recentprofileind", recentprofileind);
        }
        QFile::link(reciptest::BuiltLibAvFolder(), harness_.home.ProgramFolder() + "/LibAV");
        window_ = std::make_unique<TForm1>(harness_.Context());
        shell::CreateForms(*window_);
        window_->show();
    }
    ~CustomWindow() { window_->close(); }

    // Both operators give tests direct access to the TForm1, in the same way the ReclipWindow
    // fixture does.
    TForm1* operator->() const { return window_.get(); }
    TForm1& operator*() const { return *window_; }
    ShellHarness& harness() { return harness_; }

    // Opens `path` through the open dialog and waits for the window to take it.
    bool Open(const QString& path)
    {
        harness_.dialogs.QueueFile(path);
        window_->OpenButtonClick();
        // The window counts as having taken the clip once FDuration is above zero. The check is
        // polled for up to 20 seconds, and a timeout returns false so the caller's QVERIFY fails.
        return QTest::qWaitFor([this] { return window_->FDuration() > 0; }, 20000);
    }

private:
    // Declared before window_, so it is destroyed after the window, which was built from
    // harness_.Context().
    ShellHarness harness_;
    std::unique_ptr<TForm1> window_;
};

// Three leading lines, the profiles, two trailing lines.
QByteArray FormatsText(const QList<QByteArray>& profileLines)
{
    // Every line ends in CRLF. With one profile the text has six lines and the profile is the
    // fourth, the layout the "six lines: the fourth" row shows is read as one profile.
    QByteArray text = "\xEF\xBB\xBFhead 0\r\nhead 1\r\nhead 2\r\n";
    for (const QByteArray& line : profileLines) {
        text += line + "\r\n";
    }
    return text + "tail 1\r\ntail 2\r\n";
}

// Gives the codec name in upper case, leaves width and height empty, and sets frame_rate 12345,
// which no frame_rates entry holds. Each of these is checked in
// valuesSelectIgnoringCaseOrKeepTheShownText.
const QByteArray kPlainProfile =
    R"(<profile name="Plain" format_ext=".mp4" video_codec_name="LIBX264" width="" height="" frame_rate="12345" )"
    R"(video_bitrate="1000" audio_codec_name="aac" sample_rate="44100" channel="2" audio_bitrate="64000" )"
    R"(video_codecs="libx264$H.264" resolutions="320*240" frame_rates="25000$25 fps,30000$30 fps" )"
    R"(video_bitrates="1000$1 kbps" audio_codecs="aac$AAC" sample_rates="44100$44100 Hz" channels="2$Stereo" )"
    R"(audio_bitrates="64000$64 kbps"/>)";
// Sets a 640*480 size and a frame rate of 30000, which is in its list. Its audio_bitrates ends
// with a comma, and the job-start rows derive their profiles from this one.
const QByteArray kSecondProfile =
    R"(<profile name="Second" format_ext=".mkv" video_codec_name="libx264" width="640" height="480" )"
    R"(frame_rate="30000" video_bitrate="1000" audio_codec_name="aac" sample_rate="44100" channel="2" )"
    R"(audio_bitrate="64000" video_codecs="libx264$H.264" resolutions="640*480" )"
    R"(frame_rates="25000$25 fps,30000$30 fps" video_bitrates="1000$1 kbps" audio_codecs="aac$AAC" )"
    R"(sample_rates="44100$44100 Hz" channels="2$Stereo" audio_bitrates="64000$64 kbps,"/>)";

} // namespace

class ReclipProfilesTest : public QObject {
    Q_OBJECT
private slots:
    void deliveredProfilesFillTheLists();
    void choosingAProfileRefillsTheLists();
    void rememberedProfile_data();
    void rememberedProfile();
    void valuesSelectIgnoringCaseOrKeepTheShownText();
    void choicesAreWrittenBackIntoTheProfile();
    void frameSizeTextRules_data();
    void frameSizeTextRules();
    void aListWithoutSelectionStopsTheWriteBack();
    void closingADropDownWritesItsLine_data();
    void closingADropDownWritesItsLine();
    void dropDownsShowTheirItemsWhole();
    void profileFilesWithoutProfiles_data();
    void profileFilesWithoutProfiles();
    void startWithoutProfilesReportsAndGoesOn();
    void jobStartFailures_data();
    void jobStartFailures();
    void outputFolderThatCannotBeMade();

private:
    // Makes the short test clips. jobStartFailures names each clip after its data tag, so each row
    // gets its own file.
    reciptest::ClipShelf shelf_;
};

void ReclipProfilesTest::deliveredProfilesFillTheLists()
{
    ReclipWindow window;
    // The delivered file holds at least ten profiles, and the profile list has exactly one item
    // per parsed profile, starting on the first one, FLV.
    QVERIFY(window->Profiles().size() >= 10);
    QCOMPARE(window->cmbProfile()->count(), int(window->Profiles().size()));
    QCOMPARE(window->cmbProfile()->currentIndex(), 0);
    QCOMPARE(window->cmbProfile()->currentText(), QString("FLV"));

    QCOMPARE(Items(window->cmbVideoEncoder()), QStringList{"FLV"});
    QCOMPARE(Shown(window->cmbVideoEncoder()), QString("FLV"));
    QCOMPARE(Shown(window->cmbFrameRate()), QString("25 fps"));
    QVERIFY(Items(window->cmbFrameRate()).contains("29.97 fps"));
    QCOMPARE(Shown(window->cmbResolution()), QString("320*240"));
    QVERIFY(Items(window->cmbResolution()).contains("640*480"));
    QCOMPARE(Shown(window->cmbVideoBitrate()), QString("256 kbps"));
    QCOMPARE(Shown(window->cmbAudioEncoder()), QString("MP3"));
    QCOMPARE(Items(window->cmbSampleRate()), (QStringList{"11025 Hz", "22050 Hz", "44100 Hz"}));
    QCOMPARE(Shown(window->cmbSampleRate()), QString("22050 Hz"));
    QCOMPARE(Shown(window->cmbChannel()), QString("Stereo"));
    QCOMPARE(Shown(window->cmbAudioBitrate()), QString("64 kbps"));
}

void ReclipProfilesTest::choosingAProfileRefillsTheLists()
{
    ReclipWindow window;
    const int mp4 = window->cmbProfile()->findText("MP4 (H.264 + AAC)");
    // The index must be above zero so that choosing it is a change away from the FLV profile at
    // index 0.
    QVERIFY(mp4 > 0);
    ChooseProfile(*window, mp4);
    QCOMPARE(Items(window->cmbVideoEncoder()), QStringList{"H.264"});
    QCOMPARE(Shown(window->cmbResolution()), QString("640*360"));
    QCOMPARE(Shown(window->cmbAudioEncoder()), QString("AAC"));
    QCOMPARE(Items(window->cmbSampleRate()), (QStringList{"22050 Hz", "32000 Hz", "44100 Hz", "48000 Hz"}));
    QCOMPARE(Shown(window->cmbSampleRate()), QString("44100 Hz"));
    QCOMPARE(Shown(window->cmbAudioBitrate()), QString("128 kbps"));

    // Choices made for a profile show again when it is chosen later.
    window->cmbSampleRate()->setCurrentIndex(3);
    window->cmbResolution()->setEditText("1280*720");
    // Writes the current choices into the MP4 profile. Switching to FLV and back then shows index
    // 3 of {22050, 32000, 44100, 48000 Hz}, that is 48000 Hz, and the typed 1280*720.
    window->StoreComboChoices();
    ChooseProfile(*window, 0);
    QCOMPARE(Shown(window->cmbSampleRate()), QString("22050 Hz"));
    ChooseProfile(*window, mp4);
    QCOMPARE(Shown(window->cmbSampleRate()), QString("48000 Hz"));
    QCOMPARE(Shown(window->cmbResolution()), QString("1280*720"));
}

void ReclipProfilesTest::rememberedProfile_data()
{
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("selected");
    // With two profiles the valid indices are 0 and 1, so 2 is past the end and -1 is negative.
    // Both of those fall back to the first profile.
    QTest::newRow("second") << 1 << 1;
    QTest::newRow("beyond the last: the first") << 2 << 0;
    QTest::newRow("negative: the first") << -1 << 0;
}

void ReclipProfilesTest::rememberedProfile()
{
    QFETCH(int, remembered);
    QFETCH(int, selected);
    CustomWindow window(FormatsText({kPlainProfile, kSecondProfile}), remembered);
    QCOMPARE(window->cmbProfile()->currentIndex(), selected);
    // The first profile, Plain, has empty width and height and so shows an empty frame size, while
    // Second shows 640*480.
    QCOMPARE(Shown(window->cmbResolution()), selected == 1 ? QString("640*480") : QString());
    // The remembered setting keeps its stored value even when it was out of range; a stored 2
    // still reads 2 while profile 0 is shown.
    QCOMPARE(window->recentprofileind(), remembered);
}

void ReclipProfilesTest::valuesSelectIgnoringCaseOrKeepTheShownText()
{
    // Plain is the first profile, so its odd values are the ones on show right after start.
    CustomWindow window(FormatsText({kPlainProfile, kSecondProfile}));
    // "LIBX264" selects the item of value libx264.
    QCOMPARE(window->cmbVideoEncoder()->currentIndex(), 0);
    // 12345 is no value of the list: nothing selected, the design text stays.
    QCOMPARE(window->cmbFrameRate()->currentIndex(), -1);
    QCOMPARE(Shown(window->cmbFrameRate()), QString("Original"));
    // Empty width and height show an empty frame size.
    QCOMPARE(window->cmbResolution()->currentText(), QString());
    // A trailing "," adds an empty item.
    ChooseProfile(*window, 1);
    QCOMPARE(Items(window->cmbAudioBitrate()), (QStringList{"64 kbps", ""}));
    // Second's frame_rate 30000 matches the entry "30000$30 fps", so that entry is selected.
    QCOMPARE(Shown(window->cmbFrameRate()), QString("30 fps"));
    // Back to the first: its frame rate is still no value, and the list keeps
    // what it showed last.
    ChooseProfile(*window, 0);
    QCOMPARE(window->cmbFrameRate()->currentIndex(), -1);
    QCOMPARE(Shown(window->cmbFrameRate()), QString("30 fps"));
}

void ReclipProfilesTest::choicesAreWrittenBackIntoTheProfile()
{
    ReclipWindow window;
    window->cmbFrameRate()->setCurrentIndex(window->cmbFrameRate()->findText("29.97 fps"));
    window->cmbVideoBitrate()->setCurrentIndex(window->cmbVideoBitrate()->findText("512 kbps"));
    window->cmbSampleRate()->setCurrentIndex(window->cmbSampleRate()->findText("44100 Hz"));
    window->cmbChannel()->setCurrentIndex(window->cmbChannel()->findText("Mono"));
    window->cmbAudioBitrate()->setCurrentIndex(window->cmbAudioBitrate()->findText("128 kbps"));
    window->cmbResolution()->setEditText("640*480");
    // Each shown item is stored as its value, for example "512 kbps" as "512000" and "Mono" as
    // "1". The frame size text 640*480 is split into a width and a height. The codec lists were
    // not touched and keep flv and libmp3lame.
    window->StoreComboChoices();
    const reclip::TFormat& p = window->Profiles().front();
    QCOMPARE(p.FrameRate, QString("29970"));
    QCOMPARE(p.VideoBitRate, QString("512000"));
    QCOMPARE(p.SampleRate, QString("44100"));
    QCOMPARE(p.Channel, QString("1"));
    QCOMPARE(p.AudioBitRate, QString("128000"));
    QCOMPARE(p.VideoCodecName, QString("flv"));
    QCOMPARE(p.AudioCodecName, QString("libmp3lame"));
    QCOMPARE(p.Width, QString("640"));
    QCOMPARE(p.Height, QString("480"));
    QVERIFY(!window->Log().Lines().join('\n').contains("ERROR"));
}

void ReclipProfilesTest::frameSizeTextRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // The frame size text is split at '*', and a side that is not a number is stored as "-1". Text
    // with no '*' at all, such as 800x600, gives "-1" for both sides.
    QTest::newRow("640*480") << "640*480" << "640" << "480";
    QTest::newRow("x*480") << "x*480" << "-1" << "480";
    QTest::newRow("empty") << "" << "-1" << "-1";
    QTest::newRow("typed without star") << "800x600" << "-1" << "-1";
}

void ReclipProfilesTest::frameSizeTextRules()
{
    QFETCH(QString, text);
    QFETCH(QString, width);
    QFETCH(QString, height);
    ReclipWindow window;
    window->cmbResolution()->setEditText(text);
    window->StoreComboChoices();
    QCOMPARE(window->Profiles().front().Width, width);
    QCOMPARE(window->Profiles().front().Height, height);
}

void ReclipProfilesTest::aListWithoutSelectionStopsTheWriteBack()
{
    ReclipWindow window;
    window->cmbResolution()->setEditText("640*480");
    window->cmbFrameRate()->setCurrentIndex(window->cmbFrameRate()->findText("30 fps"));
    window->cmbVideoBitrate()->setCurrentIndex(window->cmbVideoBitrate()->findText("1000 kbps"));
    // Index -1 leaves the video codec list with nothing selected, which is the condition under
    // test.
    window->cmbVideoEncoder()->setCurrentIndex(-1);
    window->cmbSampleRate()->setCurrentIndex(window->cmbSampleRate()->findText("44100 Hz"));
    // This first call discards the lines logged so far, so the next call returns only what
    // StoreComboChoices adds.
    window.NewLines();
    window->StoreComboChoices();
    // Exactly one error line is logged, and the write-back stops at the list that has no choice.
    QCOMPARE(window.NewLines(), QStringList{ErrorLine("Error setting profile", "CLM_SettingProfile")});
    const reclip::TFormat& p = window->Profiles().front();
    // Stored before the list without a choice:
    QCOMPARE(p.Width, QString("640"));
    QCOMPARE(p.FrameRate, QString("30000"));
    // 1000 kbps is stored as 1000000, so this list came before the stop.
    QCOMPARE(p.VideoBitRate, QString("1000000"));
    // Not reached:
    QCOMPARE(p.VideoCodecName, QString("flv"));
    QCOMPARE(p.SampleRate, QString("22050"));
}

void ReclipProfilesTest::closingADropDownWritesItsLine_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("line");
    // Each row gives a list's object name and the line the window logs when that list's drop-down
    // closes.
    QTest::newRow("profile") << "cmbProfile" << "-> Profile is clicked";
    QTest::newRow("video codec") << "cmbVideoEncoder" << "-> Video Codec is clicked";
    QTest::newRow("frame rate") << "cmbFrameRate" << "-> Frame Rate is clicked";
    QTest::newRow("resolution") << "cmbResolution" << "-> Resolution is clicked";
    QTest::newRow("video bitrate") << "cmbVideoBitrate" << "-> Video Bitrate is clicked";
    QTest::newRow("audio codec") << "cmbAudioEncoder" << "-> Audio Codec is clicked";
    QTest::newRow("sample rate") << "cmbSampleRate" << "-> Sample Rate is clicked";
    QTest::newRow("audio bitrate") << "cmbAudioBitrate" << "-> Audio Bitrate is clicked";
    QTest::newRow("channels") << "cmbChannel" << "-> Channels is clicked";
}

void ReclipProfilesTest::closingADropDownWritesItsLine()
{
    QFETCH(QString, list);
    QFETCH(QString, line);
    ReclipWindow window;
    // Page 0 holds these lists, so it is shown for their popups to open.
    window->ConvModePage()->setCurrentIndex(0);
    auto* combo = window->findChild<QComboBox*>(list);
    QVERIFY(combo);
    window.NewLines();
    combo->showPopup();
    QVERIFY(combo->view()->isVisible());
    // Opening a popup logs nothing; only closing it writes the line.
    QCOMPARE(window.NewLines(), QStringList{});
    combo->hidePopup();
    QVERIFY(!combo->view()->isVisible());
    QCOMPARE(window.NewLines(), QStringList{line});
}

void ReclipProfilesTest::dropDownsShowTheirItemsWhole()
{
    // Profile titles such as "MP4 (H.264 + AAC)" are wider than the box.
    ReclipWindow window;
    window->ConvModePage()->setCurrentIndex(0);
    // Every profile is chosen in turn because each one refills the lists with different texts. The
    // popup width must reach the column's size hint, and a failure message names the list and the
    // profile index.
    for (int profile = 0; profile < window->cmbProfile()->count(); ++profile) {
        ChooseProfile(*window, profile);
        for (QComboBox* list : window->ConvModePage()->widget(0)->findChildren<QComboBox*>()) {
            list->showPopup();
            QAbstractItemView* view = list->view();
            QVERIFY(view->isVisible());
            QVERIFY2(view->viewport()->width() >= view->sizeHintForColumn(0),
                     qPrintable(QString("%1 of profile %2").arg(list->objectName()).arg(profile)));
            list->hidePopup();
        }
    }
}

void ReclipProfilesTest::profileFilesWithoutProfiles_data()
{
    // Each row gives the file text (empty means no file is written), the number of profiles
    // expected and the error lines expected in the log.
    QTest::addColumn<std::optional<QByteArray>>("text");
    QTest::addColumn<int>("profiles");
    QTest::addColumn<QStringList>("errors");

    const QStringList decrypt{ErrorLine("Could not decrypt formats", "CLM_DeCrypt")};
    // The buffer is filled by a fixed formula, so every run writes the same bytes.
    QByteArray random(4096, '\0');
    for (qsizetype i = 0; i < random.size(); ++i) {
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    QByteArray escaping = QByteArray("a\r\nb\r\nc\r\n") + kPlainProfile + "\r\nd\r\ne\r\n";
    // This row differs from the six-line row only in format_ext, so its count of zero comes from
    // that extension alone.
    escaping.replace(R"(format_ext=".mp4")", R"(format_ext="/../../x")");
    QTest::newRow("missing") << std::optional<QByteArray>() << 0 << decrypt;
    QTest::newRow("empty") << std::optional<QByteArray>(QByteArray()) << 0 << decrypt;
    // Here the profile is on the second of five lines, and no profile is read from it.
    QTest::newRow("five lines")
        << std::optional<QByteArray>(QByteArray("a\r\n") + kPlainProfile + "\r\nb\r\nc\r\nd\r\n") << 0 << QStringList{};
    QTest::newRow("random bytes") << std::optional<QByteArray>(random) << 0 << QStringList{};
    QTest::newRow("an extension that leaves the folder")
        << std::optional<QByteArray>(escaping) << 0 << QStringList{};
    QTest::newRow("six lines: the fourth")
        << std::optional<QByteArray>(QByteArray("a\r\nb\r\nc\r\n") + kPlainProfile + "\r\nd\r\ne\r\n") << 1
        << QStringList{};
}

void ReclipProfilesTest::profileFilesWithoutProfiles()
{
    QFETCH(std::optional<QByteArray>, text);
    QFETCH(int, profiles);
    QFETCH(QStringList, errors);
    CustomWindow window(text);
    QCOMPARE(int(window->Profiles().size()), profiles);
    QCOMPARE(window->cmbProfile()->count(), profiles);
    // Error lines are taken from the whole log, with the time prefix removed, so they match
    // ErrorLine text.
    QStringList errorLines = LinesWithoutPrefix(*window).filter("!!! ERROR");
    QCOMPARE(errorLines, errors);
    const auto& messages = window.harness().dialogs.Messages();
    if (profiles == 0) {
        QCOMPARE(window->cmbProfile()->currentIndex(), -1);
        QCOMPARE(window->cmbFrameRate()->count(), 0);
        // No design text passes for a value.
        for (QComboBox* list : window->ConvModePage()->widget(0)->findChildren<QComboBox*>()) {
            QCOMPARE(list->currentText(), QString());
            QCOMPARE(list->placeholderText(), QString());
        }
        // One warning, naming the file.
        QTRY_COMPARE(messages.size(), std::size_t(1));
        QCOMPARE(messages[0].kind, shell::MessageKind::Warning);
        QVERIFY2(messages[0].text.contains(window->DataFilePath("Formats.dat")), qPrintable(messages[0].text));
    } else {
        QCOMPARE(window->cmbProfile()->currentText(), QString("Plain"));
        // All posted events are delivered first, so a delayed warning would have shown up before
        // the empty check.
        QVERIFY(testsupport::DeliverPostedEvents());
        QVERIFY(messages.empty());
    }
}

void ReclipProfilesTest::startWithoutProfilesReportsAndGoesOn()
{
    CustomWindow window(std::nullopt);
    window->dlgOpen().FileName = "chosen.mp4";
    // Only the lines that come after this count belong to the click being tested.
    const qsizetype before = window->Log().Lines().size();
    window->StartConvertButtonClick();
    const QStringList lines = LinesWithoutPrefix(*window).mid(before);
    QCOMPARE(lines, (QStringList{"-> Start is clicked", ErrorLine("Error setting profile", "CLM_SettingProfile"),
                                 ErrorLine("Error settings output parameters", "CLM_SetOutParameters")}));
    // After the two errors no job starts: the Stop button stays hidden and no task is added.
    QVERIFY(window->StopConvertButton()->isHidden());
    QCOMPARE(window->FFVCL().TasksCount(), 0);
}

using Prepare = std::function<void(CustomWindow&, const QString& clip)>;
// Lets a Prepare step be carried in a QTest data column. It runs after the clip is opened and
// before Start, and it gets the clip's path.
Q_DECLARE_METATYPE(Prepare)

void ReclipProfilesTest::jobStartFailures_data()
{
    // A row gives the single profile line of its file, a step to run before Start, the expected
    // errors, and whether the Stop button shows.
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<Prepare>("prepare");
    // Each error line by the start of its message and its code.
    QTest::addColumn<QStringList>("errorLines");
    QTest::addColumn<bool>("started");

    const Prepare nothing = [](CustomWindow&, const QString&) {};
    // The list entry is changed too, so the value "fast" still matches an item and reaches the
    // output parameters, where it fails as a number.
    QByteArray notANumber = kSecondProfile;
    notANumber.replace(R"(video_bitrate="1000")", R"(video_bitrate="fast")");
    notANumber.replace(R"(video_bitrates="1000$1 kbps")", R"(video_bitrates="fast$Fast")");
    QTest::newRow("a value that is no number")
        << notANumber << nothing
        << QStringList{ErrorLine("Error settings output parameters", "CLM_SetOutParameters")} << false;
    QByteArray noHeight = kSecondProfile;
    // With a height of 0, the crop area has no frame to fit into.
    noHeight.replace(R"(height="480")", R"(height="0")");
    QTest::newRow("no shape to fit into")
        << noHeight << nothing
        << QStringList{ErrorLine("The crop area cannot be fitted into the output frame size", "CLM_SetCropFilters")} << false;
    QByteArray unknownEncoder = kSecondProfile;
    // replace changes every occurrence, so both video_codec_name and the video_codecs entry name
    // the unknown encoder.
    unknownEncoder.replace("libx264", "nosuchencoder");
    QTest::newRow("an encoder FFmpeg does not have")
        << unknownEncoder << nothing
        << QStringList{"-> !!! ERROR: Cannot set output file:  CODELINEMARK: CLM_SetOutputFile"} << false;
    // The clip is renamed after it was opened, so adding the task fails on an input that is gone.
    QTest::newRow("the input gone")
        << kSecondProfile << Prepare([](CustomWindow&, const QString& clip) { QFile::rename(clip, clip + ".gone"); })
        << QStringList{"-> !!! ERROR: Add Task error:  CODELINEMARK: CLM_AddTask"} << false;
}

void ReclipProfilesTest::jobStartFailures()
{
    QFETCH(QByteArray, profile);
    QFETCH(Prepare, prepare);
    QFETCH(QStringList, errorLines);
    QFETCH(bool, started);
    testsupport::ClipOptions options;
    options.width = 320;
    options.height = 240;
    options.seconds = 1.0;
    QString error;
    // Naming the clip after the data tag keeps the rename in the "input gone" row from affecting
    // the other rows.
    const QString clip = shelf_.Clip(QString(QTest::currentDataTag()) + ".mp4", options, error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));

    CustomWindow window(FormatsText({profile}));
    QVERIFY(window.Open(clip));
    prepare(window, clip);
    const qsizetype before = window->Log().Lines().size();
    window->StartConvertButtonClick();
    const QStringList errors = LinesWithoutPrefix(*window).mid(before).filter("!!! ERROR");
    QCOMPARE(errors.size(), errorLines.size());
    for (qsizetype i = 0; i < errors.size(); ++i) {
        // The expected line is split at its code marker and only the message start is compared.
        // For example "-> !!! ERROR: Cannot set output file: " then accepts any detail the encoder
        // adds after the colon.
        const QString message = errorLines[i].section(" CODELINEMARK: ", 0, 0);
        const QString code = errorLines[i].section(" CODELINEMARK: ", 1);
        QVERIFY2(errors[i].startsWith(message) && errors[i].endsWith(" CODELINEMARK: " + code), qPrintable(errors[i]));
    }
    // started is false in every row here, so the Stop button must stay hidden.
    QCOMPARE(window->StopConvertButton()->isVisible(), started);
    QVERIFY(!window->FFVCL().Working());
    // No "-> Begin converting" line may follow the click, which confirms the conversion never
    // began.
    QVERIFY(!LinesWithoutPrefix(*window).mid(before).join('\n').contains("-> Begin converting"));
}

void ReclipProfilesTest::outputFolderThatCannotBeMade()
{
    testsupport::ClipOptions options;
    options.width = 320;
    options.height = 240;
    options.seconds = 1.0;
    QString error;
    const QString clip = shelf_.Clip("blocked.mp4", options, error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));
    CustomWindow window(FormatsText({kSecondProfile}));
    QVERIFY(window.Open(clip));
    // A plain file at this path stops a folder of that name from being made. The QFile stays open
    // until the test ends.
    QFile blocker(window->GetSpecialPath(shell::folder_id::AppData) + "/Tavrelin");
    QVERIFY(blocker.open(QIODevice::WriteOnly));

    const qsizetype before = window->Log().Lines().size();
    window->StartConvertButtonClick();
    // The job goes on after the report, and the encoder then fails to write.
    QCOMPARE(LinesWithoutPrefix(*window).mid(before).filter("!!! ERROR"),
             QStringList{ErrorLine("Could not create output directory", "CLM_OutDir")});
    // Waits up to 60 seconds for the job to end with the "Conversion done" status.
    QVERIFY(QTest::qWaitFor([&] { return window->LabelStatus()->text() == "Status: Conversion done"; }, 60000));
    const QStringList errors = LinesWithoutPrefix(*window).mid(before).filter("!!! ERROR");
    // Exactly two errors appear: the folder report, then the encoder's exception. The exception's
    // detail varies, so only its start and its code are checked.
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors[1].startsWith("-> !!! ERROR: FFVCL Terminated with exception: ") &&
                 errors[1].endsWith(" CODELINEMARK: CLM_FFVCLException"),
             qPrintable(errors[1]));
    QVERIFY(window->StopConvertButton()->isHidden());
}

// Creates the application object that the widget tests need and runs every slot of
// ReclipProfilesTest.
QTEST_MAIN(ReclipProfilesTest)
#include "tst_reclip_profiles.moc"
