/*
 * Lays out an edition's main window: a painted title band holding the unit name, a fixed-width
 * accordion menu built from MainMenu, and a tab whose stacked work area starts with a rotating
 * picture. Menu buttons and items are kept by screen name in m_screenButtons and m_items.
 * refreshItems enables a button only when its screen is registered and the current user holds its
 * right, and openItem checks both again before it opens the screen docked, as a window, or
 * modally. Opened instances are kept in m_instances by screen name. Closing the window asks the
 * user first and then ends the program.
 */
#include "shell/mainwindow.h"

#include "widgets/screenregistry.h"
#include "widgets/textwindow.h"

#include "core/gbk.h"
#include "core/paths.h"
#include "services/messages.h"
#include "services/rights.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/desktop.h"
#include "widgets/programend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace bilu {
namespace {

constexpr int MenuWidth = 169;
constexpr int TitleBandHeight = 76;
// The unit name panel starts here, or further left for a long name.
constexpr int UnitLeft = 560;
constexpr int LongUnitLeft = 498;
// A unit name of more than 40 GBK bytes counts as long, which is about 20 Chinese characters at
// two bytes each. A long name gets the smaller font and a panel that starts further left.
constexpr int LongUnitBytes = 40;

const QString HomeCaption = QStringLiteral("首页");
const QString ProgramTitle = QStringLiteral("安全生产执法笔录系统");

QFont chineseFont(const QString &name, int pixelSize, bool bold)
{
    QFont font;
    // The named face comes first, then a Noto face of the same style (sans for 黑体, serif
    // otherwise), with Noto Sans as the last fallback.
    font.setFamilies({name, name == QStringLiteral("黑体") ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    // A size of 0 or less leaves the size unset, so the caller can set a point size instead, as
    // applyUnitName does.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The top band: the program's title picture on a blue ground.
class TitleBandWidget final : public QWidget
{
public:
    explicit TitleBandWidget(QWidget *parent) : QWidget(parent) { setFixedHeight(TitleBandHeight); }

protected:
    // Everything is drawn on each paint: the gradient ground, a faint bottom line, the 48-pixel
    // icon centred vertically, and the title twice. The first copy is shifted by 2 pixels in
    // translucent black as a shadow, and the second is drawn over it in white.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient ground(0, 0, 0, height());
        ground.setColorAt(0, QColor(38, 104, 178));
        ground.setColorAt(1, QColor(24, 78, 148));
        p.fillRect(rect(), ground);
        p.setPen(QColor(255, 255, 255, 60));
        p.drawLine(0, height() - 1, width(), height() - 1);

        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage icon(QStringLiteral(":/Skin/ProgramIcon"));
        p.drawImage(QRect(18, (height() - 48) / 2, 48, 48), icon);
        p.setFont(chineseFont(QStringLiteral("黑体"), 30, true));
        p.setPen(QColor(0, 0, 0, 80));
        // The title box stays clear of the unit name even when the name panel moves left. It
        // starts at x 80 and is 498 − 90 = 408 wide, so it ends at 488, ten pixels before
        // LongUnitLeft.
        const QRect text(80, 0, LongUnitLeft - 90, height());
        p.drawText(text.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, ProgramTitle);
        p.setPen(Qt::white);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, ProgramTitle);
    }
};

QPushButton *menuButton(QWidget *parent, const QString &text, int height, const QString &style)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedHeight(height);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // NoFocus keeps the menu buttons out of the tab chain and stops them taking the focus from the
    // work area when they are clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(style);
    return button;
}

const QString GroupStyle = QStringLiteral(
    "QPushButton { color: white; border: none; border-bottom: 1px solid #1b4f8c; text-align: center;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a8fd6, stop:1 #2a69b4); }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5da2e6, stop:1 #3577c2); }"
    "QPushButton:disabled { color: #c8d6e8; }");
const QString ItemStyle = QStringLiteral(
    "QPushButton { color: #1f3d66; border: none; text-align: left; background: white; }"
    "QPushButton:hover { background: #e3eefb; }"
    "QPushButton:disabled { color: #a0a8b4; }");
const QString HomeStyle = QStringLiteral(
    "QPushButton { border: none; border-bottom: 1px solid #c5d6ea;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd, stop:1 #dfe9f6); }");

} // namespace

