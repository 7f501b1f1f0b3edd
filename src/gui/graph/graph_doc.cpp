#include "gui/graph/graph_doc.h"

#include <QFile>
#include <memory>
#include <new>
#include <string>

#include "gui/framework/command_ids.h"
#include "core/graph/graph_stream.h"
#include "core/platform/file.h"

namespace {
std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }
} // namespace

CGraphDoc::CGraphDoc()
    : m_pGraphData(new GRAPHDATA)
{
    GraphDataInit(m_pGraphData);
}

CGraphDoc::~CGraphDoc()
{
    GraphDataFree(m_pGraphData);
    delete m_pGraphData;
}

bool CGraphDoc::TakeGraphData(GRAPHDATA* pSource)
{
    GRAPHDATA& d = *m_pGraphData;
    d.bHybrid = pSource->bHybrid;
    d.bBoxCount = pSource->bBoxCount;
    d.bMass = pSource->bMass;
    d.nContourPts = pSource->nContourPts;
    d.nWidth = pSource->nWidth;
    d.nHeight = pSource->nHeight;
    d.fMinStep = pSource->fMinStep;
    d.fMaxStep = pSource->fMaxStep;
    d.nSteps = pSource->nSteps;
    d.nFeret = pSource->nFeret;
    d.lPerimeter = pSource->lPerimeter;
    d.lParticlePts = pSource->lParticlePts;
    d.pContour = std::move(pSource->pContour);
    d.pSteps = std::move(pSource->pSteps);
    d.pHybrid = std::move(pSource->pHybrid);
    d.pBoxes = std::move(pSource->pBoxes);
    d.pMass = std::move(pSource->pMass);
    // The arrays now belong to this record alone.
    GraphDataFree(pSource);
    SetModifiedFlag(true);
    return true;
}

bool CGraphDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

bool CGraphDoc::OnOpenDocument(const QString& path)
{
    std::unique_ptr<CDiskFile> file;
    try {
        file = std::make_unique<CDiskFile>(NativePath(path), CDiskFile::modeRead);
    } catch (const CFileException& e) {
        ReportSaveLoadException(path, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    DeleteContents();
    BeginWaitCursor();
    bool ok = false;
    try {
        std::string why;
        ok = GraphStreamRead(m_pGraphData, *file, &why);
        file.reset();
        if (!ok) {
            // A short or inconsistent stream is no graph file.
            EndWaitCursor();
            ReportSaveLoadException(path, nullptr, false, AFX_IDP_FAILED_TO_OPEN_DOC);
            return false;
        }
    } catch (const std::exception& e) {
        file.reset();
        EndWaitCursor();
        ReportSaveLoadException(path, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    EndWaitCursor();
    SetPathName(path, true);
    SetModifiedFlag(false);
    return true;
}

bool CGraphDoc::OnSaveDocument(const QString& path)
{
    std::unique_ptr<CAtomicFileWriter> writer;
    try {
        writer = std::make_unique<CAtomicFileWriter>(NativePath(path));
    } catch (const CFileException& e) {
        ReportSaveLoadException(path, &e, true, AFX_IDP_INVALID_FILENAME);
        return false;
    }
    BeginWaitCursor();
    try {
        GraphStreamWrite(*m_pGraphData, writer->File());
        writer->Commit();
    } catch (const std::exception& e) {
        writer.reset(); // removes the temporary; the old file stays
        EndWaitCursor();
        ReportSaveLoadException(path, &e, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    EndWaitCursor();
    SetModifiedFlag(false);
    return true;
}
