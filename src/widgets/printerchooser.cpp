/*
 * Provides the chooser in use: a static DialogChooser that shows Qt's print and page-setup
 * dialogs, unless another chooser was installed with setPrinterChooser.
 */
#include "widgets/printerchooser.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace bilu {
namespace {

class DialogChooser final : public PrinterChooser
{
public:
    bool choose(QPrinter &printer, int pageCount, QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        // The dialog offers pages 1 to pageCount and lets the user choose a page range.
        dialog.setMinMax(1, pageCount);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        return dialog.exec() == QDialog::Accepted;
    }

    bool setUpPage(QPrinter &printer, QWidget *parent) override
    {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

PrinterChooser *g_chooser = nullptr;

} // namespace

PrinterChooser &printerChooser()
{
    static DialogChooser dialogs;
    // The default is built on first use and stays available behind any installed chooser.
    return g_chooser ? *g_chooser : dialogs;
}

void setPrinterChooser(PrinterChooser *chooser)
{
    g_chooser = chooser;
}

} // namespace bilu::report
