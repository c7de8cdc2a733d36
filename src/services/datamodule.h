#pragma once

#include <QObject>

namespace bilu {

// The shared data module: created once at start, it resets the session and reads the
// start-up keys of the program INI file ("DYXX", "Data" "flfg", "Login" "type").
class Tdm_share : public QObject
{
    Q_OBJECT
public:
    // Runs DataModuleCreate.
    explicit Tdm_share(QObject *parent = nullptr);

    void DataModuleCreate();
};

// The one instance, owned by the application; null before the start-up creates it.
extern Tdm_share *dm_share;

} // namespace bilu
