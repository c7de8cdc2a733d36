#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace bilu {

class ConversationEdit;

// The editing commands of a record editor's conversation text and their keys, which act
// while the text has the focus: undo and redo, find and replace (Ctrl+F, F3, Ctrl+R, F4),
// word selection (Shift+Alt+Right/Left), bookmarks (Ctrl+Shift+0..9 set, Ctrl+0..9 jump),
// the last change (Ctrl+Alt+G), a line (Ctrl+G), the colouring (Ctrl+T) and the text as a
// file: new (Ctrl+N), open (Ctrl+O), save (Ctrl+S) and print (Ctrl+P). The tool bar and
// its find menu show the same actions.
class ConversationCommands : public QObject
{
    Q_OBJECT

public:
    // toggleColours switches the colouring as its check box does.
    ConversationCommands(ConversationEdit *editor, std::function<void()> toggleColours, QObject *parent = nullptr);

    // The command of a caption ("查找(&F)...", "替换下一个", "书签3" ...); null when there is none.
    QAction *action(const QString &caption) const;

    void find();
    void findNext();
    void replace();
    void replaceNext();
    void goToLine();
    void newText();
    void openText();
    void saveText();
    void printText();

private:
    QAction *add(const QString &caption, const QKeySequence &keys, std::function<void()> run);
    // Replaces the whole text when it is empty or the officer agrees.
    bool replaceWholeText(const QString &text, const QString &question);

    ConversationEdit *m_editor;
    std::function<void()> m_toggleColours;
    QList<QAction *> m_actions;
    QString m_searched;    // the text find looks for
    QString m_replaced;    // the text replace looks for
    QString m_replacement; // and puts in its place
};

} // namespace bilu
