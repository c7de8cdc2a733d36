/*
 * Builds the fixed-size login dialog on the skinned form, fills it from the stored system info and
 * session, and runs a login when the button is clicked. btnLoginClick takes the edition from the
 * hidden offline box, calls LoginUser with a progress callback that paints lblTS at once, and
 * stores the login section. It then accepts on success, or puts the focus back on the field the
 * result points at. The version and support labels work as links through the event filter, which
 * also selects the user number whenever that field gains focus.
 */
#include "shell/loginwindow.h"

#include "widgets/enterfocus.h"
#include "widgets/screenregistry.h"

#include "services/session.h"
#include "services/systeminfo.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>

namespace bilu {
namespace {

// The screens the two labels open.
const QString UpdateScreen = QStringLiteral("TfrmXTGX");
const QString ConnectionScreen = QStringLiteral("TfrmSJLJSZ");
const QString SkinPicture = QStringLiteral("BkImage191_jpg");
const QString SkinType = QStringLiteral("Skin");

// 宋体 where it is installed, else a Song face Linux has. A family that is not installed is
// left out: Qt would first look for the fallbacks of it, a sort of every font there is.
const QStringList &uiFamilies()
{
    // Built once, on the first call, so the font database is asked only once. With 宋体 installed
    // the list is 宋体 followed by the two Noto faces; otherwise it is just the two Noto faces.
    static const QStringList families = [] {
        QStringList found{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")};
        if (QFontDatabase::hasFamily(QStringLiteral("宋体")))
            found.prepend(QStringLiteral("宋体"));
        return found;
    }();
    return families;
}

QFont uiFont(int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies(uiFamilies());
    // A pixel size keeps the text height independent of the screen's logical DPI, which matches
    // the fixed pixel geometry used for every widget below.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, const QFont &font,
              const QString &colour)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setFont(font);
    // The transparent background lets the form's own background show behind the label text.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour));
    return l;
}

} // namespace

LoginWindow::LoginWindow(QWidget *parent) : TSkinForm(parent)
{
    setObjectName(QStringLiteral("frmXTDL"));
    setWindowTitle(QStringLiteral("用户登录"));
    // The size fits the absolute geometries given to each child below; this window uses no layout.
    setFixedSize(649, 381);
    LoadSkinImage(SkinPicture, SkinType, 255, 250, 0, 0);
    ShowCaptionIcon(false);
    AddSystemButtons(false, false, true);

    label(this, QStringLiteral("lblTitle"), QStringLiteral("安全生产执法笔录系统"), QRect(40, 62, 460, 44),
          uiFont(34, true), QStringLiteral("white"));
    Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("V1.0"), QRect(500, 40, 130, 20), uiFont(13),
                   QStringLiteral("white"));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setToolTip(QStringLiteral("点击更新系统"));
    lblTS = label(this, QStringLiteral("lblTS"), QString(), QRect(40, 122, 400, 22), uiFont(14), QStringLiteral("white"));

    const QFont fieldFont = uiFont(15);
    label(this, QStringLiteral("lblUserNo"), QStringLiteral("用户编号"), QRect(150, 186, 75, 28), fieldFont,
          QStringLiteral("#1f3d66"));
    edtUserNo = new QLineEdit(this);
    edtUserNo->setObjectName(QStringLiteral("edtUserNo"));
    edtUserNo->setGeometry(230, 186, 240, 28);
    QFont bold = fieldFont;
    bold.setBold(true);
    edtUserNo->setFont(bold);
    edtUserNo->setToolTip(QStringLiteral("请输入登录账号，初始账号'admin'"));
    edtUserNo->setPlaceholderText(QStringLiteral("请输入登录账号"));
    label(this, QStringLiteral("lblPass"), QStringLiteral("用户密码"), QRect(150, 226, 75, 28), fieldFont,
          QStringLiteral("#1f3d66"));
    edtPass = new QLineEdit(this);
    edtPass->setObjectName(QStringLiteral("edtPass"));
    edtPass->setGeometry(230, 226, 240, 28);
    edtPass->setFont(fieldFont);
    edtPass->setEchoMode(QLineEdit::Password);
    edtPass->setToolTip(QStringLiteral("请输入登录密码"));

    chkJZZH = new QCheckBox(QStringLiteral("记住账号"), this);
    chkJZZH->setObjectName(QStringLiteral("chkJZZH"));
    chkJZZH->setGeometry(230, 262, 110, 22);
    chkJZZH->setFont(uiFont(14));
    chkLX = new QCheckBox(QStringLiteral("离线使用"), this);
    chkLX->setObjectName(QStringLiteral("chkLX"));
    chkLX->setGeometry(360, 262, 110, 22);
    // The box is never shown, but its checked state, set from the session below, still decides the
    // edition in btnLoginClick.
    chkLX->hide();

