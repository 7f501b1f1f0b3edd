// A document template: one kind of document, its view and frame, and the
// document strings that name it. The application creates one per kind and
// registers it with CWinApp::AddDocTemplate.
//
//   auto* pTemplate = new CMultiDocTemplate(3, docString,
//       CMultiDocTemplate::FactoryAs<CMyDoc, CDocument>(),
//       CMultiDocTemplate::FactoryAs<CMyView, CView>());
//   AfxGetApp()->AddDocTemplate(pTemplate);
//   CDocument* pDoc = pTemplate->OpenDocumentFile(QString()); // new, untitled
//
// The document string holds, separated by '\n': window title, document name
// (untitled documents are titled name + running number: "Image1"), the name
// in the File New chooser, the file dialog filter name, the extension
// (".bmp"), the file type id and the file type name.
#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <vector>

class CDocument;
class CMDIChildWnd;
class CView;

class CDocTemplate {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    using DocumentFactory = std::function<CDocument*()>;
    using ViewFactory = std::function<CView*()>;
    template <class T, class Base> static std::function<Base*()> FactoryAs()
    {
        return [] { return static_cast<Base*>(new T); };
    }

    // nIDResource is the template's number in the string table (3 image,
    // 4 graph); the application gives the frames their menus and icon.
    CDocTemplate(unsigned nIDResource, const QString& docString, DocumentFactory makeDocument,
                 ViewFactory makeView);
    virtual ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    QString GetDocString(DocStringIndex index) const;
    // The icon of the document's windows.
    void SetIcon(const QIcon& icon) { m_icon = icon; }
    // "IMAGE Files (*.bmp)"-style filter for file dialogs; empty without an extension.
    QString GetFilter() const;

    // How well a path fits: yesAlreadyOpen (*ppDoc set; any path to the file
    // of an open document, symbolic links resolved), yesAttemptNative
    // (its extension), or maybeAttemptForeign.
    enum Confidence { noAttempt, maybeAttemptForeign, yesAttemptNative, yesAlreadyOpen };
    Confidence MatchDocType(const QString& path, CDocument** ppDoc) const;

    // Empty path: a new untitled document (OnNewDocument). Otherwise the file
    // is opened (OnOpenDocument). Either way with one frame and view; null
    // when creation or the open failed (nothing is left behind).
    virtual CDocument* OpenDocumentFile(const QString& path, bool bMakeVisible = true);

    CDocument* CreateNewDocument();
    // A new frame with a new view on the document, added to the main window.
    CMDIChildWnd* CreateNewFrame(CDocument* pDoc);
    void InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDoc, bool bMakeVisible = true);
    // Shows a frame made without bMakeVisible, as InitialUpdateFrame would
    // have: sized to its view, active and with the focus.
    static void ShowFrame(CMDIChildWnd* pFrame);
    // "Image" + running number.
    void SetDefaultTitle(CDocument* pDoc);

    const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc);

private:
    QString m_strDocStrings;
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    std::vector<CDocument*> m_docs;
    unsigned m_nUntitledCount = 0;
    QIcon m_icon;
};

// Documents of this kind live in MDI child frames of the main window.
using CMultiDocTemplate = CDocTemplate;
