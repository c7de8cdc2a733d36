/*
 * Checks the naming helpers of the recording windows. CaptureFileName builds one file name from a
 * kind, a camera number, video or snapshot, the record and person names and a moment. FreeFilePath
 * finds an untaken path for that name in a folder, and RecordingTime formats a moment for rows.
 * The tests fix each kind's wording, refuse names that cannot be file names, trim long names to a
 * byte bound, and number names that are already taken.
 */
#include "recording/recordingfiles.h"
#include "recording/recordingkind.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Every expected name below ends in this moment written as yyyyMMddhhmmss with no separators.
const QDateTime Moment(QDate(2024, 5, 6), QTime(9, 3, 7));

struct NameCase
{
    const RecordingKind *kind;
    QString video;    // camera 1's video
    QString snapshot; // camera 2's snapshot
};

} // namespace

// Each name is built from 视频, the camera number and an underscore, then the record name. Inquiry
// adds the person in brackets and 第次询问, then comes the kind's word with 录像 or 照片, the stamp, and
// .asf or .jpg; statement adds no word.
TEST(RecordingFiles, NamesFollowEachKindsColumn)
{
    const RecordingNames names{QStringLiteral("关于XX案件的笔录"), QStringLiteral("张三")};
    const QList<NameCase> cases = {
        {&InquiryRecording(), QStringLiteral("视频1_关于XX案件的笔录(张三)第次询问录像20240506090307.asf"),
         QStringLiteral("视频2_关于XX案件的笔录(张三)第次询问照片20240506090307.jpg")},
        {&StatementRecording(), QStringLiteral("视频1_关于XX案件的笔录录像20240506090307.asf"),
         QStringLiteral("视频2_关于XX案件的笔录照片20240506090307.jpg")},
        {&InspectionRecording(), QStringLiteral("视频1_关于XX案件的笔录检查录像20240506090307.asf"),
         QStringLiteral("视频2_关于XX案件的笔录检查照片20240506090307.jpg")},
        {&SurveyRecording(), QStringLiteral("视频1_关于XX案件的笔录勘验录像20240506090307.asf"),
         QStringLiteral("视频2_关于XX案件的笔录勘验照片20240506090307.jpg")},
        {&HearingRecording(), QStringLiteral("视频1_关于XX案件的笔录听证录像20240506090307.asf"),
         QStringLiteral("视频2_关于XX案件的笔录听证照片20240506090307.jpg")},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.kind->key.toStdString());
        EXPECT_EQ(CaptureFileName(*c.kind, 1, CaptureFile::Video, names, Moment), c.video);
        EXPECT_EQ(CaptureFileName(*c.kind, 2, CaptureFile::Snapshot, names, Moment), c.snapshot);
    }
    // An empty record name leaves the prefix, the word and the moment.
    EXPECT_EQ(CaptureFileName(HearingRecording(), 1, CaptureFile::Video, {}, Moment),
              QStringLiteral("视频1_听证录像20240506090307.asf"));
    // For inquiry an empty person still leaves the brackets and 第次询问, and camera 2 gets the 视频2
    // prefix even for a video.
    EXPECT_EQ(CaptureFileName(InquiryRecording(), 2, CaptureFile::Video, {}, Moment),
              QStringLiteral("视频2_()第次询问录像20240506090307.asf"));
}

