#include "gui/results/results_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <algorithm>
#include <array>
#include <map>

#include "gui/analysis/particle_graph.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/status_text.h"
#include "gui/framework/win_app.h"
#include "gui/framework/wait_cursor.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "gui/results/add_image_dlg.h"
#include "gui/results/all_particles_run.h"
#include "gui/results/results_delegate.h"
#include "gui/results/particle_outline.h"
#include "gui/results/results_doc.h"
#include "gui/results/results_grid.h"
#include "gui/results/results_model.h"
#include "gui/results/results_print.h"
#include "gui/results/results_resource.h"
#include "gui/results/results_sort.h"

namespace {

// The table's own keys: Copy goes to the view's, as Edit Copy does.
class CResultsTable : public QTableView {
public:
    CResultsTable(CResultsView* pView) : QTableView(pView), m_pView(pView)
    {
        // The grid is drawn here (see PaintTableGrid); the table keeps the
        // cells' places for it.
        setGridStyle(Qt::NoPen);
        // Until its rows come the scroll bar is there: rows that need one
        // then change nothing but the cells (see LayOutNow).
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    // Headers, scroll ranges and scroll bars laid out now rather than by
    // the posted layout after the next paint: rows that come in all at once
    // are then painted once, in their final place.
    void LayOutNow()
    {
        doItemsLayout();
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(horizontalScrollBarPolicy());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QTableView::paintEvent(event);
        if (!showGrid())
            return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QColor color =
            QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        QPainter painter(viewport());
        PaintTableGrid(*this, painter, event->region(), color);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            m_pView->OnEditCopy();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        m_pView->GetDocumentMenu()->exec(event->globalPos());
        event->accept();
    }

private:
    CResultsView* m_pView;
};

// A text's width as the sum of its characters' advances, each measured
// once: the table's fields are numbers and paths, and laying out every text
// of a sample of rows costs more than the rows' painting.
class CAdvanceWidths {
public:
    explicit CAdvanceWidths(const QFont& font) : m_metrics(font) { m_advances.fill(-1); }

    int Width(const QString& text)
    {
        int width = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= m_advances.size())
                return m_metrics.horizontalAdvance(text);
            if (m_advances[u] < 0)
                m_advances[u] = m_metrics.horizontalAdvance(c);
            width += m_advances[u];
        }
        return width;
    }

private:
    QFontMetrics m_metrics;
    std::array<int, 128> m_advances;
};

// The size the style gives a header section showing `text` (for the rows:
// the number with the most digits, a font's digits being alike in width),
// in bold as the header measures its sections: a highlighted one is drawn
// so.
QSize HeaderSize(QHeaderView* pHeader, Qt::Orientation orientation, const QString& text)
{
    QStyleOptionHeader opt;
    opt.initFrom(pHeader);
    opt.orientation = orientation;
    opt.text = text;
    if (pHeader->isSortIndicatorShown())
        opt.sortIndicator = QStyleOptionHeader::SortDown;
    opt.textAlignment = pHeader->defaultAlignment();
    QFont bold = pHeader->font();
    bold.setBold(true);
    opt.fontMetrics = QFontMetrics(bold);
    opt.section = 0;
    opt.position = QStyleOptionHeader::Middle;
    return pHeader->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), pHeader);
}

} // namespace

CResultsView::CResultsView()
    : m_pTable(new CResultsTable(this))
    , m_pSort(new CResultsSort(this))
    , m_pMenu(new QMenu(QStringLiteral("&Results"), this))
{
    m_pTable->setObjectName(QStringLiteral("ResultsTable"));
    m_pTable->setItemDelegate(new CResultsDelegate(m_pTable));
    m_pTable->setSortingEnabled(true);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setWordWrap(false);
    // Rows of one height, so that thousands of rows scroll at once.
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 6);
    m_pTable->horizontalHeader()->setSortIndicatorShown(true);
    m_pTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(m_pTable, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            OpenRowGraph(m_pSort->mapToSource(index).row());
    });
    setFocusProxy(m_pTable);

    QAction* pAdd = m_pMenu->addAction(QStringLiteral("Add &Image..."));
    pAdd->setData(ID_RESULTS_ADD_IMAGE);
    pAdd->setStatusTip(QStringLiteral("Measure every particle of another image into this table"));
    connect(pAdd, &QAction::triggered, this, [this] { OnAddImage(); });
    QAction* pCopy = m_pMenu->addAction(QStringLiteral("&Copy Rows"));
    pCopy->setStatusTip(QStringLiteral("Copy the selected rows with the header, tab-separated"));
    connect(pCopy, &QAction::triggered, this, [this] { OnEditCopy(); });
    QAction* pAll = m_pMenu->addAction(QStringLiteral("Select &All Rows"));
    pAll->setData(ID_RESULTS_SELECT_ALL);
    connect(pAll, &QAction::triggered, m_pTable, &QTableView::selectAll);
}

