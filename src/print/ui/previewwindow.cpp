/*
 * Builds and drives a modal report preview dialog: a toolbar, a hidden find bar, a splitter
 * holding a side panel (outline or thumbnails) beside the PageView, a status bar, and a signature
 * panel floating over the pages. A PreviewDocument owns the pages and the record; compose and
 * showPages push its pages into the view and the thumbnail list, and every way of moving through
 * the pages ends in ShowPageStatus, which keeps the page box and the status bar in step with the
 * view. Zoom choices go to the PageView first, and ShowZoomText then writes back the zoom the view
 * actually took. Printing, PDF/JPG export and Word export all read from the document, and
 * ShowRecordPreview opens the window modally unless another opener has been installed.
 */
#include "print/ui/previewwindow.h"

#include "core/error.h"
#include "platform/office/libreoffice.h"
#include "platform/report/renderer.h"
#include "print/documentexport.h"
#include "print/ui/pageview.h"
#include "services/messages.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"
#include "widgets/backgroundwork.h"
#include "widgets/desktop.h"
#include "widgets/filedialogs.h"
#include "widgets/plaintextedit.h"
#include "widgets/printerchooser.h"
#include "widgets/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace bilu {
namespace {

// The zoom box entries in display order. Index 3 is selected at start, and ZoomCBClick compares
// typed text against the last two entries, so reordering them means changing the index constants
// below.
const QString ZoomItems[] = {QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                             QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("页宽"), QStringLiteral("整页")};
// Indices of the two fit entries in ZoomItems. ZoomCBClick matches them by text and also by combo
// index.
constexpr int PageWidthItem = 6;
constexpr int WholePageItem = 7;

// A numbered icon from the toolbar resources, e.g. index 6 gives ":/toolbar/6.png".
QIcon toolbarIcon(int index)
{
    return QIcon(QStringLiteral(":/toolbar/%1.png").arg(index));
}

// The one warning box, with a single OK button, shown for every Error caught in this file.
void showFailure(const QString &text, QWidget *parent)
{
    showMessage({QStringLiteral("提示"), text, MsgButtons::Ok, MsgIcon::Warning, parent});
}

// Every text a page shows, for the find.
QString pageText(const report::DisplayPage &page)
{
    // An item's lines are joined with no separator and come before its text, and each item ends in
    // a newline. A search can match across the line pieces of one item but never across two items:
    // lines "ab" and "cd" give "abcd\n", so "bc" is found.
    QString text;
    for (const report::DisplayItem &item : page.items) {
        text += item.lines.join(QString());
        text += item.text;
        text += u'\n';
    }
    return text;
}

} // namespace

// The record preview: no blank sheet, so the document reads the record.
PreviewWindow::PreviewWindow(const PreviewProfile &profile, EditionKind edition, PrintRecordReader record, QWidget *owner)
    : PreviewWindow(profile, edition, std::move(record), owner, std::nullopt)
{
}

// The blank-sheet preview: a blank profile, the sheet's edition and an empty record reader.
PreviewWindow::PreviewWindow(const BlankSheet &blank, QWidget *owner)
    : PreviewWindow(BlankPreviewProfile(), blank.edition, {}, owner, blank)
{
}

