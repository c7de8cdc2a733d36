#pragma once

#include <QString>

#include <functional>

namespace bilu {

// The untyped work of ProgramModule: `call` calls the entry point found at an address and
// returns its result when of the right version, else null. The result, or null with the
// reasons in error.
const void *OpenProgramModule(const char *fileName, const char *builtPath, const char *entry,
                              const std::function<const void *(void *)> &call, QString &error);

// A module of the program's own (a shared object built beside the program, such as
// bilu-media.so), opened on first use: beside the program as installed (and as
// build/src/app/bilu in the build tree), else where the build put it (tests and benches run
// from other folders). Its entry point hands back a struct whose `version` must match.
// Keep it in a function's static, so that it is opened once and safely across threads:
//
//   static const ProgramModule<FooModule> module("bilu-foo.so", BILU_FOO_MODULE_BUILT, FooModuleEntry, FooModuleVersion);
//   if (!module.get())
//       fail(module.error());
template <class Module>
class ProgramModule
{
public:
    ProgramModule(const char *fileName, const char *builtPath, const char *entry, int version)
        : m_module(static_cast<const Module *>(OpenProgramModule(
              fileName, builtPath, entry,
              [version](void *address) -> const void * {
                  const Module *found = reinterpret_cast<const Module *(*)()>(address)();
                  return found && found->version == version ? found : nullptr;
              },
              m_error)))
    {
    }

    // Null when the module cannot be used; error() says why.
    const Module *get() const { return m_module; }
    const QString &error() const { return m_error; }

private:
    QString m_error; // before m_module: the constructor fills it first
    const Module *m_module;
};

} // namespace bilu
