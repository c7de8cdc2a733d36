#pragma once

#include <QString>
#include <QStringList>

// The files of a print layout in the user's sys folder: the layout "dysz<suffix>.ini", its
// fixed-content items "dysz<suffix>_gdnr.ini" and its signature lines
// "dysz<suffix>_thnrqm.ini". The suffix chooses one family for all three.
namespace bilu {

// "_" + category when print_ys is "1", the category can be part of a file name and the
// user's sys/dysz_<category>.ini exists; otherwise empty, the uniform files. A category
// that could name a file elsewhere (a separator, a control character) is never used.
QString CategorySuffix(const QString &printYs, const QString &category);
// The same for the session: UserParams.print_ys and PrintLayout.lb.
QString CategorySuffix();

// "_" + category for a file that is about to be written for that category. Raises Error
// when the category cannot be part of a file name.
QString CategoryFileSuffix(const QString &category);

QString LayoutFilePath(const QString &suffix);
QString ItemFilePath(const QString &suffix);
QString SignatureFilePath(const QString &suffix);

// Section names of the item and signature files.
extern const QString ItemSection;        // "笔录规定内容文字显示设置"
extern const QString SignatureSection;   // "谈话内容签名内容设置"

// The values of the item file's section in file order (the keys are not read); none when
// the file or the section is missing.
QStringList ReadItemLines(const QString &suffix);
// The values of the signature file's section in file order.
QStringList ReadSignatureLines(const QString &suffix);

} // namespace bilu