// Both public constructors end up here. m_document is created in the initialiser list, so
// buildWindow can already ask it whether a blank sheet is shown.
PreviewWindow::PreviewWindow(const PreviewProfile &profile, EditionKind edition, PrintRecordReader record, QWidget *owner,
                             std::optional<BlankSheet> blank)
    : QDialog(owner), m_profile(profile), m_edition(edition),
      m_document(std::make_unique<PreviewDocument>(profile, std::move(record), m_measurer, blank))
{
    // Any edition other than Network gets a "_bd" suffix, the same rule settingsScreen applies;
    // e.g. windowName "X" becomes "X_bd".
    setObjectName(edition == EditionKind::Network ? profile.windowName : profile.windowName + QStringLiteral("_bd"));
    setWindowTitle(QStringLiteral("预览"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    // buildWindow must run first: compose fills the view, thumbnails and labels it creates. The
    // two memos are filled only after the document has been opened.
    buildWindow();
    compose(true);
    moQM->setPlainText(m_document->signatureSentence());
    moSJ->setPlainText(m_document->signatureDate());
    // Maximised; where no window manager maximises, the screen's free area all the same.
    if (QScreen *display = owner ? owner->screen() : screen())
        setGeometry(display->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

PreviewWindow::~PreviewWindow() = default;

// Appends to ToolBar, so the order of calls sets the order of the buttons. An empty text falls
// back to the hint, and a null icon makes a text-only button (ToolButton10, btnbrowse, Button1).
QToolButton *PreviewWindow::toolButton(const char *name, const QString &hint, const QIcon &icon, const QString &text)
{
    auto *button = new QToolButton(ToolBar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setText(text.isEmpty() ? hint : text);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    ToolBar->addWidget(button);
    return button;
}

void PreviewWindow::buildWindow()
{
    QStyle *s = style();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(20, 20));
    layout->addWidget(ToolBar);

    // The calls below run left to right on the toolbar. Separators group output, zoom, panels and
    // navigation.
    ToolButton1 = toolButton("ToolButton1", QStringLiteral("打印(请将打印效果、质量调整为600dpi)"), toolbarIcon(6));
    ToolButton11 = toolButton("ToolButton11", QStringLiteral("导出PDF文件"), toolbarIcon(40));
    ToolButton4 = toolButton("ToolButton4", QStringLiteral("导出JPG文件"), toolbarIcon(41));
    ToolButton12 = toolButton("ToolButton12", QStringLiteral("导出WORD文件"), toolbarIcon(42));
    // Word export needs the profile's documentExport; the WORD1 menu item below follows the same
    // rule.
    ToolButton12->setEnabled(m_profile.documentExport != nullptr);
    ToolButton23 = toolButton("ToolButton23", QStringLiteral("浏览导出的文件"), s->standardIcon(QStyle::SP_DirOpenIcon));
    ToolButton3 = toolButton("ToolButton3", QStringLiteral("查找"), s->standardIcon(QStyle::SP_FileDialogContentsView));
    ToolBar->addSeparator();
    ToolButton6 = toolButton("ToolButton6", QStringLiteral("放大"), toolbarIcon(43));
    ZoomCB = new QComboBox(ToolBar);
    ZoomCB->setObjectName(QStringLiteral("ZoomCB"));
    ZoomCB->setEditable(true);
    ZoomCB->setInsertPolicy(QComboBox::NoInsert);
    // A typed zoom is taken as typed: Qt's completion would turn "15" into the entry "150%".
    ZoomCB->setCompleter(nullptr);
    for (const QString &item : ZoomItems)
        ZoomCB->addItem(item);
    // Entry 3 is 100%, which matches the view's starting zoom of 1.
    ZoomCB->setCurrentIndex(3);
    ZoomCB->setMinimumWidth(72);
    ToolBar->addWidget(ZoomCB);
    ToolButton7 = toolButton("ToolButton7", QStringLiteral("缩小"), toolbarIcon(44));
    ToolButton8 = toolButton("ToolButton8", QStringLiteral("全屏"), s->standardIcon(QStyle::SP_TitleBarMaxButton));
    ToolBar->addSeparator();
    ToolButton13 = toolButton("ToolButton13", QStringLiteral("报表大纲"), s->standardIcon(QStyle::SP_FileDialogListView));
    ToolButton13->setCheckable(true);
    ToolButton9 = toolButton("ToolButton9", QStringLiteral("缩略图"), s->standardIcon(QStyle::SP_FileDialogDetailedView));
    ToolButton9->setCheckable(true);
    ToolButton10 = toolButton("ToolButton10", QStringLiteral("页面设置"), QIcon());
    // Only the blank sheets offer the page settings.
    const bool blank = m_document->blankSheet().has_value();
    // A widget added to a toolbar is shown or hidden through its action. The last action at this
    // point belongs to ToolButton10.
    ToolBar->actions().constLast()->setVisible(blank);
    ToolButton20 = toolButton("ToolButton20", QStringLiteral("样式设置"), s->standardIcon(QStyle::SP_FileDialogInfoView));
    ToolButton14 = toolButton("ToolButton14", QStringLiteral("签字提示"), toolbarIcon(45));
    // Overrides the icon-only style toolButton chose, so the prompt's label shows beside its icon.
    ToolButton14->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar->addSeparator();
    ToolButton15 = toolButton("ToolButton15", QStringLiteral("首页"), s->standardIcon(QStyle::SP_MediaSkipBackward));
    ToolButton16 = toolButton("ToolButton16", QStringLiteral("前页"), s->standardIcon(QStyle::SP_MediaSeekBackward));
    auto *pagePanel = new QWidget(ToolBar);
    auto *pageLayout = new QHBoxLayout(pagePanel);
    pageLayout->setContentsMargins(4, 0, 4, 0);
    // The validator accepts 0 to 6 digits, so the box may be empty. goToTypedPage then fails to
    // parse it and restores the current page.
    cmbpage = new QLineEdit(QStringLiteral("1"), pagePanel);
    cmbpage->setObjectName(QStringLiteral("cmbpage"));
    cmbpage->setFixedWidth(39);
    cmbpage->setAlignment(Qt::AlignRight);
    cmbpage->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), cmbpage));
    labpagecount = new QLabel(QStringLiteral("/"), pagePanel);
    labpagecount->setObjectName(QStringLiteral("labpagecount"));
    pageLayout->addWidget(cmbpage);
    pageLayout->addWidget(labpagecount);
    pagePanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    ToolBar->addWidget(pagePanel);
    ToolButton17 = toolButton("ToolButton17", QStringLiteral("次页"), s->standardIcon(QStyle::SP_MediaSeekForward));
    ToolButton18 = toolButton("ToolButton18", QStringLiteral("末页"), s->standardIcon(QStyle::SP_MediaSkipForward));
    // Carries the same hint as ToolButton20, is connected to the same slot below and is enabled by
    // the same check at the end.
    btnbrowse = toolButton("btnbrowse", QStringLiteral("样式设置"), QIcon());
    auto *spacer = new QWidget(ToolBar);
    spacer->setFixedWidth(43);
    ToolBar->addWidget(spacer);
    Button1 = toolButton("Button1", QStringLiteral("关闭"), QIcon(), QStringLiteral("关闭(&X)"));
    if (blank) {
        // The blank sheets' windows name their style and close buttons so.
        btnbrowse->setObjectName(QStringLiteral("Button1"));
        Button1->setObjectName(QStringLiteral("Button2"));
    }

    // Shown by ToolButton3Click. Esc inside findText hides it again through eventFilter.
    findBar = new QWidget(this);
    findBar->setObjectName(QStringLiteral("findBar"));
    auto *findLayout = new QHBoxLayout(findBar);
    findLayout->setContentsMargins(6, 2, 6, 2);
    findLayout->addWidget(new QLabel(QStringLiteral("查找内容："), findBar));
    findText = new QLineEdit(findBar);
    findText->setObjectName(QStringLiteral("findText"));
    findLayout->addWidget(findText, 1);
    auto *findButton = new QPushButton(QStringLiteral("查找下一个(&F)"), findBar);
    findLayout->addWidget(findButton);
    findBar->hide();
    layout->addWidget(findBar);

    // The side panel is added first (index 0) and the view second; the stretch factor on index 1
    // gives extra width to the pages.
    splitter = new QSplitter(this);
    sidePanel = new QStackedWidget(splitter);
    outline = new QTreeWidget(sidePanel);
    outline->setObjectName(QStringLiteral("outline"));
    outline->setHeaderHidden(true);
    thumbnails = new QListWidget(sidePanel);
    thumbnails->setObjectName(QStringLiteral("thumbnails"));
    thumbnails->setViewMode(QListView::IconMode);
    thumbnails->setFlow(QListView::TopToBottom);
    thumbnails->setIconSize(QSize(100, 141));
    thumbnails->setMovement(QListView::Static);
    // ToolButton13 and ToolButton9 switch the stack between these two widgets.
    sidePanel->addWidget(outline);
    sidePanel->addWidget(thumbnails);
    sidePanel->setMinimumWidth(120);
    sidePanel->hide();
    frxPreview1 = new PageView(splitter);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    splitter->addWidget(sidePanel);
    splitter->addWidget(frxPreview1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    statusPage = new QLabel(StatusBar);
    statusPage->setObjectName(QStringLiteral("statusPage"));
    statusPage->setFixedWidth(250);
    statusNote = new QLabel(StatusBar);
    statusNote->setObjectName(QStringLiteral("statusNote"));
    // At least the panel's width; wider while a longer note ("正在导出，请稍后...") shows.
    statusNote->setMinimumWidth(50);
    StatusBar->addWidget(statusPage);
    StatusBar->addWidget(statusNote);
    // On screens above 96 logical dpi the status bar is held at 24 pixels.
    if (screen() && screen()->logicalDotsPerInch() > 96)
        StatusBar->setFixedHeight(24);
    layout->addWidget(StatusBar);

    // The signature prompt lies over the top of the pages, hidden at first.
    plQM = new QFrame(this);
    plQM->setObjectName(QStringLiteral("plQM"));
    plQM->setFrameShape(QFrame::Box);
    plQM->setAutoFillBackground(true);
    QPalette white = plQM->palette();
    white.setColor(QPalette::Window, Qt::white);
    plQM->setPalette(white);
    auto *panelLayout = new QVBoxLayout(plQM);
    // The point size passed here is replaced below by pixel sizes: 51 for moQM, 45 for moSJ.
    // setFont copies the font, so changing big afterwards leaves moQM's font unchanged.
    QFont big = report::qtFont({QStringLiteral("宋体"), 36, true});
    moQM = new PlainTextEdit(plQM);
    moQM->setObjectName(QStringLiteral("moQM"));
    big.setPixelSize(51);
    moQM->setFont(big);
    moSJ = new PlainTextEdit(plQM);
    moSJ->setObjectName(QStringLiteral("moSJ"));
    big.setPixelSize(45);
    moSJ->setFont(big);
    for (QPlainTextEdit *memo : {moQM, moSJ}) {
        QTextOption option = memo->document()->defaultTextOption();
        option.setAlignment(Qt::AlignRight);
        memo->document()->setDefaultTextOption(option);
        memo->setFrameShape(QFrame::NoFrame);
        // One line of the memo's font plus 16 pixels, with no vertical scroll bar, so each memo
        // shows a single right-aligned line.
        memo->setFixedHeight(QFontMetrics(memo->font()).height() + 16);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        panelLayout->addWidget(memo);
    }
    // Any activated link calls lblQMSZClick; the link target is not read.
    lblQMSZ = new QLabel(QStringLiteral("<a href=\"save\">保存签名设置</a>"), plQM);
    lblQMSZ->setObjectName(QStringLiteral("lblQMSZ"));
    lblQMSZ->setToolTip(QStringLiteral("保存修改后的签字内容，以便下次使用。"));
    lblQMSZ->setAlignment(Qt::AlignRight);
    panelLayout->addWidget(lblQMSZ);
    plQM->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Adds a named menu entry. A null slot leaves the entry disabled, as WORD1 is when there is no
    // documentExport.
    auto item = [&](const char *name, const QString &text, void (PreviewWindow::*slot)()) {
        QAction *action = PopupMenu1->addAction(text);
        action->setObjectName(QLatin1String(name));
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        else
            action->setEnabled(false);
    };
    item("P1", QStringLiteral("打印(&P)"), &PreviewWindow::ToolButton1Click);
    item("PDF1", QStringLiteral("导出PDF文件"), &PreviewWindow::ToolButton11Click);
    item("JPG1", QStringLiteral("导出JPG图片"), &PreviewWindow::ToolButton4Click);
    item("WORD1", QStringLiteral("导出WORD文件"), m_profile.documentExport ? &PreviewWindow::ToolButton12Click : nullptr);
    item("N1", QStringLiteral("查找"), &PreviewWindow::ToolButton3Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    item("N3", QStringLiteral("放大"), &PreviewWindow::ToolButton6Click);
    item("N4", QStringLiteral("缩小"), &PreviewWindow::ToolButton7Click);
    item("N5", QStringLiteral("全屏"), &PreviewWindow::ToolButton8Click);
    // The menu pops up at the right-click point, mapped from view to global coordinates.
    frxPreview1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frxPreview1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(frxPreview1->mapToGlobal(at)); });

    connect(ToolButton1, &QToolButton::clicked, this, &PreviewWindow::ToolButton1Click);
    connect(ToolButton11, &QToolButton::clicked, this, &PreviewWindow::ToolButton11Click);
    connect(ToolButton4, &QToolButton::clicked, this, &PreviewWindow::ToolButton4Click);
    connect(ToolButton12, &QToolButton::clicked, this, &PreviewWindow::ToolButton12Click);
    connect(ToolButton23, &QToolButton::clicked, this, &PreviewWindow::ToolButton23Click);
    connect(ToolButton3, &QToolButton::clicked, this, &PreviewWindow::ToolButton3Click);
    connect(ToolButton6, &QToolButton::clicked, this, &PreviewWindow::ToolButton6Click);
    connect(ToolButton7, &QToolButton::clicked, this, &PreviewWindow::ToolButton7Click);
    // Choosing an entry arrives here; typed text arrives through the line edit's returnPressed
    // further down. Both lead to ZoomCBClick.
    connect(ZoomCB, &QComboBox::activated, this, &PreviewWindow::ZoomCBClick);
    connect(ToolButton8, &QToolButton::clicked, this, &PreviewWindow::ToolButton8Click);
    connect(ToolButton13, &QToolButton::clicked, this, &PreviewWindow::ToolButton13Click);
    connect(ToolButton9, &QToolButton::clicked, this, &PreviewWindow::ToolButton9Click);
    connect(ToolButton20, &QToolButton::clicked, this, &PreviewWindow::ToolButton20Click);
    connect(ToolButton10, &QToolButton::clicked, this, &PreviewWindow::ToolButton10Click);
    connect(btnbrowse, &QToolButton::clicked, this, &PreviewWindow::ToolButton20Click);
    connect(ToolButton14, &QToolButton::clicked, this, &PreviewWindow::ToolButton14Click);
    connect(lblQMSZ, &QLabel::linkActivated, this, &PreviewWindow::lblQMSZClick);
    connect(Button1, &QToolButton::clicked, this, &QDialog::close);
    // Turns a PageView move into a slot that also refreshes the page box and status bar after the
    // move.
    auto navigate = [this](void (PageView::*move)()) {
        return [this, move] {
            (frxPreview1->*move)();
            ShowPageStatus();
        };
    };
    connect(ToolButton15, &QToolButton::clicked, this, navigate(&PageView::first));
    connect(ToolButton16, &QToolButton::clicked, this, navigate(&PageView::prior));
    connect(ToolButton17, &QToolButton::clicked, this, navigate(&PageView::next));
    connect(ToolButton18, &QToolButton::clicked, this, navigate(&PageView::last));
    connect(cmbpage, &QLineEdit::returnPressed, this, &PreviewWindow::goToTypedPage);
    // Page status is refreshed from three sources: a page change, a click in the view, and any
    // vertical scroll, so wheel and scroll-bar moves also update it.
    connect(frxPreview1, &PageView::pageChanged, this, &PreviewWindow::ShowPageStatus);
    connect(frxPreview1, &PageView::clicked, this, &PreviewWindow::ShowPageStatus);
    connect(frxPreview1->verticalScrollBar(), &QScrollBar::valueChanged, this, &PreviewWindow::ShowPageStatus);
    connect(thumbnails, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // List rows count from 0 and pages from 1.
        frxPreview1->setPage(thumbnails->row(item) + 1);
        ShowPageStatus();
    });
    connect(findText, &QLineEdit::returnPressed, this, &PreviewWindow::findNext);
    connect(findButton, &QPushButton::clicked, this, &PreviewWindow::findNext);
    connect(ZoomCB->lineEdit(), &QLineEdit::returnPressed, this, &PreviewWindow::ZoomCBClick);

    // Print, Find and F3 mirror the print button, the find button and the find bar's find-next.
    auto *print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &PreviewWindow::ToolButton1Click);
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &PreviewWindow::ToolButton3Click);
    auto *again = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(again, &QShortcut::activated, this, &PreviewWindow::findNext);

    // Esc typed into the find box hides the find bar; anywhere else it closes the window.
    findText->installEventFilter(this);

    // Both style buttons depend on the edition's settings screen being registered.
    const bool settings = IsScreenRegistered(settingsScreen());
    ToolButton20->setEnabled(settings);
    btnbrowse->setEnabled(settings);
}

