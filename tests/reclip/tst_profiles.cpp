// The output profiles: Formats.dat's inverted bytes and line rules, the
// attributes of a profile line, the choice lists, the frame-size texts.
#include "reclip/ChoiceList.h"
#include "reclip/Decryptor.h"
#include "reclip/ProfileLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using reclip::TFormat;

namespace {

// Writes `text` (already encoded) as a Formats.dat would hold it.
QString WriteInverted(const QTemporaryDir& dir, const QByteArray& text, const QString& name = "Formats.dat")
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // QVERIFY cannot be used in this helper because on failure it returns without a value from a
    // function that returns QString, so qFatal stops the whole run instead; the size check also
    // catches a short write, since the inverted bytes must be as many as the ones given.
    if (!file.open(QIODevice::WriteOnly) || file.write(reclip::InvertBytes(text)) != text.size()) {
        qFatal("cannot write the fixture");
    }
    return path;
}

// Builds UTF-16 bytes for `text`: first the byte order mark for the chosen order, then each QChar
// code unit as two bytes, low byte first when littleEndian is true.
QByteArray Utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (const QChar c : text) {
        // For the code unit 0x00E9, high is 0x00 and low is 0xE9, so little-endian appends E9 then
        // 00 and big-endian appends 00 then E9.
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

} // namespace

// Each private slot is a Qt Test function; a slot ending in _data fills the rows, and QTest runs
// the slot of the same name once per row, which reads its columns through QFETCH.
class ProfilesTest : public QObject {
    Q_OBJECT
private slots:
    void invertedFileLines_data();
    void invertedFileLines();
    void unreadableFilesFail_data();
    void unreadableFilesFail();
    void profileLinesSkipThreeLeadingAndTwoTrailing_data();
    void profileLinesSkipThreeLeadingAndTwoTrailing();
    void everyKeyFillsItsField();
    void attributeSearch_data();
    void attributeSearch();
    void divideOnStrings_data();
    void divideOnStrings();
    void choiceSelectionIgnoresCase();
    void frameSizeText_data();
    void frameSizeText();
    void frameSizeOf_data();
    void frameSizeOf();
};

// Each row pairs plain text with the lines ReadInvertedFile must return for it: CR, LF and CR LF
// each end a line, LF followed by CR counts as two breaks, a final break adds no empty line, empty
// lines are kept, and the text is decoded by its byte order mark.
void ProfilesTest::invertedFileLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("LF, CR and CR LF mixed") << QByteArray("a\nb\rc\r\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("final break starts no line") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << QByteArray("a\n\n\r\n\rb") << QStringList{"a", "", "", "", "b"};
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("UTF-8 mark dropped, text decoded")
        << QByteArray("\xEF\xBB\xBFna\xC3\xAFve\r\n\xE2\x82\xAC") << QStringList{u"na\u00EFve"_qs, u"\u20AC"_qs};
    QTest::newRow("UTF-16 little-endian") << Utf16(u"\u00E9t\u00E9\r\nx"_qs, true) << QStringList{u"\u00E9t\u00E9"_qs, "x"};
    QTest::newRow("UTF-16 big-endian") << Utf16(u"\u20AC\ny"_qs, false) << QStringList{u"\u20AC"_qs, "y"};
    QTest::newRow("bytes 0x00 and 0xFF survive the inversion")
        << QByteArray("\xEF\xBB\xBF\xC3\xBF\x01", 6) << QStringList{u"\u00FF\u0001"_qs};
}

void ProfilesTest::invertedFileLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    // The fixture is written inverted, so ReadInvertedFile must undo the inversion before it
    // splits and decodes; the lines are compared as a whole list.
    QCOMPARE(reclip::ReadInvertedFile(WriteInverted(dir, text)), lines);
}

// Three ways a Formats.dat can be unusable: it is absent, it holds zero bytes, or a folder has its
// name.
void ProfilesTest::unreadableFilesFail_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("a folder") << "folder";
}

void ProfilesTest::unreadableFilesFail()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // For "missing" nothing is created, so the path names a file that does not exist.
    QString path = dir.filePath("Formats.dat");
    if (kind == "empty") {
        path = WriteInverted(dir, QByteArray());
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("Formats.dat"));
    }
    // Every kind must throw reclip::DecryptError in particular; a plain return or another
    // exception type fails the row.
    QVERIFY_THROWS_EXCEPTION(reclip::DecryptError, reclip::ReadInvertedFile(path));
}

void ProfilesTest::profileLinesSkipThreeLeadingAndTwoTrailing_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QStringList>("profileLines");

    // Every line looks like a profile; only its place decides.
    QTest::newRow("none") << 0 << QStringList{};
    QTest::newRow("five lines hold none") << 5 << QStringList{};
    QTest::newRow("six lines hold the fourth") << 6 << QStringList{"line 3"};
    QTest::newRow("eight lines hold three") << 8 << QStringList{"line 3", "line 4", "line 5"};
}

