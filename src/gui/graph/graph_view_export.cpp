// File Export and the printed sheet's footer in a graph view.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <optional>
#include <string>

#include "core/platform/file.h"
#include "core/render/graph_page.h"
#include "core/render/measurement_table.h"
#include "core/render/page_frame.h"
#include "core/render/sheet_footer.h"
#include "gui/framework/file_prompt.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/wait_cursor.h"
#include "gui/framework/win_app.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_sheet.h"
#include "gui/graph/graph_view.h"
#include "gui/render/page_painter.h"

namespace {

enum class ExportKind { svg, png, pdf, csv };

struct ExportFormat {
    ExportKind kind;
    const char* suffix;
    const char* filter;
};

// This table drives both the filter list of the prompt and the lookup in KindOf. A new row also
// needs its own branch in ExportTo, whose last else makes a PDF of any kind not tested before it,
// and its suffix in the refusal text there.
const ExportFormat kExportFormats[] = {
    {ExportKind::svg, "svg", "SVG Drawing (*.svg)"},
    {ExportKind::png, "png", "PNG Picture (*.png)"},
    {ExportKind::pdf, "pdf", "PDF Document (*.pdf)"},
    {ExportKind::csv, "csv", "CSV Table (*.csv)"},
};

// The exported picture has twice the window's pixels, as the copied one.
constexpr int kPictureScale = 2;

// Only the part after the last dot counts, in any case: "run.2.PNG" gives png, while "run" has no
// suffix and gives nullopt. Suffixes in the table must therefore be lower case and without the
// dot.
std::optional<ExportKind> KindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const ExportFormat& f : kExportFormats)
        if (suffix == QLatin1String(f.suffix))
            return f.kind;
    return std::nullopt;
}

// The constant false lets ExportTo report a failure and leave in one statement.
bool Refuse(const QString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace

void CGraphView::OnFileExport()
{
    CGraphDoc* pDoc = GetDocument();
    if (!pDoc || !GraphHoldsMeasurement(pDoc->m_graphData))
        return;
    FilePromptRequest request;
    request.pParent = AfxGetMainWnd();
    request.bOpen = false;
    request.caption = QStringLiteral("Export");
    for (const ExportFormat& f : kExportFormats)
        request.filters << QString::fromLatin1(f.filter);
    // Beside the graph file when it has one, named after the document.
    const QString base = QFileInfo(pDoc->GetTitle()).completeBaseName();
    // completeBaseName drops the last suffix alone, so "a.b.c" is offered as "a.b.svg". A title
    // such as ".c" has an empty base and is kept whole.
    const QString name = (base.isEmpty() ? pDoc->GetTitle() : base) + QStringLiteral(".svg");
    request.initialName =
        pDoc->GetPathName().isEmpty() ? name : QFileInfo(pDoc->GetPathName()).absoluteDir().filePath(name);
    request.defaultSuffix = QStringLiteral("svg");
    const QString path = PromptForFileName(request);
    if (!path.isEmpty())
        ExportTo(path);
}

// The path's suffix picks the format, whatever filter was chosen in the prompt. Without a
// measurement the result is false with no message; the later failures go through Refuse.
bool CGraphView::ExportTo(const QString& path)
{
    CGraphDoc* pDoc = GetDocument();
    if (!pDoc || !GraphHoldsMeasurement(pDoc->m_graphData))
        return false;
    const std::optional<ExportKind> kind = KindOf(path);
    const QString file = QFileInfo(path).fileName();
    if (!kind)
        return Refuse(QStringLiteral("Cannot export %1: the name must end in .svg, .png, .pdf or .csv.").arg(file));
    QByteArray bytes;
    {
        CWaitCursor wait;
        // The file carries step indices, as a drawing of the page leaves them.
        pDoc->ResolvePendingLineEnds();
        // The table is made from the whole record, not from the page shown, so a CSV export never
        // meets the empty page refusal below.
        if (*kind == ExportKind::csv) {
            const CImageScale& scale = pDoc->GetImageScale();
            bytes = QByteArray::fromStdString(MeasurementTable(pDoc->m_graphData, TableFormat::csv, &scale));
        } else {
            // Unlike the sheet made for Copy, this one is given the footer text.
            const CGraphSheet sheet = GraphSheet(pDoc->m_graphData, m_nPage, size(), SheetFooter(*pDoc));
            // Tested before encoding, so that empty bytes further down can be put down to memory.
            if (sheet.prims.empty())
                return Refuse(QStringLiteral("Cannot export %1: the page shown has nothing drawn on it.").arg(file));
            if (*kind == ExportKind::svg)
                bytes = SheetSvg(sheet);
            else if (*kind == ExportKind::png)
                bytes = SheetPng(sheet, kPictureScale);
            else
                bytes = SheetPdf(sheet, pDoc->GetTitle());
            if (bytes.isEmpty())
                return Refuse(QStringLiteral("Cannot export %1: there is not enough memory for the picture.").arg(file));
        }
    }
    try {
        CWaitCursor wait;
        // The old file stays until the new one is complete.
        CAtomicFileWriter writer(QFile::encodeName(path).toStdString());
        writer.File().Write(bytes.constData(), size_t(bytes.size()));
        writer.Commit();
    } catch (const CFileException& e) {
        // Leaving the try block destroys its wait cursor before this message opens. Both texts go
        // into one arg call, so a "%2" within the file name is not taken for a place marker.
        return Refuse(QStringLiteral("Cannot export %1: %2.").arg(file, QString::fromLocal8Bit(e.what())));
    }
    return true;
}

// The base class prints first and the footer is painted after it.
void CGraphView::OnPrint(QPainter* pDC, CPrintInfo* pInfo)
{
    CView::OnPrint(pDC, pInfo);
    CGraphDoc* pDoc = GetDocument();
    if (!pDoc || !GraphHoldsMeasurement(pDoc->m_graphData))
        return;
    const PAGESOURCE source = PageSource(pDC);
    // The page's primitives are built here just to see whether there are any; a page with none
    // gets no footer.
    if (DrawGraphPage(pDoc->m_graphData, m_nPage, source).empty())
        return;
    CPrimitiveList footer;
    DrawSheetFooter(PageRect(source), SheetFooter(*pDoc).toStdString(), &footer);
    PaintPage(pDC, footer);
}