QString PreviewWindow::settingsScreen() const
{
    // Chosen by edition, with the same "_bd" rule the constructor uses for the object name.
    return m_edition == EditionKind::Network ? QStringLiteral("TfrmDYSZ") : QStringLiteral("TfrmDYSZ_bd");
}

// Opens the document when the window is built and recomposes it otherwise. A failure shows its
// message, but showPages still runs, so the view shows whatever pages the document holds
// afterwards.
void PreviewWindow::compose(bool opening)
{
    try {
        if (opening)
            m_document->open();
        else
            m_document->compose();
    } catch (const Error &e) {
        showFailure(e.message(), this);
    }
    showPages();
}

void PreviewWindow::showPages()
{
    // The view starts again at page 1, and the thumbnail list is rebuilt with one entry per page,
    // labelled from 1.
    frxPreview1->setPages(m_document->pages());
    frxPreview1->setPage(1);
    thumbnails->clear();
    for (int i = 0; i < m_document->pages().size(); ++i) {
        const QImage image = report::renderPageImage(m_document->pages()[i], 24);
        thumbnails->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(i + 1)));
    }
    // The label after the page box reads "/N"; the page count does not change until the next
    // showPages.
    labpagecount->setText(QStringLiteral("/") + QString::number(frxPreview1->pageCount()));
    ShowPageStatus();
}

