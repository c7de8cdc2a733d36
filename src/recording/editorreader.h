#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace bilu {

// How a recording window reads the editor that opened it: the editor hands over this
// reader, so the window knows no editor class. Once the editor is gone it answers nothing.
class EditorReader
{
public:
    using TextReader = std::function<QString(const QString &objectName)>;
    using NumberReader = std::function<QString()>;

    EditorReader() = default;
    // `text` gives a control's text as shown, `editingNumber` the number of the record the
    // editor writes to; both are called only while `editor` exists.
    EditorReader(QWidget *editor, TextReader text, NumberReader editingNumber)
        : m_editor(editor), m_text(std::move(text)), m_number(std::move(editingNumber))
    {
    }

    bool isOpen() const { return !m_editor.isNull(); }
    QWidget *editor() const { return m_editor; }

    std::optional<QString> text(const QString &objectName) const
    {
        if (!isOpen() || !m_text)
            return std::nullopt;
        return m_text(objectName);
    }
    std::optional<QString> editingNumber() const
    {
        if (!isOpen() || !m_number)
            return std::nullopt;
        return m_number();
    }

private:
    QPointer<QWidget> m_editor;
    TextReader m_text;
    NumberReader m_number;
};

} // namespace bilu
