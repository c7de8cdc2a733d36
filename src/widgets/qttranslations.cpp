#include "widgets/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace bilu {

QTranslator *InstallQtTranslations()
{
    // Once per application; owned by it, as translators must live as long as it does.
    static QPointer<QTranslator> installed;
    if (installed)
        return installed;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Named in full: asked by locale, Qt tries a dozen names (zh-Hans-CN, zh_Hans, ...)
    // before the file Qt ships, each a look-up on disk at every start.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return translator;
}

} // namespace bilu
