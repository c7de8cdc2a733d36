/*
 * Builds the paths of one print-layout family in the user's sys folder from a suffix and reads
 * their sections. CategorySuffix picks a category only when print_ys is "1", the name is usable
 * and that category's layout file exists, so readers otherwise get the uniform files.
 */
#include "services/printlayoutfiles.h"

#include "core/error.h"
#include "core/inifile.h"
#include "core/safenames.h"
#include "services/session.h"

#include <QFileInfo>

namespace bilu {

const QString ItemSection = QStringLiteral("笔录规定内容文字显示设置");
const QString SignatureSection = QStringLiteral("谈话内容签名内容设置");

namespace {

// The category must be a plain name ("..", a separator and control characters refused),
// and every file of the family a plain name in the sys folder; the longest is the
// signature file's.
bool usableCategory(const QString &category)
{
    return IsSafeFileName(category) && IsSafeFileName(QStringLiteral("dysz_") + category + QStringLiteral("_thnrqm.ini"));
}

QString familyPath(const QString &suffix, const QString &ending)
{
    // Suffix "_A" with ending "_gdnr.ini" gives sys/dysz_A_gdnr.ini under the session's user
    // folder.
    return UserFolderPath(QStringLiteral("sys/dysz") + suffix + ending);
}

QStringList sectionValues(const QString &file, const QString &section)
{
    QStringList values;
    for (const auto &entry : IniFile(file).entries(section))
        values.append(entry.second);
    return values;
}

} // namespace

QString CategorySuffix(const QString &printYs, const QString &category)
{
    if (printYs != QLatin1String("1") || !usableCategory(category))
        return {};
    const QString suffix = QLatin1Char('_') + category;
    // Category A gives "_A" only if sys/dysz_A.ini exists; otherwise the empty suffix selects
    // dysz.ini and its siblings.
    return QFileInfo::exists(LayoutFilePath(suffix)) ? suffix : QString();
}

QString CategorySuffix()
{
    const SessionState &s = Session();
    return CategorySuffix(s.UserParams.print_ys, s.PrintLayout.lb);
}

QString CategoryFileSuffix(const QString &category)
{
    // Unlike CategorySuffix, an unusable category raises instead of falling back to the uniform
    // files.
    if (!usableCategory(category))
        throw Error(QStringLiteral("笔录类别“%1”不能用作文件名").arg(category));
    return QLatin1Char('_') + category;
}

QString LayoutFilePath(const QString &suffix)
{
    return familyPath(suffix, QStringLiteral(".ini"));
}

QString ItemFilePath(const QString &suffix)
{
    return familyPath(suffix, QStringLiteral("_gdnr.ini"));
}

QString SignatureFilePath(const QString &suffix)
{
    return familyPath(suffix, QStringLiteral("_thnrqm.ini"));
}

QStringList ReadItemLines(const QString &suffix)
{
    return sectionValues(ItemFilePath(suffix), ItemSection);
}

QStringList ReadSignatureLines(const QString &suffix)
{
    return sectionValues(SignatureFilePath(suffix), SignatureSection);
}

} // namespace bilu
