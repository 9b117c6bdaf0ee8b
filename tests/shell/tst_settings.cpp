// The settings read and write: first run, round trips, the fallback of lost
// folders to Documents, the installation number, the profile index, and the
// failures of an unreadable value or store.
#include "ShellTestSupport.h"

#include "shell/FileDialog.h"
#include "shell/ProgramStyle.h"
#include "shell/Settings.h"

#include <QDir>
#include <QTest>

#include <memory>

using shell::FileDialog;
using shell::Program;
using shell::SettingsValues;
using shell::StyleOf;

namespace {

// One run's worth of the state the settings touch, with the start folders a
// window would have set before reading.
struct RunState {
    // Values start at their defaults, which leaves userid 0 ("not made yet") and recentprofileind
    // 0.
    SettingsValues values;
    FileDialog dlgOpen;
    FileDialog dlgSave;

    // Open starts in Videos and save in Pictures. The expected folders in the fallback rows are
    // relative to these.
    explicit RunState(const TemporaryHome& home)
    {
        dlgOpen.InitialDir = home.Videos();
        dlgSave.InitialDir = home.Pictures();
    }
};

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstRunReadsNothing_data();
    void firstRunReadsNothing();
    void roundTrip_data();
    void roundTrip();
    void firstCloseWritesOnlyWhatWasChosen();
    void userIdIsMadeOnceAndKept();
    void storedZeroUserIdIsReplaced();
    void lostFoldersFallBackToDocuments_data();
    void lostFoldersFallBackToDocuments();
    void profileIndexBelongsToReclip();
    void unreadableValueStopsTheRead();
    void storeThatCannotBeOpened();
    void failedWriteIsReported();

private:
    QString Documents() const { return home_->Documents(); }
    QString MakeFolder(const QString& relative) const;

    std::unique_ptr<TemporaryHome> home_;
};

// Every test function gets a fresh temporary home, so values stored by one test never reach the
// next; cleanup() removes it again.
void SettingsTest::init()
{
    home_ = std::make_unique<TemporaryHome>();
}

void SettingsTest::cleanup()
{
    home_.reset();
}

// mkpath creates any missing parents, and the absolute path is returned so tests can compare it
// with what the settings store.
QString SettingsTest::MakeFolder(const QString& relative) const
{
    const QString path = home_->Path(relative);
    QDir().mkpath(path);
    return path;
}

// Shared data rows make a test run once per program style.
static void AddPrograms()
{
    QTest::addColumn<Program>("program");
    QTest::newRow("animclip") << Program::Animclip;
    QTest::newRow("reclip") << Program::Reclip;
}

void SettingsTest::firstRunReadsNothing_data()
{
    AddPrograms();
}

// With no settings file the read still succeeds but touches nothing. userid stays 0, even a
// missing open folder is kept, the Documents fallback is never asked for, and reading does not
// create the file.
void SettingsTest::firstRunReadsNothing()
{
    QFETCH(Program, program);
    RunState state(*home_);
    state.dlgOpen.InitialDir = home_->Path(QStringLiteral("not there"));
    int documentsAsked = 0;

    // The fallback is a callback so the test can count how often ReadSettings needs Documents.
    QVERIFY(shell::ReadSettings(StyleOf(program), state.values, state.dlgOpen, state.dlgSave, [&] {
        ++documentsAsked;
        return Documents();
    }));

    QCOMPARE(state.values.userid, 0);
    QCOMPARE(state.dlgOpen.InitialDir, home_->Path(QStringLiteral("not there")));
    QCOMPARE(state.dlgSave.InitialDir, home_->Pictures());
    QCOMPARE(documentsAsked, 0);
    QVERIFY(!QFileInfo::exists(home_->SettingsFile()));
}

void SettingsTest::roundTrip_data()
{
    AddPrograms();
}