CResultsView::~CResultsView()
{
    ClearOutlines();
}

CResultsDoc* CResultsView::GetDocument() const
{
    return static_cast<CResultsDoc*>(CView::GetDocument());
}

void CResultsView::OnDraw(QPainter*) {}

void CResultsView::OnInitialUpdate()
{
    if (CResultsDoc* pDoc = GetDocument()) {
        m_pSort->setSourceModel(&pDoc->Model());
        m_pTable->setModel(m_pSort);
        connect(m_pTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            UpdateOutlines();
            // Copy follows the selection.
            if (CMDIFrameWnd* pMain = AfxGetMainWnd())
                pMain->PostUpdateCommandUI();
        });
    }
    CView::OnInitialUpdate();
}

void CResultsView::OnUpdate(CView* pSender, long lHint, QObject* pHint)
{
    // A table still without its header has nothing to fit yet.
    if (GetDocument() && GetDocument()->Model().columnCount() > 0) {
        FitColumns();
        static_cast<CResultsTable*>(m_pTable)->LayOutNow();
    }
    CView::OnUpdate(pSender, lHint, pHint);
}

void CResultsView::FitColumns()
{
    // As wide as the header and the first rows' texts: measured straight
    // from the texts, as the style's size hints of thousands of cells take
    // longer than the batch itself.
    CResultsDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    const CResultsModel& model = pDoc->Model();
    CAdvanceWidths header(m_pTable->horizontalHeader()->font());
    // The table hears nothing of the widths: it would repaint the resized
    // columns once more after the first paint; it is laid out anew next.
    const QSignalBlocker quiet(m_pTable->horizontalHeader());
    CAdvanceWidths cells(m_pTable->font());
    const size_t sample = std::min<size_t>(model.Rows().size(), 64);
    QList<QSize> headerSizes;
    for (int c = 0; c < model.columnCount(); ++c) {
        // Room for the sort arrow beside the header's text.
        const int headerWidth = header.Width(model.headerData(c, Qt::Horizontal).toString()) + 24;
        int width = headerWidth;
        for (size_t r = 0; r < sample; ++r)
            width = std::max(width, cells.Width(model.Fields(int(r)).value(c)) + 12);
        m_pTable->setColumnWidth(c, std::min(width, 400));
        headerSizes.push_back(QSize(headerWidth, 0));
    }
    // The headers' sizes as the style gives them, told to the headers: they
    // would measure every column's and a hundred or more rows' texts again
    // at each layout.
    const QString first = model.headerData(0, Qt::Horizontal).toString();
    const int headerHeight = HeaderSize(m_pTable->horizontalHeader(), Qt::Horizontal, first).height();
    for (QSize& size : headerSizes)
        size.setHeight(headerHeight);
    m_pSort->SetColumnHeaderSizes(std::move(headerSizes));
    const QString widest = QString::number(std::max<size_t>(model.Rows().size(), 1));
    m_pSort->SetRowHeaderSize(HeaderSize(m_pTable->verticalHeader(), Qt::Vertical, widest));
}

bool CResultsView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CResultsView::OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo)
{
    m_pPrint = std::make_unique<CResultsPrintLayout>(*m_pSort, pInfo->m_rectDraw, GetDeviceCaps(pDC, LOGPIXELSY));
    pInfo->SetMaxPage(m_pPrint->Pages());
}

void CResultsView::OnPrint(QPainter* pDC, CPrintInfo* pInfo)
{
    if (m_pPrint)
        m_pPrint->PrintPage(pDC, *m_pSort, pInfo->m_nCurPage);
}

void CResultsView::OnEndPrinting(QPainter*, CPrintInfo*)
{
    m_pPrint.reset();
}

