#pragma once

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

} // namespace bilu
