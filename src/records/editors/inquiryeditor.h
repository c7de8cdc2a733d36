#pragma once

#include "records/editors/recordeditorwindow.h"

namespace bilu {

// The inquiry record editor of the network edition.
class TfrmBLXX : public RecordEditorWindow
{
    Q_OBJECT

public:
    explicit TfrmBLXX(QWidget *parent = nullptr);
};

// The inquiry record editor of the standalone edition.
class TfrmBLXX_bd : public RecordEditorWindow
{
    Q_OBJECT

public:
    explicit TfrmBLXX_bd(QWidget *parent = nullptr);
};

} // namespace bilu
