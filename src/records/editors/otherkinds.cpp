#include "records/editors/kindparts.h"

#include "recording/recordingkind.h"

namespace bilu {

namespace {

// What a kind without its editor yet holds: where its records are, how they are numbered,
// how the content viewer shows them and its recording window's column.
KindDescription viewedKind(const QString &table, const QString &kindName, const QString &prefix, int blankLines,
                    const QString &contentWord, const RecordingKind &recording)
{
    KindDescription k = kindparts::kindOf(table, kindName, {prefix, prefix.left(1)});
    k.viewerBlankLines = blankLines;
    k.emptyContentWord = contentWord;
    k.encipherButtonShowsState = true;
    k.recording = &recording;
    return k;
}

} // namespace

const KindDescription &InspectionKind()
{
    static const KindDescription kind = viewedKind(QStringLiteral("BLXX_JCBL"), QStringLiteral("现场检查记录"), QStringLiteral("JC"), 3,
                                            QStringLiteral("现场检查内容"), InspectionRecording());
    return kind;
}

const KindDescription &SurveyKind()
{
    static const KindDescription kind = viewedKind(QStringLiteral("BLXX_KYBL"), QStringLiteral("勘验笔录"), QStringLiteral("KY"), 4,
                                            QStringLiteral("调查勘验内容"), SurveyRecording());
    return kind;
}

const KindDescription &HearingKind()
{
    static const KindDescription kind = viewedKind(QStringLiteral("BLXX_TZBL"), QStringLiteral("听证笔录"), QStringLiteral("TZ"), 4,
                                            QStringLiteral("谈话内容"), HearingRecording());
    return kind;
}

} // namespace bilu
