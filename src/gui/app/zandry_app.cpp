#include "gui/app/zandry_app.h"

#include <QAction>
#include <QIcon>
#include <QImageReader>
#include <QWhatsThis>

#include "gui/app/about_box.h"
#include "gui/app/app_strings.h"
#include "gui/app/command_line.h"
#include "gui/app/help_window.h"
#include "gui/app/main_frame.h"
#include "gui/app/resource.h"
#include "gui/framework/command_ids.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_view.h"

#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "gui/results/results_doc.h"
#include "gui/results/results_resource.h"
#include "gui/results/results_view.h"

CMultiDocTemplate* g_pGraphTemplate = nullptr;
CMultiDocTemplate* g_pImageTemplate = nullptr;

// The icons and help pages live in a static library, whose resources the
// linker keeps only when something names them.
static void InitAppResources()
{
    Q_INIT_RESOURCE(zandry);
}

CZandryApp::CZandryApp()
    : CWinApp(LoadAppString(AFX_IDS_APP_TITLE))
{
    InitAppResources();
}

CZandryApp::~CZandryApp()
{
    delete m_pHelpWindow;
    // The templates go with the application; nobody may reach them after.
    g_pGraphTemplate = nullptr;
    g_pImageTemplate = nullptr;
    g_pResultsTemplate = nullptr;
}

namespace {

// Every format Qt reads: indexed bitmaps open as they are, any other image
// through the threshold.
QString AllImagesFilter()
{
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    return QStringLiteral("All images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

CMainFrame* CZandryApp::GetMainFrame() const
{
    return static_cast<CMainFrame*>(m_pMainWnd);
}

bool CZandryApp::InitInstance(const QStringList& args)
{
    LoadStdProfileSettings(4);

    // Every image view opens its analyses' graph documents from the graph
    // template, made below, before any view is.
    auto makeImageView = [] {
        auto* pView = new CZandryView;
        pView->SetGraphTemplate(g_pGraphTemplate);
        return static_cast<CView*>(pView);
    };
    g_pImageTemplate = new CMultiDocTemplate(IDR_IMAGETYPE, LoadAppString(IDR_IMAGETYPE),
                                             CMultiDocTemplate::FactoryAs<CZandryDoc, CDocument>(), makeImageView);
    g_pImageTemplate->SetIcon(QIcon(QStringLiteral(":/icons/image_doc.png")));
    AddDocTemplate(g_pImageTemplate);
    g_pGraphTemplate = new CMultiDocTemplate(IDR_GRAPHTYPE, LoadAppString(IDR_GRAPHTYPE),
                                             CMultiDocTemplate::FactoryAs<CGraphDoc, CDocument>(),
                                             CMultiDocTemplate::FactoryAs<CGraphView, CView>());
    g_pGraphTemplate->SetIcon(QIcon(QStringLiteral(":/icons/graph_doc.png")));
    AddDocTemplate(g_pGraphTemplate);
    // The tables of all particles: saved as CSV, never made empty by File New.
    g_pResultsTemplate = new CMultiDocTemplate(IDR_RESULTSTYPE, QString::fromLatin1(ResultsDocString()),
                                               CMultiDocTemplate::FactoryAs<CResultsDoc, CDocument>(),
                                               CMultiDocTemplate::FactoryAs<CResultsView, CView>());
    g_pResultsTemplate->SetIcon(QIcon(QStringLiteral(":/icons/graph_doc.png")));
    AddDocTemplate(g_pResultsTemplate);
    GetDocManager().SetOpenFilters({AllImagesFilter()});

    auto* pFrame = new CMainFrame;
    m_pMainWnd = pFrame;
    if (!pFrame->OnCreate()) {
        m_pMainWnd = nullptr;
        delete pFrame;
        return false;
    }
    auto on = [pFrame](unsigned nID, auto handler) {
        QObject::connect(pFrame->GetAction(nID), &QAction::triggered, pFrame, handler);
    };
    on(ID_APP_ABOUT, [this] { OnShowAbout(); });
    on(ID_HELP_INDEX, [this] { OnHelpIndex(); });
    on(ID_HELP_USING, [this] { OnHelpUsing(); });
    on(ID_HELP, [this] { OnHelpIndex(); });
    on(ID_CONTEXT_HELP, [this] { OnContextHelp(); });

    pFrame->show();

    const CCommandLineInfo cmd = ParseCommandLine(args);
    if (cmd.m_nAction == CCommandLineInfo::Run && !cmd.m_bEmbedding)
        for (const QString& path : cmd.m_paths)
            OpenDocumentFile(path); // a failure is reported by the document
    return true;
}

void CZandryApp::OnShowAbout()
{
    CAboutBox about(m_pMainWnd);
    about.exec();
}

void CZandryApp::OnHelpIndex()
{
    if (!m_pHelpWindow)
        m_pHelpWindow = new CHelpWindow(m_pMainWnd);
    m_pHelpWindow->ShowTopic(QString());
}

void CZandryApp::OnHelpUsing()
{
    if (!m_pHelpWindow)
        m_pHelpWindow = new CHelpWindow(m_pMainWnd);
    m_pHelpWindow->ShowTopic(QStringLiteral("using-help"));
}

void CZandryApp::OnContextHelp()
{
    QWhatsThis::enterWhatsThisMode();
}