MainWindow::MainWindow(EditionKind edition, QWidget *parent) : TSkinForm(parent), m_edition(edition)
{
    const bool network = edition == EditionKind::Network;
    setObjectName(network ? QStringLiteral("frmMainNew") : QStringLiteral("frmMainNew_bd"));
    setWindowTitle(ProgramTitle + QStringLiteral(" — ") + (network ? NetworkEditionLabel() : StandaloneEditionLabel()));
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 0, 0, 0, 0);
    ShowCaptionIcon(false);
    AddSystemButtons(false, false, true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The band is watched so that each Resize places the unit name panel again through
    // layoutTitleBand.
    TitleBand = new TitleBandWidget(this);
    TitleBand->setObjectName(QStringLiteral("TitleBand"));
    TitleBand->installEventFilter(this);
    // The unit name panel is a child of the band placed by hand with setGeometry, not by a layout.
    RzPanel8 = new QLabel(TitleBand);
    RzPanel8->setObjectName(QStringLiteral("RzPanel8"));
    RzPanel8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RzPanel8->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    root->addWidget(TitleBand);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildMenuColumn());

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    RzPageControl1->setFont(chineseFont(QStringLiteral("宋体"), 13, false));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *sheetLayout = new QVBoxLayout(TabSheet1);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    RzPanel7 = new QStackedWidget(TabSheet1);
    RzPanel7->setObjectName(QStringLiteral("RzPanel7"));
    Image2 = new QLabel(RzPanel7);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored); // a picture never widens the window
    Image2->setStyleSheet(QStringLiteral("QLabel { background: #f3f7fc; }"));
    Image2->installEventFilter(this);
    // The picture is page 0 of the stack; openDocked adds each docked screen after it.
    RzPanel7->addWidget(Image2);
    sheetLayout->addWidget(RzPanel7);
    RzPageControl1->addTab(TabSheet1, HomeCaption);
    body->addWidget(RzPageControl1, 1);
    root->addLayout(body, 1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    Timer1->start();
    // Called once now so that a picture shows before the first ten-second timeout.
    Timer1Timer();

    // Both of these read the session here, once; a later change of its unit or user shows only
    // after they are called again.
    applyUnitName();
    refreshItems();
    // The window fills the screen's available area, task bars excluded, instead of being
    // maximised.
    if (QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
}

QWidget *MainWindow::buildMenuColumn()
{
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("MenuColumn"));
    column->setFixedWidth(MenuWidth);
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, Qt::white);
    column->setPalette(palette);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    // The home button has no caption. In the network edition a click only resets the first tab's
    // caption to 首页 and leaves the current docked screen in place; in the standalone edition a
    // click does nothing.
    btnHome = menuButton(column, QString(), 30, HomeStyle);
    btnHome->setObjectName(QStringLiteral("btnHome"));
    if (m_edition == EditionKind::Network) {
        btnHome->setToolTip(HomeCaption);
        connect(btnHome, &QPushButton::clicked, this, [this] { RzPageControl1->setTabText(0, HomeCaption); });
    } else {
        btnHome->setCursor(Qt::ArrowCursor);
    }
    columnLayout->addWidget(btnHome);

    auto *scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(palette);
    auto *menuLayout = new QVBoxLayout(Panel1);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);

    const QFont groupFont = chineseFont(QStringLiteral("黑体"), 15, true);
    const QFont itemFont = chineseFont(QStringLiteral("宋体"), 13, false);
    const QList<MainMenuGroup> &menu = MainMenu(m_edition);
    for (int g = 0; g < menu.size(); ++g) {
        Group group;
        group.menu = menu[g];
        group.title = menuButton(Panel1, menu[g].title, 36, GroupStyle);
        group.title->setObjectName(QStringLiteral("group%1").arg(g));
        group.title->setFont(groupFont);
        menuLayout->addWidget(group.title);
        // The lambda captures the index g, which matches the group's position in m_groups because
        // the groups are appended in the same order.
        connect(group.title, &QPushButton::clicked, this, [this, g] { toggleGroup(g); });
        if (menu[g].items.isEmpty()) {
            // A group without items files its own title button under its screen, so refreshItems
            // and screenButton treat it like any item.
            m_screenButtons.insert(menu[g].screen.screen, group.title);
            m_items.insert(menu[g].screen.screen, menu[g].screen);
        } else {
            group.items = new QWidget(Panel1);
            group.items->setObjectName(QStringLiteral("items%1").arg(g));
            auto *itemsLayout = new QVBoxLayout(group.items);
            itemsLayout->setContentsMargins(0, 2, 0, 2);
            itemsLayout->setSpacing(0);
            for (const MainMenuItem &item : menu[g].items) {
                QPushButton *button = menuButton(group.items, MenuItemCaption(item.name), 28, ItemStyle);
                button->setObjectName(QStringLiteral("item_") + item.screen);
                button->setFont(itemFont);
                itemsLayout->addWidget(button);
                // The item is captured by value, so each button keeps its own copy of the name,
                // screen, open mode and right code.
                connect(button, &QPushButton::clicked, this, [this, item] { openItem(item); });
                m_screenButtons.insert(item.screen, button);
                m_items.insert(item.screen, item);
            }
            // Item panels start hidden, and toggleGroup shows at most one of them at a time.
            group.items->hide();
            menuLayout->addWidget(group.items);
        }
        m_groups.append(group);
    }
    menuLayout->addStretch(1);
    scroll->setWidget(Panel1);
    columnLayout->addWidget(scroll, 1);

    auto *icons = new QWidget(column);
    icons->setObjectName(QStringLiteral("IconRow"));
    auto *iconLayout = new QHBoxLayout(icons);
    iconLayout->setContentsMargins(8, 6, 8, 8);
    const auto iconButton = [icons, iconLayout](const QString &name, const QString &hint, const QString &picture) {
        auto *button = new QToolButton(icons);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setIcon(QIcon(QStringLiteral(":/Skin/") + picture));
        button->setIconSize(QSize(32, 32));
        button->setAutoRaise(true);
        iconLayout->addWidget(button);
        return button;
    };
    btnPassword = iconButton(QStringLiteral("btnPassword"), QStringLiteral("密码修改"), QStringLiteral("PasswordIcon"));
    btnLock = iconButton(QStringLiteral("btnLock"), QStringLiteral("系统锁定"), QStringLiteral("LockIcon"));
    btnHelp = iconButton(QStringLiteral("btnHelp"), QStringLiteral("系统帮助"), QStringLiteral("HelpIcon"));
    const QString passwordScreen = m_edition == EditionKind::Network ? QStringLiteral("TfrmMMXG") : QStringLiteral("TfrmMMXG_bd");
    connect(btnPassword, &QToolButton::clicked, this, [this, passwordScreen] { openModal(passwordScreen, false); });
    if (m_edition == EditionKind::Network)
        connect(btnLock, &QToolButton::clicked, this, [this] { openModal(QStringLiteral("TfrmXTSD"), false); });
    else
        btnLock->hide(); // no lock in the standalone edition
    connect(btnHelp, &QToolButton::clicked, this, &MainWindow::openHelp);
    columnLayout->addWidget(icons);
    return column;
}

