/*
 * Shows the recordings of one record in a fixed-size skinned window. Its grid is filled from the
 * kind's recording table, and its buttons start the disc burner, open the folder, set the burner
 * up or leave. ShowRecordingsList keeps at most one such window per kind and edition, makes it on
 * demand and reloads its rows on every call; closing deletes it.
 */
#include "recording/recordingslist.h"

#include "recording/recordingkind.h"
#include "recording/recordinglook.h"
#include "recording/recordingwindow.h"

#include "platform/db/sql.h"
#include "services/edition.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "tools/unitwindows.h"
#include "widgets/desktop.h"
#include "widgets/gridlook.h"
#include "widgets/recordtable.h"
#include "widgets/screenregistry.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {

namespace {

// Fixed sizes: the client area, the caption band that the frame panel starts below, and the grid.
constexpr QSize ClientArea(600, 234);
constexpr int CaptionBand = 26;
constexpr QSize GridSize(593, 157);

const QList<TableColumn> &gridColumns()
{
    // Three shown columns with their widths, and a last id column that the query also selects and
    // the grid hides.
    static const QList<TableColumn> columns = {
        {QStringLiteral("开始时间"), QStringLiteral("KSSJ"), 120, true},
        {QStringLiteral("结束时间"), QStringLiteral("JSSJ"), 120, true},
        {QStringLiteral("文件"), QStringLiteral("LXWJ"), 200, true},
        {QString(), QStringLiteral("id"), 0, false},
    };
    return columns;
}

} // namespace

RecordingsList::RecordingsList(const RecordingKind &kind, EditionKind edition, const QString &recordNumber)
    : TSkinFormmin(nullptr), m_kind(kind), m_edition(edition), m_recordNumber(recordNumber)
{
    // Closing deletes the window, which empties the QPointer that ShowRecordingsList keeps, so the
    // next call makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The screen name without its leading "T", for example "frmLYLX_CSBL_CX_bd".
    setObjectName(screenName().mid(1));
    setWindowTitle(QStringLiteral("录音录像文件"));
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);
    setFixedSize(ClientArea);
    setStyleSheet(RecordingButtonStyle());

    auto *framePanel = new QFrame(this);
    framePanel->setObjectName(QStringLiteral("RzPanel1"));
    // The frame panel fills the rest of the window: 600×208 at y 26.
    framePanel->setGeometry(0, CaptionBand, ClientArea.width(), ClientArea.height() - CaptionBand);
    auto *column = new QVBoxLayout(framePanel);
    column->setContentsMargins(3, 4, 3, 6);
    column->setSpacing(6);

    auto *gridPanel = new QFrame(framePanel);
    gridPanel->setObjectName(QStringLiteral("Panel1"));
    gridPanel->setFrameShape(QFrame::StyledPanel);
    // Two pixels over the grid's 157 leave room for the one-pixel margins above and below.
    gridPanel->setFixedHeight(GridSize.height() + 2);
    auto *fill = new QVBoxLayout(gridPanel);
    fill->setContentsMargins(1, 1, 1, 1);
    DBGrid = new QTableView(gridPanel);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ApplyListGridLook(DBGrid);
    m_rows = new RecordTableModel(this);
    m_rows->setColumns(gridColumns());
    DBGrid->setModel(m_rows);
    // The id column is the last one.
    DBGrid->setColumnHidden(gridColumns().size() - 1, true); // the id takes no width
    FitColumnsToWidth(DBGrid, gridColumns());
    fill->addWidget(DBGrid);
    column->addWidget(gridPanel);

    auto *buttons = new QHBoxLayout;
    btnKP = RecordingButton(QStringLiteral("btnKP"), QStringLiteral("一键刻盘"), framePanel, 26);
    btnllwj = RecordingButton(QStringLiteral("btnllwj"), QStringLiteral("浏览文件"), framePanel, 26);
    FlatButton1 = RecordingButton(QStringLiteral("FlatButton1"), QStringLiteral("刻盘程序设置"), framePanel, 26);
    FlatButton2 = RecordingButton(QStringLiteral("FlatButton2"), QStringLiteral("退出(&X)"), framePanel, 26);
    buttons->addWidget(btnKP);
    buttons->addWidget(btnllwj);
    buttons->addWidget(FlatButton1);
    // The stretch pushes 退出 to the right end.
    buttons->addStretch(1);
    buttons->addWidget(FlatButton2);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(btnKP, &QPushButton::clicked, this, &RecordingsList::btnKPClick);
    connect(btnllwj, &QPushButton::clicked, this, &RecordingsList::btnllwjClick);
    connect(FlatButton1, &QPushButton::clicked, this, &RecordingsList::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &RecordingsList::FlatButton2Click);
}

QString RecordingsList::screenName() const
{
    // Example: the statement kind in the standalone edition gives "TfrmLYLX_CSBL" + "_CX" + "_bd".
    const QString list = m_kind.windowScreen + QStringLiteral("_CX");
    return m_edition == EditionKind::Network ? list : list + QStringLiteral("_bd");
}

bool RecordingsList::btnSearchClick()
{
    try {
        // The table is the kind's own constant; the record number is bound. The rows come
        // in the order they were written.
        m_rows->load(Edition(m_edition).connection(),
                     QStringLiteral("SELECT id, KSSJ, jssj, lxwj FROM %1 WHERE blbh = ? ORDER BY id").arg(m_kind.table),
                     {m_recordNumber});
    } catch (const DbError &e) {
        ShowMsg(26, e.message(), 0, this);
        close();
        return false;
    }
    return true;
}

void RecordingsList::btnKPClick()
{
    // The session knows the burner program only once its settings were saved in this run;
    // it is started with no arguments and no shell.
    const QString program = Session().UnitInfo.KPWZ;
    const QFileInfo info(program);
    // With no usable program (empty, not a file or not executable), the burner settings open
    // instead.
    if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
        FlatButton1Click();
        return;
    }
    // A start that fails is reported with the path as it is stored.
    if (!programStarter().startDetached(info.absoluteFilePath(), {}))
        ShowMsg(26, QStringLiteral("刻盘程序%1无法启动").arg(QDir::toNativeSeparators(program)), 0, this);
}

void RecordingsList::btnllwjClick()
{
    OpenRecordingFolder(this);
}

void RecordingsList::FlatButton1Click()
{
    ShowDiscBurnerSettings();
}

void RecordingsList::FlatButton2Click()
{
    close();
}

RecordingsList *ShowRecordingsList(const RecordingKind &kind, EditionKind edition, const QString &recordNumber)
{
    // One slot per kind key and edition; a deleted list leaves its slot null.
    static QMap<std::pair<QString, EditionKind>, QPointer<RecordingsList>> lists;
    QPointer<RecordingsList> &list = lists[{kind.key, edition}];
    // The record number is used only when a list is made; a list that is already open keeps its
    // own record.
    if (!list)
        list = new RecordingsList(kind, edition, recordNumber);
    // A failed read has already shown its message and closed the list, so null is returned and
    // nothing is brought forward.
    if (!list->btnSearchClick())
        return nullptr;
    BringWindowForward(list);
    return list;
}

} // namespace bilu
