/*
 * Keeps one EditorShared per record kind key and edition for the whole process, in a
 * function-local static map whose entries are made on first access. Editor windows and content
 * viewers are made lazily and held in QPointers, so one that has been deleted reads as null and is
 * made again on the next open. Each edition also has one answer-popup slot and one target slot.
 * reset clears the map and empties both slot pairs.
 */
#include "records/editors/editorregistry.h"

#include "records/editors/answerpopup.h"
#include "records/editors/contentviewer.h"
#include "records/editors/conversationedit.h"
#include "records/editors/kinddescription.h"
#include "records/editors/recordeditorwindow.h"

#include "services/edition.h"
#include "widgets/screenregistry.h"

#include <map>

namespace bilu {

namespace {

struct Registry
{
    // Node-based: the values keep their addresses (editors point at LastLinePrefix).
    std::map<std::pair<QString, EditionKind>, EditorShared> shared;
    // Indexed by slot(edition).
    QPointer<AnswerPopup> popups[2];
    QPointer<ConversationEdit> targets[2];
};

Registry &registry()
{
    // Made on first use and kept until the process ends.
    static Registry r;
    return r;
}

int slot(EditionKind edition)
{
    // Network uses slot 0 and every other edition uses slot 1.
    return edition == EditionKind::Network ? 0 : 1;
}

} // namespace

EditorShared &EditorRegistry::shared(const KindDescription &kind, EditionKind edition)
{
    // operator[] inserts a default set the first time a kind and edition are asked for. The
    // returned reference stays valid until reset clears the map.
    return registry().shared[{kind.key, edition}];
}

void EditorRegistry::select(const KindDescription &kind, EditionKind edition, const QString &id, const QString &mode)
{
    EditorShared &values = shared(kind, edition);
    values.SelectedId = id;
    values.OpenMode = mode;
}

RecordEditorWindow *EditorRegistry::instance(const KindDescription &kind, EditionKind edition)
{
    EditorShared &values = shared(kind, edition);
    // Null both before the first open and after the window has been deleted.
    if (!values.window) {
        values.window = new RecordEditorWindow(kind, edition);
    }
    return values.window;
}

RecordEditorWindow *EditorRegistry::open(const KindDescription &kind, EditionKind edition)
{
    EditorShared &values = shared(kind, edition);
    BringWindowForward(instance(kind, edition));
    return values.window;
}

RecordEditorWindow *EditorRegistry::open(const KindDescription &kind, EditionKind edition, const QString &id,
                                         const QString &mode)
{
    // The selection is stored even when an editor is already open.
    select(kind, edition, id, mode);
    return open(kind, edition);
}

RecordEditorWindow *EditorRegistry::window(const KindDescription &kind, EditionKind edition)
{
    return shared(kind, edition).window;
}

RecordContentView *EditorRegistry::openViewer(const KindDescription &kind, EditionKind edition, const QString &id)
{
    EditorShared &values = shared(kind, edition);
    values.SelectedId = id;
    // Only the selection changes for an open viewer; a new one is made only when none exists.
    if (!values.viewer)
        values.viewer = new RecordContentView(kind, edition);
    BringWindowForward(values.viewer);
    return values.viewer;
}

bool EditorRegistry::isShowing(const KindDescription &kind, EditionKind edition)
{
    const RecordEditorWindow *w = window(kind, edition);
    return w && w->isVisible();
}

std::optional<RecordSnapshot> EditorRegistry::snapshot(const KindDescription &kind, EditionKind edition)
{
    // Read each time through the live window; nothing is cached here.
    if (const RecordEditorWindow *w = window(kind, edition))
        return w->snapshot();
    return std::nullopt;
}

QPointer<AnswerPopup> &EditorRegistry::answerPopup(EditionKind edition)
{
    return registry().popups[slot(edition)];
}

QPointer<ConversationEdit> &EditorRegistry::answerTarget(EditionKind edition)
{
    return registry().targets[slot(edition)];
}

void EditorRegistry::closeAnswerPopup(EditionKind edition)
{
    CloseAnswerPopup(answerPopup(edition));
}

void EditorRegistry::reset()
{
    // Destroys every value set, so no address taken from one, such as an editor's turn state, may
    // be used afterwards.
    registry().shared.clear();
    for (int i = 0; i < 2; ++i) {
        // Each popup goes to CloseAnswerPopup and each target is set to null.
        CloseAnswerPopup(registry().popups[i]);
        registry().targets[i] = nullptr;
    }
}

} // namespace bilu