void PreviewWindow::ShowPageStatus()
{
    // With no pages currentPage is 0, so the box shows 0 and the status reads page 0 of 0.
    const int page = frxPreview1->currentPage();
    cmbpage->setText(QString::number(page));
    statusPage->setText(QStringLiteral("页 %1 / %2").arg(page).arg(frxPreview1->pageCount()));
}

void PreviewWindow::ShowZoomText()
{
    // Whole percent, halves up. A typed half ("100.5%") reaches the zoom divided by 100, a
    // hair below the half in binary: the nudge puts it back.
    const double percent = std::floor(frxPreview1->zoom() * 100 + 0.5 + 1e-9);
    ZoomCB->setEditText(QString::number(percent, 'f', 0) + u'%');
}

// A page number typed into the box; numbers outside the pages go to the first or last.
void PreviewWindow::goToTypedPage()
{
    // std::max keeps the clamp range valid when there are no pages. With 12 pages, typing 999
    // shows page 12 and typing 0 shows page 1.
    bool ok = false;
    const int typed = cmbpage->text().toInt(&ok);
    if (!ok) {
        ShowPageStatus();
        return;
    }
    frxPreview1->setPage(std::clamp(typed, 1, std::max(1, frxPreview1->pageCount())));
    ShowPageStatus();
}