QPushButton *MainWindow::groupButton(int group) const
{
    // An index out of range gives nullptr.
    return group >= 0 && group < m_groups.size() ? m_groups[group].title : nullptr;
}

QWidget *MainWindow::groupItems(int group) const
{
    // This is also nullptr for a group that has no items.
    return group >= 0 && group < m_groups.size() ? m_groups[group].items : nullptr;
}

QPushButton *MainWindow::screenButton(const QString &screen) const
{
    return m_screenButtons.value(screen);
}

QWidget *MainWindow::screenInstance(const QString &screen) const
{
    return m_instances.value(screen);
}

void MainWindow::toggleGroup(int group)
{
    // Every group is visited: the chosen panel flips between shown and hidden and all the others
    // are hidden. So clicking group 3 while group 1 is open hides group 1 and shows group 3, and a
    // second click on group 3 closes it.
    for (int g = 0; g < m_groups.size(); ++g) {
        QWidget *items = m_groups[g].items;
        if (items)
            items->setVisible(g == group && items->isHidden());
    }
    // A group without items has no panel to flip, so it opens its own screen instead.
    if (!m_groups[group].items)
        openItem(m_groups[group].menu.screen);
}

bool MainWindow::mayOpen(const MainMenuItem &item) const
{
    // An empty right code needs no right; any other code is checked by HasMenuRight for the
    // current user in this edition.
    return item.rightCode.isEmpty() || HasMenuRight(Edition(m_edition), Session().CurrentUserNo, item.rightCode);
}