// Each bad string holds a slash, a backslash, a tab or a newline. It is refused with
// RecordingNameError both as a record name and as the inquiry person.
TEST(RecordingFiles, NamesThatCannotNameAFileAreRefused)
{
    for (const QString &bad : {QStringLiteral("关于/etc的笔录"), QStringLiteral("..\\..\\笔录"), QStringLiteral("关于\t笔录"),
                               QStringLiteral("关于\n笔录")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(CaptureFileName(HearingRecording(), 1, CaptureFile::Video, {bad, QString()}, Moment),
                     RecordingNameError);
        EXPECT_THROW(CaptureFileName(InquiryRecording(), 1, CaptureFile::Snapshot, {QStringLiteral("笔录"), bad}, Moment),
                     RecordingNameError);
    }
    // Dots inside a name stay in one file name; a kind without a bracketed name ignores it.
    EXPECT_EQ(CaptureFileName(SurveyRecording(), 1, CaptureFile::Video, {QStringLiteral("..关于1.2的笔录"), QStringLiteral("a/b")}, Moment),
              QStringLiteral("视频1_..关于1.2的笔录勘验录像20240506090307.asf"));
}

TEST(RecordingFiles, OverLongNamesLoseTheirEndsAndKeepTheRest)
{
    const QString record = QString(50, QChar(0x7B14));  // 50 x 笔, 150 bytes
    const QString person = QString(80, QChar(0x5F20)); // 80 x 张, 240 bytes
    const QString name = CaptureFileName(InquiryRecording(), 2, CaptureFile::Video, {record, person}, Moment);
    EXPECT_LE(name.toUtf8().size(), 240);
    EXPECT_GT(name.toUtf8().size(), 230);
    EXPECT_TRUE(name.startsWith(QStringLiteral("视频2_笔笔")));
    EXPECT_TRUE(name.endsWith(QStringLiteral("张)第次询问录像20240506090307.asf")));
    // The longer name gave up characters first, until both were about as long.
    const qsizetype open = name.indexOf(QLatin1Char('('));
    const qsizetype kept = name.indexOf(QLatin1Char(')')) - open - 1;
    // Under the 240-byte bound, 46 fixed bytes (8 + 2 + 18 + 14 + 4) leave 194 bytes for the
    // names. That is 64 three-byte characters, about 32 per name and 238 bytes in all.
    EXPECT_LE(std::abs((open - 4) - kept), 1);
    // A name that fits is kept whole, surrogate pairs included.
    const QString rare = QString::fromUtf8("\xF0\xA0\x80\x80") + QStringLiteral("笔录");
    EXPECT_EQ(CaptureFileName(HearingRecording(), 1, CaptureFile::Video, {rare, QString()}, Moment),
              QStringLiteral("视频1_") + rare + QStringLiteral("听证录像20240506090307.asf"));
}

// The plain name comes first, then _2, _3 and on before the last extension; the dot inside 1.2 is
// not taken for the extension.
TEST(RecordingFiles, ATakenNameGetsTheNextNumberBeforeItsExtension)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("视频1_关于1.2的笔录录像20240506090307.asf");
    EXPECT_EQ(FreeFilePath(dir.path(), name), dir.filePath(name));
    QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    EXPECT_EQ(FreeFilePath(dir.path(), name), dir.filePath(QStringLiteral("视频1_关于1.2的笔录录像20240506090307_2.asf")));
    QFile(dir.filePath(QStringLiteral("视频1_关于1.2的笔录录像20240506090307_2.asf"))).open(QIODevice::WriteOnly);
    // A link that points nowhere still takes its name.
    QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("视频1_关于1.2的笔录录像20240506090307_3.asf")));
    // The dangling link at _3 counts as taken, so after the plain name and _2 the next free number
    // is 4.
    EXPECT_EQ(FreeFilePath(dir.path(), name), dir.filePath(QStringLiteral("视频1_关于1.2的笔录录像20240506090307_4.asf")));
    // A name with "%2" in it stays as it is.
    QFile(dir.filePath(QStringLiteral("a%1%2.jpg"))).open(QIODevice::WriteOnly);
    // The percent signs come back unchanged in the _2 name, so the name is not used as a format
    // template.
    EXPECT_EQ(FreeFilePath(dir.path(), QStringLiteral("a%1%2.jpg")), dir.filePath(QStringLiteral("a%1%2_2.jpg")));
}

TEST(RecordingFiles, TimesAreDateBlankTime)
{
    EXPECT_EQ(RecordingTime(Moment), QStringLiteral("2024-05-06 09:03:07"));
}