void PreviewWindow::ToolButton6Click()
{
    // A step of 25 points from the current zoom. setZoom leaves any fit mode, so after a
    // page-width fit the step starts from the fitted zoom: 1.0 becomes 1.25, shown as "125%".
    frxPreview1->setZoom(frxPreview1->zoom() + 0.25);
    ShowZoomText();
}

void PreviewWindow::ToolButton7Click()
{
    // The view never goes below 25%, so at 0.25 this step leaves the zoom unchanged.
    frxPreview1->setZoom(frxPreview1->zoom() - 0.25);
    ShowZoomText();
}

void PreviewWindow::ZoomCBClick()
{
    // The view takes focus, so keys after a zoom choice move the pages rather than editing the
    // box.
    frxPreview1->setFocus();
    const int index = ZoomCB->currentIndex();
    const QString text = ZoomCB->currentText();
    // The text decides first. The index test covers a fit entry activated while the edit text is
    // empty.
    if (text == ZoomItems[PageWidthItem] || (index == PageWidthItem && text.isEmpty())) {
        frxPreview1->setZoomMode(PageView::ZoomMode::PageWidth);
    } else if (text == ZoomItems[WholePageItem] || (index == WholePageItem && text.isEmpty())) {
        frxPreview1->setZoomMode(PageView::ZoomMode::WholePage);
    } else {
        QString number = text;
        // Only the first '%' becomes a space, then every space is removed, so "150 %" and "150%"
        // both give 150. Text that does not parse, or is zero or negative, leaves the zoom
        // unchanged, and the box is rewritten with the current zoom. "15" gives 0.15, which the
        // view raises to 0.25, so the box shows "25%".
        const qsizetype percentSign = number.indexOf(u'%');
        if (percentSign >= 0)
            number[percentSign] = u' ';
        number.remove(u' ');
        bool ok = false;
        const double percent = number.toDouble(&ok);
        if (ok && percent > 0)
            frxPreview1->setZoom(percent / 100);
    }
    // The box shows the zoom the view took, once the choice has been handled.
    QMetaObject::invokeMethod(this, &PreviewWindow::ShowZoomText, Qt::QueuedConnection);
}

