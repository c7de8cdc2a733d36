#pragma once

#include "platform/report/measurer.h"
#include "print/previewdocument.h"
#include "print/previewprofile.h"
#include "print/printrecord.h"
#include "services/edition.h"

#include <QDialog>
#include <QPageLayout>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace bilu {

class PageView;

// The print preview "预览" of a record: the pages composed from the user's print layout
// and the open record, with printing, PDF and JPEG export, zoom, paging, full screen and
// the signature prompt. One window for every record kind (the profile) and both editions.
class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // Composes the pages at once; a layout value that stops the composition is shown and
    // the window opens without pages.
    PreviewWindow(const PreviewProfile &profile, EditionKind edition, PrintRecordReader record, QWidget *owner = nullptr);
    // The blank-record preview "空白笔录": a blank sheet of the category in PrintLayout.lb
    // over the sheet's pages, in the sheet's edition.
    explicit PreviewWindow(const BlankSheet &blank, QWidget *owner = nullptr);
    ~PreviewWindow() override;

    PreviewDocument &document() { return *m_document; }
    const PreviewProfile &profile() const { return m_profile; }
    PageView *preview() const { return frxPreview1; }
    bool isFullScreen() const { return m_fullScreen; }

    // Prints the pages onto a printer set up by the caller (its page range is kept).
    void printTo(QPrinter &printer);

    // The print settings form this window opens (TfrmDYSZ, TfrmDYSZ_bd).
    QString settingsScreen() const;

    // Toolbar and menu handlers.
    void ToolButton1Click();    // print
    void ToolButton11Click();   // PDF export
    void ToolButton4Click();    // JPEG export
    void ToolButton12Click();   // Word export
    void ToolButton10Click();   // page settings (blank sheets)
    void ToolButton23Click();   // open the export folder
    void ToolButton3Click();    // find
    void ToolButton6Click();    // zoom in
    void ToolButton7Click();    // zoom out
    void ZoomCBClick();
    void ToolButton8Click();    // full screen with the status bar
    void ToggleFullScreen();    // F11: full screen, the status bar left as it is
    void ToolButton13Click();   // outline
    void ToolButton9Click();    // thumbnails
    void ToolButton20Click();   // print settings, then the pages again
    void ToolButton14Click();   // signature prompt
    void lblQMSZClick();        // save the signature sentence
    void ShowPageStatus();
    void ShowZoomText();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A blank sheet's window: its pages from the sheet, no record.
    PreviewWindow(const PreviewProfile &profile, EditionKind edition, PrintRecordReader record, QWidget *owner,
                  std::optional<BlankSheet> blank);

    void buildWindow();
    void compose(bool opening);
    void showPages();
    void goToTypedPage();
    void findNext();
    void exportPages(const QString &extension);
    void placeSignaturePanel();
    void setFullScreen(bool on, bool withStatusBar);
    QToolButton *toolButton(const char *name, const QString &hint, const QIcon &icon, const QString &text = QString());

    const PreviewProfile &m_profile;
    EditionKind m_edition;
    report::QtTextMeasurer m_measurer;
    std::unique_ptr<PreviewDocument> m_document;

    // Full screen and what it hid.
    bool m_fullScreen = false;
    Qt::WindowStates m_savedState;
    bool m_toolBarWasVisible = true;
    bool m_statusBarWasVisible = true;
    // Paper and margins chosen with 页面设置, used by the next prints.
    std::optional<QPageLayout> m_pageLayout;

    QToolBar *ToolBar = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton11 = nullptr;
    QToolButton *ToolButton4 = nullptr;
    QToolButton *ToolButton12 = nullptr;
    QToolButton *ToolButton23 = nullptr;
    QToolButton *ToolButton3 = nullptr;
    QToolButton *ToolButton6 = nullptr;
    QComboBox *ZoomCB = nullptr;
    QToolButton *ToolButton7 = nullptr;
    QToolButton *ToolButton8 = nullptr;
    QToolButton *ToolButton13 = nullptr;
    QToolButton *ToolButton9 = nullptr;
    QToolButton *ToolButton10 = nullptr;
    QToolButton *ToolButton20 = nullptr;
    QToolButton *ToolButton14 = nullptr;
    QToolButton *ToolButton15 = nullptr;
    QToolButton *ToolButton16 = nullptr;
    QLineEdit *cmbpage = nullptr;
    QLabel *labpagecount = nullptr;
    QToolButton *ToolButton17 = nullptr;
    QToolButton *ToolButton18 = nullptr;
    QToolButton *btnbrowse = nullptr;
    QToolButton *Button1 = nullptr;
    QWidget *findBar = nullptr;
    QLineEdit *findText = nullptr;
    QSplitter *splitter = nullptr;
    QStackedWidget *sidePanel = nullptr;
    QTreeWidget *outline = nullptr;
    QListWidget *thumbnails = nullptr;
    PageView *frxPreview1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *statusPage = nullptr;
    QLabel *statusNote = nullptr;
    QFrame *plQM = nullptr;
    QPlainTextEdit *moQM = nullptr;
    QPlainTextEdit *moSJ = nullptr;
    QLabel *lblQMSZ = nullptr;
};

// Shows a record's preview modally over its owner, in the window of the edition; the
// window is freed when it closes, so every print composes a new one.
void ShowRecordPreview(const PreviewProfile &profile, EditionKind edition, PrintRecordReader record, QWidget *owner);

// What ShowRecordPreview does, replaceable so that tests see what would be shown; an
// empty function restores the window.
using RecordPreviewOpener = std::function<void(const PreviewProfile &, EditionKind, PrintRecordReader, QWidget *)>;
void setRecordPreviewOpener(RecordPreviewOpener opener);

} // namespace bilu