void ProfilesTest::profileLinesSkipThreeLeadingAndTwoTrailing()
{
    QFETCH(int, lineCount);
    QFETCH(QStringList, profileLines);
    QByteArray text;
    for (int i = 0; i < lineCount; ++i) {
        text += "line " + QByteArray::number(i) + "\r\n";
    }
    QTemporaryDir dir;
    // An empty fixture would make ReadInvertedFile throw, as unreadableFilesFail shows, so with
    // zero lines an empty list is passed directly.
    const QStringList lines = lineCount == 0 ? QStringList{} : reclip::ReadInvertedFile(WriteInverted(dir, text));
    QCOMPARE(reclip::ProfileLinesOf(lines), profileLines);
}

void ProfilesTest::everyKeyFillsItsField()
{
    // Each attribute carries a value of its own, so a key read into the
    // wrong field shows.
    const QString line = QStringLiteral(
        R"(<profile id="7" name="T" description="D" icon="I" format_ext=".x" audio_format="AF" )"
        R"(video_codec_name="VC" width="W" height="H" keep_ori_frame_rate="K" frame_rate="FR" )"
        R"(video_bitrate="VB" audio_codec_name="AC" sample_rate="SR" channel="CH" audio_bitrate="AB" )"
        R"(extra_param="a=1<CRLF>b=2" video_codecs="VCS" resolutions="RS" frame_rates="FRS" )"
        R"(video_bitrates="VBS" audio_codecs="ACS" sample_rates="SRS" channels="CHS" audio_bitrates="ABS"/>)");
    TFormat p;
    reclip::ParseProfileLine(line, p);
    // The two lists keep the same field order, so a failing QCOMPARE points at the field whose key
    // was misread; the <CRLF> in extra_param must come through as literal text, not as a line
    // break.
    const QStringList got{p.FormatExt,      p.Title,          p.Description,  p.Resolutions,  p.FrameRates,
                          p.VideoBitRates,  p.AudioBitRates,  p.SampleRates,  p.Channels,     p.VideoCodecs,
                          p.AudioCodecs,    p.VideoCodecName, p.Width,        p.Height,       p.KeepOriFrameRate,
                          p.FrameRate,      p.VideoBitRate,   p.AudioCodecName, p.SampleRate, p.AudioBitRate,
                          p.Channel,        p.ExtraParam};
    const QStringList want{".x", "T",  "D",   "RS", "FRS", "VBS", "ABS", "SRS", "CHS", "VCS", "ACS",
                           "VC", "W",  "H",   "K",  "FR",  "VB",  "AC",  "SR",  "AB",  "CH",  "a=1<CRLF>b=2"};
    QCOMPARE(got, want);
}

// The rows show how ParseProfileLine looks up name, frame_rate and keep_ori_frame_rate: the first
// match on the line wins, so "name=" also matches inside video_codec_name or audio_codec_name when
// those come first, and frame_rate counts only after a blank, which keeps it from matching inside
// keep_ori_frame_rate.
void ProfilesTest::attributeSearch_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("frameRate");
    QTest::addColumn<QString>("keepOriFrameRate");

    QTest::newRow("name first")
        << R"(name="MP4" video_codec_name="libx264" keep_ori_frame_rate="1" frame_rate="25000")"
        << "MP4" << "25000" << "1";
    QTest::newRow("codec name before name gives the codec as title")
        << R"(video_codec_name="libx264" name="MP4" frame_rate="25000")" << "libx264" << "25000" << "";
    QTest::newRow("audio codec name before name")
        << R"(audio_codec_name="aac" name="MP4")" << "aac" << "" << "";
    QTest::newRow("no frame_rate: not taken from keep_ori_frame_rate")
        << R"(name="A" keep_ori_frame_rate="1")" << "A" << "" << "1";
    QTest::newRow("frame_rate without a blank before it")
        << R"(name="A"frame_rate="25000")" << "A" << "" << "";
    QTest::newRow("frame_rate first on the line has no blank")
        << R"(frame_rate="25000" name="A")" << "A" << "" << "";
    QTest::newRow("frame_rate after keep_ori_frame_rate")
        << R"(keep_ori_frame_rate="0" frame_rate="12500")" << "" << "12500" << "0";
    QTest::newRow("first occurrence wins") << R"(name="A" name="B")" << "A" << "" << "";
    QTest::newRow("empty value") << R"(name="" frame_rate="1")" << "" << "1" << "";
    QTest::newRow("value without its closing quote is empty") << R"(x="1" name="ABC)" << "" << "" << "";
    QTest::newRow("key without quote is not found") << R"(name=ABC frame_rate="1")" << "" << "1" << "";
}