void CResultsView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_pTable->setGeometry(rect());
}

std::vector<int> CResultsView::SelectedRows() const
{
    std::vector<int> rows;
    if (!m_pTable->selectionModel())
        return rows;
    QModelIndexList shown = m_pTable->selectionModel()->selectedRows();
    std::sort(shown.begin(), shown.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : shown)
        rows.push_back(m_pSort->mapToSource(index).row());
    return rows;
}

bool CResultsView::CanCopy() const
{
    return !SelectedRows().empty();
}

void CResultsView::OnEditCopy()
{
    CResultsDoc* pDoc = GetDocument();
    const std::vector<int> rows = SelectedRows();
    if (!pDoc || rows.empty())
        return;
    auto* pData = new QMimeData;
    pData->setText(pDoc->Model().TabText(rows));
    QApplication::clipboard()->setMimeData(pData);
}

void CResultsView::OpenRowGraph(int row)
{
    CResultsDoc* pDoc = GetDocument();
    if (!pDoc || row < 0 || row >= int(pDoc->Model().Rows().size()))
        return;
    const CResultRow& r = pDoc->Model().Rows()[size_t(row)];
    if (r.image < 0 || r.image >= int(pDoc->Images().size())) {
        SetStatusText(QStringLiteral("This table was read from a file: its particles can be measured again from "
                                     "their image only"));
        return;
    }
    const CResultsImage& image = *pDoc->Images()[size_t(r.image)];
    if (GlobalFileChanged(image.dib.get())) {
        ShowMessageBox(nullptr,
                       QStringLiteral("The file of this row's image changed since it was measured; measure it again"),
                       QString(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The request a click on the particle's seed makes, on the very block
    // the row was measured in.
    const ANALYSISPARAMS params =
        AnalysisRequest(pDoc->Settings(), image.dib.get(), r.seedX, image.height - 1 - r.seedY);
    MeasureIntoGraph(params, pDoc->GetGraphTemplate(), image.scale, QFile::decodeName(image.name.c_str()));
}

void CResultsView::UpdateOutlines()
{
    CResultsDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    // Per image document still open: the outlines of its selected rows.
    std::map<CZandryDoc*, std::vector<QPolygonF>> outlines;
    {
        CWaitCursor wait;
        for (int row : SelectedRows()) {
            CResultRow& r = pDoc->Model().Row(row);
            if (r.image < 0 || r.image >= int(pDoc->Images().size()))
                continue;
            const CResultsImage& image = *pDoc->Images()[size_t(r.image)];
            CZandryDoc* pImage = image.OpenDocument();
            if (!pImage || GlobalFileChanged(image.dib.get()))
                continue;
            if (!r.outline)
                r.outline = ParticleOutline(image.dib.get(), image.height, pDoc->Settings(), r);
            if (!r.outline->isEmpty())
                outlines[pImage].push_back(*r.outline);
        }
    }
    ClearOutlines();
    for (auto& [pImage, polygons] : outlines)
        for (CView* pView : pImage->GetViews())
            if (auto* pImageView = dynamic_cast<CZandryView*>(pView)) {
                pImageView->SetParticleOutlines(this, polygons);
                m_outlined.emplace_back(pImageView);
            }
}

void CResultsView::ClearOutlines()
{
    for (const QPointer<CZandryView>& pView : m_outlined)
        if (pView)
            pView->SetParticleOutlines(this, {});
    m_outlined.clear();
}

void CResultsView::OnAddImage()
{
    CResultsDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->HasMeasurement()) {
        SetStatusText(QStringLiteral("A table read from a file takes no more images"));
        return;
    }
    std::vector<const CZandryDoc*> measured;
    for (const auto& pImage : pDoc->Images())
        measured.push_back(pImage->OpenDocument());
    CZandryDoc* pImage = ChooseImageToAdd(this, measured);
    if (!pImage)
        return;
    // The scale of the image's first window, as a click there would take it.
    CImageScale scale = pImage->GetFileScale();
    for (CView* pView : pImage->GetViews())
        if (auto* pImageView = dynamic_cast<CZandryView*>(pView)) {
            scale = pImageView->GetImageScale();
            break;
        }
    CAllParticlesRun::Start(pImage, scale, pDoc->Options(), pDoc->Settings(), pDoc->GetGraphTemplate(), pDoc);
}
