#include "widgets/gbklimit.h"

#include "core/gbk.h"

#include <QComboBox>
#include <QEvent>
#include <QValidator>

namespace bilu {
namespace {

// Removes every CR and LF, keeping the caret after the same text.
void dropLineBreaks(QString &input, int &pos)
{
    QString kept;
    kept.reserve(input.size());
    int keptPos = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (input[i] == u'\r' || input[i] == u'\n')
            continue;
        kept += input[i];
        if (i < pos)
            ++keptPos;
    }
    input = kept;
    pos = keptPos;
}

} // namespace

class GbkLineEdit::Validator final : public QValidator
{
public:
    explicit Validator(GbkLineEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &pos) const override
    {
        if (m_edit->m_noLineBreaks)
            dropLineBreaks(input, pos);
        const int bytes = Gbk::byteLength(input);
        if (m_edit->m_maxBytes <= 0 || m_edit->m_userInput == 0 || bytes <= m_edit->m_maxBytes)
            return Acceptable;
        // The new text ends at the caret: drop whole characters of it, from the caret
        // backwards, until the text fits.
        int excess = bytes - m_edit->m_maxBytes;
        const int end = qBound(0, pos, int(input.size()));
        int start = end;
        int removable = qMax(0, int(input.size() - m_edit->m_previous.size()));
        while (excess > 0 && start > 0 && removable > 0) {
            int size = 1;
            if (start >= 2 && input[start - 1].isLowSurrogate() && input[start - 2].isHighSurrogate())
                size = 2;
            excess -= Gbk::byteLength(QStringView(input).mid(start - size, size));
            start -= size;
            removable -= size;
        }
        if (excess > 0)
            return bytes <= Gbk::byteLength(m_edit->m_previous) ? Acceptable : Invalid;
        input.remove(start, end - start);
        pos = start;
        return Acceptable;
    }

private:
    GbkLineEdit *m_edit;
};

GbkLineEdit::GbkLineEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_previous = text; });
}

void GbkLineEdit::updateValidator()
{
    const bool needed = m_maxBytes > 0 || m_noLineBreaks;
    if (needed && !validator())
        setValidator(new Validator(this));
    else if (!needed)
        setValidator(nullptr);
    // The rules also hold for the text already there.
    if (needed && !text().isEmpty())
        setText(text());
}

void GbkLineEdit::setMaxBytes(int maxBytes)
{
    m_maxBytes = maxBytes;
    updateValidator();
}

void GbkLineEdit::setLineBreaksRemoved(bool removed)
{
    m_noLineBreaks = removed;
    updateValidator();
}

bool GbkLineEdit::event(QEvent *event)
{
    // The ways a user changes the text: keys (typing, Ctrl+V), input methods, dropping,
    // the context menu's paste, the middle button's selection paste.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease: {
        ++m_userInput;
        const bool result = QLineEdit::event(event);
        --m_userInput;
        return result;
    }
    default:
        return QLineEdit::event(event);
    }
}

void SetGbkMaxLength(QComboBox *combo, int maxBytes)
{
    auto *edit = qobject_cast<GbkLineEdit *>(combo->lineEdit());
    if (!edit && combo->isEditable()) {
        edit = new GbkLineEdit(combo);
        combo->setLineEdit(edit);
    }
    if (edit)
        edit->setMaxBytes(maxBytes);
}

} // namespace bilu
