#pragma once

#include <QString>

namespace bilu {

// The machine's IPv4 address in dotted form for the login log: the first address of the
// first running interface that is not a loopback one (the host name resolves to
// 127.0.1.1 on Debian, so it is no guide). Empty text when there is none.
QString GetLocalIP();

} // namespace bilu