    btnLogin = new QPushButton(QStringLiteral("登录"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setGeometry(230, 292, 240, 32);
    btnLogin->setFont(uiFont(16, true));
    btnLogin->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; border: 1px solid #1d5fa8; border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4f95dd, stop:1 #2468b8); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #62a6ec, stop:1 #2f78c8); }"
        "QPushButton:pressed { background: #1f5ea6; }"
        "QPushButton:disabled { background: #8fb0d6; }"));

    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("技术支持：本单位信息技术部门"), QRect(20, 338, 300, 18),
                   uiFont(12), QStringLiteral("#4a5d78"));
    Label6 = label(this, QStringLiteral("Label6"), QStringLiteral("使用中如有问题，请与系统管理员联系"),
                   QRect(20, 356, 300, 18), uiFont(12), QStringLiteral("#4a5d78"));

    // The labels open their screens once those exist.
    for (QLabel *l : {Label4, Label3}) {
        // A link is enabled only when its screen is registered. The filter is installed either
        // way, and eventFilter checks isEnabled again before it opens anything.
        const bool available = IsScreenRegistered(l == Label4 ? UpdateScreen : ConnectionScreen);
        l->setEnabled(available);
        if (available)
            l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    edtUserNo->installEventFilter(this);
    // The explicit tab order below gives the chain number, password, remember box, login button
    // that these widgets follow.
    for (QWidget *w : {static_cast<QWidget *>(edtUserNo), static_cast<QWidget *>(edtPass), static_cast<QWidget *>(chkJZZH)})
        MoveFocusOnEnter(w);
    setTabOrder(edtUserNo, edtPass);
    setTabOrder(edtPass, chkJZZH);
    setTabOrder(chkJZZH, btnLogin);

    SessionState &s = Session();
    edtUserNo->setText(SystemInfo().UserNo);
    s.EditionLabel = Label4->text();
    // LoginType "0" ticks the hidden box, so the next attempt uses the standalone edition; any
    // other value, empty included, selects the network edition.
    chkLX->setChecked(s.LoginType == QLatin1String("0"));
    // A remembered number ticks 记住账号, and the focus goes to the password; an empty one leaves the
    // box unticked and the focus on the number field.
    chkJZZH->setChecked(!SystemInfo().UserNo.isEmpty());
    if (edtUserNo->text().isEmpty())
        edtUserNo->setFocus();
    else
        edtPass->setFocus();

    connect(btnLogin, &QPushButton::clicked, this, &LoginWindow::btnLoginClick);
}

void LoginWindow::Prepare()
{
    PrepareSkinPicture(SkinPicture, SkinType);
}

void LoginWindow::btnLoginClick()
{
    SessionState &s = Session();
    btnLogin->setEnabled(false);
    const bool standalone = chkLX->isChecked();
    // LoginType is written before the attempt, so RememberLogin stores the edition that was tried
    // even when the login fails.
    s.LoginType = standalone ? QStringLiteral("0") : QStringLiteral("1");
    m_lastResult = LoginUser(standalone ? Edition::standalone() : Edition::network(), edtUserNo->text(), edtPass->text(),
                             [this](const QString &text) {
                                 lblTS->setText(text);
                                 lblTS->repaint();
                             });
    RememberLogin(s.LoginType, edtUserNo->text(), chkJZZH->isChecked());
    btnLogin->setEnabled(true);

    // Password endings select the password so it can be retyped; every other failure sends the
    // user back to the number field.
    switch (m_lastResult) {
    case LoginResult::LoggedIn:
        accept();
        return;
    case LoginResult::EmptyPassword:
    case LoginResult::WrongPassword:
        edtPass->setFocus();
        edtPass->selectAll();
        return;
    case LoginResult::EmptyUserNo:
    case LoginResult::UnknownUser:
    case LoginResult::UnusableUserNo:
    case LoginResult::Failed:
        edtUserNo->setFocus();
        edtUserNo->selectAll();
        return;
    }
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == edtUserNo)
        QTimer::singleShot(0, edtUserNo, &QLineEdit::selectAll); // after the click that gave the focus
    // A release on either link label is consumed whether or not the label is enabled, so the label
    // never sees it; only an enabled label opens its screen.
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label4 || watched == Label3)) {
        if (static_cast<QWidget *>(watched)->isEnabled())
            openFromLabel(watched == Label4 ? UpdateScreen : ConnectionScreen);
        return true;
    }
    return TSkinForm::eventFilter(watched, event);
}

// Each click opens a new window of its own. The login runs modally and would block any
// other window, so the new one is modal as well: it stands above the login and takes the
// input until it closes.
void LoginWindow::openFromLabel(const QString &screen)
{
    QPointer<QWidget> window;
    if (!ScreenInstance(window, screen))
        return;
    // Modality is set before the window is brought forward, because Qt applies a modality change
    // to a window that is already visible only after it is hidden and shown again.
    window->setWindowModality(Qt::ApplicationModal);
    BringWindowForward(window);
}

} // namespace bilu
