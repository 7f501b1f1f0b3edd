// The registered document templates and the File commands that work across
// them: New (a chooser when there are several kinds), Open (a file dialog
// with every template's filter), and save/close of all documents at exit.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "gui/framework/file_prompt.h"

class CDocTemplate;
class CDocument;
class QWidget;

class CDocManager {
public:
    CDocManager() = default;
    ~CDocManager(); // deletes the templates
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    void AddDocTemplate(CDocTemplate* pTemplate); // takes ownership
    std::vector<CDocument*> GetDocuments() const;

    // File New: with one template creates its document; with several asks
    // which kind in the "New" chooser. Null when cancelled or failed.
    CDocument* OnFileNew(QWidget* pParent);
    // File Open: a file dialog with every filter; opens each file chosen,
    // in order. The last document opened, or null.
    CDocument* OnFileOpen(QWidget* pParent);
    // Opens a path with the template whose extension matches (the first
    // template otherwise); activates it when already open.
    CDocument* OpenDocumentFile(const QString& path);

    // "Open" / "Save As" file prompt (file_prompt.h); empty when cancelled.
    // For saving, the template's filter comes first and its extension is
    // added to a name without one.
    QString DoPromptFileName(QWidget* pParent, const QString& initialName, bool bOpen,
                             CDocTemplate* pTemplate);
    // The same request, as DoPromptFileName makes it.
    FilePromptRequest MakePromptRequest(QWidget* pParent, const QString& initialName, bool bOpen,
                                        CDocTemplate* pTemplate) const;

    // Asks to save every modified document; false when the user cancelled
    // or a save failed.
    bool SaveAllModified();
    // Closes every document without asking.
    void CloseAllDocuments();

    // Filters the Open prompt offers after the templates' own and before
    // "All Files (*)".
    void SetOpenFilters(const QStringList& filters) { m_openFilters = filters; }

private:
    std::vector<CDocTemplate*> m_templates;
    QStringList m_openFilters;
};