void PreviewWindow::ToolButton8Click()
{
    // The toolbar button also hides the status bar, while F11 (ToggleFullScreen) hides only the
    // toolbar.
    setFullScreen(!m_fullScreen, true);
}

void PreviewWindow::ToggleFullScreen()
{
    setFullScreen(!m_fullScreen, false);
}

// One full-screen state for both ways in and out: leaving it restores the window and the
// bars as they were when it began.
void PreviewWindow::setFullScreen(bool on, bool withStatusBar)
{
    // Without this early return, a second call to enter full screen would overwrite the saved
    // window state and bar flags with the full-screen ones.
    if (on == m_fullScreen)
        return;
    if (on) {
        m_savedState = windowState();
        // A child of a hidden window reports isVisible false. Before the window is shown, the bars
        // therefore count as visible, so leaving full screen does not hide them.
        m_toolBarWasVisible = ToolBar->isVisible() || !isVisible();
        m_statusBarWasVisible = StatusBar->isVisible() || !isVisible();
        ToolBar->hide();
        if (withStatusBar)
            StatusBar->hide();
        setWindowState(Qt::WindowFullScreen);
    } else {
        // The window state comes back first, then each bar's saved visibility, whichever way full
        // screen was entered.
        setWindowState(m_savedState);
        ToolBar->setVisible(m_toolBarWasVisible);
        StatusBar->setVisible(m_statusBarWasVisible);
    }
    m_fullScreen = on;
}

void PreviewWindow::ToolButton13Click()
{
    // The two panel buttons exclude each other. setChecked does not emit clicked, so unchecking
    // the other button here only switches the stack and does not hide the panel.
    if (ToolButton13->isChecked()) {
        ToolButton9->setChecked(false);
        sidePanel->setCurrentWidget(outline);
    }
    // Unchecking the active button hides the whole side panel.
    sidePanel->setVisible(ToolButton13->isChecked());
}

void PreviewWindow::ToolButton9Click()
{
    if (ToolButton9->isChecked()) {
        ToolButton13->setChecked(false);
        sidePanel->setCurrentWidget(thumbnails);
    }
    sidePanel->setVisible(ToolButton9->isChecked());
}

void PreviewWindow::ToolButton14Click()
{
    // The panel is placed each time it is shown and raised above the splitter it overlaps.
    plQM->setVisible(!plQM->isVisible());
    if (plQM->isVisible()) {
        placeSignaturePanel();
        plQM->raise();
    }
}

void PreviewWindow::placeSignaturePanel()
{
    // Width is the smaller of screen and window width, minus 20, at least 100; e.g. a 1280-wide
    // window on a 1920 screen gives 1260. The panel sits 10 pixels in and 5 below the view's top,
    // with the height its layout asks for.
    const int screenWidth = screen() ? screen()->geometry().width() : width();
    const int panelWidth = std::min(screenWidth - 20, width() - 20);
    const QPoint top = frxPreview1->mapTo(this, QPoint(0, 0));
    plQM->setGeometry(10, top.y() + 5, std::max(100, panelWidth), plQM->sizeHint().height());
}

