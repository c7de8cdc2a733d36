#pragma once

#include "platform/db/dialect.h"

#include "widgets/skinwindow.h"

class QPushButton;
class QTableView;

namespace bilu {

struct RecordingKind;
class RecordTableModel;

// "录音录像文件": the recordings of one record, as the recording windows of its kind
// registered them, whoever recorded them (TfrmLYLX_CX, TfrmLYLX_CX_bd, TfrmLYLX_CSBL_CX,
// ...). Its kind's table and its edition's connection are data.
class RecordingsList : public TSkinFormmin
{
    Q_OBJECT

public:
    RecordingsList(const RecordingKind &kind, EditionKind edition, const QString &recordNumber);

    const RecordingKind &kind() const { return m_kind; }
    EditionKind edition() const { return m_edition; }
    // The screen name of the kind and edition ("TfrmLYLX_CSBL_CX_bd").
    QString screenName() const;
    QString recordNumber() const { return m_recordNumber; }

    // Reads the record's rows. A failed read shows message 26 and closes the list; then
    // it answers false.
    bool btnSearchClick();
    void btnKPClick();        // 一键刻盘: the burner program, or its settings
    void btnllwjClick();      // 浏览文件: the videos' folder
    void FlatButton1Click();  // 刻盘程序设置
    void FlatButton2Click();  // 退出(&X)

    QTableView *DBGrid = nullptr;
    QPushButton *btnKP = nullptr;
    QPushButton *btnllwj = nullptr;
    QPushButton *FlatButton1 = nullptr;
    QPushButton *FlatButton2 = nullptr;

private:
    const RecordingKind &m_kind;
    EditionKind m_edition;
    QString m_recordNumber;
    RecordTableModel *m_rows = nullptr;
};

// The one list of each kind and edition, as the record lists' 浏览录音录像文件 opens it:
// made for the record number when there is none; a list that is open keeps its own
// record, reads its rows again and is brought forward. Null when the rows could not be
// read (which was said, and the list closed).
RecordingsList *ShowRecordingsList(const RecordingKind &kind, EditionKind edition, const QString &recordNumber);

} // namespace bilu