void SettingsTest::roundTrip()
{
    QFETCH(Program, program);
    const QString saved = MakeFolder(QStringLiteral("out/gifs"));
    const QString opened = MakeFolder(QStringLiteral("in/videos"));

    RunState first(*home_);
    // The stored folders come from the dialogs' chosen file names, not from their InitialDir.
    first.dlgSave.FileName = saved + QStringLiteral("/clip.gif");
    first.dlgOpen.FileName = opened + QStringLiteral("/movie.mp4");
    first.dlgOpen.Files = {first.dlgOpen.FileName};
    first.values.recentprofileind = 4;
    QVERIFY(shell::WriteSettings(StyleOf(program), first.values, first.dlgOpen, first.dlgSave));

    // Starting from 0, the first write draws a new number in the range 0 to 9999999.
    QVERIFY(first.values.userid >= 0 && first.values.userid <= 9999999);
    QCOMPARE(StoredValue(QStringLiteral("userid")).toInt(), first.values.userid);
    // The save folder is stored with a trailing slash, the open folder without one.
    QCOMPARE(StoredValue(QStringLiteral("OutputPath")).toString(), saved + u'/');
    QCOMPARE(StoredValue(QStringLiteral("OpenDialogPath")).toString(), opened);
    const bool keepsProfile = program == Program::Reclip;
    QCOMPARE(StoredValue(QStringLiteral("recentprofileind")).isValid(), keepsProfile);

    RunState second(*home_);
    QVERIFY(shell::ReadSettings(StyleOf(program), second.values, second.dlgOpen, second.dlgSave,
                                [this] { return Documents(); }));
    QCOMPARE(second.values.userid, first.values.userid);
    // absolutePath drops the trailing slash that OutputPath was stored with.
    QCOMPARE(QDir(second.dlgSave.InitialDir).absolutePath(), saved);
    QCOMPARE(second.dlgOpen.InitialDir, opened);
    // Animclip neither stores nor reads the index, so it reads back the default 0 instead of 4.
    QCOMPARE(second.values.recentprofileind, keepsProfile ? 4 : 0);
}

// With nothing chosen in either dialog, only userid is written; no folder keys appear.
void SettingsTest::firstCloseWritesOnlyWhatWasChosen()
{
    RunState state(*home_);
    QVERIFY(shell::WriteSettings(StyleOf(Program::Animclip), state.values, state.dlgOpen, state.dlgSave));

    QVERIFY(StoredValue(QStringLiteral("userid")).isValid());
    QVERIFY(!StoredValue(QStringLiteral("OutputPath")).isValid());
    QVERIFY(!StoredValue(QStringLiteral("OpenDialogPath")).isValid());
}

void SettingsTest::userIdIsMadeOnceAndKept()
{
    RunState first(*home_);
    QVERIFY(shell::WriteSettings(StyleOf(Program::Animclip), first.values, first.dlgOpen, first.dlgSave));
    const qint32 made = first.values.userid;

    // Both programs share the number, run after run.
    for (const Program program : {Program::Reclip, Program::Animclip, Program::Reclip}) {
        RunState next(*home_);
        QVERIFY(shell::ReadSettings(StyleOf(program), next.values, next.dlgOpen, next.dlgSave,
                                    [this] { return Documents(); }));
        QCOMPARE(next.values.userid, made);
        QVERIFY(shell::WriteSettings(StyleOf(program), next.values, next.dlgOpen, next.dlgSave));
        QCOMPARE(StoredValue(QStringLiteral("userid")).toInt(), made);
    }
}

void SettingsTest::storedZeroUserIdIsReplaced()
{
    // Zero means "not made yet". A new number may itself be 0 once in ten
    // million draws; a few closes make that vanishingly unlikely.
    bool replaced = false;
    // Each attempt stores 0 again. The read must hand back 0 as is, and only the write replaces
    // it, so the loop ends at the first nonzero number stored.
    for (int attempt = 0; attempt < 3 && !replaced; ++attempt) {
        StoreValue(QStringLiteral("userid"), 0);
        RunState state(*home_);
        QVERIFY(shell::ReadSettings(StyleOf(Program::Reclip), state.values, state.dlgOpen, state.dlgSave,
                                    [this] { return Documents(); }));
        QCOMPARE(state.values.userid, 0);
        QVERIFY(shell::WriteSettings(StyleOf(Program::Reclip), state.values, state.dlgOpen, state.dlgSave));
        replaced = StoredValue(QStringLiteral("userid")).toInt() != 0;
    }
    QVERIFY(replaced);
}

void SettingsTest::lostFoldersFallBackToDocuments_data()
{
    QTest::addColumn<bool>("storeOutputPath");
    QTest::addColumn<bool>("storeOpenPath");
    QTest::addColumn<bool>("startFoldersExist");
    QTest::addColumn<QString>("expectedSave"); // relative to home
    QTest::addColumn<QString>("expectedOpen");

    // For example, in the second row OutputPath points into a deleted folder and falls back to
    // Documents, while the open dialog, with nothing stored, keeps the existing Videos.
    QTest::newRow("both stored, both deleted") << true << true << true << "Documents" << "Documents";
    QTest::newRow("only the save folder stored") << true << false << true << "Documents" << "Videos";
    QTest::newRow("none stored, start folders fine") << false << false << true << "Pictures" << "Videos";
    // With settings present the save dialog's start folder is always tested,
    // the open dialog's only when a folder was stored.
    QTest::newRow("none stored, start folders gone") << false << false << false << "Documents" << "gone videos";
}

