#pragma once

#include "records/editors/editorregistry.h"
#include "records/editors/kinddescription.h"
#include "records/editors/recordsnapshot.h"

#include "widgets/skinwindow.h"

#include <QSqlRecord>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

namespace bilu {

struct UserParams;
class ContentHighlighter;
class ConversationCommands;
class PersonRegister;
class ConversationEdit;
class RecordForm;
class ReadAloud;
class TemplatePanel;

// The record editor of every record kind: a kind's description (KindDescription) makes its
// information panel, and the engine gives it the conversation entry, the display
// switches, the folding panels, the elapsed-time clock, loading, saving and numbering.
// One window per kind and edition is open at a time (EditorRegistry); closing frees it.
class RecordEditorWindow : public TSkinFormmin
{
    Q_OBJECT

public:
    RecordEditorWindow(const KindDescription &kind, EditionKind edition, QWidget *parent = nullptr);
    ~RecordEditorWindow() override;

    const KindDescription &kind() const { return m_kind; }
    EditionKind edition() const { return m_edition; }
    EditorShared &shared() const;

    RecordForm *form() const { return m_form; }
    TemplatePanel *templates() const { return m_templates; }
    ConversationEdit *conversation() const { return m_editor; }
    // The text's editing commands and their keys.
    ConversationCommands *commands() const { return m_commands; }
    // A widget of the window by its name (controls of the panel, buttons, switches).
    QWidget *widget(const QString &objectName) const;
    QString controlText(const QString &objectName) const;

    // The record as the editor shows it now.
    RecordSnapshot snapshot() const;

    // Saves the record. mode "0" (保存笔录) shows "保存成功", "1" is silent. Result "1" when the
    // record and its person were stored, "0" when that failed (after message 26), empty when a
    // check stopped the save before anything was written. Deciphered content that was never
    // saved is stored by mode "0" alone: a silent save keeps the record's cipher text.
    QString SaveRecord(const QString &mode);
    // 打印笔录: saves silently, then shows the print preview of the record as it stands.
    void btnPrintClick();
    // 加密 / 解密 (the visible FlatButton7 and the hidden btnjm).
    void btnjmClick();
    // The encipher buttons' captions for the content's state: btnjm reads "解密" while the
    // content is enciphered; the visible button too where the kind says so.
    void showCipherState();
    // 朗读》 and its menu.
    ReadAloud *readAloud() const { return m_readAloud; }
    // 录像拍照: saves silently, then shows the kind's recording window, made when there is
    // none; the window reads this editor while it is open.
    void btncamcerClick();
    // The person register row of an ID number or person number into the person fields.
    void LoadPersonByIdNumber(const QString &idNumber);
    void LoadPersonByNumber(const QString &personNumber);
    // The register row of a key (a picker's choice) into a register fill's controls.
    void fillFromRegister(const RegisterFill &fill, const QString &key);

    // Handlers of the switches, panels and keys.
    void FontNameChange();
    void cmbfontsizeChange();
    void chkXHXClick(bool creation = false);
    void chkYSClick(bool creation = false);
    void Panel5Click();
    void Panel9Click();
    void startTurn(const QString &label); // F1 "问：", F2 "答："
    void toggleFullWidth();               // F5
    void lblszClick();
    void Timer1Timer();
    void CloseAnswerPopup();

    bool clockRunning() const;
    int elapsedHours() const { return m_hours; }
    int elapsedMinutes() const { return m_minutes; }
    int elapsedSeconds() const { return m_seconds; }


protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void buildWindow();
    QWidget *buildToolBar();
    QWidget *buildButtonBar();
    QWidget *buildTemplatePanel();
    void fillLists();
    void LoadRecord();
    void loadPerson(const std::function<std::optional<QSqlRecord>(const PersonRegister &)> &find);
    // A picker's screen name in this editor's edition.
    QString pickerScreen(const QString &networkScreen) const;
    void startNewRecord();
    void storeDisplaySetting(const QString &key, const QString &value);
    void displaySwitch(QCheckBox *box, QString UserParams::*setting, const QString &key, bool creation);
    bool checkRequired();
    bool checkIdNumber();
    void rememberValues();
    // The field holding the person's name, whose ">" opens the person picker.
    QString personNameObjectName() const;
    void lookUpOfficerByNumber(const QString &numberObjectName);
    void lookUpOfficerByName(const QString &nameObjectName);
    void birthDateEdited();
    void showClock();
    int screenHeight() const;

    const KindDescription &m_kind;
    EditionKind m_edition;

    RecordForm *m_form = nullptr;
    ConversationEdit *m_editor = nullptr;
    ConversationCommands *m_commands = nullptr;
    ContentHighlighter *m_highlighter = nullptr;
    QWidget *m_infoPanel = nullptr;    // Panel4
    QPushButton *m_infoStrip = nullptr; // Panel5
    QWidget *m_templatePanel = nullptr; // Panel9
    QWidget *m_templateContent = nullptr; // Panel7
    QPushButton *m_templateStrip = nullptr; // Panel10
    QComboBox *m_fontName = nullptr;
    QComboBox *m_fontSize = nullptr;
    QCheckBox *m_colours = nullptr;  // chkYS
    QCheckBox *m_dividers = nullptr; // chkXHX
    QLabel *m_hoursLabel = nullptr;
    QLabel *m_minutesLabel = nullptr;
    QLabel *m_secondsLabel = nullptr;
    QToolButton *m_clockSwitch = nullptr;
    QTimer *m_timer = nullptr;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    TemplatePanel *m_templates = nullptr; // Panel7
    QPushButton *m_stateButton = nullptr; // btnjm: "加密" or "解密"
    QPushButton *m_encipherButton = nullptr; // FlatButton7
    QPushButton *m_playButton = nullptr;     // btn_play
    ReadAloud *m_readAloud = nullptr;
    bool m_closing = false;
};

} // namespace bilu
