/*
 * Builds and runs the list of one record kind for one edition. The constructor builds the query
 * box, the command bar, the grid with a busy label laid over it, and the paging bar. It connects
 * each named button to its handler through m_buttons, then enables the buttons and runs the first
 * search. A search reads the filter edits and the ticked date boxes into ListCriteria, turns them
 * into a paged query, and lets the paging bar fill m_rows. Commands act on the grid's current row
 * and refuse while the kind's editor shows. Every DbError shows message 26, sets m_closing and
 * queues a close. Exports and the import use m_busy and m_closing so that only one runs at a time.
 */
#include "records/lists/recordlistwindow.h"

#include "records/editors/editorregistry.h"
#include "records/editors/recordeditorwindow.h"
#include "records/editors/recordstore.h"
#include "records/lists/listexports.h"
#include "records/lists/recordlistquery.h"
#include "recording/recordingslist.h"

#include "core/clock.h"
#include "platform/db/sql.h"
#include "services/edition.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/backgroundwork.h"
#include "widgets/desktop.h"
#include "widgets/filedialogs.h"
#include "widgets/gridlook.h"
#include "widgets/pagingbar.h"
#include "widgets/screenregistry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace bilu {
namespace {

// The folder under the user folder where the export dialog proposes its file, the import dialog
// starts and btntbrowse1Click opens.
const QString ExportFolder = QStringLiteral("导出文件");

// Empty for the network edition and "_bd" for any other, added to the blank-record screen name; a
// non-network edition opens "TfrmKBBL_bd".
QString editionSuffix(EditionKind edition)
{
    return edition == EditionKind::Network ? QString() : QStringLiteral("_bd");
}

// The screens the list's own buttons open, by button.
QString screenOf(const QString &button, const KindDescription &kind, EditionKind edition)
{
    // The recordings screen comes from the kind description, and the blank-record screen depends
    // on the edition. Sharing and handover have one name for both editions. Any other button gives
    // an empty name.
    if (button == QLatin1String("FlatButton5"))
        return kind.recordingsScreen(edition);
    if (button == QLatin1String("FlatButton8"))
        return QStringLiteral("TfrmKBBL") + editionSuffix(edition);
    if (button == QLatin1String("FlatButton6"))
        return QStringLiteral("TfrmBLXX_FX");
    if (button == QLatin1String("FlatButton7"))
        return QStringLiteral("TfrmBLXX_YJ");
    return {};
}

// The tooltip refreshButtons gives a button it disables because its screen, writer or importer is
// not registered.
const QString NotYetTip = QStringLiteral("此功能尚未开放");

} // namespace

// A function-local hash with one guarded pointer per screen name. operator[] inserts a null
// QPointer on the first lookup, so the caller always gets a reference it can store a window into.
// The pointer turns null again once that window is destroyed.
QPointer<QWidget> &ListOpenedScreen(const QString &screen)
{
    static QHash<QString, QPointer<QWidget>> opened;
    return opened[screen];
}

