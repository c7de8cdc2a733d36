#pragma once

#include "parties/registertable.h"

namespace bilu {

// The person register RYXX: numbered RYBH, one person per ID number.
RegisterTable::Description PersonTable();
// The enterprise register QYXX: numbered QYBH ("QY" before the network series), one
// enterprise per credit code (an empty code counts as one).
RegisterTable::Description EnterpriseTable();

// The logged-in user, as the registers check and number his rows.
RegisterUser CurrentRegisterUser();

} // namespace bilu
