/*
 * Opens a shared library with dlopen on demand and looks up its functions with dlsym, keeping the
 * text of each failure in m_error.
 */
#include "core/lazylibrary.h"

#include <dlfcn.h>

namespace bilu {

bool LazyLibrary::open()
{
    // Later calls reuse the handle.
    if (!m_handle)
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_error = QStringLiteral("%1 cannot be loaded: %2").arg(QString::fromLatin1(m_soname), QString::fromLocal8Bit(dlerror()));
    return m_handle != nullptr;
}

void *LazyLibrary::symbol(const char *name)
{
    void *address = m_handle ? dlsym(m_handle, name) : nullptr;
    if (!address)
        m_error = QStringLiteral("%1 has no function %2").arg(QString::fromLatin1(m_soname), QString::fromLatin1(name));
    return address;
}

} // namespace bilu
