#pragma once

class QPrinter;
class QWidget;

namespace bilu {

// Choosing the printer and the pages to print goes through the chooser below, so that
// tests can print without a dialog.
class PrinterChooser
{
public:
    virtual ~PrinterChooser() = default;
    // Sets up the printer (and its page range) for a document of pageCount pages; false
    // when the user cancelled.
    virtual bool choose(QPrinter &printer, int pageCount, QWidget *parent) = 0;
    // Lets the user set up the paper and margins of the printer; false when cancelled.
    virtual bool setUpPage(QPrinter &printer, QWidget *parent) = 0;
};

// The chooser in use: Qt's print dialog unless one was installed.
PrinterChooser &printerChooser();
// Installs a chooser (not owned); null restores the default.
void setPrinterChooser(PrinterChooser *chooser);

} // namespace bilu::report