void PreviewWindow::lblQMSZClick()
{
    try {
        // Only moQM's text is passed to the document here.
        m_document->saveSignatureSentence(moQM->toPlainText());
        ShowMsg(24, QStringLiteral("保存成功"), 0, this);
    } catch (const Error &e) {
        showFailure(e.message(), this);
    }
}

void PreviewWindow::ToolButton20Click()
{
    // QPointer becomes null if the form is deleted while it runs, so the delete below is then a
    // no-op. A form that is not a QDialog is created and deleted without being shown, and counts
    // as not saved.
    QPointer<QWidget> form = CreateScreen(settingsScreen());
    if (!form)
        return;
    bool saved = false;
    if (auto *dialog = qobject_cast<QDialog *>(form.data())) {
        // Reparenting with its own flags keeps the form a separate window, owned by the preview.
        dialog->setParent(this, dialog->windowFlags());
        saved = dialog->exec() == QDialog::Accepted;
    }
    delete form.data();
    try {
        // The document is told in both cases; the pages are rebuilt only after a save.
        m_document->settingsClosed(saved);
    } catch (const Error &e) {
        showFailure(e.message(), this);
    }
    if (saved)
        showPages();
}

void PreviewWindow::ToolButton3Click()
{
    findBar->show();
    // Selecting the old text lets a new search overwrite it directly.
    findText->setFocus();
    findText->selectAll();
}

// The next page from the current one holding the text, round to the first.
void PreviewWindow::findNext()
{
    const QString wanted = findText->text();
    const int count = frxPreview1->pageCount();
    if (wanted.isEmpty() || count == 0)
        return;
    const int current = frxPreview1->currentPage();
    for (int step = 1; step <= count; ++step) {
        // The current page comes last in the round: with page 3 of 5 current, pages are tried in
        // the order 4, 5, 1, 2, 3. The match ignores case.
        const int page = (current - 1 + step) % count + 1;
        if (pageText(m_document->pages()[page - 1]).contains(wanted, Qt::CaseInsensitive)) {
            frxPreview1->setPage(page);
            ShowPageStatus();
            return;
        }
    }
    ShowMsg(24, QStringLiteral("没有找到“%1”").arg(wanted), 0, this);
}

void PreviewWindow::ToolButton1Click()
{
    // With no pages, nothing is printed and no dialog opens.
    if (m_document->pages().isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_profile.kindName);
    // A layout chosen through ToolButton10 carries over to every later print.
    if (m_pageLayout)
        printer.setPageLayout(*m_pageLayout);
    // The chooser gets the page count for its range; a cancel prints nothing.
    if (!printerChooser().choose(printer, int(m_document->pages().size()), this))
        return;
    printTo(printer);
}

void PreviewWindow::ToolButton10Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (m_pageLayout)
        printer.setPageLayout(*m_pageLayout);
    // The layout is kept only when the page setup is accepted.
    if (printerChooser().setUpPage(printer, this))
        m_pageLayout = printer.pageLayout();
}

