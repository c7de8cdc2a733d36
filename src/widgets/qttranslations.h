#pragma once

class QTranslator;

namespace bilu {

// Loads Qt's own Simplified Chinese texts (file dialogs, standard buttons, context menus
// of edits) from the system's Qt translations, so that no English shows in the program.
// Returns the installed translator, owned by the application; null when they are not
// installed (Debian package qt6-translations-l10n), and the English texts stay. Call once
// the application object exists.
QTranslator *InstallQtTranslations();

} // namespace bilu