void MainWindow::refreshItems()
{
    // Each button in m_items is set here. An unregistered screen is disabled with the hint that
    // the function is not yet open, a registered one without the right is disabled with the
    // no-right hint, and the rest are enabled with no hint.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        QPushButton *button = m_screenButtons.value(it.key());
        const bool registered = IsScreenRegistered(it.key());
        const bool allowed = registered && mayOpen(*it);
        button->setEnabled(allowed);
        button->setToolTip(!registered ? QStringLiteral("此功能尚未开放")
                                       : allowed ? QString() : QStringLiteral("您没有使用此功能的权限"));
    }
    // The icon buttons carry no right code and depend only on registration; the lock stays
    // disabled in the standalone edition, where it is also hidden.
    btnPassword->setEnabled(IsScreenRegistered(m_edition == EditionKind::Network ? QStringLiteral("TfrmMMXG")
                                                                                 : QStringLiteral("TfrmMMXG_bd")));
    btnLock->setEnabled(m_edition == EditionKind::Network && IsScreenRegistered(QStringLiteral("TfrmXTSD")));
}

void MainWindow::openItem(const MainMenuItem &item)
{
    if (!IsScreenRegistered(item.screen))
        return;
    // These checks repeat those of refreshItems, so a right that was lost since the last refresh
    // still stops the screen, with a notice.
    if (!mayOpen(item)) {
        ShowNotice(QStringLiteral("您没有使用“%1”的权限，请与系统管理员联系。").arg(item.name), MsgIcon::Stop);
        return;
    }
    switch (item.openAs) {
    case OpenAs::Docked: openDocked(item); break;
    case OpenAs::Window: openWindow(item.screen); break;
    case OpenAs::Modal: openModal(item.screen, true); break;
    }
}

void MainWindow::openDocked(const MainMenuItem &item)
{
    // The caption changes before the instance is made, so the tab shows the item's title even when
    // no screen comes back.
    RzPageControl1->setTabText(0, item.pageTitle);
    // m_instances[item.screen] creates an empty slot on first use, and the slot itself is handed
    // to ScreenInstance.
    QWidget *screen = ScreenInstance(m_instances[item.screen], item.screen);
    if (!screen)
        return;
    // A screen is added to the stack only once; later opens just switch to it.
    if (RzPanel7->indexOf(screen) < 0)
        RzPanel7->addWidget(screen); // becomes a child that fills the work area
    RzPanel7->setCurrentWidget(screen);
    screen->show();
}