// The order matters. buildQueryBox and buildCommandBar fill m_filters and m_buttons before the
// connect loops look buttons up by name. The first search runs last, so a failing statement
// already queues the close during construction.
RecordListWindow::RecordListWindow(const KindDescription &kind, EditionKind edition, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_edition(edition)
{
    // Closing frees the window, so the close that failAndClose and a CloseList export queue also
    // destroys the list.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(kind.listName(edition));
    setWindowTitle(kind.list.caption[edition]);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(245, 245, 245));
    setPalette(background);
    // The model gets the kind's columns before the grid is bound to it and FitColumnsToWidth sizes
    // them.
    m_rows.setColumns(kind.list.columns);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 7);
    layout->setSpacing(0);
    buildQueryBox();
    layout->addWidget(GroupBox1);

    auto *Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(38);
    buildCommandBar(Panel2);
    layout->addWidget(Panel2);

    auto *gridArea = new QWidget(this);
    auto *gridLayout = new QGridLayout(gridArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid = new QTableView(gridArea);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setModel(&m_rows);
    ApplyListGridLook(DBGrid);
    FitColumnsToWidth(DBGrid, kind.list.columns);
    lblts = new QLabel(QStringLiteral("正在导出，请稍后..."), gridArea);
    lblts->setObjectName(QStringLiteral("lblts"));
    lblts->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0); font-size: 16px; font-weight: bold;"));
    lblts->hide();
    gridLayout->addWidget(DBGrid, 0, 0);
    // The busy label shares cell (0, 0) with the grid, centred over it, and stays hidden until
    // exportClick shows it.
    gridLayout->addWidget(lblts, 0, 0, Qt::AlignCenter);
    layout->addWidget(gridArea, 1);

    Panel6 = new PagingBar(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    const ListDescription &list = kind.list;
    // The sharing and handover buttons are added only where the kind's list offers them for this
    // edition. The recordings button is always added, last, so it sits after them on the paging
    // bar.
    if (list.sharing[edition])
        Panel6->addButton(addButton(QStringLiteral("FlatButton6"), QStringLiteral("笔录分享")));
    if (list.handover[edition])
        Panel6->addButton(addButton(QStringLiteral("FlatButton7"), QStringLiteral("笔录接收移交")));
    Panel6->addButton(addButton(QStringLiteral("FlatButton5"), QStringLiteral("浏览录音录像文件")));
    layout->addWidget(Panel6);
    setStyleSheet(QStringLiteral("#Panel2, #Panel6 { background: white; }"
                                 "#Panel2 QPushButton, #Panel6 QPushButton { background: rgb(30, 144, 255); color: white;"
                                 "  border: none; padding: 4px 10px; }"
                                 "#Panel2 QPushButton:disabled, #Panel6 QPushButton:disabled {"
                                 "  background: rgb(170, 200, 235); }"));

    // The paging bar's searchRequested also runs a full search, so it reads the filters and dates
    // again.
    connect(btnSearch, &QPushButton::clicked, this, &RecordListWindow::btnSearchClick);
    connect(Panel6, &PagingBar::searchRequested, this, &RecordListWindow::btnSearchClick);
    connect(DBGrid, &QTableView::clicked, this, &RecordListWindow::DBGridCellClick);
    connect(DBGrid, &QTableView::doubleClicked, this, &RecordListWindow::DBGridDblClick);
    // A name this kind's command bar never created gets null from button() and stays unconnected.
    // Export buttons are connected separately below, by the export's id.
    const QList<std::pair<const char *, void (RecordListWindow::*)()>> handlers = {
        {"btnNew", &RecordListWindow::btnNewClick},         {"btnEdit", &RecordListWindow::btnEditClick},
        {"btnZcwh", &RecordListWindow::btnZcwhClick},       {"btnDelete", &RecordListWindow::btnDeleteClick},
        {"FlatButton5", &RecordListWindow::FlatButton5Click}, {"btntbrowse", &RecordListWindow::btntbrowse1Click},
        {"FlatButton8", &RecordListWindow::FlatButton8Click}, {"FlatButton6", &RecordListWindow::FlatButton6Click},
        {"FlatButton7", &RecordListWindow::FlatButton7Click}, {"btnImpBl", &RecordListWindow::btnImpBlClick}};
    for (const auto &[name, handler] : handlers) {
        if (QPushButton *b = button(QLatin1String(name)))
            connect(b, &QPushButton::clicked, this, handler);
    }
    // Each export button passes its own id, which exportClick looks up again in the description.
    for (const ListExport &e : list.exports) {
        if (QPushButton *b = button(e.objectName))
            connect(b, &QPushButton::clicked, this, [this, id = e.id] { exportClick(id); });
    }

    // Runs here and again on every show, so a button reflects what is registered at that moment.
    refreshButtons();
    btnSearchClick();
}

RecordListWindow::~RecordListWindow() = default;

