#pragma once

#include <QLineEdit>

class QComboBox;

namespace bilu {

// An edit box whose maximum input length counts GBK bytes (a Chinese character takes two,
// Gbk::byteLength), as the original edit boxes count it. Typing past the limit is refused;
// a pasted or dropped text is cut at the limit, never inside a character. Like the
// original limit it applies to what the user enters only: text set by the program, or by
// choosing a list entry, is taken whole, and a longer text so set can still be shortened.
//
// A box without line breaks drops CR LF, LF and CR alike from every text that arrives,
// however it arrives: typed keys, a paste, a drop, an input-method commit, the program.
class GbkLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit GbkLineEdit(QWidget *parent = nullptr);

    // 0 or less: no limit.
    void setMaxBytes(int maxBytes);
    int maxBytes() const { return m_maxBytes; }
    void setLineBreaksRemoved(bool removed);
    bool lineBreaksRemoved() const { return m_noLineBreaks; }

protected:
    bool event(QEvent *event) override;

private:
    class Validator;
    void updateValidator();

    int m_maxBytes = 0;
    bool m_noLineBreaks = false;
    int m_userInput = 0;
    QString m_previous;
};

// Gives an editable combo box a GbkLineEdit with that limit.
void SetGbkMaxLength(QComboBox *combo, int maxBytes);

} // namespace bilu
