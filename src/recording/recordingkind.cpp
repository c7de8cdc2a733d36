/*
 * Defines the recording columns of the five record kinds. Each is built once, on first use, as a
 * function-local static, so the references and pointers handed out stay valid for the rest of the
 * program.
 */
#include "recording/recordingkind.h"

namespace bilu {

namespace {

// Sets the fields that differ by kind. recordNameField and both form sizes keep the struct's
// defaults, and personField stays empty.
RecordingKind column(const char *key, const char *windowScreen, const char *table, const QString &overlayField,
                     int fontSize, const QString &video, const QString &snapshot)
{
    RecordingKind k;
    // Keys, screen names and table names are ASCII and are read as Latin-1.
    k.key = QString::fromLatin1(key);
    k.windowScreen = QString::fromLatin1(windowScreen);
    k.table = QString::fromLatin1(table);
    k.overlayField = overlayField;
    k.overlayFontSize = fontSize;
    k.videoWord = video;
    k.snapshotWord = snapshot;
    return k;
}

const QString RecordName = QStringLiteral("edtBLMC");
const QString PersonName = QStringLiteral("edtXM");

} // namespace

const RecordingKind &InquiryRecording()
{
    static const RecordingKind kind = [] {
        // The interviewee in brackets, then "第", the count and "次询问录像": the count's
        // place stays empty (the editor's count field is not read), so "第" is followed
        // directly by "次".
        RecordingKind k = column("BLXX", "TfrmLYLX", "blxx_lylx", PersonName, 30, QStringLiteral("第次询问录像"),
                                 QStringLiteral("第次询问照片"));
        // Only this kind has a bracketed name, so only its file names carry "(name)".
        k.personField = PersonName;
        // Its network window is 855×517 with a 491 frame panel, against the default 855×520 and
        // 493; the standalone size stays the default.
        k.networkForm = {{855, 517}, 491};
        return k;
    }();
    return kind;
}

const RecordingKind &StatementRecording()
{
    static const RecordingKind kind = column("BLXX_CSBL", "TfrmLYLX_CSBL", "blxx_csbl_lylx", PersonName, 30,
                                             QStringLiteral("录像"), QStringLiteral("照片"));
    return kind;
}

const RecordingKind &InspectionRecording()
{
    // Inspection, survey and hearing overlay the record name at size 10. Inquiry and statement
    // overlay the person field at size 30.
    static const RecordingKind kind = column("BLXX_JCBL", "TfrmLYLX_JCBL", "blxx_jcbl_lylx", RecordName, 10,
                                             QStringLiteral("检查录像"), QStringLiteral("检查照片"));
    return kind;
}

const RecordingKind &SurveyRecording()
{
    static const RecordingKind kind = column("BLXX_KYBL", "TfrmLYLX_KYBL", "blxx_kybl_lylx", RecordName, 10,
                                             QStringLiteral("勘验录像"), QStringLiteral("勘验照片"));
    return kind;
}

const RecordingKind &HearingRecording()
{
    static const RecordingKind kind = column("BLXX_TZBL", "TfrmLYLX_TZBL", "blxx_tzbl_lylx", RecordName, 10,
                                             QStringLiteral("听证录像"), QStringLiteral("听证照片"));
    return kind;
}

QList<const RecordingKind *> RecordingKinds()
{
    // The kinds always come in this order.
    return {&InquiryRecording(), &StatementRecording(), &InspectionRecording(), &SurveyRecording(),
            &HearingRecording()};
}

} // namespace bilu
