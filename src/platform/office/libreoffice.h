#pragma once

#include <QByteArray>
#include <QString>

namespace bilu::office {

// Where LibreOffice is and where it keeps its private profile and converted templates.
struct LibreOfficeSettings
{
    QString program;      // soffice; empty: looked up on PATH
    QString workFolder;   // empty: a private folder of the user in the temporary folder
    int timeoutMs = 180000;
};

// The settings the program uses; set from the program's settings at start (tests point
// them elsewhere).
LibreOfficeSettings &libreOfficeSettings();

// LibreOffice headless as a converter between document formats. It runs as its own
// process group with a private profile in which macros are disabled, one conversion at a
// time per work folder, and is killed when it overruns the timeout. Every failure raises
// OfficeError; OfficeUnavailable when LibreOffice is not installed.
class LibreOffice
{
public:
    explicit LibreOffice(LibreOfficeSettings settings = libreOfficeSettings());

    // The program that would run; empty when none is installed.
    QString program() const;
    bool available() const { return !program().isEmpty(); }

    // The bytes of a document converted to another format. `suffix` is the source's
    // extension without the dot; `format` is LibreOffice's target, e.g. "doc:MS Word 97".
    QByteArray convert(const QByteArray &source, const QString &suffix, const QString &format);

    // A document file (a .doc) as .docx bytes. Each content is converted once: the result
    // is kept in the work folder under the SHA-256 of the file's bytes.
    QByteArray docxOf(const QString &path);
    // .docx bytes as Word 97 (.doc) bytes.
    QByteArray docOf(const QByteArray &docx);

    // The work folder, made private to the user when missing. Raises OfficeError when it
    // exists and is not a folder that only the user can enter.
    QString workFolder() const;

    // The private profile an editing LibreOffice runs with (macros disabled), apart from
    // the converters' so that a conversion never waits for an open document. Raises
    // OfficeError.
    QString editingProfile() const;

private:
    void prepareProfile(const QString &profile) const;

    LibreOfficeSettings m_settings;
};

} // namespace bilu::office
