// Qt's own dialogs and buttons speak Chinese like the rest of the program.
#include "widgets/qttranslations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace bilu;

// The test owns the returned translator: it removes it from the application and deletes it at the
// end, so later tests in the same process see Qt's untranslated strings again.
TEST(QtTranslations, StandardButtonsAndFileDialogsAreChinese)
{
    QTranslator *translator = InstallQtTranslations();
    ASSERT_NE(translator, nullptr) << "Qt's translations (qt6-translations-l10n) are not installed";
    {
        // The Cancel and Save buttons are the ones checked; each standard button's text comes from
        // Qt's own catalogue once the translator is installed.
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));

        QFileDialog dialog;
        // Qt's widget-based dialog is used rather than the platform's, so its labels exist as
        // child QLabel objects that can be read here.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QStringList labels;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        // The exact file-name label or any label text containing 文件 passes; the joined labels are
        // printed on failure.
        EXPECT_TRUE(labels.contains(QStringLiteral("文件名称(&N)：")) || labels.join(QString()).contains(QStringLiteral("文件")))
            << labels.join(QLatin1Char('|')).toStdString();
    }
    // Removed before deletion so the application never keeps a pointer to a freed translator.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}