// The widgets go in this order: the first filter, the date label, the start box and picker, "至",
// the end box and picker, the remaining filters, then the search button. Every filter's edit goes
// into m_filters under its objectName, which btnSearchClick relies on when it reads them all.
void RecordListWindow::buildQueryBox()
{
    const ListDescription &list = m_kind.list;
    GroupBox1 = new QGroupBox(QStringLiteral("查询条件"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *row = new QHBoxLayout(GroupBox1);
    row->setContentsMargins(8, 4, 8, 4);
    const auto addFilter = [&](const ListFilter &f) {
        row->addWidget(new QLabel(f.label[m_edition], GroupBox1));
        auto *edit = new QLineEdit(GroupBox1);
        edit->setObjectName(f.objectName);
        // A maxLength of zero or less keeps the QLineEdit default.
        if (f.maxLength > 0)
            edit->setMaxLength(f.maxLength);
        m_filters.insert(f.objectName, edit);
        row->addWidget(edit, 1);
    };
    // With no filters there is no text edit at all; the loop after the dates then adds nothing
    // either.
    if (!list.filters.isEmpty())
        addFilter(list.filters.first());

    // The picker starts daysBack days before today. For example, a beginDaysBack of 30 starts the
    // first picker thirty days back, and the end picker starts today. ClickFocus keeps the Tab key
    // from stepping into it.
    const auto datePicker = [&](const char *name, int daysBack) {
        auto *picker = new QDateEdit(currentDate().addDays(-daysBack), GroupBox1);
        picker->setObjectName(QLatin1String(name));
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
        picker->setFocusPolicy(Qt::ClickFocus);
        return picker;
    };
    // A new QCheckBox starts unticked, so the first search has no date bound.
    const auto dateBox = [&](const char *name, const QString &hint) {
        auto *box = new QCheckBox(GroupBox1);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(hint);
        return box;
    };
    row->addWidget(new QLabel(list.dateLabel[m_edition], GroupBox1));
    dtPk_b_ck = dateBox("dtPk_b_ck", QStringLiteral("日期开始条件是否有效"));
    dtPk_B = datePicker("dtPk_B", list.beginDaysBack[m_edition]);
    dtPk_E_ck = dateBox("dtPk_E_ck", QStringLiteral("日期结束条件是否有效"));
    dtPk_E = datePicker("dtPk_E", 0);
    row->addWidget(dtPk_b_ck);
    row->addWidget(dtPk_B);
    row->addWidget(new QLabel(QStringLiteral("至"), GroupBox1));
    row->addWidget(dtPk_E_ck);
    row->addWidget(dtPk_E);
    for (qsizetype i = 1; i < list.filters.size(); ++i)
        addFilter(list.filters.at(i));
    btnSearch = new QPushButton(QStringLiteral("查询(&R)"), GroupBox1);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    row->addWidget(btnSearch);
}

// Adds one button per name in this edition's command list, in that order. The caption comes from
// the table above or from a matching export, and an unknown name gets an empty caption. An
// export's shown flag applies, except that btnZcwh and FlatButton8 follow the list's own flags.
// Hidden buttons stay in m_buttons, so they are still connected and enabled.
void RecordListWindow::buildCommandBar(QWidget *bar)
{
    const ListDescription &list = m_kind.list;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    auto *Label5 = new QLabel(QStringLiteral("查询结果： "), bar);
    Label5->setObjectName(QStringLiteral("Label5"));
    row->addWidget(Label5);
    lblResult = new QLabel(bar);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(lblResult);
    row->addStretch(1);

    const QHash<QString, QString> captions = {
        {QStringLiteral("btnNew"), QStringLiteral("新建(&N)")},
        {QStringLiteral("btnEdit"), QStringLiteral("修改(&M)")},
        {QStringLiteral("btnZcwh"), QStringLiteral("再次询问(&V)")},
        {QStringLiteral("btnDelete"), QStringLiteral("删除(&D)")},
        {QStringLiteral("FlatButton8"), QStringLiteral("新建空白笔录")},
        {QStringLiteral("btnImpBl"), QStringLiteral("导入笔录文件")},
        {QStringLiteral("btntbrowse"), QStringLiteral("浏览导出文件")}};
    for (const QString &name : list.commands[m_edition]) {
        QString caption = captions.value(name);
        bool shown = true;
        // There is no break, so if two exports share an objectName the last one decides the
        // caption and visibility.
        for (const ListExport &e : list.exports) {
            if (e.objectName == name) {
                caption = e.caption;
                shown = e.shown;
            }
        }
        if (name == QLatin1String("btnZcwh"))
            shown = list.askAgain[m_edition];
        if (name == QLatin1String("FlatButton8"))
            shown = list.blankRecord[m_edition];
        QPushButton *b = addButton(name, caption);
        // addButton parents the button to the window. Moving it into the bar puts it under the
        // "#Panel2 QPushButton" style rules.
        b->setParent(bar);
        b->setVisible(shown);
        row->addWidget(b);
    }
    // refreshButtons later overwrites this tooltip with the same text, or with NotYetTip when no
    // importer is registered.
    if (QPushButton *import = button(QStringLiteral("btnImpBl")))
        import->setToolTip(QStringLiteral("用于导入从软件导出的笔录文件。"));
}

// Registers the button in m_buttons by name, so a second button of the same name replaces the
// first in the lookup. NoFocus leaves the keyboard focus where it was when the button is clicked.
QPushButton *RecordListWindow::addButton(const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setFocusPolicy(Qt::NoFocus);
    m_buttons.insert(objectName, b);
    return b;
}

// Null when no filter of that name exists.
QLineEdit *RecordListWindow::filter(const QString &objectName) const
{
    return m_filters.value(objectName);
}

// Null for a name the list never added.
QPushButton *RecordListWindow::button(const QString &objectName) const
{
    return m_buttons.value(objectName);
}

void RecordListWindow::showEvent(QShowEvent *event)
{
    refreshButtons();
    QWidget::showEvent(event);
}

// Skips absent buttons. The four screen buttons depend on their screen being registered, each
// export on its writer being registered, and the import on the importer being registered. The
// tooltip shows why a button is disabled.
void RecordListWindow::refreshButtons()
{
    const auto enable = [](QPushButton *b, bool available) {
        if (!b)
            return;
        b->setEnabled(available);
        b->setToolTip(available ? QString() : NotYetTip);
    };
    for (const char *name : {"FlatButton5", "FlatButton6", "FlatButton7", "FlatButton8"}) {
        const QString button = QLatin1String(name);
        enable(this->button(button), IsScreenRegistered(screenOf(button, m_kind, m_edition)));
    }
    for (const ListExport &e : m_kind.list.exports) {
        // The Word export needs the kind's document description as well.
        const bool described = e.id != QLatin1String("word") || m_kind.list.documentExport[m_edition];
        enable(button(e.objectName), described && IsRecordWriterRegistered(e.id));
    }
    if (QPushButton *import = button(QStringLiteral("btnImpBl"))) {
        const bool available = IsRecordImporterRegistered();
        import->setEnabled(available);
        import->setToolTip(available ? QStringLiteral("用于导入从软件导出的笔录文件。") : NotYetTip);
    }
}

EditorShared &RecordListWindow::shared() const
{
    return EditorRegistry::shared(m_kind, m_edition);
}

// With rows but no current index this returns row 0, so the commands then act on the first row.
int RecordListWindow::currentRow() const
{
    if (m_rows.rowCount() == 0)
        return -1;
    const QModelIndex current = DBGrid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

// True whenever the page holds at least one row, whether or not one was clicked.
bool RecordListWindow::hasRows() const
{
    return currentRow() >= 0;
}

QString RecordListWindow::currentText(const QString &field) const
{
    return m_rows.text(currentRow(), field);
}

void RecordListWindow::refuse(const QString &text)
{
    ShowNotice(text, MsgIcon::Stop, this);
}

// Returns false and shows nothing while the editor is not showing. Otherwise it refuses, raises
// the editor and returns true, so the caller stops.
bool RecordListWindow::refusedForOpenEditor(const QString &text)
{
    if (!EditorRegistry::isShowing(m_kind, m_edition))
        return false;
    refuse(text);
    // The editor comes forward: a window manager hands the focus to the main window when
    // the box closes, and the editor would sit behind it as if none had opened.
    if (QWidget *editor = EditorRegistry::window(m_kind, m_edition))
        BringWindowForward(editor);
    return true;
}

// Used for each DbError. Afterwards btnSearchClick, exportClick and btnImpBlClick return at once
// because m_closing is set.
void RecordListWindow::failAndClose(const QString &message)
{
    ShowMsg(26, message);
    // Nothing more runs on a closing list; it goes once the running handler has returned.
    m_closing = true;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void RecordListWindow::btnSearchClick()
{
    if (m_closing)
        return;
    const ListDescription &list = m_kind.list;
    ListCriteria criteria;
    for (const ListFilter &f : list.filters)
        criteria.texts << m_filters.value(f.objectName)->text();
    // An unticked box leaves that bound empty, so the search has no limit on that side.
    if (dtPk_b_ck->isChecked())
        criteria.first = dtPk_B->date();
    if (dtPk_E_ck->isChecked())
        criteria.last = dtPk_E->date();
    // The edition object supplies both the dialect the query is written in and the connection it
    // runs on.
    const Edition edition(m_edition);
    const std::optional<PagedQuery> query =
        RecordListQuery(m_kind, edition.dialect(), Session().CurrentUserNo, criteria);
    // No query means the last day lies before the first. The kind's date-order text is shown and
    // the end picker gets the focus.
    if (!query) {
        refuse(list.dateOrderText[m_edition]);
        dtPk_E->setFocus();
        return;
    }
    try {
        // A DbError closes the list. Any other Error only shows a stop box with the application's
        // name, and the list stays open.
        Panel6->search(edition.connection(), edition.dialect(), *query, &m_rows);
    } catch (const DbError &e) {
        failAndClose(e.message());
        return;
    } catch (const Error &e) {
        // The page size's conversion error, in the application's own error box.
        MessageRequest request;
        request.caption = QCoreApplication::applicationName();
        request.text = e.message();
        request.icon = MsgIcon::Stop;
        request.parent = this;
        showMessage(request);
        return;
    }
    // Clears a " 0 条匹配记录" left by an export whose record had gone.
    lblResult->clear();
    if (m_rows.rowCount() > 0)
        DBGrid->setCurrentIndex(m_rows.index(0, 0)); // the newest record is current
}

// The id goes into the kind's shared selection, which outlives the list. clickedRowGuard later
// checks that this id is non-empty.
void RecordListWindow::DBGridCellClick(const QModelIndex &index)
{
    if (index.isValid() && hasRows())
        shared().SelectedId = m_rows.text(index.row(), QStringLiteral("id"));
}

// Opens the kind's viewer on the current row's id; an empty page does nothing.
void RecordListWindow::DBGridDblClick()
{
    if (hasRows())
        EditorRegistry::openViewer(m_kind, m_edition, currentText(QStringLiteral("id")));
}

void RecordListWindow::btnNewClick()
{
    // An open editor keeps the record it holds: 新建, 修改 and 再次询问 would otherwise turn
    // its save into an update of another record.
    if (refusedForOpenEditor(m_kind.list.editorOpenText[m_edition]))
        return;
    // Mode "0" with no id. openEditor passes "1" for edit and "2" for ask again, each with the
    // current row's id.
    EditorRegistry::open(m_kind, m_edition, QString(), QStringLiteral("0"));
}

// The editor check comes before the row check, so an open editor is refused even on an empty page.
// With clickedRowGuard, SelectedId must be non-empty, but the id actually opened is the current
// row's.
void RecordListWindow::openEditor(const QString &mode, const QString &noRowText)
{
    if (refusedForOpenEditor(m_kind.list.editorOpenText[m_edition]))
        return;
    if (!hasRows() || (m_kind.list.clickedRowGuard[m_edition] && shared().SelectedId.isEmpty())) {
        refuse(noRowText);
        return;
    }
    EditorRegistry::open(m_kind, m_edition, currentText(QStringLiteral("id")), mode);
}

void RecordListWindow::btnEditClick()
{
    openEditor(QStringLiteral("1"), m_kind.list.noRowText[m_edition]);
}

void RecordListWindow::btnZcwhClick()
{
    openEditor(QStringLiteral("2"), m_kind.list.noRowAskAgainText[m_edition]);
}

// Uses the same guards as openEditor, then asks for confirmation. Cancelling leaves the page as it
// is.
void RecordListWindow::btnDeleteClick()
{
    const ListDescription &list = m_kind.list;
    if (refusedForOpenEditor(list.editorOpenText[m_edition]))
        return;
    if (!hasRows() || (list.clickedRowGuard[m_edition] && shared().SelectedId.isEmpty())) {
        refuse(list.noRowText[m_edition]);
        return;
    }
    if (!ConfirmOkCancel(QStringLiteral("真的要删除吗？"), this))
        return;
    try {
        // Only the officer's own row: one whose owner changed meanwhile stays.
        DeleteOwnedRecord(Edition(m_edition).connection(), m_kind, currentText(QStringLiteral("id")),
                          Session().CurrentUserNo);
    } catch (const DbError &e) {
        failAndClose(e.message());
        return;
    }
    // DeleteOwnedRecord's count is not looked at, so a row that was not deleted still leads to a
    // fresh search of the page.
    btnSearchClick();
}

// Has no clickedRowGuard check. It sets the kind's shared selection, id and record number, to the
// current row before the recordings screen opens.
void RecordListWindow::FlatButton5Click()
{
    const ListDescription &list = m_kind.list;
    if (refusedForOpenEditor(list.editorOpenRecordingsText[m_edition]))
        return;
    if (!hasRows()) {
        refuse(list.noRowText[m_edition]);
        return;
    }
    EditorShared &values = shared();
    values.SelectedId = currentText(QStringLiteral("id"));
    values.SelectedBLBH = currentText(QStringLiteral("BLBH"));
    const QString screen = kindScreen(QStringLiteral("FlatButton5"));
    // An open recordings list reads its rows again before it comes forward; a failed read
    // was said and closes it.
    if (auto *open = qobject_cast<RecordingsList *>(ListOpenedScreen(screen).data()); open && !open->btnSearchClick())
        return;
    openScreen(screen);
}

void RecordListWindow::btntbrowse1Click()
{
    // What the desktop answers is not looked at: a missing folder shows nothing.
    desktopOpener().openFile(UserFolderPath(ExportFolder));
}

void RecordListWindow::FlatButton8Click()
{
    openScreen(kindScreen(QStringLiteral("FlatButton8")));
}

void RecordListWindow::FlatButton6Click()
{
    openScreen(kindScreen(QStringLiteral("FlatButton6")));
}

void RecordListWindow::FlatButton7Click()
{
    openScreen(kindScreen(QStringLiteral("FlatButton7")));
}

QString RecordListWindow::kindScreen(const QString &button) const
{
    return screenOf(button, m_kind, m_edition);
}

void RecordListWindow::openScreen(const QString &screen)
{
    // An unregistered screen does nothing; refreshButtons has already disabled its button.
    if (IsScreenRegistered(screen))
        ShowScreenWindow(ListOpenedScreen(screen), screen);
}

// Each guard returns silently: an unknown export id, no writer, an export still pausing, a closing
// list, or running background work. With several exports of one id, the last one is used. The
// editor check applies only where exportsCheckEditor is set, and the no-row text is the export's
// own.
void RecordListWindow::exportClick(const QString &exportId)
{
    const ListDescription &list = m_kind.list;
    const ListExport *chosen = nullptr;
    for (const ListExport &e : list.exports) {
        if (e.id == exportId)
            chosen = &e;
    }
    const RecordWriter writer = RecordWriterFor(exportId);
    if (!chosen || !writer || m_busy || m_closing || RefuseWhileBackgroundWorkRuns(this))
        return;
    if (list.exportsCheckEditor[m_edition] && refusedForOpenEditor(list.editorOpenText[m_edition]))
        return;
    if (!hasRows() || (list.clickedRowGuard[m_edition] && shared().SelectedId.isEmpty())) {
        refuse(chosen->noRowText[m_edition]);
        return;
    }
    // The record as the database holds it now, by the current row's id.
    std::optional<QSqlRecord> record;
    const Edition edition(m_edition);
    try {
        record = RecordStore(m_kind, edition.connection(), m_edition).fetch(currentText(QStringLiteral("id")));
    } catch (const DbError &e) {
        failAndClose(e.message());
        return;
    }
    // The row was deleted since the search. The result label says so, and the page is not read
    // again.
    if (!record) {
        lblResult->setText(QStringLiteral(" 0 条匹配记录"));
        return;
    }

    FileDialogRequest request;
    request.folder = UserFolderPath(ExportFolder);
    // The same extension feeds the proposed name and the dialog's default suffix. An unsafe name
    // comes back empty, so the dialog proposes none.
    const QString extension = RecordWriterExtension(exportId, chosen->extension);
    request.fileName = ProposedExportName(*record, chosen->nameTemplate, currentDateTime(), extension);
    request.filter = ExportFilter(chosen->filterLabel, chosen->patterns);
    request.defaultSuffix = extension;
    request.parent = this;
    const QString path = fileDialogs().saveFileName(request);
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty())
        return;

    lblts->show();
    // repaint paints at once. The writer runs in this call on the GUI thread, so without it the
    // label would never show before writing.
    lblts->repaint();
    // Starts as Failed, so a thrown Error gives no done message, but the label still stays for the
    // pause.
    WriteResult result = WriteResult::Failed;
    try {
        result = writer(ExportJob{m_kind, m_edition, *record, path, this});
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
    // The writer asked for the list to close. The label goes and the close is queued in the same
    // way as failAndClose.
    if (result == WriteResult::CloseList) {
        lblts->hide();
        m_closing = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // The label stays for the export's pause without holding the window; the success
    // message follows it.
    m_busy = true;
    // With pauses turned off, finish runs at once. The timer is tied to this window, so it does
    // not fire after the list is freed.
    const int pause = ExportPausesEnabled() ? chosen->pauseMs : 0;
    // An empty text means no success message, for any result other than Written.
    const QString done = result == WriteResult::Written ? chosen->doneText[m_edition] : QString();
    const auto finish = [this, done] {
        lblts->hide();
        m_busy = false;
        if (!done.isEmpty())
            ShowMsg(24, done);
    };
    if (pause > 0)
        QTimer::singleShot(pause, this, finish);
    else
        finish();
}

// Needs no row. It checks m_busy and m_closing but not background work. The filter comes out as
// "笔录文件(*.BL *.bl)".
void RecordListWindow::btnImpBlClick()
{
    const RecordImporter importer = RecordImporterFor();
    if (!importer || m_busy || m_closing)
        return;
    if (m_kind.list.exportsCheckEditor[m_edition] && refusedForOpenEditor(m_kind.list.editorOpenText[m_edition]))
        return;
    FileDialogRequest request;
    request.caption = QStringLiteral("打开文件");
    request.folder = UserFolderPath(ExportFolder);
    request.filter = ExportFilter(QStringLiteral("笔录文件"), {QStringLiteral("*.BL")});
    request.parent = this;
    const QString path = fileDialogs().openFileName(request);
    if (path.isEmpty())
        return;
    bool searchAgain = true;
    try {
        // The importer's answer decides whether the list searches again. A thrown Error shows
        // message 26 and keeps the default true, so the page is still read again.
        searchAgain = importer(ImportJob{m_kind, m_edition, path, this});
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
    if (searchAgain)
        btnSearchClick();
}

} // namespace bilu