void SettingsTest::lostFoldersFallBackToDocuments()
{
    QFETCH(bool, storeOutputPath);
    QFETCH(bool, storeOpenPath);
    QFETCH(bool, startFoldersExist);
    QFETCH(QString, expectedSave);
    QFETCH(QString, expectedOpen);

    // Documents must exist to be a fallback target. A stored userid makes the settings present,
    // and it must be read back unchanged as 1234.
    MakeFolder(QStringLiteral("Documents"));
    StoreValue(QStringLiteral("userid"), 1234);
    if (storeOutputPath) {
        // The trailing slash matches the form WriteSettings uses for OutputPath.
        StoreValue(QStringLiteral("OutputPath"), home_->Path(QStringLiteral("deleted/out/")));
    }
    if (storeOpenPath) {
        StoreValue(QStringLiteral("OpenDialogPath"), home_->Path(QStringLiteral("deleted/in")));
    }
    RunState state(*home_);
    // The start folders are created, or replaced by missing paths, after RunState is set up and
    // before the read, which is where they are tested.
    if (startFoldersExist) {
        MakeFolder(QStringLiteral("Pictures"));
        MakeFolder(QStringLiteral("Videos"));
    } else {
        state.dlgSave.InitialDir = home_->Path(QStringLiteral("gone pictures"));
        state.dlgOpen.InitialDir = home_->Path(QStringLiteral("gone videos"));
    }

    QVERIFY(shell::ReadSettings(StyleOf(Program::Animclip), state.values, state.dlgOpen, state.dlgSave,
                                [this] { return Documents(); }));
    QCOMPARE(state.values.userid, 1234);
    QCOMPARE(state.dlgSave.InitialDir, home_->Path(expectedSave));
    QCOMPARE(state.dlgOpen.InitialDir, home_->Path(expectedOpen));
}

// Animclip ignores the index in both directions: its in-memory 7 survives the read, and the stored
// 3 survives its write. Reclip then reads that same 3.
void SettingsTest::profileIndexBelongsToReclip()
{
    StoreValue(QStringLiteral("recentprofileind"), 3);

    RunState animclip(*home_);
    animclip.values.recentprofileind = 7;
    QVERIFY(shell::ReadSettings(StyleOf(Program::Animclip), animclip.values, animclip.dlgOpen, animclip.dlgSave,
                                [this] { return Documents(); }));
    QCOMPARE(animclip.values.recentprofileind, 7);
    QVERIFY(shell::WriteSettings(StyleOf(Program::Animclip), animclip.values, animclip.dlgOpen, animclip.dlgSave));
    QCOMPARE(StoredValue(QStringLiteral("recentprofileind")).toInt(), 3);

    RunState reclip(*home_);
    QVERIFY(shell::ReadSettings(StyleOf(Program::Reclip), reclip.values, reclip.dlgOpen, reclip.dlgSave,
                                [this] { return Documents(); }));
    QCOMPARE(reclip.values.recentprofileind, 3);
}

// A userid stored as text fails the read before anything is applied. userid stays 0 and the save
// dialog keeps Pictures, even though OutputPath names a folder that exists.
void SettingsTest::unreadableValueStopsTheRead()
{
    const QString saved = MakeFolder(QStringLiteral("out"));
    StoreValue(QStringLiteral("userid"), QStringLiteral("not a number"));
    StoreValue(QStringLiteral("OutputPath"), saved);

    RunState state(*home_);
    QVERIFY(!shell::ReadSettings(StyleOf(Program::Reclip), state.values, state.dlgOpen, state.dlgSave,
                                 [this] { return Documents(); }));
    QCOMPARE(state.values.userid, 0);
    QCOMPARE(state.dlgSave.InitialDir, home_->Pictures());
}

// The read reports failure. The test then expects the write to report success and the folder to
// remain where the settings file belongs, which the final check confirms by path.
void SettingsTest::storeThatCannotBeOpened()
{
    // A folder where the settings file belongs: the store cannot be opened.
    MakeFolder(QStringLiteral("config/Tavrelin/Vantorel.conf"));

    RunState state(*home_);
    QVERIFY(!shell::ReadSettings(StyleOf(Program::Animclip), state.values, state.dlgOpen, state.dlgSave,
                                 [this] { return Documents(); }));
    QVERIFY(shell::WriteSettings(StyleOf(Program::Animclip), state.values, state.dlgOpen, state.dlgSave));
    QVERIFY(QFileInfo(home_->SettingsFile()).isDir());
}

// The write returns false, yet the in-memory userid is still a nonnegative number.
void SettingsTest::failedWriteIsReported()
{
    // A file where the settings folder belongs: the values cannot be stored.
    home_->BlockFolder(QStringLiteral("config/Tavrelin"));

    RunState state(*home_);
    QVERIFY(!shell::WriteSettings(StyleOf(Program::Reclip), state.values, state.dlgOpen, state.dlgSave));
    QVERIFY(state.values.userid >= 0);
}

// The settings need no widgets, so a QCoreApplication is enough to run these tests.
QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
