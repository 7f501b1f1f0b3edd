/*
 * Sets up a small application around the image template and opens, pastes and counts image
 * documents in it. The constructor redirects the settings, creates the application and main
 * window, registers the template and last installs the message box handler. Documents then come
 * from a file through the application, or empty from the template, which Pasted fills by way of
 * the clipboard.
 */
#include "support/image_app.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QSettings>

#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"

CImageApp::CImageApp()
{
    // Must come before the application reads its profile: setPath has no effect on QSettings
    // objects that already exist.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
    app = std::make_unique<CWinApp>(QStringLiteral("ZANDRY Windows Application"));
    app->LoadStdProfileSettings(4);
    app->m_pMainWnd = new CMDIFrameWnd;
    app->m_pMainWnd->resize(800, 600);
    app->m_pMainWnd->show();
    pTemplate = new CMultiDocTemplate(
        3, QStringLiteral("\nImage\nIMAGE Document\nIMAGE Files (*.bmp)\n.bmp\nImageFileType\nIMAGE File Type"),
        CDocTemplate::FactoryAs<CZandryDoc, CDocument>(), CDocTemplate::FactoryAs<CZandryView, CView>());
    app->AddDocTemplate(pTemplate);
    SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        messages << request.text;
        return IDOK;
    });
}

CImageApp::~CImageApp()
{
    // The installed handler holds this and appends to messages, so it is removed before the
    // members are destroyed.
    SetMessageBoxHandler({});
}

QString CImageApp::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A short write counts as a failure too, so a truncated file is never handed to a test.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

CZandryDoc* CImageApp::Open(const QString& path)
{
    return static_cast<CZandryDoc*>(app->OpenDocumentFile(path));
}

CZandryDoc* CImageApp::Open(const QString& name, const QByteArray& bytes)
{
    const QString path = Write(name, bytes);
    return path.isEmpty() ? nullptr : Open(path);
}

CZandryDoc* CImageApp::Pasted(const QByteArray& bmpFile)
{
    CZandryDoc* pDoc = New();
    auto* pData = new QMimeData;
    pData->setData(QStringLiteral("image/bmp"), bmpFile);
    // The clipboard takes ownership of pData, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(pData);
    ViewOf(pDoc)->OnEditPaste();
    // Clears any change mark left by the paste, so the document starts out unmodified like an
    // opened one.
    pDoc->SetModifiedFlag(false);
    return pDoc;
}

CZandryDoc* CImageApp::New()
{
    return static_cast<CZandryDoc*>(pTemplate->OpenDocumentFile(QString()));
}

CZandryView* CImageApp::ViewOf(CZandryDoc* pDoc, size_t n)
{
    return static_cast<CZandryView*>(pDoc->GetViews().at(n));
}

CZandryView* CImageApp::NewWindow(CZandryDoc* pDoc)
{
    CMDIChildWnd* pFrame = pTemplate->CreateNewFrame(pDoc);
    pTemplate->InitialUpdateFrame(pFrame, pDoc);
    return static_cast<CZandryView*>(pFrame->GetActiveView());
}

int CImageApp::OpenWindows() const
{
    return int(app->m_pMainWnd->GetMdiArea()->subWindowList().size());
}

QStringList CImageApp::Files() const
{
    // The profile lies in the config subdirectory, which the Files filter leaves out; Hidden adds
    // names that begin with a dot.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
