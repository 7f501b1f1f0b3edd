/*
 * Holds a results table as a document: its model, the images behind its rows, and the settings
 * they were measured with. A table gets its header either from SetHeader, which also records the
 * unit, or from a CSV file through OnOpenDocument, which fills the model alone. Saving writes the
 * model's CSV text back.
 */
#include "gui/results/results_doc.h"

#include "core/platform/file.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/framework_prompts.h"
#include "gui/framework/message_box.h"
#include "gui/framework/refusal_text.h"
#include "gui/results/csv_fields.h"
#include "gui/results/results_model.h"

CDocTemplate* g_pResultsTemplate = nullptr;

CResultsDoc::CResultsDoc()
    : m_pModel(std::make_unique<CResultsModel>())
{
}

CResultsDoc::~CResultsDoc() = default;

void CResultsDoc::SetMeasurement(const CMeasureOptions& options, const CAnalysisSettings& settings)
{
    m_options = options;
    m_settings = settings;
    m_bMeasured = true;
}

void CResultsDoc::SetHeader(const std::string& header, const std::string& unit)
{
    m_pModel->SetHeader(header);
    m_unit = unit;
    m_bHeader = true;
}

// No value means SetHeader was not called, which differs from an empty unit; opening a file does
// not set the unit either.
std::optional<std::string> CResultsDoc::TableUnit() const
{
    return m_bHeader ? std::optional<std::string>(m_unit) : std::nullopt;
}

// Takes ownership and returns the image's index in m_images, 0 for the first.
int CResultsDoc::AddImage(std::unique_ptr<CResultsImage> image)
{
    m_images.push_back(std::move(image));
    return int(m_images.size()) - 1;
}

bool CResultsDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

bool CResultsDoc::OnOpenDocument(const QString& path)
{
    std::string text;
    const FileOutcome outcome = ReadDocumentFile(path, [&text](CFile& file) {
        text.resize(size_t(file.GetLength()));
        size_t got = 0;
        // Read may return fewer bytes than asked, so it is repeated until the text is full or a
        // read gives nothing; the resize below then drops the unread tail.
        while (got < text.size()) {
            const size_t n = file.Read(&text[got], text.size() - got);
            if (n == 0)
                break;
            got += n;
        }
        text.resize(got);
        // A table of all particles begins with its file column.
        return text.rfind("file,", 0) == 0;
    });
    if (outcome == FileOutcome::refused)
        AfxMessageBox(RefusalText(FrameworkPrompt(AFX_IDP_FAILED_TO_OPEN_DOC), path,
                                  "not a table of all particles (its first column is not \"file\")"),
                      MB_OK | MB_ICONEXCLAMATION);
    if (outcome != FileOutcome::done)
        return false;
    std::vector<std::string> records = CsvRecords(text);
    // The text begins with "file,", so there is at least one record and front() is valid. The
    // header goes in before RowFromRecord is asked to read the rows.
    m_pModel->SetHeader(records.front());
    std::vector<CResultRow> rows;
    for (size_t i = 1; i < records.size(); ++i)
        rows.push_back(m_pModel->RowFromRecord(records[i]));
    m_pModel->AppendRows(std::move(rows));
    return true;
}

bool CResultsDoc::OnSaveDocument(const QString& path)
{
    return WriteDocumentFile(path, [this](CFile& file) {
               const std::string text = m_pModel->CsvText();
               file.Write(text.data(), text.size());
               return true;
           }) == FileOutcome::done;
}
