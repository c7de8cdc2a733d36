#pragma once

#include "platform/db/paging.h"

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bilu {

class RecordTableModel;

// The footer of every paged list: the page shown, the page and row counts, the page-size
// box and the buttons 首页, 上一页, 下一页 and 尾页, with room for the list's own buttons at
// the right end. It keeps the list's Paging and runs the list's search through it:
//
//   PagingBar *bar = new PagingBar(this);            // page size "10", emptied: "12"
//   bar->addButton(btnExport);
//   connect(bar, &PagingBar::searchRequested, this, &MyList::search);
//
//   void MyList::search() {                          // also the list's 查询
//       const PagedQuery query = ...;                // the list's table, columns, condition
//       try {
//           bar->search(db, dialect, query, &m_model);
//       } catch (const DbError &e) { ShowMsg(26, e.message()); close(); }
//         catch (const Error &e) { ... the page size's conversion error ... }
//   }
//
// A button moves the page and asks for a search; so does every change of the page-size
// box, which takes digits only (typed, pasted or from an input method) and starts again
// on page 1. The page never becomes 0, and an emptied box, or 0, takes the empty size.
class PagingBar : public QWidget
{
    Q_OBJECT

public:
    // The order of the footer's words: the lists' "第 1 页 共 2 页 共 12 条", or the pickers'
    // "共 12 条 共 2 页 第 1 页".
    enum class Order { PageFirst, CountFirst };

    // emptyPageSize: what an emptied box (or 0) becomes.
    explicit PagingBar(QWidget *parent = nullptr, int emptyPageSize = 12, Order order = Order::PageFirst);

    Paging &paging() { return m_paging; }
    const Paging &paging() const { return m_paging; }

    // Adds one of the list's buttons after the page buttons.
    void addButton(QAbstractButton *button);

    // The search of a list: takes the page size from the box, counts the query's matches,
    // shows the counts and loads the current page into the model. When the page has rows
    // the page buttons follow it; a page without rows (nothing matches, or a kept page
    // beyond the last) leaves them as they were. Raises Error for a page size beyond the
    // integer range before any statement runs, and DbError when a statement fails.
    void search(const QSqlDatabase &db, const Dialect &dialect, const PagedQuery &query, RecordTableModel *model);

    QLabel *lblcurpage = nullptr;
    QLabel *lblpages = nullptr;
    QLabel *lblcnt = nullptr;
    QLineEdit *edttk = nullptr;
    QPushButton *FlatButton1 = nullptr; // 首页
    QPushButton *FlatButton2 = nullptr; // 上一页
    QPushButton *FlatButton3 = nullptr; // 下一页
    QPushButton *FlatButton4 = nullptr; // 尾页

signals:
    // The page or the page size changed: the list searches again.
    void searchRequested();

private:
    int takePageSize();
    void showCounts();
    void move(void (Paging::*step)());

    Paging m_paging;
    const int m_emptyPageSize;
    QHBoxLayout *m_layout = nullptr;
};

} // namespace bilu
