#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bilu {

class GbkLineEdit;

// The search bar of the administration lists: a list filter, a part of a name, a row
// limit, the button 查询(&R) and the count of rows found. Each part is optional.
class AdminSearchBar : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QString categoryLabel; // the list filter's label; empty: no filter
        QString nameLabel;     // empty: no name field
        int nameMaxBytes = 0;
        QString limitLabel;    // "显示前：" ...; empty: no row limit and no count
        QString initialLimit;
        int emptyLimit = 30;   // what an emptied row limit becomes
        bool searchOnCategory = true; // a new choice of the list filter searches
    };
    AdminSearchBar(const Options &options, QWidget *parent);

    // The row limit; an empty box becomes the options' emptyLimit. Raises Error when the
    // text is not a whole number.
    int rowLimit();
    QString namePart() const;
    // "N条匹配记录", or " 0 条匹配记录" when nothing was found.
    void showCount(int rows);

    QComboBox *cmbZDLB1 = nullptr;
    GbkLineEdit *edtMC = nullptr;
    QLineEdit *edttk = nullptr;
    QPushButton *btnLogin = nullptr;
    QLabel *lblResult = nullptr;

private:
    int m_emptyLimit = 30;

signals:
    // 查询, Enter in a field, or a new choice of the list filter.
    void searchRequested();
};

} // namespace bilu