void PreviewWindow::printTo(QPrinter &printer)
{
    try {
        const bool range = printer.printRange() == QPrinter::PageRange;
        // A page range passes its first and last page; any other print range passes 0 for both
        // bounds.
        report::printPages(printer, m_document->pages(), range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    } catch (const Error &e) {
        showFailure(e.message(), this);
    }
}

void PreviewWindow::ToolButton11Click()
{
    exportPages(QStringLiteral(".pdf"));
}

void PreviewWindow::ToolButton4Click()
{
    exportPages(QStringLiteral(".jpg"));
}

void PreviewWindow::exportPages(const QString &extension)
{
    // Nothing is exported while there are no pages or while background work is running.
    if (m_document->pages().isEmpty() || RefuseWhileBackgroundWorkRuns(this))
        return;
    const bool pdf = extension == u".pdf";
    FileDialogRequest request;
    request.caption = pdf ? QStringLiteral("导出PDF文件") : QStringLiteral("导出JPG图片");
    request.folder = m_document->exportFolder();
    request.fileName = m_document->suggestedExportName(extension);
    request.filter = pdf ? QStringLiteral("PDF文件 (*.pdf)") : QStringLiteral("JPG图片 (*.jpg)");
    // The suffix without its dot, e.g. ".pdf" gives "pdf".
    request.defaultSuffix = extension.mid(1);
    request.parent = this;
    const QString path = fileDialogs().saveFileName(request);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    try {
        if (pdf)
            m_document->exportPdf(path);
        else
            m_document->exportJpeg(path);
    } catch (const Error &e) {
        showFailure(e.message(), this);
    }
}

// The stored record (or the blank sheet) into a Word document made from the category's
// template, opened in the desktop's office program afterwards. A failure writes nothing
// and closes the preview; a missing template leaves it open.
void PreviewWindow::ToolButton12Click()
{
    if (!m_profile.documentExport || RefuseWhileBackgroundWorkRuns(this))
        return;
    const PrintRecord shown = m_document->record();
    const DocumentExport exporter(*m_profile.documentExport, m_edition);
    // A blank sheet reads no record: its values are the settings'.
    std::optional<ExportValues> record = ExportValues();
    if (exporter.readsRecord()) {
        try {
            record = exporter.readRecord(shown.number);
        } catch (const Error &e) {
            // A failed read shows its message and closes the preview.
            ShowMsg(26, e.message(), 26, this);
            close();
            return;
        }
    }
    if (!record)
        return;

    office::LibreOffice office;
    // Without LibreOffice only a .docx can be written, so that is what is proposed.
    const QString extension = office.available() ? QStringLiteral(".doc") : QStringLiteral(".docx");
    FileDialogRequest request;
    request.caption = QStringLiteral("导出WORD文件");
    request.folder = m_document->exportFolder();
    // The suggested name is built from the values read and the person name in the record's
    // configured control.
    request.fileName = exporter.suggestedName(*record, shown.text(m_profile.personNameControl), extension);
    request.filter = QStringLiteral("文件 (*.doc *.docx *.wps)");
    request.defaultSuffix = extension.mid(1);
    request.parent = this;
    const QString target = fileDialogs().saveFileName(request);
    if (target.isEmpty())
        return;

    statusNote->setText(QStringLiteral("正在导出，请稍后..."));
    // repaint draws the note at once; the export below runs on this thread, so the note would
    // otherwise wait for the event loop.
    statusNote->repaint();
    // The note stays while the export runs and a moment after it, whatever its outcome,
    // without blocking.
    const auto clearNote = qScopeGuard([this] { QTimer::singleShot(std::chrono::seconds(2), statusNote, &QLabel::clear); });
    // The guard above also runs on this early return, so the note clears in this case too.
    const QString templatePath = exporter.findTemplate(*record);
    if (templatePath.isEmpty()) {
        showMessage({QStringLiteral("提示"), QStringLiteral("文件不存在，程序退出！"), MsgButtons::Ok, MsgIcon::Stop, this});
        return;
    }
    // The flavour depends on the system's office setting and on whether LibreOffice is available.
    const ExportFlavour flavour = exporter.chooseFlavour(SystemInfo().OfficeFlavour, office.available());
    // LibreOffice may take seconds: the preview keeps painting meanwhile.
    const ExportOutcome outcome = exporter.write(templatePath, *record, target, flavour, office, Session().PrintLayout,
                                                 [this](const std::function<void()> &work) { RunWhilePainting(this, work); });
    if (outcome.status != ExportOutcome::Status::Written) {
        // A failed write shows its reason and closes the preview, like a failed read.
        ShowMsg(26, ExportFailureText(outcome, flavour), 26, this);
        close();
        return;
    }
    OpenExportedFile(target, this);
}

void PreviewWindow::ToolButton23Click()
{
    // Opens the export folder itself on the desktop.
    desktopOpener().openFile(m_document->exportFolder());
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // F11 is handled here before QDialog sees it, and is accepted so it goes no further.
    if (event->key() == Qt::Key_F11) {
        ToggleFullScreen();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);   // Esc closes
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The Esc is consumed, so the dialog's own Esc handling, which would close the window, never
    // sees it.
    if (watched == findText && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        findBar->hide();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Re-placed on every resize so the panel's width keeps following the window.
    if (plQM->isVisible())
        placeSignaturePanel();
}

namespace {

RecordPreviewOpener &previewOpener()
{
    // A function-local static: one opener for the process, created on first use and empty until
    // one is set.
    static RecordPreviewOpener opener;
    return opener;
}

} // namespace

void setRecordPreviewOpener(RecordPreviewOpener opener)
{
    // Replaces any opener set before; an empty one restores the built-in window below.
    previewOpener() = std::move(opener);
}

void ShowRecordPreview(const PreviewProfile &profile, EditionKind edition, PrintRecordReader record, QWidget *owner)
{
    // An installed opener takes over completely, and no PreviewWindow is created here.
    if (previewOpener()) {
        previewOpener()(profile, edition, std::move(record), owner);
        return;
    }
    auto *window = new PreviewWindow(profile, edition, std::move(record), owner);
    // exec blocks until the window closes; the attribute then deletes it, so the pointer must not
    // be used after exec.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->exec();
}

} // namespace bilu