void ProfilesTest::attributeSearch()
{
    QFETCH(QString, line);
    QFETCH(QString, title);
    QFETCH(QString, frameRate);
    QFETCH(QString, keepOriFrameRate);
    TFormat p;
    // Title starts as "old", so the rows that expect an empty title show that the parser
    // overwrites a field it did not find instead of leaving it as it was.
    p.Title = "old";
    reclip::ParseProfileLine(line, p);
    QCOMPARE(p.Title, title);
    QCOMPARE(p.FrameRate, frameRate);
    QCOMPARE(p.KeepOriFrameRate, keepOriFrameRate);
}

// DivideOnStrings splits at commas; with true it returns the parts before each dollar, with false
// the part after the last dollar, or the whole item when it has none, blanks kept. For example,
// "a$b$c" gives the values a and b and the label c.
void ProfilesTest::divideOnStrings_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("value and label pairs")
        << "25000$25 fps,30000$30 fps" << QStringList{"25000", "30000"} << QStringList{"25 fps", "30 fps"};
    QTest::newRow("empty list: no values, one empty label") << "" << QStringList{} << QStringList{""};
    QTest::newRow("trailing comma adds an empty label")
        << "1$Mono,2$Stereo," << QStringList{"1", "2"} << QStringList{"Mono", "Stereo", ""};
    QTest::newRow("frame sizes are labels only")
        << "320*240,640*480" << QStringList{} << QStringList{"320*240", "640*480"};
    QTest::newRow("blanks are kept") << " a $ b " << QStringList{" a "} << QStringList{" b "};
    QTest::newRow("item without dollar: a label with no value")
        << "x,1$One" << QStringList{"1"} << QStringList{"x", "One"};
    QTest::newRow("two dollars: two values") << "a$b$c" << QStringList{"a", "b"} << QStringList{"c"};
}

void ProfilesTest::divideOnStrings()
{
    QFETCH(QString, list);
    QFETCH(QStringList, values);
    QFETCH(QStringList, labels);
    QCOMPARE(reclip::DivideOnStrings(list, true), values);
    QCOMPARE(reclip::DivideOnStrings(list, false), labels);
}

// The values here are libx264, libXvid and aac, so the matches found in other letter cases show
// that case is ignored, while the trailing blank in "aac " and the empty text still find nothing
// and give -1, as does an empty list.
void ProfilesTest::choiceSelectionIgnoresCase()
{
    const QStringList values = reclip::DivideOnStrings("libx264$H.264,libXvid$Xvid,aac$AAC", true);
    QCOMPARE(reclip::IndexOfChoice(values, "LIBX264"), 0);
    QCOMPARE(reclip::IndexOfChoice(values, "libxvid"), 1);
    QCOMPARE(reclip::IndexOfChoice(values, "AAC"), 2);
    QCOMPARE(reclip::IndexOfChoice(values, "aac "), -1);
    QCOMPARE(reclip::IndexOfChoice(values, ""), -1);
    QCOMPARE(reclip::IndexOfChoice({}, "aac"), -1);
}

// FrameSizeText joins width and height with a star exactly as given, without checking them, except
// that two empty parts give an empty text; so "" and "480" give "*480".
void ProfilesTest::frameSizeText_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << "640" << "480" << "640*480";
    QTest::newRow("neither: empty") << "" << "" << "";
    QTest::newRow("one of them") << "" << "480" << "*480";
    QTest::newRow("unset sizes") << "-1" << "-1" << "-1*-1";
}

void ProfilesTest::frameSizeText()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, text);
    QCOMPARE(reclip::FrameSizeText(width, height), text);
}

// FrameSizeOf takes the text before the first star and after the last star, and keeps each part
// only if it reads as a 32-bit number, giving "-1" otherwise; a sign is allowed and kept as typed,
// a blank is not, and 99999999999 is too large, so its width becomes "-1".
void ProfilesTest::frameSizeOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::newRow("640*480") << "640*480" << "640" << "480";
    QTest::newRow("x*480") << "x*480" << "-1" << "480";
    QTest::newRow("640*y") << "640*y" << "640" << "-1";
    QTest::newRow("empty") << "" << "-1" << "-1";
    QTest::newRow("no star") << "640x480" << "-1" << "-1";
    QTest::newRow("first and last star") << "1*2*3" << "1" << "3";
    QTest::newRow("blank is no digit") << " 640*480 " << "-1" << "-1";
    QTest::newRow("just a star") << "*" << "-1" << "-1";
    QTest::newRow("signed numbers stay as typed") << "-1*+2" << "-1" << "+2";
    QTest::newRow("beyond 32 bits") << "99999999999*1" << "-1" << "1";
}

void ProfilesTest::frameSizeOf()
{
    QFETCH(QString, text);
    QFETCH(QString, width);
    QFETCH(QString, height);
    const reclip::FrameSize size = reclip::FrameSizeOf(text);
    QCOMPARE(size.Width, width);
    QCOMPARE(size.Height, height);
}

QTEST_GUILESS_MAIN(ProfilesTest)
#include "tst_profiles.moc"
