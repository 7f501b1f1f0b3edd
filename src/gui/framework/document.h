// A document: the data behind one or more views, with its path, title and
// modified flag. Derive, override the open/save hooks, and let the framework
// (CDocTemplate, CDocManager) create, open, save and close it.
//
//   class CMyDoc : public CDocument {
//       bool OnOpenDocument(const QString& path) override; // read; report with
//       bool OnSaveDocument(const QString& path) override; // ReportSaveLoadException
//   };
//
// Every redraw goes through UpdateAllViews so that all views repaint. A
// document deletes itself when its last view closes (OnCloseDocument).
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <vector>

class CDocTemplate;
class CFile;
class CView;
class QObject;

class CDocument {
public:
    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // The full path the document was read from or saved to; empty when untitled.
    const QString& GetPathName() const { return m_strPathName; }
    // Takes the path and the title from its file name; with bAddToMRU the
    // path goes into the application's recent-file list.
    virtual void SetPathName(const QString& pathName, bool bAddToMRU = true);
    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);

    bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool bModified = true);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Views, in the order they were added.
    const std::vector<CView*>& GetViews() const { return m_views; }
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Calls OnUpdate on every view except pSender.
    void UpdateAllViews(CView* pSender, long lHint = 0, QObject* pHint = nullptr);

    // Hooks of the framework's operations; each returns true on success.
    virtual bool OnNewDocument();                      // DeleteContents, not modified
    virtual bool OnOpenDocument(const QString& path);  // base: DeleteContents, not modified
    virtual bool OnSaveDocument(const QString& path);  // base: not modified
    virtual void DeleteContents() {}
    // Closes every frame of the document and deletes it.
    virtual void OnCloseDocument();

    // Asks "Save changes to <title>?" when modified: Yes saves (false if the
    // save fails), No discards, Cancel returns false.
    virtual bool SaveModified();
    // Save: to the path, or through Save As when untitled.
    bool DoFileSave();
    // Saves to pathName, asking for a name first when it is empty (Save As).
    // With bReplace the document takes the new path and title.
    bool DoSave(const QString& pathName, bool bReplace = true);

    // Shows the problem in a message box: the file error's own text when the
    // exception says what went wrong, else the prompt nIDPDefault (one of
    // the AFX_IDP_ numbers in command_ids.h).
    virtual void ReportSaveLoadException(const QString& pathName, const std::exception* e,
                                         bool bSaving, unsigned nIDPDefault);

    // Fault injection for tests: every later open and save reads or writes
    // its file through one that fails after `bytes` bytes, as a failing disk
    // would; a negative count lifts it.
    static void SetFileFailAfter(long bytes);

    // Deleted with its last view (the framework's documents are); tests
    // that make documents by hand may turn it off.
    bool m_bAutoDelete = true;
    // Set by an OnOpenDocument that made a new document from the file rather
    // than opening it: it keeps a default title and no path.
    bool m_bOpenedUntitled = false;
    // Set by an OnOpenDocument that read a file of a kind it does not save
    // (a PNG read as an image): the file names and titles the document, but
    // Save asks for a new name in the document's own kind, never writing it.
    bool m_bPathIsSource = false;

protected:
    // What became of a document file's read or write.
    enum class FileOutcome {
        done,    // read (path and title taken, not modified) or written (not modified)
        failed,  // the file could not be opened, read or written; already reported
        refused, // the callback returned false; the caller says why
    };
    // The skeleton of OnOpenDocument: opens the path ("Failed to open
    // document." when it cannot), DeleteContents, then `read` under the wait
    // cursor. A file error or failed allocation in `read` is reported the
    // same way.
    // A pipe, a socket or a device is refused at once with a message (its
    // open could wait for ever for a writer, and its bytes come only once).
    FileOutcome ReadDocumentFile(const QString& path, const std::function<bool(CFile&)>& read);
    // True for a regular file or a path that names nothing (whose open then
    // fails as usual); otherwise says so in a message box.
    static bool CheckRegularFile(const QString& path);
    // The skeleton of OnSaveDocument: `write` goes to a temporary file beside
    // the target, renamed over it only when `write` returned true and every
    // byte is on disk, so a failed or refused save leaves the old file as it
    // was and the document modified. "Invalid filename." when the temporary
    // cannot be created, "Failed to save document." when a write fails.
    FileOutcome WriteDocumentFile(const QString& path, const std::function<bool(CFile&)>& write);

private:
    friend class CDocTemplate;
    void UpdateFrameCounts();

    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    bool m_bClosing = false;
};
