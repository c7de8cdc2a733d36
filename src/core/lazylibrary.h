#pragma once

#include "core/librarytext.h"

#include <QString>

namespace bilu {

// A shared library opened when a feature first needs it rather than at start, so that
// the library, and every library it loads in turn, costs nothing until then. It stays
// open for the rest of the process.
//
//   LazyLibrary lib("libfoo.so.1");
//   if (!lib.open() || !lib.bind(api.frob, "foo_frob"))
//       fail(lib.error());
class LazyLibrary
{
public:
    explicit LazyLibrary(const char *soname) : m_soname(soname) {}

    // False, with the reason in error(), when the library cannot be loaded.
    bool open();
    // Sets the function pointer to the library's function of that name (looked up in the
    // library and the libraries it loaded); false, with the reason in error(), when missing.
    template <class F>
    bool bind(F &function, const char *name)
    {
        function = reinterpret_cast<F>(symbol(name));
        return function != nullptr;
    }
    const QString &error() const { return m_error; }

private:
    void *symbol(const char *name);

    const char *m_soname;
    void *m_handle = nullptr;
    QString m_error;
};

// A table of a library's functions (a struct of pointers), bound by `bind` when the object
// is made; keep it in a function's static so that happens once, on first use, and safely
// across threads:
//
//   const Foo &foo()
//   {
//       static const LazyApi<Foo> api("libfoo.so.1", [](LazyLibrary &lib, Foo &f) {
//           return lib.bind(f.frob, "foo_frob") && lib.bind(f.free, "foo_free");
//       });
//       return api.get([] { return Error(QStringLiteral("…")); });
//   }
template <class Api>
class LazyApi
{
public:
    template <class Bind>
    LazyApi(const char *soname, Bind bind)
    {
        LazyLibrary lib(soname);
        m_usable = lib.open() && bind(lib, m_api);
        if (!m_usable)
            m_error = lib.error().isEmpty() ? QStringLiteral("%1 cannot be used").arg(QString::fromLatin1(soname)) : lib.error();
    }

    // The table; when the library or one of its functions is missing, raises the error
    // that `unavailable` makes (saying in Chinese what cannot be done), the reason logged.
    template <class Unavailable>
    const Api &get(Unavailable unavailable) const
    {
        if (!m_usable)
            throw WithLibraryText(unavailable(), m_error);
        return m_api;
    }

private:
    Api m_api{};
    bool m_usable = false;
    QString m_error;
};

} // namespace bilu
