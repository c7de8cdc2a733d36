#include "print/printmarks.h"

namespace bilu {

QString defaultClosingMarks()
{
    return QStringLiteral("!%),.:;>?]}?¨°’”?、。〉》」】』〕〗！＇），：；］｝．·？");
}

QString defaultOpeningMarks()
{
    return QStringLiteral("$([{‘“〈《「『【〔〖〝﹙﹛﹝＄（［｛￡￥");
}

QString defaultNoStretchMarks()
{
    return QStringLiteral("¨°·ˇˉ―‖’”…‰′″?℃∶、。〃〉》」』】〕〗〞︶︺︾﹀﹄﹚﹜﹞！＂％＇），．：；？］｀｜｝～￠");
}

QString defaultPictureMarks()
{
    return QStringLiteral("·‘“＄．￡￥");
}

QString defaultOpenBrackets()
{
    return QStringLiteral("〈《「『【〔〖〝﹙﹛﹝（［｛");
}

PrintMarks PrintMarks::fromTexts(const QString &bdfh, const QString &bdfh_, const QString &yfh, const QString &zfh,
                                 const QString &zfh1)
{
    return {MarkSet(bdfh), MarkSet(bdfh_), MarkSet(yfh), MarkSet(zfh), MarkSet(zfh1)};
}

PrintMarks PrintMarks::defaults()
{
    return fromTexts(defaultClosingMarks(), defaultOpeningMarks(), defaultNoStretchMarks(), defaultPictureMarks(),
                     defaultOpenBrackets());
}

} // namespace bilu