void MainWindow::openWindow(const QString &screen)
{
    ShowScreenWindow(m_instances[screen], screen);
}

// Menu dialogs keep their one instance while open; the icon buttons make a new one at
// every click.
void MainWindow::openModal(const QString &screen, bool reuse)
{
    QPointer<QWidget> fresh;
    // fresh is a local slot, so when reuse is false the instance is never kept in m_instances.
    QWidget *window = ScreenInstance(reuse ? m_instances[screen] : fresh, screen);
    if (!window)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        // The guard lets deleteLater run only when the dialog still exists after exec returns.
        const QPointer<QWidget> shown = window;
        dialog->exec();
        if (shown)
            shown->deleteLater(); // also when it was only hidden
    } else {
        // A widget that is not a dialog has no exec, so it is made application-modal and shown,
        // and this call returns at once.
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
    }
}

void MainWindow::openHelp()
{
    const QString chm = ProgramFolder() + QStringLiteral("help.chm");
    // help.chm is used when it is present, otherwise sys/help.txt. If the desktop cannot open the
    // chosen file, the text file is shown instead, and the message is shown with the first path
    // only when that fails too.
    const QString path = QFileInfo::exists(chm) ? chm : ProgramFolder() + QStringLiteral("sys/help.txt");
    if (desktopOpener().openFile(path))
        return;
    // A desktop without a program for it still gets the help text, in a window of our own.
    if (ShowTextFileWindow(ProgramFolder() + QStringLiteral("sys/help.txt"), QStringLiteral("系统帮助"), this))
        return;
    ShowMsg(24, QStringLiteral("无法打开帮助文件 %1").arg(path));
}

void MainWindow::Timer1Timer()
{
    // One of sys/newbg0.jpg to sys/newbg3.jpg is picked at random, so the same picture can come
    // twice in a row.
    const int n = QRandomGenerator::global()->bounded(4);
    const QPixmap picture(ProgramFolder() + QStringLiteral("sys/newbg%1.jpg").arg(n));
    // A picture that cannot be read leaves the one shown.
    if (!picture.isNull())
        Image2->setPixmap(picture);
}

void MainWindow::applyUnitName()
{
    const QString name = Session().UnitInfo.UnitName;
    // For example, a 25-character Chinese name is 50 GBK bytes, over 40, so it gets 22 pt and
    // starts at x 498. A 15-character name is 30 bytes and gets 24 pt at x 560.
    const bool longName = Gbk::byteLength(name) > LongUnitBytes;
    QFont font = chineseFont(QStringLiteral("黑体"), 0, true);
    font.setPointSize(longName ? 22 : 24);
    RzPanel8->setFont(font);
    RzPanel8->setText(name);
    m_unitLeft = longName ? LongUnitLeft : UnitLeft;
    layoutTitleBand();
}

void MainWindow::layoutTitleBand()
{
    // The panel spans from m_unitLeft to 16 pixels short of the band's right edge. With a
    // 1366-pixel band and a short name it is 1366 − 560 − 16 = 790 wide, and a band narrower than
    // m_unitLeft + 16 gives a width of 0.
    RzPanel8->setGeometry(m_unitLeft, 0, std::max(0, TitleBand->width() - m_unitLeft - 16), TitleBand->height());
    RzPanel8->update();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TitleBand && event->type() == QEvent::Resize)
        layoutTitleBand();
    if (watched == Image2 && event->type() == QEvent::MouseButtonPress)
        Timer1Timer();
    return TSkinForm::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // After this question each open window that holds work asks its own; a window kept
    // open keeps the program, and this window, running.
    if (!ConfirmOkCancel(QStringLiteral("您确定要退出本系统吗？"), this) || !EndProgramOnRequest()) {
        event->ignore();
        return;
    }
    event->accept();
    // The timer stops only when the close is accepted, so the pictures keep changing after a close
    // that was refused.
    Timer1->stop();
}

} // namespace bilu
